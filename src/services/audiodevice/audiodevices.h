#pragma once

#include <QAudioFormat>

class AudioCaptureSource;
class MediaPlayback;
class QObject;
class ToneSink;

// Makes the device objects of the audio object: the seam between the
// recording, tone and playback logic and the platform, so that tests can
// drive that logic with a fake. Every object is made with the given parent,
// which owns it.
class AudioDevices
{
public:
    virtual ~AudioDevices() = default;

    virtual AudioCaptureSource *createCaptureSource(const QAudioFormat &format, QObject *parent) = 0;
    virtual ToneSink *createToneSink(const QAudioFormat &format, QObject *parent) = 0;
    virtual MediaPlayback *createMediaPlayback(QObject *parent) = 0;
};

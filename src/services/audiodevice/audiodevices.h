#pragma once

#include <QAudioFormat>
#include <QObject>

class AudioCaptureSource;
class MediaPlayback;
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

    // The one format of every capture and tone: 16-bit mono at `sampleRate` [Hz].
    static QAudioFormat monoFormat(int sampleRate)
    {
        QAudioFormat format;
        format.setSampleFormat(QAudioFormat::Int16);
        format.setChannelCount(1);
        format.setSampleRate(sampleRate);
        return format;
    }

    // Deletes a device object through the event loop alone, for a release
    // that may run inside the object's own notification. Taken from its
    // parent first: Qt's PulseAudio devices run the event loop while they
    // close, so a parent destroying a child whose deletion is still queued
    // would have it deleted a second time from inside its own destructor.
    static void releaseLater(QObject *device)
    {
        device->setParent(nullptr);
        device->deleteLater();
    }
};

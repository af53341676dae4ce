#pragma once

#include "services/audiodevice/audiodevices.h"

// The platform's devices through Qt Multimedia: every capture and every tone
// looks up the default device afresh, so that a device or an audio server
// that went away and came back is used without restarting.
class QtAudioDevices : public AudioDevices
{
public:
    AudioCaptureSource *createCaptureSource(const QAudioFormat &format, QObject *parent) override;
    ToneSink *createToneSink(const QAudioFormat &format, QObject *parent) override;
    MediaPlayback *createMediaPlayback(QObject *parent) override;
};

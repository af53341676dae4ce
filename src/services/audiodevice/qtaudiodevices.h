#pragma once

#include "services/audiodevice/audiodevices.h"

#include <QAudioDevice>

// The platform's devices through Qt Multimedia: captures use the default
// input as it was when this object was made; every tone looks up the default
// output afresh.
class QtAudioDevices : public AudioDevices
{
public:
    QtAudioDevices();

    AudioCaptureSource *createCaptureSource(const QAudioFormat &format, QObject *parent) override;
    ToneSink *createToneSink(const QAudioFormat &format, QObject *parent) override;
    MediaPlayback *createMediaPlayback(QObject *parent) override;

private:
    QAudioDevice m_inputDevice;
};

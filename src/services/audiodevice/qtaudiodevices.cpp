#include "services/audiodevice/qtaudiodevices.h"

#include "services/audiodevice/qtaudiocapturesource.h"
#include "services/audiodevice/qtmediaplayback.h"
#include "services/audiodevice/qttonesink.h"

#include <QMediaDevices>

QtAudioDevices::QtAudioDevices()
    : m_inputDevice(QMediaDevices::defaultAudioInput())
{
}

AudioCaptureSource *QtAudioDevices::createCaptureSource(const QAudioFormat &format, QObject *parent)
{
    return new QtAudioCaptureSource(m_inputDevice, format, parent);
}

ToneSink *QtAudioDevices::createToneSink(const QAudioFormat &format, QObject *parent)
{
    return new QtToneSink(QMediaDevices::defaultAudioOutput(), format, parent);
}

MediaPlayback *QtAudioDevices::createMediaPlayback(QObject *parent)
{
    return new QtMediaPlayback(parent);
}

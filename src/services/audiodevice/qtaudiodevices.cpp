#include "qtaudiodevices.h"

#include "qtaudiocapturesource.h"
#include "qtmediaplayback.h"
#include "qttonesink.h"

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

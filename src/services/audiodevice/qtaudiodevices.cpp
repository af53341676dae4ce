/*
 * Creates the Qt-backed capture, tone and playback objects behind their abstract interfaces. Each
 * call returns a new object owned by the given parent; with a null parent the caller has to delete
 * it.
 */
#include "services/audiodevice/qtaudiodevices.h"

#include "services/audiodevice/qtaudiocapturesource.h"
#include "services/audiodevice/qtmediaplayback.h"
#include "services/audiodevice/qttonesink.h"

#include <QMediaDevices>

AudioCaptureSource *QtAudioDevices::createCaptureSource(const QAudioFormat &format, QObject *parent)
{
    return new QtAudioCaptureSource(QMediaDevices::defaultAudioInput(), format, parent);
}

ToneSink *QtAudioDevices::createToneSink(const QAudioFormat &format, QObject *parent)
{
    return new QtToneSink(QMediaDevices::defaultAudioOutput(), format, parent);
}

MediaPlayback *QtAudioDevices::createMediaPlayback(QObject *parent)
{
    return new QtMediaPlayback(parent);
}

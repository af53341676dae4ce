#include "services/audiodevice/qtaudiocapturesource.h"

QtAudioCaptureSource::QtAudioCaptureSource(const QAudioDevice &device, const QAudioFormat &format, QObject *parent)
    : AudioCaptureSource(parent)
    , m_source(device, format)
{
}

QIODevice *QtAudioCaptureSource::start()
{
    return m_source.start();
}

void QtAudioCaptureSource::stop()
{
    m_source.stop();
}

qint64 QtAudioCaptureSource::bytesAvailable() const
{
    return m_source.bytesAvailable();
}

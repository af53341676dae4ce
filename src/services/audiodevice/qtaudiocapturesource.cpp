/*
 * Captures audio through a QAudioSource that start() opens in pull mode, so the caller reads from
 * the returned device while bytesAvailable() tells how much is waiting. A stop with an error in
 * between start() and stop() becomes a single failed() signal with readable text.
 */
#include "services/audiodevice/qtaudiocapturesource.h"

namespace {

QString describe(QAudio::Error error)
{
    switch (error) {
    case QAudio::OpenError:
        return QStringLiteral("the audio input could not be opened");
    case QAudio::IOError:
        return QStringLiteral("the audio input stopped delivering audio");
    case QAudio::UnderrunError:
        return QStringLiteral("the audio input ran dry");
    case QAudio::FatalError:
        return QStringLiteral("the audio input failed or went away");
    case QAudio::NoError:
        break;
    }
    return QString();
}

} // namespace

QtAudioCaptureSource::QtAudioCaptureSource(const QAudioDevice &device, const QAudioFormat &format, QObject *parent)
    : AudioCaptureSource(parent)
    , m_source(device, format)
{
    // The platform reports a lost server or device as a stop with an error.
    connect(&m_source, &QAudioSource::stateChanged, this, [this](QAudio::State state) {
        if (m_started && state == QAudio::StoppedState && m_source.error() != QAudio::NoError) {
            m_started = false;
            emit failed(describe(m_source.error()));
        }
    });
}

QIODevice *QtAudioCaptureSource::start()
{
    QIODevice *device = m_source.start();
    // Set after the source has started, so a failure during opening shows as a null return and not
    // as failed().
    m_started = device != nullptr;
    return device;
}

void QtAudioCaptureSource::stop()
{
    // Cleared first, so that a state change raised by the stop itself is not reported as a
    // failure.
    m_started = false;
    m_source.stop();
}

qint64 QtAudioCaptureSource::bytesAvailable() const
{
    return m_source.bytesAvailable();
}

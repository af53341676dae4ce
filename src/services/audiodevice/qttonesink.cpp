#include "services/audiodevice/qttonesink.h"

#include <algorithm>

QtToneSink::QtToneSink(const QAudioDevice &device, const QAudioFormat &format, QObject *parent)
    : ToneSink(parent)
    , m_sink(device, format)
{
    connect(&m_sink, &QAudioSink::stateChanged, this, &ToneSink::stateChanged);
}

void QtToneSink::start(QIODevice *source)
{
    // The output pulls on this thread's timer, which a busy machine delays
    // past a small buffer's end: the tone then stops for a moment and goes
    // on. A short tone is handed over whole; a long one a few seconds ahead.
    const qint64 ahead = m_sink.format().bytesForDuration(kAheadUs);
    const qint64 size = source->isSequential() ? ahead : std::min(source->size(), ahead);
    m_sink.setBufferSize(static_cast<qsizetype>(size));
    m_sink.start(source);
}

void QtToneSink::stop()
{
    m_sink.stop();
}

QAudio::State QtToneSink::state() const
{
    return m_sink.state();
}

QAudio::Error QtToneSink::error() const
{
    return m_sink.error();
}

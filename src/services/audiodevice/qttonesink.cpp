#include "services/audiodevice/qttonesink.h"

QtToneSink::QtToneSink(const QAudioDevice &device, const QAudioFormat &format, QObject *parent)
    : ToneSink(parent)
    , m_sink(device, format)
{
    connect(&m_sink, &QAudioSink::stateChanged, this, &ToneSink::stateChanged);
}

void QtToneSink::start(QIODevice *source)
{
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

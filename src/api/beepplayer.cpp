#include "api/beepplayer.h"

#include "log/qtlog.h"
#include "services/audiodevice/audiodevices.h"
#include "services/audiodevice/tonesink.h"

#include <QAudioFormat>
#include <QBuffer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

double amplitudeScale(double amplitude)
{
    if (amplitude > 1.0)
        return 32767.0;
    if (amplitude > 0.0)
        return 32767.0 * amplitude;
    return 0.0; // also for NaN
}

} // namespace

BeepPlayer::BeepPlayer(std::shared_ptr<AudioDevices> devices, QObject *parent)
    : QObject(parent)
    , m_devices(std::move(devices))
{
    m_outputTimeout.setSingleShot(true);
    connect(&m_outputTimeout, &QTimer::timeout, this, &BeepPlayer::onOutputTimeout);
    m_playOut.setSingleShot(true);
    m_playOut.setTimerType(Qt::PreciseTimer);
    connect(&m_playOut, &QTimer::timeout, this, &BeepPlayer::finish);
}

BeepPlayer::~BeepPlayer()
{
    silence();
    // Deleted here, not later (see AudioDevices::releaseLater); a tone
    // stopped earlier was handed to the event loop and is no child of this.
    delete m_audioSink;
}

int64_t BeepPlayer::toneLength(int durationMs)
{
    // In 64 bits: durationMs x 44100 overflows 32 bits from about 48700 ms.
    return static_cast<int64_t>(std::clamp(durationMs, 0, kMaxToneMs)) * kSampleRate / 1000;
}

void BeepPlayer::appendTone(QByteArray &data, double frequencyHz, int durationMs, double amplitude)
{
    const int64_t length = toneLength(durationMs);
    const double scale = amplitudeScale(amplitude);
    // A frequency that is not finite would make every sample NaN: silence.
    const double omega = std::isfinite(frequencyHz) ? 2.0 * std::numbers::pi * frequencyHz : 0.0;
    const qsizetype start = data.size();
    data.resize(start + static_cast<qsizetype>(length) * 2);
    char *out = data.data() + start;
    for (int64_t i = 0; i < length; ++i) {
        const auto sample =
            static_cast<int16_t>(std::sin(static_cast<double>(i) / kSampleRate * omega) * scale);
        std::memcpy(out + 2 * i, &sample, sizeof sample);
    }
}

void BeepPlayer::appendSilence(QByteArray &data, int durationMs)
{
    data.append(static_cast<qsizetype>(toneLength(durationMs)) * 2, '\0');
}

void BeepPlayer::playBeep(double frequencyHz, int durationMs, double amplitude, double secondFrequencyHz,
                          int secondDurationMs)
{
    stop();

    QByteArray data;
    appendTone(data, frequencyHz, durationMs, amplitude);
    if (secondDurationMs >= 1 && secondFrequencyHz > 0.0) {
        appendSilence(data, kGapMs);
        appendTone(data, secondFrequencyHz, secondDurationMs, amplitude);
    }
    appendSilence(data, kTailMs);
    m_toneData = data;

    m_audioSink = m_devices->createToneSink(AudioDevices::monoFormat(kSampleRate), this);
    m_sinkFailed = false;
    ToneSink *sink = m_audioSink;
    // The sink owns what it reads, so the two go together.
    auto *toneBuffer = new QBuffer(sink);
    toneBuffer->setData(m_toneData);
    toneBuffer->open(QIODevice::ReadOnly);
    // Queued, with the sink as context: a report about a tone that was
    // stopped or replaced meanwhile dies with its sink.
    connect(
        sink, &ToneSink::stateChanged, sink, [this, sink](QAudio::State state) {
            if (sink == m_audioSink)
                onSinkState(state);
        },
        Qt::QueuedConnection);
    m_started.start();
    sink->start(toneBuffer);
    if (sink->state() == QAudio::StoppedState && sink->error() != QAudio::NoError) {
        m_sinkFailed = true;
        QLOG_WARNING << "Failed to open audio output for beep; finishing after the tone's duration";
    }

    m_outputTimeout.start(static_cast<int>(toneMs() + kFinishMarginMs));
}

qint64 BeepPlayer::toneMs() const
{
    return m_toneData.size() / 2 * 1000 / kSampleRate;
}

void BeepPlayer::onSinkState(QAudio::State state)
{
    if (m_sinkFailed || !m_outputTimeout.isActive() || m_playOut.isActive())
        return;
    if (state != QAudio::IdleState && state != QAudio::StoppedState)
        return;
    // A loaded sound server holds more of the tone in its buffer, so the
    // report can come while much of the tone is still to be heard.
    const qint64 left = toneMs() - m_started.elapsed();
    if (left > 0)
        m_playOut.start(static_cast<int>(left));
    else
        finish();
}

void BeepPlayer::onOutputTimeout()
{
    if (!m_sinkFailed)
        QLOG_WARNING << "Audio output did not report the end of the beep; finishing it";
    finish();
}

void BeepPlayer::silence()
{
    m_outputTimeout.stop();
    m_playOut.stop();
    if (m_audioSink) {
        m_audioSink->disconnect(this);
        m_audioSink->disconnect(m_audioSink);
        m_audioSink->stop();
    }
}

void BeepPlayer::finish()
{
    silence();
    emit finished();
}

void BeepPlayer::stop()
{
    silence();
    // Released later: stop() may run inside a handler of the sink's own
    // report (a new tone asked for from a finished() handler).
    if (m_audioSink) {
        AudioDevices::releaseLater(m_audioSink);
        m_audioSink = nullptr;
    }
}

#pragma once

#include <QAudio>
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <cstdint>
#include <memory>

class AudioDevices;
class ToneSink;

// Sine tones on the default output: 16-bit mono at 44100 Hz, one tone or two
// with a 30 ms gap, always followed by 200 ms of silence. finished() comes
// once per tone, through the event loop, when the output has played it out:
// when it reports the end and, as it reports that once it has taken the
// last sample into its buffer, no sooner than the tone's length after start;
// a tone that is stopped or replaced ends without it. An output that cannot
// start or never reports its end still finishes the tone, after its duration
// and a margin, so nothing waiting for the tone hangs.
class BeepPlayer : public QObject
{
    Q_OBJECT

public:
    static constexpr int kSampleRate = 44100;    // [Hz]
    static constexpr int kMaxToneMs = 60000;     // [ms] longer tones are cut here
    static constexpr int kGapMs = 30;            // [ms]
    static constexpr int kTailMs = 200;          // [ms]
    static constexpr int kFinishMarginMs = 1000; // [ms] after the tone, before the output is given up on

    explicit BeepPlayer(std::shared_ptr<AudioDevices> devices, QObject *parent = nullptr);
    ~BeepPlayer() override;

    BeepPlayer(const BeepPlayer &) = delete;
    BeepPlayer &operator=(const BeepPlayer &) = delete;

    // A second tone plays when secondDurationMs >= 1 and secondFrequencyHz > 0.
    void playBeep(double frequencyHz, int durationMs, double amplitude, double secondFrequencyHz,
                  int secondDurationMs);
    // Silences the current tone at once; no finished() follows for it.
    void stop();

    // The samples of the current (or last) tone.
    const QByteArray &toneData() const { return m_toneData; }

    // Samples of one tone [samples]: durationMs clamped to 0 .. kMaxToneMs.
    static int64_t toneLength(int durationMs);
    // Appends toneLength(durationMs) samples of the sine, from phase 0.
    static void appendTone(QByteArray &data, double frequencyHz, int durationMs, double amplitude);
    static void appendSilence(QByteArray &data, int durationMs);

signals:
    void finished();

private:
    // The length of the current tone, its silences included [ms].
    qint64 toneMs() const;
    void onSinkState(QAudio::State state);
    void onOutputTimeout();
    void finish();
    // Stops the timers and the sink, which then reports nothing more.
    void silence();

    std::shared_ptr<AudioDevices> m_devices;
    ToneSink *m_audioSink = nullptr;
    QByteArray m_toneData;
    QTimer m_outputTimeout;
    // From the output's report of the end to the end of the tone's length.
    QTimer m_playOut;
    QElapsedTimer m_started;
    bool m_sinkFailed = false;
};

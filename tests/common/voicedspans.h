#pragma once

// What the audio object's automatic stop makes of a take: the take is
// recorded through AudioApi on fake devices, with the detector and
// thresholds of the settings file, and every voiced span that the automatic
// stop measures (onset to last voiced frame, after the configured silence)
// is reported. A span at least as long as the practice page's minimum ends
// the take by itself; a shorter one is rejected and the recording goes on.

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace scoring {

// 16-bit little-endian bytes of the samples.
QByteArray pcmBytes(const std::vector<int16_t> &samples);

struct Recording
{
    bool stoppedItself = false; // the automatic stop ended the take
    // Lengths [samples] of the voiced spans it rejected as too short.
    std::vector<int> rejectedSpans;
};

// `audio` (8000 Hz mono 16-bit bytes) captured in 32 ms chunks by a take
// started as the practice page starts it, with `minimumLength` [samples].
// Needs a data directory with the settings file; the setting
// `autoStopRecording` must be on for the take to stop by itself.
Recording record(const QByteArray &audio, int minimumLength);

// The lengths [samples] of all voiced spans the automatic stop measures in
// `audio`; none when voice never set in, or never fell silent for the
// configured time.
std::vector<int> voicedSpans(const QByteArray &audio);

// The two calibrations of the settings screen on `noise`, as the
// calibration dialog stores them: vadThreshold, autoCorrEnergyThreshold and
// autoCorrThreshold are written to the settings file.
void calibrateDetectors(const QByteArray &noise);

} // namespace scoring

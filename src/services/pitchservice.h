#pragma once

#include "services/cuepointdata.h"
#include "services/pitchalgorithm.h"
#include "services/pitchoutputformat.h"

#include <cstddef>
#include <vector>

// Pitch contour of a mono recording, one value per analysis frame, frame i at
// sample i * frameShift; 0 marks an unvoiced frame. Stateless; the caller
// makes one object per call. Every failure is logged and gives an empty list.
class PitchService
{
public:
    PitchService();
    ~PitchService();

    PitchService(const PitchService &) = delete;
    PitchService &operator=(const PitchService &) = delete;

    // inputWaveData: samples, unscaled. frameShift [samples] (its whole part
    // is used), sampleRate [Hz], minF0 and maxF0 [Hz] bound the search,
    // voicingThreshold is the tracker's own (see dsp/pitchextraction.h).
    std::vector<double> getPitch(const std::vector<double> &inputWaveData, PitchAlgorithm algorithm,
                                 double frameShift, double sampleRate, double minF0, double maxF0,
                                 double voicingThreshold, PitchOutputFormat format);

    // First difference of getPitch: 0 for the first frame, then each value
    // minus the one before it (unvoiced frames included as 0).
    std::vector<double> getPitchDerivative(const std::vector<double> &inputWaveData, PitchAlgorithm algorithm,
                                           double frameShift, double sampleRate, double minF0, double maxF0,
                                           double voicingThreshold, PitchOutputFormat format);

    // F0 [Hz] as `format` gives it: unchanged for PITCH and F0, its natural
    // logarithm for LOG_F0 (0 where F0 is not positive).
    static std::vector<double> inFormat(std::vector<double> f0, PitchOutputFormat format);
    // 0 for the first frame, then each value minus the one before it.
    static std::vector<double> firstDifference(const std::vector<double> &pitch);
    // [frames] the longest run of consecutive voiced (positive) frames.
    static std::size_t longestVoicedRun(const std::vector<double> &f0);

    // A copy of pitch in which frame i keeps its value only when sample
    // round(i * frameShift) [samples, frameShift not truncated] lies in some
    // cue region [position, position + length). sampleRate is not used.
    std::vector<double> keepCuePointSectors(const std::vector<double> &pitch,
                                            const std::vector<CuePointData> &cuePoints, double frameShift,
                                            double sampleRate);
};

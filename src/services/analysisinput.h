#pragma once

#include "services/cuepointdata.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct WaveFile;

// The samples of an opened WAV file as the analysis takes them: one channel
// at 8000 Hz on the 16-bit scale, whatever the file holds. Lessons and takes
// are stored so; a test file of another rate, channel count or bit depth is
// converted (channels averaged, other depths rescaled, another rate
// resampled), and one that cannot be is refused with a reason, never read as
// if it were 8 kHz mono.
class AnalysisInput
{
public:
    static constexpr double kRate = 8000.0; // [Hz]
    static constexpr int kMaxChannels = 8;

    struct Format
    {
        int channels = 0;
        double rate = 0.0; // [Hz]
        int bitDepth = 0;
        std::uint64_t frames = 0; // per channel
    };

    struct Samples
    {
        std::vector<double> values;
        std::string refusal; // empty when the file could be read
    };

    AnalysisInput() = delete;

    // The file's format from its header; `refusal` says why none could be
    // taken (no format or data, a rate, depth or channel count not handled).
    static Format formatOf(const WaveFile *file, std::string &refusal);
    // Length at the analysis rate [samples], from the header alone.
    static std::uint64_t analysedLength(const Format &format);
    static Samples read(const WaveFile *file);
    // Cue positions and lengths moved onto the analysis rate.
    static std::vector<CuePointData> cuePoints(const WaveFile *file);

    // x at `fromRate` resampled to `toRate` [Hz]: low-passed below the lower
    // Nyquist rate when going down, then read between its samples with the
    // band-limited interpolator.
    static std::vector<double> resample(std::span<const double> x, double fromRate, double toRate);
};

#pragma once

// A rendered line: the samples and what the synthesiser knows about them.

#include <cstdint>
#include <string>
#include <vector>

namespace voice {

struct Region
{
    uint32_t start = 0;  // [samples]
    uint32_t length = 0; // [samples]
};

struct SungLine
{
    static constexpr double kSampleRate = 8000.0; // [Hz]
    static constexpr double kControlRate = 1000.0; // [Hz] of f0

    std::vector<int16_t> samples;
    // One per note: from the vowel onset to the end of the steady vowel.
    std::vector<Region> nuclei;
    // From the first consonant (or breathy onset) to the first vowel onset,
    // and from the end of the last nucleus to the end of its release.
    Region lead;
    Region release;
    // The F0 the synthesiser wrote [Hz], one value per millisecond (before
    // cycle-to-cycle jitter), 0 where the voice does not sound.
    std::vector<double> f0;
    // The sung span, from the first sound of the voice to the end of the last
    // release [samples]; breaths before phrases are not counted.
    Region singing;

    // The written F0 at a sample position, 0 outside the voice.
    double f0At(double sample) const;
};

} // namespace voice

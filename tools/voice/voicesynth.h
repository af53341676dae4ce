#pragma once

// A singing voice of our own, rendered from a score (Performance).
//
// Source-filter synthesis after Klatt (1980): a glottal flow pulse whose
// opening and closing phases follow Rosenberg (1971, "Effect of glottal
// pulse shape on the quality of natural vowels", JASA 49), differentiated
// for the radiation at the lips, with cycle-to-cycle jitter and shimmer and
// aspiration noise pulsed by the flow; five cascaded formant resonators that
// move smoothly between the syllables' vowel and consonant targets; noise
// bands for fricatives and stop bursts; breaths before phrases. The voice is
// rendered at six times the lesson rate, so the glottal closures do not
// alias, and decimated to 8000 Hz.

#include "performance.h"
#include "sungline.h"

namespace voice {

class VoiceSynth
{
public:
    static constexpr int kOversampling = 6;

    // An empty line when the performance cannot be sung (no notes, a
    // syllable without vowel, a tempo of 0).
    static SungLine render(const Performance &performance);

    // Only the room: the noise floor of a lesson for the given time [s].
    static SungLine silence(double seconds, uint64_t seed);

    // The line cut to its sung span with `margin` [s] on each side; regions
    // and the written F0 move with it.
    static SungLine trimmed(const SungLine &line, double margin);
};

} // namespace voice

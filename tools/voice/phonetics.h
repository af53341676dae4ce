#pragma once

// The sounds the synthesiser sings: five vowels and the consonants of the
// solfège names and the usual vocalise syllables, with their formant targets
// for an adult male vocal tract (a voice profile scales them).

#include <array>
#include <optional>
#include <string>

namespace voice {

enum class Vowel { A, E, I, O, U };

enum class Consonant { None, D, T, R, L, M, N, F, S };

// Five formants [Hz] and their bandwidths [Hz].
struct Formants
{
    std::array<double, 5> frequency{};
    std::array<double, 5> bandwidth{};
};

struct Syllable
{
    Consonant onset = Consonant::None;
    Vowel vowel = Vowel::A;
};

// "Do", "Re", "Mi", "Fa", "Sol", "La", "Ti", "Si", "Ma", "Nu", "A", "U", ...:
// an optional leading consonant and the first vowel letter; case and a
// trailing consonant are ignored. Empty when the text has no vowel or starts
// with a consonant the synthesiser cannot make.
std::optional<Syllable> parseSyllable(const std::string &text);

Formants vowelFormants(Vowel vowel);

// Formant targets held during a voiced consonant (nasal murmur, lateral, the
// voice bar of a closure); for voiceless ones, the locus the following vowel
// starts from.
Formants consonantFormants(Consonant consonant);

struct ConsonantTiming
{
    double duration = 0.0;       // [s] before the vowel onset
    bool voiced = false;         // the glottis keeps vibrating through it
    double voicingLevel = 0.0;   // share of the vowel's voicing amplitude
    double fricationLevel = 0.0; // share of the vowel's level, as noise
    double fricationFrequency = 0.0; // [Hz] centre of the noise band
    double fricationBandwidth = 0.0; // [Hz]
    double burst = 0.0;          // [s] release burst at its end (stops)
    double aspiration = 0.0;     // [s] voiceless aspiration after the burst
};

ConsonantTiming consonantTiming(Consonant consonant);

} // namespace voice

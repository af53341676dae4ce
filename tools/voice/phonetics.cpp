/*
 * Turns a syllable's spelling into a consonant and a vowel, then serves as the lookup for how each
 * of them sounds. parseSyllable yields the enum values that key the formant and timing tables; the
 * tables hold no state, so they can be read in any order. A syllable without a leading consonant
 * carries Consonant::None, for which the tables still return usable defaults.
 */
#include "phonetics.h"

#include <cctype>

namespace voice {

namespace {

std::optional<Vowel> vowelOf(char c)
{
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // can hold for non-ASCII bytes.
    switch (std::tolower(static_cast<unsigned char>(c))) {
    case 'a': return Vowel::A;
    case 'e': return Vowel::E;
    case 'i': return Vowel::I;
    case 'o': return Vowel::O;
    case 'u': return Vowel::U;
    default: return std::nullopt;
    }
}

std::optional<Consonant> consonantOf(char c)
{
    switch (std::tolower(static_cast<unsigned char>(c))) {
    case 'd': return Consonant::D;
    case 't': return Consonant::T;
    case 'r': return Consonant::R;
    case 'l': return Consonant::L;
    case 'm': return Consonant::M;
    case 'n': return Consonant::N;
    case 'f': return Consonant::F;
    case 's': return Consonant::S;
    default: return std::nullopt;
    }
}

} // namespace

std::optional<Syllable> parseSyllable(const std::string &text)
{
    if (text.empty())
        return std::nullopt;
    Syllable syllable;
    std::size_t i = 0;
    // A leading vowel leaves i at 0, so the loop below reads that same letter as the nucleus and
    // the onset stays None.
    if (!vowelOf(text[0])) {
        const std::optional<Consonant> onset = consonantOf(text[0]);
        if (!onset)
            return std::nullopt;
        syllable.onset = *onset;
        i = 1;
    }
    // Letters before the first vowel are skipped and those after it are never read: "Sol" gives S
    // and O, and the "l" is not reached.
    for (; i < text.size(); ++i) {
        if (const std::optional<Vowel> vowel = vowelOf(text[i])) {
            syllable.vowel = *vowel;
            return syllable;
        }
    }
    // An onset alone, such as "M", is not a syllable.
    return std::nullopt;
}

Formants vowelFormants(Vowel vowel)
{
    // Classically trained male singers (after Sundberg, "The Science of the
    // Singing Voice", 1987): F3 to F5 drawn together into the singer's
    // formant near 2.8 kHz, which carries a voice over an orchestra.
    switch (vowel) {
    case Vowel::A: return {{680, 1120, 2550, 2950, 3350}, {80, 90, 120, 160, 200}};
    case Vowel::E: return {{440, 1800, 2500, 2950, 3350}, {70, 100, 120, 160, 200}};
    case Vowel::I: return {{290, 2100, 2700, 3050, 3400}, {60, 100, 130, 160, 200}};
    case Vowel::O: return {{460, 820, 2500, 2900, 3300}, {70, 80, 120, 160, 200}};
    case Vowel::U: return {{320, 700, 2450, 2900, 3300}, {60, 80, 120, 160, 200}};
    }
    return {};
}

Formants consonantFormants(Consonant consonant)
{
    switch (consonant) {
    case Consonant::M: return {{260, 1000, 2200, 2900, 3300}, {90, 250, 300, 300, 300}};
    case Consonant::N: return {{260, 1550, 2500, 2900, 3300}, {90, 250, 300, 300, 300}};
    case Consonant::L: return {{360, 1100, 2600, 2950, 3350}, {80, 120, 150, 200, 250}};
    case Consonant::R: return {{420, 1350, 1900, 2900, 3300}, {90, 120, 150, 200, 250}};
    case Consonant::D:
    case Consonant::T: return {{220, 1700, 2600, 3000, 3400}, {80, 120, 150, 200, 250}};
    case Consonant::F: return {{300, 1100, 2300, 2900, 3300}, {80, 120, 150, 200, 250}};
    case Consonant::S: return {{300, 1600, 2600, 3000, 3400}, {80, 120, 150, 200, 250}};
    case Consonant::None: break;
    }
    // None borrows the formants of A, so a caller gets a valid vocal tract shape instead of zeros.
    return vowelFormants(Vowel::A);
}

ConsonantTiming consonantTiming(Consonant consonant)
{
    // The values fill ConsonantTiming by position, so reordering its fields would silently change
    // their meaning. T, for example, lasts 70 ms without voicing, with a 10 ms burst and 20 ms of
    // aspiration.
    switch (consonant) {
    case Consonant::D: return {0.055, true, 0.10, 0.35, 3000, 2500, 0.010, 0.0};
    case Consonant::T: return {0.070, false, 0.0, 0.45, 3200, 2200, 0.010, 0.020};
    case Consonant::R: return {0.035, true, 0.45, 0.0, 0, 0, 0.0, 0.0};
    case Consonant::L: return {0.065, true, 0.55, 0.0, 0, 0, 0.0, 0.0};
    case Consonant::M: return {0.075, true, 0.40, 0.0, 0, 0, 0.0, 0.0};
    case Consonant::N: return {0.070, true, 0.40, 0.0, 0, 0, 0.0, 0.0};
    case Consonant::F: return {0.095, false, 0.0, 0.16, 2600, 3200, 0.0, 0.0};
    case Consonant::S: return {0.105, false, 0.0, 0.40, 3450, 900, 0.0, 0.0};
    case Consonant::None: break;
    }
    // A zero duration makes voiceStart() of a note coincide with its vowel onset.
    return {};
}

} // namespace voice

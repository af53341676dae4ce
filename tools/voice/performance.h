#pragma once

// What the synthesiser is asked to sing: phrases of notes on syllables, by a
// voice at a tempo, and the ways a take may deviate from the written line.

#include "voiceprofile.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace voice {

enum class Articulation { Legato, Staccato };

struct Note
{
    double pitch = 60.0;     // MIDI note number (60 = C4, 69 = A4 = 440 Hz)
    double beats = 1.0;      // from this vowel onset to the next one
    std::string syllable = "La";
    Articulation articulation = Articulation::Legato;
    double glideTo = 0.0;    // MIDI note number the note slides to; 0 = steady
};

struct Phrase
{
    std::vector<Note> notes;
    double restAfter = 1.5;  // [beats] of silence after the phrase (a breath)
};

struct Performance
{
    VoiceType voice = VoiceType::Baritone;
    double tempo = 80.0;     // [beats per minute]
    double loudness = 0.8;   // 0 .. 1; louder also means brighter
    std::vector<Phrase> phrases;
    uint64_t seed = 1;       // every random choice of the rendering

    // A take's deviations from the written line.
    double tempoScale = 1.0;       // durations multiplied by this
    double onsetJitter = 0.0;      // [s] SD of each vowel onset
    double pitchErrorCents = 0.0;  // [cents] SD of each note's intonation
    double transpose = 0.0;        // [semitones]
    bool invert = false;           // mirrored about the middle of the line's range
    double scoopCents = 0.0;       // [cents] every note entered from this far below
    double driftCents = 0.0;       // [cents] intonation drifts to this by the last note
    // Another singer of the voice type (timbre, vibrato, irregularity).
    std::optional<VoiceProfile> profile;
};

} // namespace voice

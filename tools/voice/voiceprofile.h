#pragma once

// The six voice types of the lesson set and what sets them apart: vocal
// tract length (formant scale), vibrato, breathiness and the irregularity of
// the vocal folds.

#include <string>

namespace voice {

enum class VoiceType { Bass, Baritone, Tenor, Alto, MezzoSoprano, Soprano };

struct VoiceProfile
{
    std::string name;
    double formantScale = 1.0;   // relative to the adult male tract
    double vibratoDepth = 35.0;  // [cents] peak deviation once fully set in
    double vibratoRate = 5.5;    // [Hz]
    double breathiness = 0.04;   // aspiration noise relative to voicing
    double jitter = 0.004;       // relative SD of the period, cycle to cycle
    double shimmer = 0.02;       // relative SD of the pulse amplitude
    double openPhase = 0.42;     // share of the period the folds take to open
    double closingPhase = 0.10;  // share they take to close at full effort
};

VoiceProfile voiceProfile(VoiceType type);

} // namespace voice

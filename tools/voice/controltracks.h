#pragma once

// The score turned into slowly varying control signals, one value per
// millisecond: the written F0, the voicing and noise amplitudes and the
// formants. The sample-rate synthesis (VoiceSynth) only follows them.

#include "performance.h"
#include "phonetics.h"
#include "sungline.h"

#include <array>
#include <vector>

namespace voice {

// One note as timed for the rendering [s].
struct TimedNote
{
    double pitch = 0.0;       // [cents] above MIDI 0, after the take's deviations
    double glideTo = 0.0;     // [cents]; 0 = steady
    Syllable syllable;
    ConsonantTiming consonant;
    bool staccato = false;
    bool firstInPhrase = false;
    bool lastInPhrase = false;
    double vowelOnset = 0.0;  // the beat; the nucleus starts here
    double soundEnd = 0.0;    // the steady vowel ends (release or next consonant)
    double releaseEnd = 0.0;  // the voice has died away
    double nucleusEnd = 0.0;
    double level = 1.0;       // linear amplitude of the vowel

    double voiceStart() const { return vowelOnset - consonant.duration; }
    double endPitch() const { return glideTo > 0.0 ? glideTo : pitch; }
};

struct ControlTracks
{
    std::vector<double> f0;          // [Hz], written; defined everywhere
    std::vector<double> sounding;    // 1 where the written F0 is sung, else 0
    std::vector<double> voicing;     // glottal pulse amplitude
    std::vector<double> aspiration;  // voiceless noise through the vocal tract
    std::vector<double> frication;   // consonant noise after the vocal tract
    std::vector<double> fricationFrequency; // [Hz]
    std::vector<double> fricationBandwidth; // [Hz]
    std::vector<double> breath;      // inhalation noise before phrases
    std::vector<double> effort;      // 0 .. 1: sharper glottal closure when louder
    std::array<std::vector<double>, 5> formant;   // [Hz]
    std::array<std::vector<double>, 5> bandwidth; // [Hz]
    std::vector<TimedNote> notes;
    double duration = 0.0;           // [s]

    std::size_t size() const { return f0.size(); }
};

// Empty tracks (duration 0) when the performance has no note or a syllable
// the synthesiser cannot sing.
ControlTracks buildControlTracks(const Performance &performance);

} // namespace voice

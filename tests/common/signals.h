#pragma once

// Synthetic sung vowels with a known F0, shared by the DSP tests, the
// benchmarks and the comparison with other trackers.
//
// A voiced segment is a band-limited harmonic source whose harmonics fall off
// as 1 / k (a glottal flow derivative, radiated), sent through a cascade of
// four formant resonators of a vowel. F0 may stay, glide exponentially, and
// carry a sinusoidal vibrato. Samples are on the 16-bit scale and rounded to
// integers, as a WAV file would deliver them.

#include <cstddef>
#include <string>
#include <vector>

namespace synth {

enum class Vowel { A, E, I, O, U };

struct Segment
{
    double duration = 0.5;        // [s]
    double f0Start = 0.0;         // [Hz]; 0 makes the segment silent
    double f0End = 0.0;           // [Hz]; 0 or equal to f0Start for a steady note
    double vibratoDepth = 0.0;    // [cents], peak deviation
    double vibratoRate = 5.5;     // [Hz]
    Vowel vowel = Vowel::A;
    double fundamentalGain = 1.0; // level of harmonic 1 relative to the 1 / k slope
    // [Hz] first formant; 0: the vowel's average. Singers open the vowel
    // (F1 700 .. 1000 Hz on /a/) and raise F1 to about the fundamental on
    // high notes. The second formant stays at least 150 Hz above it.
    double firstFormant = 0.0;
    // Sampled-note shapes. The defaults give a plain note with 10 ms fades.
    double attack = 0.0;          // [s] fade-in; below 10 ms means 10 ms
    double release = 0.0;         // [s] tail after `duration`, falling 60 dB at the held pitch; 0: a 10 ms fade
    double breathLead = 0.0;      // [s] aspiration before the note (needs breathDb)
    double breathDb = -300.0;     // aspiration under the note [dB relative to its RMS]; -300: none
    // Level of the sustain [dB relative to the render's rms]; a crescendo or
    // diminuendo when levelEndDb differs (linear in dB over the sustain).
    double levelDb = 0.0;
    double levelEndDb = 0.0;
    // Voices singing the line: 1 is a solo; more make an ensemble whose
    // voices are detuned by up to 10 cents, each with a vibrato of its own
    // (besides vibratoDepth) and a slow random jitter. The reference F0 is
    // the line's.
    int voices = 1;
    // A silent segment (f0Start 0) holding a knock instead: a burst of
    // decaying noise with this RMS over its length [dB relative to the
    // render's rms], unvoiced in the reference. -300: silence.
    double knockDb = -300.0;
};

struct Signal
{
    double fs = 8000.0;       // [Hz]
    std::vector<double> x;    // samples, 16-bit scale
    std::vector<double> f0;   // true F0 per sample [Hz], 0 where silent
    // Level of the note's envelope per sample [dB relative to its sustain] in
    // long attacks and release tails, 0 elsewhere (where the note counts as
    // voiced whatever its level).
    std::vector<double> envelopeDb;
    // Level of the note per sample [dB relative to `rms`] where it was given
    // one (Segment::levelDb), 0 elsewhere: under noise such a note counts as
    // voiced only where it is above the noise.
    std::vector<double> levelDb;
    double rms = 4000.0; // the RMS the render scaled notes to
};

// Voiced segments get an RMS of `rms` over their sustain and 10 ms fades at
// both ends, unless they have a longer attack or a release tail. Where such
// an attack or tail is more than 25 dB below the sustain, and in the
// aspiration before a note, the reference F0 is 0.
Signal render(const std::vector<Segment> &segments, double fs, double rms = 4000.0);

// Adds white Gaussian noise at snrDb below the mean power of the voiced
// samples, over the whole signal. The fixed seed makes it repeatable.
void addWhiteNoise(Signal &signal, double snrDb, unsigned seed = 12345u);

// Pink (-3 dB per octave) Gaussian noise at snrDb below the mean power of the
// voiced samples, over the whole signal.
void addPinkNoise(Signal &signal, double snrDb, unsigned seed = 12345u);

// Mains hum at `mains` [Hz] with five harmonics, levelDb relative to the mean
// power of the voiced samples, over the whole signal.
void addHum(Signal &signal, double levelDb, double mains = 50.0);

// Recording conditions of the benchmark.
enum class Noise { None, White, Pink, WhiteHum };
struct Condition
{
    std::string name;   // suffix of the signal names, e.g. "snr20"
    Noise noise = Noise::None;
    double snrDb = 0.0; // noise level below the voiced power
};
// clean; white noise at 20 dB; and at 10 dB: white, pink, and white with 50 Hz
// hum 20 dB below the voice.
std::vector<Condition> benchmarkConditions();
// Adds the condition's noise. Parts of long attacks and release tails that
// the noise covers (envelope below the noise level) become unvoiced in the
// reference: no pitch can be heard, or tracked, there.
void applyCondition(Signal &signal, const Condition &condition, unsigned seed = 12345u);

// Silence, then the segment, then silence.
std::vector<Segment> withSilences(const std::vector<Segment> &voiced, double silence = 0.3);

// True F0 of each frame (frame i centred on sample i * shift), 0 when unvoiced.
std::vector<double> referenceF0(const Signal &signal, int shift);

struct Accuracy
{
    std::size_t frames = 0;
    std::size_t bothVoiced = 0;
    double grossErrorRate = 0.0;    // share of frames voiced in both that are > 20 % off
    double fineErrorCents = 0.0;    // mean |error| [cents] of the other frames voiced in both
    double voicingErrorRate = 0.0;  // share of all frames with the wrong voicing decision
    double voicedShare = 0.0;       // share of the frames voiced in the truth that are voiced in the estimate
};

// Compares over the shorter of the two contours; a frame is voiced when > 0.
Accuracy compare(const std::vector<double> &truth, const std::vector<double> &estimate);

// The signals the benchmark and the comparison run on.
struct NamedSignal
{
    std::string name;
    std::vector<Segment> segments;
};
std::vector<NamedSignal> benchmarkCorpus();
// The benchmark corpus plus notes with long releases and breathy onsets,
// the note grid, the level signals and the ensembles (below).
std::vector<NamedSignal> extendedCorpus();
// Notes 80 .. 960 Hz, a quarter of an octave apart, on one vowel with F1
// placed as singers place it (open /a/ at 700 .. 1000 Hz, raised to just
// above F0 on notes higher than that), steady or with 35 cents of vibrato:
// "grid_<vowel>", "gridvib_<vowel>".
std::vector<NamedSignal> noteGrid();
// A quiet phrase with knocks 10 .. 30 dB above its notes ("knock<dB>"), phrases
// whose first half is 20 or 30 dB softer ("softhalf<dB>"), a 30 dB
// crescendo over notes and within one long note ("crescendo"), and phrases
// ending on notes 17 dB softer with long releases ("softend").
std::vector<NamedSignal> levelSignals();
// One line sung by three and by four voices ("ensemble3", "ensemble4").
std::vector<NamedSignal> ensembles();

} // namespace synth

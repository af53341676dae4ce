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
};

struct Signal
{
    double fs = 8000.0;       // [Hz]
    std::vector<double> x;    // samples, 16-bit scale
    std::vector<double> f0;   // true F0 per sample [Hz], 0 where silent
};

// Voiced segments get an RMS of `rms` and 10 ms fades at both ends.
Signal render(const std::vector<Segment> &segments, double fs, double rms = 4000.0);

// Adds white Gaussian noise at snrDb below the mean power of the voiced
// samples, over the whole signal. The fixed seed makes it repeatable.
void addWhiteNoise(Signal &signal, double snrDb, unsigned seed = 12345u);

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

} // namespace synth

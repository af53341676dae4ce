#pragma once

// DIO F0 estimator, after M. Morise, H. Kawahara and H. Katayose, "Fast and
// reliable F0 estimation method based on the period extraction of vocal fold
// vibration of singing voice and speech", AES 35th International Conference,
// 2009, followed by StoneMask refinement (dsp/stonemask.h).
//
// Stages, in the paper's order:
//   1. the signal is low-pass filtered at several cut-offs (each output
//      decimated to at least 4.5 times the highest F0), channelsPerOctave per octave: channel c
//      is built for F0 near its nominal frequency f_c and passes it flat,
//      while it removes 2 * F0, so its output is close to a sine when F0
//      lies within a quarter octave of f_c;
//   2. in each channel the intervals between upward and downward zero
//      crossings, peaks and dips give four F0 estimates per frame
//      (dsp/intervalf0.h); their mean is the channel's candidate and their
//      relative spread its score (0 for a pure sine);
//   3. a candidate counts when it lies in its channel's range and in
//      f0Min .. f0Max; the frame's candidates are chosen along time by the
//      lowest total of score / allowedRange and of the cost of F0 jumps, with
//      an unvoiced state of cost 1: candidates whose spread reaches the
//      allowed range are worse than calling the frame unvoiced;
//   4. the chosen contour is refined by StoneMask.
//
// Glossary: x input signal, fs sample rate [Hz], shift frame step [samples],
// frame i is centred on sample i * shift, f0 [Hz] with 0 for an unvoiced frame.

#include <cstddef>
#include <span>
#include <vector>

namespace dsp {

struct DioOptions
{
    double fs = 8000.0;         // [Hz]
    int shift = 32;             // [samples]
    double f0Min = 60.0;        // [Hz]
    double f0Max = 400.0;       // [Hz]
    double allowedRange = 0.1;  // largest relative spread of a voiced frame's four estimates
    int channelsPerOctave = 4;
    bool refine = true;         // StoneMask on the chosen contour
};

// True when shift > 0, fs > 0, 0 < f0Min < f0Max < fs / 2, allowedRange > 0
// and 1 .. 48 channels per octave.
bool dioOptionsValid(const DioOptions &options);

// F0 [Hz] per frame, ceil(x.size() / shift) frames (0 when unvoiced). Empty
// when the options are invalid or x is empty. Deterministic, no hidden state.
std::vector<double> dio(std::span<const double> x, const DioOptions &options);

namespace diostage {

// Every channel's candidate and score per frame, stored as
// value[frame * channels + channel]; f0 0 and spread +inf where a channel
// has no valid candidate.
struct Candidates
{
    std::size_t frames = 0;
    std::size_t channels = 0;
    std::vector<double> f0;
    std::vector<double> spread;
};

// Nominal F0 of each channel [Hz], ascending, from f0Min to f0Max.
std::vector<double> channelFrequencies(const DioOptions &options);

// Stages 1 and 2, with each channel's range applied.
Candidates candidates(std::span<const double> x, const DioOptions &options);

// Stage 3: the chosen F0 per frame, 0 when unvoiced.
std::vector<double> choose(const Candidates &candidates, const DioOptions &options);

} // namespace diostage

} // namespace dsp

#pragma once

// DIO F0 estimator, after M. Morise, H. Kawahara and H. Katayose, "Fast and
// reliable F0 estimation method based on the period extraction of vocal fold
// vibration of singing voice and speech", AES 35th International Conference,
// 2009, followed by StoneMask refinement (dsp/stonemask.h).
//
// Stages, the paper's with a periodicity score added (3):
//   1. the signal is low-pass filtered at several cut-offs (each output
//      decimated to at least 4.5 times the highest F0 it proposes),
//      channelsPerOctave per octave: channel c
//      is built for F0 near its nominal frequency f_c and passes it flat,
//      while it removes 2 * F0, so its output is close to a sine when F0
//      lies within a quarter octave of f_c;
//   2. in each channel the intervals between upward and downward zero
//      crossings, peaks and dips give four F0 estimates per frame
//      (dsp/intervalf0.h); their mean is the channel's candidate and their
//      relative spread its score (0 for a pure sine);
//   3. a channel's estimate is a candidate when it lies in the channel's
//      range and in f0Min .. f0Max and its spread stays below
//      kIrregularity (5) * allowedRange. Close candidates are merged and the
//      four of lowest spread kept; each is then scored by the periodicity of
//      the waveform itself (normalised cross-correlation over 10 ms at
//      16 kHz or more, at its highest within 10 % of the candidate's period,
//      which also moves the candidate there); a candidate whose double lag
//      is also a candidate and repeats the waveform clearly better is half
//      the period and costs more (unless, among cut-off samples, the
//      double is the sample grid's: dsp/clipping.h, and then the double
//      costs more); a candidate whose half lag is a candidate too costs
//      more where the spectrum shows no odd harmonics of its F0
//      (dsp/oddharmonics.h: a note and mains hum under it repeat together
//      after two of the note's periods), and where nothing proposes half
//      the cheapest candidate's lag while the spectrum shows none of its
//      odd harmonics, the half is a candidate too; the shortest lag dividing the cheapest
//      candidate's (by 2 .. 6) that repeats the waveform about as well is a
//      candidate too, as a low channel's noise may propose a multiple of
//      the period where the note's own channel proposes nothing. Each
//      frame also gets the best candidate of either neighbouring frame,
//      scored here, so a note whose channels miss it in some frames keeps a
//      candidate there;
//   4. the frames' candidates are chosen along time by the cheapest path
//      (dsp/contourpath.h): a candidate costs its aperiodicity 1 - r (r
//      weighted a little towards short periods) over
//      kIrregularity * allowedRange, the unvoiced state 1, F0 jumps and
//      voicing changes extra;
//   5. optionally (refine), the chosen contour is refined by StoneMask. The
//      periodicity peak of stage 3 already reads F0 closer than StoneMask
//      does in noise (at 20 dB SNR 2.4 against 6.3 cents on the benchmark
//      corpus, at 10 dB 4.7 against 14.2), so it is off by default.
// In noise the low channels carry narrowband noise whose zero crossings are
// as regular as a sine's, and the channel of a note's fundamental may be the
// noisiest: the spread of a channel's estimates cannot tell the note from
// the noise there, while the waveform's periodicity can.
//
// Glossary: x input signal, fs sample rate [Hz], shift frame step [samples],
// frame i is centred on sample i * shift, f0 [Hz] with 0 for an unvoiced frame.

#include "dsp/contourpath.h"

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
    // Irregularity allowed: a channel proposes a candidate while the relative
    // spread of its four estimates stays below 5 * allowedRange, and a
    // candidate is worth voicing while its aperiodicity stays below it.
    double allowedRange = 0.1;
    int channelsPerOctave = 4;
    bool refine = false;        // StoneMask on the chosen contour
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

// Stage 3: each frame's candidates [Hz] at their periodicity peaks, with
// their local costs (stage 4's).
ContourCandidates score(std::span<const double> x, const Candidates &candidates, const DioOptions &options);

// Stage 4: the chosen F0 per frame, 0 when unvoiced.
std::vector<double> choose(const ContourCandidates &scored, const DioOptions &options);

} // namespace diostage

} // namespace dsp

#pragma once

// Harvest F0 estimator, after M. Morise, "Harvest: a high-performance
// fundamental frequency estimator from speech signals", Proc. Interspeech
// 2017, pp. 2321-2325.
//
// Stages, in the paper's order:
//   1. band-pass candidates: the signal passes through band-pass filters
//      (each output decimated to at least 4.5 times the highest F0 its band
//      estimates) centred on
//      channelsPerOctave frequencies per octave from f0Min to f0Max; each
//      passes a band around its centre and removes its second harmonic, so
//      its output is close to a sine when F0 lies near the centre. Zero
//      crossings, peaks and dips give each channel's F0 estimate and its
//      spread (dsp/intervalf0.h); an estimate near its channel's centre is
//      a candidate, and close candidates are merged;
//   2. refinement: every candidate is scored by the periodicity of the
//      waveform at its period (normalised cross-correlation over 10 ms, at
//      16 kHz or more, at the correlation peak next to the band's estimate,
//      which also moves the candidate there), which tells the true F0 from
//      a strong harmonic whose band happens to hold a clean sine; each
//      frame's cheapest candidates are offered to the frames next to it,
//      and the double of its cheapest where no band proposes that, and
//      scored there alike;
//   3. connection of contours: the cheapest path through the candidates and
//      the unvoiced state (dsp/contourpath.h), where a candidate costs
//      (1 - periodicity) / (1 - voicingThreshold) plus a share of its
//      spread, unvoiced costs 1, and F0 jumps and voicing changes cost extra;
//   4. optionally (refine), the chosen contour is refined by the
//      instantaneous frequencies of its harmonics (StoneMask,
//      dsp/stonemask.h). The periodicity peak of stage 2 already reads F0
//      closer than StoneMask does in noise (on the benchmark corpus at
//      80..1000 Hz, 6.3 against 2.4 cents at 20 dB SNR, 14.2 against 4.6 at
//      10 dB), and StoneMask took a fifth of the time, so it is off by
//      default.
// The paper scores candidates by the consistency of their instantaneous
// frequencies and repairs the contour with rules; the periodicity score and
// the path search here do those two jobs at a fraction of the cost.
//
// Glossary: x input signal, fs sample rate [Hz], shift frame step [samples],
// frame i is centred on sample i * shift, f0 [Hz] with 0 for an unvoiced frame.

#include "dsp/contourpath.h"

#include <cstddef>
#include <span>
#include <vector>

namespace dsp {

struct HarvestOptions
{
    double fs = 8000.0;            // [Hz]
    int shift = 32;                // [samples]
    double f0Min = 60.0;           // [Hz]
    double f0Max = 400.0;          // [Hz]
    double voicingThreshold = 0.5; // periodicity a frame needs to be voiced, 0 .. 1 (exclusive)
    int channelsPerOctave = 6;
    bool refine = false;           // StoneMask on the chosen contour
};

// True when shift > 0, fs > 0, 0 < f0Min < f0Max < fs / 2,
// 0 < voicingThreshold < 1 and 1 .. 48 channels per octave.
bool harvestOptionsValid(const HarvestOptions &options);

// F0 [Hz] per frame, ceil(x.size() / shift) frames (0 when unvoiced). Empty
// when the options are invalid or x is empty. Deterministic, no hidden state.
std::vector<double> harvest(std::span<const double> x, const HarvestOptions &options);

namespace harveststage {

// Centre frequency of each band-pass channel [Hz], ascending, f0Min .. f0Max.
std::vector<double> channelFrequencies(const HarvestOptions &options);

// Stage 1: the merged candidates of every frame; `cost` holds each one's spread.
ContourCandidates candidates(std::span<const double> x, const HarvestOptions &options);

// Normalised cross-correlation of x over 10 ms from sample `centre`, at its
// peak nearest a lag of fs / f0 samples (a parabola through the integer lags
// around it), at most 1; 0 where either window is silent.
double periodicity(std::span<const double> x, double fs, long centre, double f0);

// The same, followed uphill from the lag nearest fs / f0 to the correlation
// peak within 12 % of that lag: the peak's value and the F0 [Hz] of its lag.
struct PeriodicityPeak
{
    double value = 0.0;
    double f0 = 0.0;
};
PeriodicityPeak periodicityPeak(std::span<const double> x, double fs, long centre, double f0);

// Stage 2: replaces every candidate's spread by its local cost.
void score(std::span<const double> x, const HarvestOptions &options, ContourCandidates &candidates);

// Stage 2, again for what the neighbours offer: each frame's cheapest
// kBorrowed scored candidates (below the unvoiced cost) proposed to the
// frames before and after it where these lack a voiced candidate within 3 %
// of them, with the spread (from `raw`, the unscored candidates) of their
// own frame; to be scored like a frame's own. `scored` is `raw` after score().
ContourCandidates borrowed(const ContourCandidates &raw, const ContourCandidates &scored);

// Stage 2, again for the double of each frame's cheapest scored candidate
// (below the unvoiced cost) where the frame has no voiced candidate within
// 3 % of that double and it lies within f0Max: slot 0 holds the candidate,
// slot 1 its double, both with the candidate's spread (from `raw`, the
// unscored candidates of `scored`); to be scored like a frame's own, the
// candidate only so that the checks of the pair (half period, subharmonic)
// see both. `scored` is `raw` after score().
ContourCandidates doubled(const ContourCandidates &raw, const ContourCandidates &scored, const HarvestOptions &o);

} // namespace harveststage

} // namespace dsp

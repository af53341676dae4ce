#pragma once

// RAPT pitch tracker, after D. Talkin, "A Robust Algorithm for Pitch Tracking
// (RAPT)", in W. B. Kleijn and K. K. Paliwal (eds.), Speech Coding and
// Synthesis, Elsevier, 1995, pp. 495-518.
//
// Stages, in the paper's order:
//   1. low-pass filtering to 2.7 times the highest F0 and decimation to at
//      least eight times it (the paper's four times leaves too few lags per
//      period for a high note);
//   2. normalised cross-correlation (NCCF) of every frame over the whole lag
//      range at the low rate, whose peaks are the coarse candidates;
//   3. refinement of each candidate by the NCCF at the full rate in a small
//      neighbourhood of its lag, with parabolic interpolation of the peak.
//      Below 16 kHz the signal is first interpolated up to at least that
//      rate: at 8 kHz an integer lag can sit half a sample off a peak that
//      strong formants above 2 kHz make only a few samples wide, which
//      understates the peak enough to prefer twice the period;
//   4. dynamic programming over the candidates and the unvoiced hypothesis of
//      every frame, with local costs from the NCCF peaks and transition costs
//      from frequency jumps, the RMS ratio and the spectral stationarity.
//
// Glossary: x input signal, fs sample rate [Hz], shift frame step [samples],
// frame i is centred on sample i * shift, lag [samples at fs], f0 [Hz] with
// 0 for an unvoiced frame.

#include "dsp/decimation.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace dsp {

struct RaptOptions
{
    double fs = 8000.0;             // [Hz]
    int shift = 32;                 // [samples]
    double f0Min = 60.0;            // [Hz]
    double f0Max = 400.0;           // [Hz]
    // Cost terms and thresholds with the paper's published values.
    double candidateThreshold = 0.3; // CAND_TR: NCCF peaks below this fraction of the frame maximum are dropped
    // LAG_WT: favours short lags (guards against halving). The paper's 0.3
    // read a tenor's A4 on an open /a/, whose second harmonic sits on the
    // first formant (NCCF 0.985 at half the period), an octave high; 0.2
    // reads it right and halved no note of the benchmark (0.1 did, in noise).
    double lagWeight = 0.2;
    double frequencyWeight = 0.02;   // FREQ_WT: cost of F0 change between voiced frames
    double transitionCost = 0.005;   // VTRAN_COST: fixed cost of a voicing change
    double transitionAmplitude = 0.5; // VTRAN_AMP: weight of the RMS ratio in a voicing change
    double transitionSpectral = 0.5;  // VTRAN_SPEC: weight of spectral stationarity in a voicing change
    double voiceBias = 0.0;          // VO_BIAS: added to the unvoiced cost; higher gives more voiced frames (-0.6 .. 0.7)
    double doubleCost = 0.35;        // DOUBLE_C: cost of an octave jump
    // Added to the local cost of a candidate whose double lag shows it to be
    // half the period (dsp/halfperiod.h): more than the lag weight's
    // preference for the shorter lag and the first frames of a note, where
    // the two read alike, so a note is not held an octave high for them.
    double halfPeriodCost = 0.1;
    // Added to the local cost of a candidate shown to be twice the period by
    // the spectrum (raptstage::markSubharmonics()). Over a note the path at
    // the period of a near-sine /o/ may gain less than one octave jump
    // costs, so the track kept the octave it entered the note in; 0.05 was
    // not always enough (one ensemble at 10 dB on one seed of four). A note
    // of a fast run an octave above its neighbours (125 ms, 31 frames at a
    // 4 ms step) costs two octave jumps, 3.5, to visit, and the spectrum
    // tells its subharmonic in only part of its frames (windows of 80 ms
    // reach into the neighbours); at 0.1 the track stayed an octave low on
    // such notes. Measured on the benchmark corpus at a 60 Hz floor (runs
    // clean to 10 dB SNR, flips of 30 ms or more): 0.1 left 16, 0.2 one,
    // 0.25 and 0.3 none; 0.3 voiced fewer soft frames after a loud phrase
    // in white noise at 20 dB (99.2 -> 97.1 %), 0.25 as many as 0.1.
    double subharmonicCost = 0.25;
    double windowLength = 0.0075;    // [s] NCCF correlation window
    int candidates = 20;             // N_CANDS: per frame, the unvoiced hypothesis included
};

// True when the options can be tracked with: shift > 0, fs > 0,
// 0 < f0Min < f0Max < fs / 2, 2 .. 1000 candidates.
bool raptOptionsValid(const RaptOptions &options);

// Output frames for a signal of `samples` samples: ceil(samples / shift).
std::size_t raptFrameCount(std::size_t samples, const RaptOptions &options);

// Shortest input RAPT accepts [samples]: the correlation window plus two frames.
std::size_t raptMinimumSamples(const RaptOptions &options);

// F0 [Hz] per frame (0 when unvoiced). Empty when the options are invalid or
// x is shorter than raptMinimumSamples(). Deterministic, no hidden state.
std::vector<double> rapt(std::span<const double> x, const RaptOptions &options);

namespace raptstage {

// Sizes derived once from the options.
struct Geometry
{
    int decimation = 1;        // low rate = fs / decimation
    double lowCutoff = 0.5;    // low-pass before decimation [cycles/sample at fs]
    int lowTaps = 0;           // half-length of that low-pass [samples at fs]
    int upsampling = 1;        // refinement rate = fs * upsampling
    int window = 0;            // correlation window [samples at the refinement rate]
    int lagMin = 0;            // [samples at the refinement rate]
    int lagMax = 0;            // [samples at the refinement rate]
    int lowWindow = 0;         // correlation window [samples at the low rate]
    int lowLagMin = 0;         // [samples at the low rate]
    int lowLagMax = 0;         // [samples at the low rate]
    int maxVoicedCandidates = 0;
    double energyFloor = 0.0;  // window energy below which the NCCF is taken as 0
};

Geometry geometry(const RaptOptions &options, std::span<const double> x);

// Candidate lags of every frame, stored flat: frame i owns the entries
// [first[i], first[i + 1]).
struct Candidates
{
    std::vector<std::size_t> first{0}; // [frames + 1]
    std::vector<double> lag;    // fractional lag of the peak [samples at the low rate, or at fs after refinement]
    std::vector<double> peak;   // NCCF value at the peak (-1 .. 1)
    // Per candidate after refinement, 1 when a candidate at twice its lag
    // (or the spectrum, markSubharmonics()) shows it to be half the period;
    // empty when no stage has looked.
    std::vector<std::uint8_t> halfPeriod;
    // Per candidate, 1 when the spectrum shows it to be twice the period
    // (markSubharmonics()); empty when that stage has not run.
    std::vector<std::uint8_t> subharmonic;

    std::size_t frames() const { return first.size() - 1; }
    std::size_t count(std::size_t frame) const { return first[frame + 1] - first[frame]; }
};

// Stage 1: low-pass filtered and decimated copy of x; sample j stands for x[j * factor].
using dsp::decimate;

// Stage 2: peaks of the NCCF of x low-pass filtered and decimated as stage 1
// does (lags at the low rate). The filtered samples are computed as the
// frames reach them, never all held at once.
Candidates lowRateCandidates(std::span<const double> x, std::size_t frames, const RaptOptions &options,
                             const Geometry &geometry);

// Stage 3: the same peaks located on the NCCF at the refinement rate (x
// interpolated by geometry.upsampling around each frame), each marked when
// the candidate at twice its lag shows it to be half the period. A frame's
// two strongest refined peaks are also looked for in the next frame, so that
// a period the coarse stage misses for a few frames keeps its candidate.
Candidates refineCandidates(std::span<const double> x, const Candidates &coarse, const RaptOptions &options,
                            const Geometry &geometry);

// Octaves the correlation cannot tell apart, told by the spectrum
// (dsp/oddharmonics.h). For every refined candidate whose lag is twice that
// of another candidate of its frame, the odd harmonics of fs / lag (the
// components only a true period of that lag has) are read in the spectra
// around the frame: where they stand above the noise, the shorter candidate
// is marked as half the period; where they look like the noise around them
// or like nothing, the longer one is marked as a subharmonic. A note close to
// a sine (an /o/ or /u/ whose first formant sits on its fundamental)
// correlates as well at twice its period as at its period, in noise often
// better; a note whose second harmonic sits on the first formant repeats
// almost as well after half its period, and at 10 dB SNR the per cent that
// tells them apart is gone. A candidate shorter than the frame's cheapest
// one, at no whole fraction of its lag, is marked as a subharmonic too where
// its own odd harmonics do not show: a note's NCCF also peaks at such
// fractions of its period. Spectra are computed only around frames that
// have such a pair.
void markSubharmonics(std::span<const double> x, Candidates &candidates, const RaptOptions &options);

// Octaves of flat-topped samples (dsp/clipping.h): in a frame among cut-off
// samples, a candidate that correlates nearly as well at half its lag is
// marked as a subharmonic, and the one at half its lag is no longer taken
// for half the period, whatever the correlation or the spectrum said (the
// components clipping adds fold back below fs / 2 next to the odd harmonics
// of the doubled period). Runs after markSubharmonics().
void preferPeriodOnFlatTops(std::span<const double> x, Candidates &candidates, const RaptOptions &options);

// Per-frame inputs of the voicing transition costs.
struct TransitionMeasures
{
    std::vector<double> rmsRatio;     // RMS after the frame / RMS before it
    std::vector<double> stationarity; // 0.2 / (Itakura distance - 0.8); near 1 when the spectrum holds still
};

TransitionMeasures transitionMeasures(std::span<const double> x, std::size_t frames, const RaptOptions &options);

// Stage 4: best path through the candidates; F0 [Hz] per frame, 0 when unvoiced.
std::vector<double> dynamicProgramming(const Candidates &candidates, const TransitionMeasures &measures,
                                       const RaptOptions &options);

} // namespace raptstage

} // namespace dsp

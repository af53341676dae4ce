#pragma once

// Epoch tracker in the manner of D. Talkin's REAPER (Robust Epoch And Pitch
// EstimatoR, 2015), written from its published description: glottal
// closures are found first, and F0 is read from the intervals between them.
//
// Stages:
//   1. high-pass filter (removes breath noise and rumble below the F0 range);
//   2. LPC residual by inverse filtering with short-time predictors; a
//      glottal closure shows as a sharp peak in it. The sign of the peaks is
//      taken from the skewness of the residual (the polarity);
//   3. glottal-closure candidates: local maxima of the residual, each with
//      its sub-sample time and a peak quality;
//   4. normalised cross-correlation (NCCF) of the filtered signal over the
//      whole lag range, every few milliseconds, with the lag-weighted best
//      peak of each frame;
//   5. dynamic programming over the candidates: each is a voiced epoch or an
//      unvoiced mark. A voiced-to-voiced step costs, per second, what the NCCF
//      at its interval lacks of 1 (with a small preference for short lags),
//      the interval's distance from the frame's best lag, and what its peak
//      lacks of a clean closure; per step a change of period beyond the
//      epoch jitter, less a reward for each well-correlated epoch; unvoiced
//      time costs the unvoiced cost per second; each voicing change costs a
//      fixed amount;
//   5b. voicing hysteresis at note onsets: a voiced run's start is carried
//      back while the NCCF at its own period holds a lower threshold;
//   5c. an unvoiced stretch between two runs whose NCCF holds high at one
//      period is voiced;
//   6. F0 per frame from the median interval of the voiced epochs around it,
//      moved to the NCCF peak next to it.
//
// Glossary: x input signal, fs sample rate [Hz], shift frame step [samples],
// frame i is centred on sample i * shift, f0 [Hz] with 0 when unvoiced,
// epoch a glottal-closure instant [s].

#include "dsp/clipping.h"

#include <cstddef>
#include <span>
#include <vector>

namespace dsp {

struct ReaperOptions
{
    double fs = 8000.0;   // [Hz]
    int shift = 32;       // [samples]
    double f0Min = 60.0;  // [Hz]
    double f0Max = 400.0; // [Hz]
    // Cost per second of unvoiced time. Voiced speech costs about 0.1 .. 0.3
    // per second and noise 0.6 or more, so higher values give more voiced
    // frames. A note a few dB under its phrase in noise at 10 dB SNR, or
    // under mains hum, costs 0.45 to 0.6: with 0.45 such soft endings and
    // hummed phrases were left unvoiced (VDE 12.7 % on the six voices' phrases
    // at 10 dB, 19.5 % under hum, against 1.6 and 1.2 % with 0.6).
    double unvoicedCost = 0.6;
    // Cost per second of a step's interval differing from the frame's best
    // lag (highest lag-weighted NCCF), times |ln(interval / best lag)| beyond
    // the epoch jitter: keeps paths off multiples of the period, where the
    // NCCF is nearly as high and noise offers a closure candidate within
    // reach at every step, and off paths that skip a missed closure.
    double lagDeviationCost = 2.0;
    double transitionCost = 0.012;  // per voicing change [cost]
    double periodChangeCost = 0.005; // per epoch, times |ln(T / previous T)|
    double lagWeight = 0.3;         // NCCF scaled by 1 - lagWeight * T / Tmax: guards against halving
    double peakWeight = 0.2;        // weight of the peak quality in the voiced cost
    double epochReward = 0.0003;    // per voiced epoch, times its NCCF: a path through every closure beats one skipping some
    double correlationWindow = 0.015; // [s] NCCF window
    double holdThreshold = 0.4;       // NCCF at a run's own period that carries its start back (extendRunStarts())
};

struct ReaperResult
{
    std::vector<double> f0;     // [Hz] per frame, 0 when unvoiced
    std::vector<double> epochs; // voiced epochs [s], increasing
    int polarity = 1;           // +1 when closures are positive residual peaks, -1 when the input was inverted
};

// True when shift > 0, fs > 0 and 0 < f0Min < f0Max < fs / 2.
bool reaperOptionsValid(const ReaperOptions &options);

// Output frames for a signal of `samples` samples: ceil(samples / shift).
std::size_t reaperFrameCount(std::size_t samples, const ReaperOptions &options);

// Tracks x. Empty result (no frames) when the options are invalid.
// Deterministic, no hidden state.
ReaperResult reaper(std::span<const double> x, const ReaperOptions &options);

namespace reaperstage {

// Stage 1: zero-phase second-order Butterworth high-pass at cutoff [Hz], run
// forwards and backwards.
std::vector<double> highPass(std::span<const double> x, double fs, double cutoff);

// Stage 2: prediction error of x under short-time LPC predictors (order
// 2 + fs / 1000, 20 ms Hann windows every 5 ms). Zero where x is silent.
std::vector<double> lpcResidual(std::span<const double> x, double fs);

// +1 when the residual's large excursions are positive, -1 otherwise.
int polarity(std::span<const double> residual);

struct Candidate
{
    double time = 0.0;   // [samples], sub-sample
    double peak = 0.0;   // peak quality 0 .. 1
    bool markOnly = false; // an unvoiced mark only (no residual peak)
};

// Stage 3: closure candidates from the residual (with closures as positive
// peaks), plus unvoiced marks at most every 5 ms so that unvoiced paths
// cross silence; sorted by time.
std::vector<Candidate> candidates(std::span<const double> residual, double fs);

// NCCF of x per analysis frame over lags [lagMin, lagMax] on a grid of
// 1 / upsampling samples (finer than a sample below 16 kHz, where an NCCF peak
// between two lags may be only a few lags wide and be understated by
// interpolation, so that twice the period, which lands on a lag, looks better;
// there the signal is read through one low-pass at every lag and in the
// reference window alike).
struct Correlation
{
    int hop = 1;        // [samples] between analysis frames
    int lagMin = 1;     // [samples]
    int lagMax = 1;     // [samples]
    int upsampling = 1; // grid points per sample of lag
    std::vector<float> values;  // frame k, grid point q (lag lagMin + q / upsampling) at [k * points() + q]
    std::vector<float> bestLag; // per frame, lag [samples] of the highest NCCF peak weighted by 1 - lagWeight * lag / (fs / f0Min); 0 when silent

    int points() const { return (lagMax - lagMin) * upsampling + 1; }
    std::size_t frameAt(double time) const;

    struct Peak
    {
        double lag = 0.0;   // [samples]
        double value = 0.0; // NCCF
    };
    // The NCCF peak next to fractional `lag` near sample `time`.
    Peak peak(double time, double lag) const;
    double at(double time, double lag) const { return peak(time, lag).value; }
    double peakLag(double time, double lag) const { return peak(time, lag).lag; }
};

// Stage 4. Where a frame's best lag reads about as high at half or twice
// it, the odd harmonics of the spectrum decide which is the period; a best
// lag that is a multiple of the lag most frames of its note read, and reads
// about as high there, takes that lag.
// `flatTops`: the flat runs of the input before any filtering
// (dsp/clipping.h); where a frame lies among them, a best lag that reads
// nearly as high as twice it, off the sample grid, whose double's odd
// harmonics are faint, is not doubled.
Correlation correlation(std::span<const double> x, const ReaperOptions &options,
                        std::span<const FlatRun> flatTops = {});

// Stage 5: indices of the candidates on the best path that are voiced epochs,
// split into runs of consecutive voiced epochs.
std::vector<std::vector<std::size_t>> voicedRuns(const std::vector<Candidate> &candidates,
                                                 const Correlation &correlation, const ReaperOptions &options);

// Stage 5b: voicing hysteresis at note onsets. Each run's start is
// carried back one period at a time while the NCCF at its own period stays
// at or above `holdThreshold` on both sides of the added closure and the
// signal keeps near the run's level; runs never grow into each other. The
// detuned voices of an ensemble start out of phase, and their weak sum
// reads an NCCF of 0.5 to 0.7 in noise for the first 50 to 120 ms of a
// note, which the path leaves unvoiced: a voiced stretch there gains less
// per second over the unvoiced cost than its voicing changes cost.
void extendRunStarts(std::span<const double> x, const std::vector<Candidate> &candidates,
                     std::vector<std::vector<std::size_t>> &runs, const Correlation &correlation,
                     const ReaperOptions &options);

// Stage 5c: an unvoiced stretch of 40 ms or more between two runs, each
// ending or starting within 50 ms of it, is voiced where the NCCF at one
// period (followed from frame to frame) holds 0.6 or more, its half does
// not, and that period or a multiple of it is the best lag in three
// quarters of its frames; closures are taken one period apart. A near-sine
// high note in noise (a soprano's 880 Hz /i/ after a leap at 10 dB SNR)
// correlates 0.7 to 0.9, but its residual has no closure peaks: every
// step of the path pays for a weak peak and, where no candidate lies one
// period on, for a wrong interval, so its voiced cost matched the
// unvoiced cost and whole notes were left unvoiced.
void voiceSteadyStretches(const std::vector<Candidate> &candidates, std::vector<std::vector<std::size_t>> &runs,
                          const Correlation &correlation, const ReaperOptions &options);

// Stage 6: F0 per frame from the epoch times of the voiced runs.
// The mean interval around each frame is refined on the NCCF peak next to it.
std::vector<double> f0FromEpochs(const std::vector<Candidate> &candidates,
                                 const std::vector<std::vector<std::size_t>> &runs, const Correlation &correlation,
                                 std::size_t samples, const ReaperOptions &options);

} // namespace reaperstage

} // namespace dsp

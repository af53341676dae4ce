#include "dsp/reaper.h"

#include "dsp/clipping.h"
#include "dsp/dot.h"
#include "dsp/framing.h"
#include "dsp/halfperiod.h"
#include "dsp/interpolation.h"
#include "dsp/lpc.h"
#include "dsp/meansquare.h"
#include "dsp/oddharmonics.h"
#include "dsp/sincinterpolator.h"
#include "dsp/windowedspectra.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <tuple>

namespace dsp {

namespace {

// Short-time LPC: 20 ms windows, predictors renewed every 5 ms so that the
// inverse filter follows formant movements without audible block steps.
constexpr double kLpcWindow = 0.02; // [s]
constexpr double kLpcHop = 0.005;   // [s]
// Spectral smoothing of the predictors [Hz], as a Gaussian lag window on the
// autocorrelation. A high note has only a few harmonics below fs / 2, and a
// predictor fitted to them resolves each harmonic as a formant: the residual
// then loses its closure peaks and becomes noise-like (a 905 Hz /i/ at 20 dB
// SNR gave no voiced epoch path at all, a 960 Hz one a path skipping every
// third closure, read as 721 Hz). Smoothed by this much the predictor
// follows the envelope and leaves the harmonics, and with them the pulses,
// in the residual; on lower notes the envelope hardly changes.
constexpr double kLagWindowBandwidth = 120.0;
// A closure peak stands about this many local RMS above the residual; a
// peak this high counts as a clean closure (quality 1).
constexpr double kCleanPeakRatio = 3.0;
// A candidate is the highest residual sample within this distance [s].
constexpr double kPeakNeighbourhood = 0.000125;
// Local RMS of the residual over +-5 ms.
constexpr double kLocalRmsSpan = 0.005; // [s]
// Unvoiced marks at least this often [s], so unvoiced paths cross silence.
constexpr double kMarkStep = 0.005;
// Analysis frames of the NCCF at most this far apart [s].
constexpr double kCorrelationHop = 0.005;
// The NCCF lag grid is at least this fine [points per second of lag].
constexpr double kFineLagRate = 16000.0;
// Cutoff of the low-pass every lag copy goes through when the grid is finer
// than a sample [share of the Nyquist frequency]. Through the short sinc,
// which keeps the samples and passes the top of the band weaker between
// them, a near-sine 698 Hz /i/ whose fifth harmonic (3.5 kHz) is as strong
// as its first read 0.981 at its period, half a sample off the grid, and
// 0.991 at twice it, next to a whole lag: it was taken for half its period
// and read an octave low. 0.85 and 0.95 did as well on the benchmark
// corpus but for a few more flips at 0.95.
constexpr double kFractionalLagCutoff = 0.9;
// F0 of a frame is averaged over the voiced intervals covering about 20 ms
// around it: one interval alone carries the sub-sample error of two epoch
// times, several consecutive intervals share it.
constexpr double kAverageSpan = 0.02; // [s]
// Voicing reaches this share of the first / last interval beyond the first /
// last epoch of a run: a note begins before its first detected closure.
// The mean interval is moved to the NCCF peak next to it when that lies
// within this much [ln of the ratio]: in noise the closures move by a
// fraction of a millisecond, the NCCF over 15 ms hardly. A fraction of a
// millisecond is a quarter of the period of a note near 1000 Hz: with a
// reach of 0.1 such notes kept their epoch intervals, 20 to 25 % off, in
// noise (fine error 27 cents on the benchmark's note grid at 10 dB SNR,
// 4.4 with 0.3).
constexpr double kRefinementReach = 0.3;
constexpr double kEdgeExtension = 1.0;
// Runs of fewer epochs are not taken as voiced.
constexpr std::size_t kMinimumRunEpochs = 3;
// Period changes up to this much [ln of the period ratio] cost nothing: at
// low sample rates the epoch times carry a tenth of a sample or two of error,
// several per cent of a short period, and a cost on that would favour twice
// the period (half as many, relatively half as large, changes).
constexpr double kJitter = 0.03;
// In noise a closure peak moves by up to about 0.2 ms: period changes within
// that are not charged either.
constexpr double kEpochJitter = 0.0002; // [s]
// A frame's best lag is doubled when most frames of its note within this
// span [s] show it to be half the period (doubleHalfPeriods()); frames
// whose best lags differ by less than kSameNote [ln] carry the same note.
constexpr double kHalfPeriodSpan = 0.05;
constexpr double kSameNote = 0.1;
// Half a frame's best lag may be the period when its NCCF peak reads at
// most this much lower (findDoubledPeriods()).
constexpr double kDoubleSpread = 0.05;
// The largest multiple of the period a frame's best lag is checked for
// against its neighbours (takeMajorityPeriods()).
constexpr int kLargestMultiple = 5;
// A frame's best lag is the lag-weighted best of its NCCF peaks, leaving out
// those that lie well below its highest (belowHighest()).
constexpr double kBestLagGap = 0.1;
constexpr double kBestLagDeficitRatio = 0.5;
constexpr double kMultipleTolerance = 0.2;
// A run's start is carried back over closures whose period before them
// keeps at least this share of the run's mean square over its first
// kHoldLevelSpan [s] (extendRunStarts()).
constexpr double kHoldLevelSpan = 0.1;
constexpr double kHoldLevelDrop = 0.1; // -10 dB
// An unvoiced stretch between two runs, each at most kBridge [s] away, whose
// NCCF holds at least kSteadyNccf at one period for kSteadySpan [s] or more,
// with that period or a multiple of it the best lag in at least
// kSteadyBestShare of its frames, is voiced after the path
// (voiceSteadyStretches()).
constexpr double kSteadyNccf = 0.6;
constexpr double kSteadySpan = 0.04;
constexpr double kBridge = 0.05;
constexpr double kSteadyBestShare = 0.75;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

int samplesOf(double seconds, double fs)
{
    return std::max(1, static_cast<int>(std::lround(seconds * fs)));
}

double sampleAt(std::span<const double> x, long s)
{
    return (s >= 0 && s < static_cast<long>(x.size())) ? x[static_cast<std::size_t>(s)] : 0.0;
}

// Running sums of squares: sum of v[0 .. n) at [n].
std::vector<double> energyPrefix(std::span<const double> v)
{
    std::vector<double> e(v.size() + 1, 0.0);
    for (std::size_t i = 0; i < v.size(); ++i)
        e[i + 1] = e[i] + v[i] * v[i];
    return e;
}

bool isLocalMaximum(std::span<const double> v, std::size_t n, int reach)
{
    const double centre = v[n];
    if (centre <= 0.0)
        return false;
    for (int k = 1; k <= reach; ++k) {
        // Strict on the left, loose on the right: a flat top yields one candidate.
        if (n >= static_cast<std::size_t>(k) && v[n - static_cast<std::size_t>(k)] >= centre)
            return false;
        if (n + static_cast<std::size_t>(k) < v.size() && v[n + static_cast<std::size_t>(k)] > centre)
            return false;
    }
    return true;
}

// Shortest and longest period a voiced step may have [samples]: the periods
// of f0Max and f0Min widened by the epoch jitter, so that the intervals of a
// note at either end of the range, which scatter around its period, all count.
double shortestPeriod(const ReaperOptions &o)
{
    return o.fs / o.f0Max * std::exp(-kJitter);
}

double longestPeriod(const ReaperOptions &o)
{
    return o.fs / o.f0Min * std::exp(kJitter);
}

// True when NCCF peak `value` at `lag` lies so far below a frame's highest
// peak `highest` at `highestLag` that it cannot be the period, however short
// its lag: at least kBestLagGap lower, the highest lacking at most
// kBestLagDeficitRatio of what it lacks of 1, and at no multiple of the lag
// (further than kMultipleTolerance of the lag from the nearest). On an open
// /a/ at 113 Hz with F1 at 900 Hz the formant's ringing gave a peak of 0.82
// at 8.3 samples against 1.000 at the period (70.7), the lag weight
// preferred the former, and the epoch path, kept near the best lag, left the
// note unvoiced. A multiple of the period may read higher than the period
// (the detuned voices of an ensemble in noise: 0.82 at the period, 0.92 at
// three times it), so those peaks stay.
bool belowHighest(double value, double lag, double highest, double highestLag)
{
    const double multiple = highestLag / lag;
    return highest - value >= kBestLagGap && 1.0 - highest <= kBestLagDeficitRatio * (1.0 - value)
        && std::abs(multiple - std::round(multiple)) > kMultipleTolerance;
}

// Back pointer of the dynamic programming: predecessor and its state.
struct Step
{
    std::int64_t from = -1; // candidate index, -1 for the start of the signal
    bool voiced = false;    // state of the predecessor
};

} // namespace

bool reaperOptionsValid(const ReaperOptions &o)
{
    return o.shift > 0 && o.fs > 0.0 && o.f0Min > 0.0 && o.f0Max > o.f0Min && o.f0Max < o.fs / 2.0
        && o.correlationWindow > 0.0;
}

std::size_t reaperFrameCount(std::size_t samples, const ReaperOptions &options)
{
    return frameCount(samples, options.shift);
}

ReaperResult reaper(std::span<const double> x, const ReaperOptions &options)
{
    ReaperResult result;
    if (!reaperOptionsValid(options))
        return result;
    // Breath noise, rumble and most mains hum lie below the lowest F0.
    const double cutoff = std::min(80.0, 0.6 * options.f0Min);
    const std::vector<double> filtered = reaperstage::highPass(x, options.fs, cutoff);
    std::vector<double> residual = reaperstage::lpcResidual(filtered, options.fs);
    result.polarity = reaperstage::polarity(residual);
    if (result.polarity < 0) {
        for (double &v : residual)
            v = -v;
    }
    const std::vector<reaperstage::Candidate> candidates = reaperstage::candidates(residual, options.fs);
    const reaperstage::Correlation correlation = reaperstage::correlation(filtered, options, flatRuns(x));
    auto runs = reaperstage::voicedRuns(candidates, correlation, options);
    reaperstage::extendRunStarts(filtered, candidates, runs, correlation, options);
    reaperstage::voiceSteadyStretches(candidates, runs, correlation, options);
    result.f0 = reaperstage::f0FromEpochs(candidates, runs, correlation, x.size(), options);
    for (const auto &run : runs) {
        for (const std::size_t c : run)
            result.epochs.push_back(candidates[c].time / options.fs);
    }
    return result;
}

namespace reaperstage {

std::vector<double> highPass(std::span<const double> x, double fs, double cutoff)
{
    const double k = std::tan(std::numbers::pi * cutoff / fs);
    const double norm = 1.0 / (1.0 + std::numbers::sqrt2 * k + k * k);
    const double b0 = norm;
    const double a1 = 2.0 * (k * k - 1.0) * norm;
    const double a2 = (1.0 - std::numbers::sqrt2 * k + k * k) * norm;
    auto pass = [&](std::vector<double> &v, bool backwards) {
        double x1 = 0.0, x2 = 0.0, y1 = 0.0, y2 = 0.0;
        const std::size_t n = v.size();
        for (std::size_t s = 0; s < n; ++s) {
            double &sample = v[backwards ? n - 1 - s : s];
            const double in = sample;
            const double out = b0 * (in - 2.0 * x1 + x2) - a1 * y1 - a2 * y2;
            x2 = x1;
            x1 = in;
            y2 = y1;
            y1 = out;
            sample = out;
        }
    };
    std::vector<double> y(x.begin(), x.end());
    pass(y, false);
    pass(y, true);
    return y;
}

std::vector<double> lpcResidual(std::span<const double> x, double fs)
{
    const int order = std::clamp(static_cast<int>(std::lround(2.0 + fs / 1000.0)), 4, 64);
    const int window = std::max(samplesOf(kLpcWindow, fs), 2 * order);
    const int hop = samplesOf(kLpcHop, fs);
    std::vector<double> hann(static_cast<std::size_t>(window));
    for (int i = 0; i < window; ++i)
        hann[static_cast<std::size_t>(i)] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (i + 0.5) / window);

    std::vector<double> lagWindow(static_cast<std::size_t>(order) + 1);
    for (std::size_t k = 0; k < lagWindow.size(); ++k) {
        const double w = 2.0 * std::numbers::pi * kLagWindowBandwidth * static_cast<double>(k) / fs;
        lagWindow[k] = std::exp(-0.5 * w * w);
    }

    std::vector<double> residual(x.size(), 0.0);
    std::vector<double> segment(static_cast<std::size_t>(window));
    std::vector<double> r(static_cast<std::size_t>(order) + 1);
    std::vector<double> a(static_cast<std::size_t>(order) + 1);
    const auto n = static_cast<long>(x.size());
    for (long block = 0; block < n; block += hop) {
        const long start = block + hop / 2 - window / 2;
        for (int i = 0; i < window; ++i)
            segment[static_cast<std::size_t>(i)] = hann[static_cast<std::size_t>(i)] * sampleAt(x, start + i);
        autocorrelation(segment, r);
        if (!(r[0] > 0.0))
            continue; // silent block: no closures in it
        // A slight lift of the diagonal keeps the predictor stable on very
        // clean, nearly line-spectrum input.
        r[0] *= 1.0 + 1e-9;
        for (std::size_t k = 1; k < r.size(); ++k)
            r[k] *= lagWindow[k];
        levinson(r, a);
        const long end = std::min(n, block + hop);
        for (long s = block; s < end; ++s) {
            double e = 0.0;
            for (int k = 0; k <= order; ++k)
                e += a[static_cast<std::size_t>(k)] * sampleAt(x, s - k);
            residual[static_cast<std::size_t>(s)] = e;
        }
    }
    return residual;
}

int polarity(std::span<const double> residual)
{
    double cubes = 0.0;
    for (double v : residual)
        cubes += v * v * v;
    return cubes < 0.0 ? -1 : 1;
}

std::vector<Candidate> candidates(std::span<const double> residual, double fs)
{
    // Every local maximum is a candidate, however small: in noise a closure
    // peak moves or sinks below its neighbours, and the path must still find
    // a candidate within a fraction of a millisecond of every closure.
    const std::span<const double> s = residual;
    const std::vector<double> energy = energyPrefix(s);
    const int reach = samplesOf(kPeakNeighbourhood, fs);
    const auto span = static_cast<std::size_t>(samplesOf(kLocalRmsSpan, fs));
    const std::size_t n = s.size();
    std::vector<Candidate> result;
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (!isLocalMaximum(s, i, reach))
            continue;
        const std::size_t from = i > span ? i - span : 0;
        const std::size_t to = std::min(n, i + span + 1);
        const double rms = std::sqrt((energy[to] - energy[from]) / static_cast<double>(to - from));
        Candidate c;
        c.time = static_cast<double>(i) + parabolicPeak(s[i - 1], s[i], s[i + 1]).first;
        c.peak = rms > 0.0 ? std::min(1.0, s[i] / (kCleanPeakRatio * rms)) : 0.0;
        result.push_back(c);
    }
    const int step = samplesOf(kMarkStep, fs);
    for (std::size_t t = 0; t < n; t += static_cast<std::size_t>(step)) {
        Candidate mark;
        mark.time = static_cast<double>(t);
        mark.markOnly = true;
        result.push_back(mark);
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const Candidate &l, const Candidate &r) { return l.time < r.time; });
    return result;
}

std::size_t Correlation::frameAt(double time) const
{
    const long frames = static_cast<long>(bestLag.size());
    return static_cast<std::size_t>(std::clamp(std::lround(time / hop), 0L, std::max(0L, frames - 1)));
}

Correlation::Peak Correlation::peak(double time, double lag) const
{
    if (bestLag.empty())
        return {lag, 0.0};
    const long last = points() - 1;
    const float *row = values.data() + static_cast<long>(frameAt(time)) * points();
    auto value = [&](long q) { return q < 0 || q > last ? -1.0 : static_cast<double>(row[q]); };
    // The peak next to the lag, not the value at it: an interval between two
    // closures carries their timing error, the NCCF peak does not.
    long best = std::clamp(std::lround((lag - lagMin) * upsampling), 0L, last);
    for (int climb = 0; climb < 2 * upsampling; ++climb) {
        if (value(best - 1) > value(best))
            --best;
        else if (value(best + 1) > value(best))
            ++best;
    }
    double offset = 0.0;
    double top = value(best);
    const double a = value(best - 1), c = value(best + 1);
    if (a < top && c <= top && best > 0 && best < last)
        std::tie(offset, top) = parabolicPeak(a, top, c);
    return {lagMin + (static_cast<double>(best) + offset) / upsampling, top};
}

// x read r / factor samples later, for r = 0 .. factor - 1, every copy
// through the same low-pass (dsp/sincinterpolator.h): copy r holds x at
// n + r / factor. With factor 1, x itself.
std::vector<std::vector<double>> fractionalCopies(const std::vector<double> &x, int factor)
{
    if (factor <= 1)
        return {x};
    const SincInterpolator interpolator(factor, kFractionalLagCutoff);
    std::vector<std::vector<double>> copies;
    for (int r = 0; r < factor; ++r) {
        std::vector<double> y(x.size());
        for (std::size_t i = 0; i < x.size(); ++i)
            y[i] = interpolator.at(x, static_cast<long>(i) * factor + r);
        copies.push_back(std::move(y));
    }
    return copies;
}

// `lag`, the best peak of an NCCF row at grid point `point`, or twice it
// when the peak there shows `lag` to be half the period (dsp/halfperiod.h).
double wholePeriod(const Correlation &c, const float *row, std::size_t point, double lag, double periodMax)
{
    const auto last = static_cast<long>(c.points()) - 1;
    // The highest grid point next to grid position `at`, or -1 when the
    // band-limited reading around it would leave the row.
    auto top = [&](double at) {
        long q = std::lround(at);
        for (int climb = 0; climb < 2 * c.upsampling; ++climb) {
            if (q > 0 && row[q - 1] > row[q])
                --q;
            else if (q < last && row[q + 1] > row[q])
                ++q;
        }
        return q - kBandLimitedPeakReach < 0 || q + kBandLimitedPeakReach > last ? -1L : q;
    };
    auto reading = [&](long q) {
        std::array<double, 2 * kBandLimitedPeakReach + 1> around{};
        for (std::size_t j = 0; j < around.size(); ++j)
            around[j] = row[q - kBandLimitedPeakReach + static_cast<long>(j)];
        return bandLimitedPeak(around);
    };
    if (2.0 * lag > periodMax)
        return lag;
    const long at = top(static_cast<double>(point));
    const long atDouble = top((2.0 * lag - c.lagMin) * c.upsampling);
    if (at < 0 || atDouble < 0 || !mayBeHalfPeriod(row[at], row[atDouble]))
        return lag;
    const auto [offset, value] = parabolicPeak(row[atDouble - 1], row[atDouble], row[atDouble + 1]);
    const double doubled = c.lagMin + (static_cast<double>(atDouble) + offset) / c.upsampling;
    return isDoubleLag(lag, doubled) && isHalfPeriod(reading(at), reading(atDouble)) ? doubled : lag;
}

// Half periods in noise. The NCCF tells half a period from the period by a
// per cent or so (wholePeriod()), which noise at 10 dB SNR covers; narrow
// bands of the spectrum do not. When a lag is half the period, the odd
// harmonics of fs / (2 * lag) are the note's own (on a 452 Hz /a/ whose first
// formant lifts the second harmonic 20 dB above the first, the first still
// stands some 9 dB above white noise at 10 dB SNR in an 80 ms window); when
// the lag is the period there is only noise there, as midway between them.
//
// Frames whose best lag is not already shown to be half the period
// (doubledLag 0) but whose double is a plausible period (`plausible`, the
// double's NCCF peak, or 0) get that double in doubledLag when the spectra
// show the odd harmonics: pooled over the windows at the frame and one
// window length before and after it, where those frames carry the same note,
// each read at its own frame's best lag (a vibrato moves the harmonics). One
// window holds only four odd harmonics of a note near 1000 Hz, and noise
// alone showed them in about one window in ten.
void findSubharmonics(const Correlation &c, const std::vector<double> &plausible, std::span<const double> x,
                      double fs, std::vector<double> &doubledLag)
{
    WindowedSpectra spectra(x, fs, kOddHarmonicsSpan, kOddHarmonicsHop);
    const auto frames = static_cast<long>(c.bestLag.size());
    const long apart = std::lround(static_cast<double>(spectra.windowLength()) / c.hop); // [frames]
    for (long k = 0; k < frames; ++k) {
        const auto index = static_cast<std::size_t>(k);
        const double lag = c.bestLag[index];
        if (plausible[index] <= 0.0 || doubledLag[index] > 0.0)
            continue;
        OddHarmonics pooled;
        for (const long j : {k - apart, k, k + apart}) {
            if (j < 0 || j >= frames)
                continue;
            const double other = c.bestLag[static_cast<std::size_t>(j)];
            if (other > 0.0 && std::abs(std::log(other / lag)) < kSameNote) {
                const std::size_t centre = static_cast<std::size_t>(j) * static_cast<std::size_t>(c.hop);
                pooled.add(oddHarmonics(spectra.nearest(centre), spectra.transformSize(), other, fs));
            }
        }
        if (pooled.shown())
            doubledLag[index] = plausible[index];
    }
}

// The NCCF peak at half of `lag` when it lies in the range and reads
// within kDoubleSpread of the peak at `lag`, else 0.
double plausibleHalf(const Correlation &c, double time, double lag, double periodMin)
{
    const Correlation::Peak half = c.peak(time, 0.5 * lag);
    return half.lag >= periodMin && isDoubleLag(half.lag, lag) && half.value >= c.at(time, lag) - kDoubleSpread
        ? half.lag
        : 0.0;
}

// Twice the period in noise. A note close to a sine correlates after two
// periods as well as after one, and at 10 dB SNR noise lifts either by a
// few hundredths from frame to frame: the best lag of a 523 Hz /i/ in a run
// went back and forth between its period and twice it, and the epoch path,
// kept near each frame's best lag, followed twice the period for 30 to 40
// ms at a time. The spectra tell them apart as in findSubharmonics(): when
// the best lag is twice the period, the odd harmonics of fs / best lag hold
// only noise. Frames whose best lag has a plausible half (`half`, or 0) take
// it as their best lag when the windows at the frame and one window length
// before and after it, where those carry the same note, show those
// harmonics absent. Frames shown to be half the period (doubledLag) are
// left alone.
void findDoubledPeriods(Correlation &c, const std::vector<double> &half, std::span<const double> x, double fs,
                        const std::vector<double> &doubledLag)
{
    WindowedSpectra spectra(x, fs, kOddHarmonicsSpan, kOddHarmonicsHop);
    const std::vector<float> lags = c.bestLag;
    const auto frames = static_cast<long>(lags.size());
    const long apart = std::lround(static_cast<double>(spectra.windowLength()) / c.hop); // [frames]
    for (long k = 0; k < frames; ++k) {
        const auto index = static_cast<std::size_t>(k);
        const double lag = lags[index];
        if (half[index] <= 0.0 || doubledLag[index] > 0.0)
            continue;
        OddHarmonics pooled;
        for (const long j : {k - apart, k, k + apart}) {
            if (j < 0 || j >= frames)
                continue;
            // The other frame's best lag as the double it would be.
            double other = lags[static_cast<std::size_t>(j)];
            if (other > 0.0 && std::abs(std::log(other / half[index])) < kSameNote)
                other *= 2.0;
            if (other > 0.0 && std::abs(std::log(other / lag)) < kSameNote) {
                const std::size_t centre = static_cast<std::size_t>(j) * static_cast<std::size_t>(c.hop);
                pooled.add(oddHarmonics(spectra.nearest(centre), spectra.transformSize(), 0.5 * other, fs));
            }
        }
        if (pooled.absent())
            c.bestLag[index] = static_cast<float>(half[index]);
    }
}

// A half period shows in all of a note but its ends, where the correlation
// window reaches into the attack or the silence and the double lag reads too
// low; near note boundaries and at odd frames of ordinary notes a changing
// level makes the double lag read high now and then. So the best lag of a
// frame is doubled when most frames within kHalfPeriodSpan of it that carry
// the same note (best lags within kSameNote) were shown to be half the
// period, and its own correlation has a peak at twice its lag about as high.
void doubleHalfPeriods(Correlation &c, const std::vector<double> &doubledLag, double fs)
{
    const std::vector<float> lags = c.bestLag;
    const auto frames = static_cast<long>(lags.size());
    const long span = std::lround(kHalfPeriodSpan * fs / c.hop); // [frames]
    for (long k = 0; k < frames; ++k) {
        const double lag = lags[static_cast<std::size_t>(k)];
        if (lag <= 0.0)
            continue;
        int same = 0, shown = 0;
        for (long j = std::max(0L, k - span); j <= std::min(frames - 1, k + span); ++j) {
            const double other = lags[static_cast<std::size_t>(j)];
            if (other > 0.0 && std::abs(std::log(other / lag)) < kSameNote) {
                ++same;
                shown += doubledLag[static_cast<std::size_t>(j)] > 0.0 ? 1 : 0;
            }
        }
        if (2 * shown <= same)
            continue;
        double whole = doubledLag[static_cast<std::size_t>(k)];
        if (whole <= 0.0) {
            const double time = static_cast<double>(k) * c.hop;
            const Correlation::Peak peak = c.peak(time, 2.0 * lag);
            if (isDoubleLag(lag, peak.lag) && holdsWholePeriod(c.at(time, lag), peak.value))
                whole = peak.lag;
        }
        if (whole > 0.0)
            c.bestLag[static_cast<std::size_t>(k)] = static_cast<float>(whole);
    }
}

// Multiples of the period within a note. A near-sine in noise reads twice,
// four or five times its period about as high as the period in some frames
// (the soprano's 880 Hz /i/ at 10 dB SNR: 9.1 samples in most frames, 18.2,
// 36.3 or 45.5 in the others), and where the spectra cannot tell (their
// windows reach into the neighbouring notes, an octave apart in a run) the
// epoch path, kept near each frame's best lag, was pushed off the period or
// into leaving the note unvoiced. A frame's best lag that is m times
// (m = 2 .. kLargestMultiple) a lag more frames within kHalfPeriodSpan of it
// read than its own takes the NCCF peak there when that reads within
// kDoubleSpread of it. Runs after doubleHalfPeriods(), so that the lags
// voted for are those already checked for half periods.
void takeMajorityPeriods(Correlation &c, double fs, double periodMin)
{
    const std::vector<float> lags = c.bestLag;
    const auto frames = static_cast<long>(lags.size());
    const long span = std::lround(kHalfPeriodSpan * fs / c.hop); // [frames]
    // Frames within the span around k whose best lag is `lag`, within kSameNote.
    auto near = [&](long k, double lag) {
        int n = 0;
        for (long j = std::max(0L, k - span); j <= std::min(frames - 1, k + span); ++j) {
            const double other = lags[static_cast<std::size_t>(j)];
            n += other > 0.0 && std::abs(std::log(other / lag)) < kSameNote ? 1 : 0;
        }
        return n;
    };
    for (long k = 0; k < frames; ++k) {
        const double lag = lags[static_cast<std::size_t>(k)];
        if (lag <= 0.0)
            continue;
        const int same = near(k, lag);
        const double time = static_cast<double>(k) * c.hop;
        for (int m = 2; m <= kLargestMultiple && lag / m >= periodMin; ++m) {
            if (near(k, lag / m) <= same)
                continue;
            const Correlation::Peak sub = c.peak(time, lag / m);
            if (isLagMultiple(sub.lag, lag, m) && sub.value >= c.at(time, lag) - kDoubleSpread)
                c.bestLag[static_cast<std::size_t>(k)] = static_cast<float>(sub.lag);
            break;
        }
    }
}

Correlation correlation(std::span<const double> x, const ReaperOptions &options, std::span<const FlatRun> flatTops)
{
    Correlation c;
    c.hop = std::max(1, std::min(options.shift, samplesOf(kCorrelationHop, options.fs)));
    // One lag beyond each end of the range: a peak on the range's first or
    // last lag needs a neighbour on either side to be seen as a peak (a note
    // within a quarter tone of f0Max was read an octave low without it).
    // Below the range, as many more as a peak read off the band-limited
    // curve needs (wholePeriod()).
    c.upsampling = std::max(1, static_cast<int>(std::ceil(kFineLagRate / options.fs - 1e-9)));
    const int reading = (kBandLimitedPeakReach + c.upsampling - 1) / c.upsampling;
    c.lagMin = std::max(1, static_cast<int>(std::floor(options.fs / options.f0Max)) - 1 - reading);
    c.lagMax = std::max(c.lagMin + 1, static_cast<int>(std::ceil(longestPeriod(options))) + 1);
    const int window = std::max(2, samplesOf(options.correlationWindow, options.fs));
    const std::size_t frames = x.size() / static_cast<std::size_t>(c.hop) + 1;
    const auto points = static_cast<std::size_t>(c.points());

    // Zero-padded copy: the reference window of frame k starts at padded
    // position k * hop, so that it is centred on sample k * hop.
    const std::size_t front = static_cast<std::size_t>(window / 2);
    std::vector<double> padded(front + x.size() + static_cast<std::size_t>(window + c.lagMax) + 1, 0.0);
    std::copy(x.begin(), x.end(), padded.begin() + static_cast<long>(front));
    const std::vector<std::vector<double>> copies = fractionalCopies(padded, c.upsampling);
    std::vector<std::vector<double>> energies;
    for (const auto &copy : copies)
        energies.push_back(energyPrefix(copy));
    const std::vector<double> &energy = energies.front();
    const double power = meanSquare(x);
    // Windows below -100 dB of the signal's mean power count as silent.
    const double floor = std::max(1e-10 * power * window, std::numeric_limits<double>::min());
    const double periodMin = shortestPeriod(options); // [samples]
    const double periodMax = longestPeriod(options);  // [samples]
    const double weightSpan = options.fs / options.f0Min; // [samples] the lag weight's unit

    c.values.assign(frames * points, 0.0f);
    c.bestLag.assign(frames, 0.0f);
    std::vector<double> doubledLag(frames, 0.0); // per frame, wholePeriod()'s double of the best lag, or 0
    struct RowPeak
    {
        std::size_t point = 0; // grid point
        double lag = 0.0;      // [samples], refined
        double value = 0.0;    // NCCF
    };
    std::vector<RowPeak> peaks;
    // Per frame, the lag of the NCCF peak at twice the best lag where that
    // reads about as high as the best lag's, or 0.
    std::vector<double> plausibleDouble(frames, 0.0);
    // Per frame, the lag of the NCCF peak at half the best lag where that
    // reads about as high as the best lag's, or 0.
    std::vector<double> halfLag(frames, 0.0);
    // Spectra only where a frame among flat runs needs one.
    WindowedSpectra spectra(x, options.fs, kOddHarmonicsSpan, kOddHarmonicsHop);
    auto oddHarmonicsFaint = [&](std::size_t centre, double lag) {
        const OddHarmonics odd = oddHarmonics(spectra.nearest(centre), spectra.transformSize(), lag, options.fs);
        spectra.forgetBefore(centre - std::min(centre, spectra.windowLength()));
        return flatTopOddHarmonicsFaint(odd.odd, odd.even);
    };
    const auto w = static_cast<std::size_t>(window);
    for (std::size_t k = 0; k < frames; ++k) {
        const std::size_t start = k * static_cast<std::size_t>(c.hop);
        const double e0 = energy[start + w] - energy[start];
        if (e0 <= floor)
            continue;
        float *row = c.values.data() + k * points;
        for (std::size_t q = 0; q < points; ++q) {
            // Lag lagMin + q / upsampling: whole samples from the copy delayed by the remainder.
            const std::size_t whole = static_cast<std::size_t>(c.lagMin) + q / static_cast<std::size_t>(c.upsampling);
            const std::size_t r = q % static_cast<std::size_t>(c.upsampling);
            const std::size_t shifted = start + whole;
            const double ek = energies[r][shifted + w] - energies[r][shifted];
            if (ek <= floor)
                continue;
            const double product = dot(copies.front().data() + start, copies[r].data() + shifted, w);
            row[q] = static_cast<float>(product / std::sqrt(e0 * ek));
        }
        peaks.clear();
        double highest = 0.0, highestLag = 0.0;
        for (std::size_t q = 1; q + 1 < points; ++q) {
            const double a = row[q - 1], b = row[q], d = row[q + 1];
            if (b <= a || b < d)
                continue;
            const auto [offset, top] = parabolicPeak(a, b, d);
            const double lag = c.lagMin + (static_cast<double>(q) + offset) / c.upsampling;
            if (lag < periodMin || lag > periodMax)
                continue;
            peaks.push_back({q, lag, top});
            if (top > highest) {
                highest = top;
                highestLag = lag;
            }
        }
        double best = 0.0;
        std::size_t bestPoint = 0;
        for (const RowPeak &peak : peaks) {
            const double weighted = peak.value * (1.0 - options.lagWeight * peak.lag / weightSpan);
            if (!belowHighest(peak.value, peak.lag, highest, highestLag) && weighted > best) {
                best = weighted;
                bestPoint = peak.point;
                c.bestLag[k] = static_cast<float>(peak.lag);
            }
        }
        if (best > 0.0) {
            double lag = c.bestLag[k];
            const double time = static_cast<double>(start);
            // Cut-off samples repeat more closely after two periods (dsp/clipping.h).
            bool flatTop = false;
            if (amongFlatRuns(flatTops, start, options.fs)) {
                const double flat = flatShare(flatTops, start, options.fs);
                flatTop = 2.0 * lag <= periodMax && flatTopPeriod(lag, c.at(time, lag), c.peak(time, 2.0 * lag).value, flat)
                    && oddHarmonicsFaint(start, lag);
                // At a low floor the lag weight holds long lags back less,
                // and the double may already be the best lag (now and then
                // in a 262 Hz note cut off 20 dB over, at a floor of 60 Hz):
                // its half is the period when the rule holds for it.
                const Correlation::Peak half = c.peak(time, 0.5 * lag);
                if (!flatTop && half.lag >= periodMin && isDoubleLag(half.lag, lag)
                    && flatTopPeriod(half.lag, half.value, c.at(time, lag), flat) && oddHarmonicsFaint(start, half.lag)) {
                    lag = half.lag;
                    c.bestLag[k] = static_cast<float>(lag);
                    flatTop = true;
                }
            }
            const double whole = flatTop ? lag : wholePeriod(c, row, bestPoint, lag, periodMax);
            doubledLag[k] = whole != lag ? whole : 0.0;
            if (!flatTop && doubledLag[k] == 0.0 && 2.0 * lag <= periodMax) {
                const Correlation::Peak twice = c.peak(time, 2.0 * lag);
                if (isDoubleLag(lag, twice.lag) && holdsWholePeriod(c.at(time, lag), twice.value))
                    plausibleDouble[k] = twice.lag;
            }
            if (!flatTop && doubledLag[k] == 0.0)
                halfLag[k] = plausibleHalf(c, time, lag, periodMin);
        }
    }
    findSubharmonics(c, plausibleDouble, x, options.fs, doubledLag);
    findDoubledPeriods(c, halfLag, x, options.fs, doubledLag);
    doubleHalfPeriods(c, doubledLag, options.fs);
    takeMajorityPeriods(c, options.fs, periodMin);
    return c;
}

std::vector<std::vector<std::size_t>> voicedRuns(const std::vector<Candidate> &candidates,
                                                 const Correlation &correlation, const ReaperOptions &o)
{
    const std::size_t n = candidates.size();
    std::vector<std::vector<std::size_t>> runs;
    if (n == 0)
        return runs;
    const double periodMin = shortestPeriod(o); // [samples]
    const double periodMax = longestPeriod(o);  // [samples]
    const double weightSpan = o.fs / o.f0Min;   // [samples] the lag weight's unit
    const double reach = std::max(periodMax, static_cast<double>(samplesOf(kMarkStep, o.fs))) + 1.0;
    const double perSample = 1.0 / o.fs; // [s]
    const double jitter = kEpochJitter * o.fs; // [samples]

    std::vector<double> unvoiced(n), voiced(n), period(n, 0.0);
    std::vector<Step> unvoicedStep(n), voicedStep(n);
    for (std::size_t j = 0; j < n; ++j) {
        const Candidate &cj = candidates[j];
        const double fromStart = o.unvoicedCost * cj.time * perSample;
        unvoiced[j] = fromStart;
        voiced[j] = cj.markOnly ? kInfinity : fromStart + o.transitionCost;
        unvoicedStep[j] = voicedStep[j] = Step{};
        for (std::size_t i = j; i-- > 0;) {
            const Candidate &ci = candidates[i];
            const double interval = cj.time - ci.time; // [samples]
            if (interval > reach)
                break;
            const double gapCost = o.unvoicedCost * interval * perSample;
            const auto from = static_cast<std::int64_t>(i);
            if (unvoiced[i] + gapCost < unvoiced[j]) {
                unvoiced[j] = unvoiced[i] + gapCost;
                unvoicedStep[j] = Step{from, false};
            }
            if (voiced[i] + gapCost + o.transitionCost < unvoiced[j]) {
                unvoiced[j] = voiced[i] + gapCost + o.transitionCost;
                unvoicedStep[j] = Step{from, true};
            }
            if (cj.markOnly)
                continue;
            if (unvoiced[i] + gapCost + o.transitionCost < voiced[j]) {
                voiced[j] = unvoiced[i] + gapCost + o.transitionCost;
                voicedStep[j] = Step{from, false};
                period[j] = 0.0;
            }
            if (ci.markOnly || voiced[i] == kInfinity || interval < periodMin || interval > periodMax)
                continue;
            const double nccf = correlation.at(ci.time, interval) * (1.0 - o.lagWeight * interval / weightSpan);
            const double bestLag = correlation.bestLag[correlation.frameAt(ci.time)];
            const double deviation = bestLag > 0.0
                ? std::max(0.0, std::abs(std::log(interval / bestLag)) - std::max(kJitter, jitter / interval))
                : 0.0;
            const double local = 1.0 - nccf + o.lagDeviationCost * deviation + o.peakWeight * (1.0 - cj.peak);
            const double change = period[i] > 0.0
                ? o.periodChangeCost
                    * std::max(0.0, std::abs(std::log(interval / period[i])) - std::max(kJitter, jitter / interval))
                : 0.0;
            const double cost = voiced[i] + local * interval * perSample + change - o.epochReward * std::max(0.0, nccf);
            if (cost < voiced[j]) {
                voiced[j] = cost;
                voicedStep[j] = Step{from, true};
                period[j] = interval;
            }
        }
    }

    // The path ends unvoiced after the last candidate; the unvoiced time
    // up to the end of the signal costs the same from either state.
    bool state = voiced.back() + o.transitionCost < unvoiced.back();
    std::int64_t at = static_cast<std::int64_t>(n) - 1;
    std::vector<std::size_t> run;
    while (at >= 0) {
        const auto index = static_cast<std::size_t>(at);
        const Step step = state ? voicedStep[index] : unvoicedStep[index];
        if (state) {
            run.push_back(index);
            if (!step.voiced || step.from < 0) {
                if (run.size() >= kMinimumRunEpochs) {
                    std::reverse(run.begin(), run.end());
                    runs.push_back(run);
                }
                run.clear();
            }
        }
        at = step.from;
        state = step.voiced;
    }
    std::reverse(runs.begin(), runs.end());
    return runs;
}

namespace {

// The closure candidate after `low` with the cleanest peak within `spread`
// of `target`, else the one nearest to it within `reach`, or -1 (times in
// samples). Unvoiced marks are never closures.
long closureNear(const std::vector<Candidate> &candidates, double target, double spread, double reach, double low)
{
    auto it = std::lower_bound(candidates.begin(), candidates.end(), target - reach,
                               [](const Candidate &c, double t) { return c.time < t; });
    long cleanest = -1, nearest = -1;
    for (; it != candidates.end() && it->time <= target + reach; ++it) {
        if (it->markOnly || it->time <= low)
            continue;
        const long k = it - candidates.begin();
        const double distance = std::abs(it->time - target);
        if (distance <= spread && (cleanest < 0 || it->peak > candidates[static_cast<std::size_t>(cleanest)].peak))
            cleanest = k;
        if (nearest < 0 || distance < std::abs(candidates[static_cast<std::size_t>(nearest)].time - target))
            nearest = k;
    }
    return cleanest >= 0 ? cleanest : nearest;
}

} // namespace

void extendRunStarts(std::span<const double> x, const std::vector<Candidate> &candidates,
                     std::vector<std::vector<std::size_t>> &runs, const Correlation &correlation,
                     const ReaperOptions &o)
{
    const std::vector<double> energy = energyPrefix(x);
    // Mean square of x over [from, to) [samples].
    auto level = [&](double from, double to) {
        auto index = [&](double t) {
            return static_cast<std::size_t>(std::clamp(std::lround(t), 0L, static_cast<long>(x.size())));
        };
        const std::size_t a = index(from), b = index(to);
        return b > a ? (energy[b] - energy[a]) / static_cast<double>(b - a) : 0.0;
    };
    const double jitter = kEpochJitter * o.fs;  // [samples]
    const double periodMin = shortestPeriod(o); // [samples]
    const double periodMax = longestPeriod(o);  // [samples]
    auto tolerance = [&](double period) { return std::max(kJitter, jitter / period); }; // [ln]
    // The lag of the NCCF peak next to `period` for the interval starting at
    // `time` when that is the same period and reads at least the hold
    // threshold, else 0.
    auto holds = [&](double time, double period) {
        const Correlation::Peak p = correlation.peak(time, period);
        const bool same = std::abs(std::log(p.lag / period)) <= tolerance(period);
        return same && p.value >= o.holdThreshold && p.lag >= periodMin && p.lag <= periodMax ? p.lag : 0.0;
    };
    // True when half of `period` holds as well: the run may have started on
    // twice the period (aspiration through narrow formants before a note
    // reads about as high there), and carrying it back would lengthen an
    // octave error.
    auto halfHolds = [&](double time, double period) {
        return 0.5 * period >= periodMin && correlation.at(time, 0.5 * period) >= o.holdThreshold;
    };
    // Within a quarter period: in noise a high note's closures may have no
    // candidate that close.
    auto closure = [&](double target, double period, double low) {
        return closureNear(candidates, target, period * (std::exp(tolerance(period)) - 1.0), 0.25 * period, low);
    };
    std::vector<double> intervals;
    for (std::size_t r = 0; r < runs.size(); ++r) {
        std::vector<std::size_t> &run = runs[r];
        if (run.size() < 2)
            continue;
        double edge = candidates[run.front()].time;
        // The run's period at its start: the median interval over its first
        // kAverageSpan (a single interval may skip a closure).
        intervals.clear();
        for (std::size_t k = 1; k < run.size() && (k == 1 || candidates[run[k]].time - edge < kAverageSpan * o.fs); ++k)
            intervals.push_back(candidates[run[k]].time - candidates[run[k - 1]].time);
        const auto middle = intervals.begin() + static_cast<long>(intervals.size() / 2);
        std::nth_element(intervals.begin(), middle, intervals.end());
        double period = *middle;
        const double runLevel = level(edge, edge + kHoldLevelSpan * o.fs);
        const double low = r > 0 ? candidates[runs[r - 1].back()].time + periodMin : -kInfinity;
        std::vector<std::size_t> before;
        for (;;) {
            // A closure joins when the signal is periodic on both sides of it
            // and the period before it is not far below the run's level: a
            // window straddling the onset reads a high NCCF from the note
            // alone.
            const double lag = holds(edge - period, period);
            if (lag == 0.0 || holds(edge - 2.0 * lag, lag) == 0.0 || halfHolds(edge - lag, lag))
                break;
            const long c = closure(edge - lag, lag, low);
            if (c < 0 || candidates[static_cast<std::size_t>(c)].time > edge - periodMin)
                break;
            const double t = candidates[static_cast<std::size_t>(c)].time;
            if (level(t - lag, t) < kHoldLevelDrop * runLevel)
                break;
            before.push_back(static_cast<std::size_t>(c));
            edge = t;
            period = lag;
        }
        run.insert(run.begin(), before.rbegin(), before.rend());
    }
}

void voiceSteadyStretches(const std::vector<Candidate> &candidates, std::vector<std::vector<std::size_t>> &runs,
                          const Correlation &correlation, const ReaperOptions &o)
{
    const std::size_t frames = correlation.bestLag.size();
    if (frames == 0 || candidates.empty())
        return;
    const double hop = correlation.hop;          // [samples]
    const double periodMin = shortestPeriod(o); // [samples]
    const double periodMax = longestPeriod(o);  // [samples]
    const double jitter = kEpochJitter * o.fs;  // [samples]
    // Frames within a longest period of a run's epochs are the run's.
    std::vector<bool> taken(frames, false);
    for (const auto &run : runs) {
        const std::size_t a = correlation.frameAt(candidates[run.front()].time - periodMax);
        const std::size_t b = correlation.frameAt(candidates[run.back()].time + periodMax);
        std::fill(taken.begin() + static_cast<long>(a), taken.begin() + static_cast<long>(b) + 1, true);
    }
    // The NCCF peak next to `lag` at frame k when it holds the threshold at
    // the same period and its half does not, else 0.
    auto holds = [&](std::size_t k, double lag) {
        const double time = static_cast<double>(k) * hop;
        const Correlation::Peak p = correlation.peak(time, lag);
        if (taken[k] || p.value < kSteadyNccf || std::abs(std::log(p.lag / lag)) > kSameNote || p.lag < periodMin
            || p.lag > periodMax)
            return 0.0;
        if (0.5 * p.lag >= periodMin && correlation.at(time, 0.5 * p.lag) >= kSteadyNccf)
            return 0.0;
        return p.lag;
    };
    auto closure = [&](double target, double period) {
        return closureNear(candidates, target, std::max(jitter, period * kJitter), 0.5 * period, -kInfinity);
    };
    // True when runs end shortly before `from` and start shortly after `to`.
    auto betweenRuns = [&](double from, double to) {
        const double reach = kBridge * o.fs;
        bool before = false, after = false;
        for (const auto &run : runs) {
            const double first = candidates[run.front()].time, last = candidates[run.back()].time;
            before = before || (last < from && from - last <= reach);
            after = after || (first > to && first - to <= reach);
        }
        return before && after;
    };
    // True when at least kSteadyBestShare of the frames from `first` on
    // have their best lag at the stretch's lag or a multiple of it: where
    // another lag reads best in many frames (a talker under the note), the
    // stretch may follow the wrong one.
    auto readsBest = [&](std::size_t first, const std::vector<double> &lags) {
        std::size_t agree = 0;
        for (std::size_t i = 0; i < lags.size(); ++i) {
            const double ratio = correlation.bestLag[first + i] / lags[i];
            const double multiple = std::round(ratio);
            const bool same = multiple >= 1.0 && multiple <= kLargestMultiple
                && std::abs(std::log(ratio / multiple)) <= kSameNote;
            agree += same ? 1 : 0;
        }
        return static_cast<double>(agree) >= kSteadyBestShare * static_cast<double>(lags.size());
    };
    std::vector<std::vector<std::size_t>> added;
    for (std::size_t k = 0; k < frames;) {
        double lag = correlation.bestLag[k] > 0.0 ? holds(k, correlation.bestLag[k]) : 0.0;
        if (lag == 0.0) {
            ++k;
            continue;
        }
        std::vector<double> lags{lag};
        std::size_t end = k + 1;
        for (; end < frames; ++end) {
            const double next = holds(end, lag);
            if (next == 0.0)
                break;
            lags.push_back(lag = next);
        }
        const double from = static_cast<double>(k) * hop, to = static_cast<double>(end - 1) * hop;
        if (static_cast<double>(end - k) * hop >= kSteadySpan * o.fs && betweenRuns(from, to) && readsBest(k, lags)) {
            std::vector<std::size_t> run;
            // One closure a period, each one period after the last found (a
            // near-sine's residual in noise has no clean closures, only
            // candidates every few samples); a period without a candidate is
            // stepped over, which the median interval of stage 6 absorbs.
            for (double t = from; t <= to;) {
                const std::size_t frame = std::min(k + lags.size() - 1, std::max(k, correlation.frameAt(t)));
                const double period = lags[frame - k];
                const long c = closure(run.empty() ? t : t + period, period);
                if (c < 0) {
                    t += period;
                    continue;
                }
                t = candidates[static_cast<std::size_t>(c)].time;
                if (t <= to)
                    run.push_back(static_cast<std::size_t>(c));
            }
            if (run.size() >= kMinimumRunEpochs)
                added.push_back(std::move(run));
        }
        k = end;
    }
    if (added.empty())
        return;
    runs.insert(runs.end(), added.begin(), added.end());
    std::sort(runs.begin(), runs.end(), [](const auto &a, const auto &b) { return a.front() < b.front(); });
}

std::vector<double> f0FromEpochs(const std::vector<Candidate> &candidates,
                                 const std::vector<std::vector<std::size_t>> &runs, const Correlation &correlation,
                                 std::size_t samples, const ReaperOptions &o)
{
    const std::size_t frames = reaperFrameCount(samples, o);
    std::vector<double> f0(frames, 0.0);
    const double span = kAverageSpan * o.fs; // [samples]
    std::vector<double> intervals;
    for (const auto &run : runs) {
        std::vector<double> t(run.size());
        for (std::size_t k = 0; k < run.size(); ++k)
            t[k] = candidates[run[k]].time;
        const std::size_t last = t.size() - 1;
        const double begin = t.front() - kEdgeExtension * (t[1] - t[0]);
        const double end = t.back() + kEdgeExtension * (t[last] - t[last - 1]);
        const auto firstFrame = static_cast<std::size_t>(std::max(0.0, std::ceil(begin / o.shift)));
        for (std::size_t frame = firstFrame; frame < frames; ++frame) {
            const double time = static_cast<double>(frame) * o.shift;
            if (time > end)
                break;
            if (f0[frame] > 0.0)
                continue;
            // The interval holding the frame, widened towards whichever side
            // is nearer until it covers the averaging span.
            std::size_t lo = static_cast<std::size_t>(std::upper_bound(t.begin(), t.end(), time) - t.begin());
            lo = std::min(lo > 0 ? lo - 1 : 0, last - 1);
            std::size_t hi = lo + 1;
            while (t[hi] - t[lo] < span && (lo > 0 || hi < last)) {
                if (lo > 0 && (hi == last || time - t[lo] < t[hi] - time))
                    --lo;
                else
                    ++hi;
            }
            // The median interval: near the ends of a note a closure may be
            // missed, and one double interval would pull a mean an octave down.
            intervals.clear();
            for (std::size_t k = lo; k < hi; ++k)
                intervals.push_back(t[k + 1] - t[k]);
            const auto middle = intervals.begin() + static_cast<long>(intervals.size() / 2);
            std::nth_element(intervals.begin(), middle, intervals.end());
            const double period = *middle;
            const double refined = correlation.peakLag(time - 0.5 * period, period);
            f0[frame] = o.fs / (std::abs(std::log(refined / period)) < kRefinementReach ? refined : period);
        }
    }
    return f0;
}

} // namespace reaperstage

} // namespace dsp

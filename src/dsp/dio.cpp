#include "dsp/dio.h"

#include "dsp/clipping.h"
#include "dsp/dot.h"
#include "dsp/framing.h"
#include "dsp/halfperiod.h"
#include "dsp/interpolation.h"
#include "dsp/intervalf0.h"
#include "dsp/meansquare.h"
#include "dsp/oddharmonics.h"
#include "dsp/sincinterpolator.h"
#include "dsp/stonemask.h"
#include "dsp/windowedspectra.h"
#include "dsp/zerophasefilter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace dsp {

namespace {

// A channel's output is decimated to no less than this multiple of the
// highest F0 it proposes (and to a Nyquist rate above its band), which
// leaves several samples per period for locating the events.
constexpr double kRateOverF0Max = 4.5;
// A channel's candidate counts within this factor of its nominal F0 beyond
// half its share of the octave, so neighbouring channels overlap.
constexpr double kRangeMargin = 1.06;
// Below -80 dB of the signal's mean power a frame is silent (no candidate).
constexpr double kSilenceFloor = 1e-8;
// Frequencies below this fraction of f0Min are removed from every channel
// (DC offset and rumble would otherwise move the zero crossings).
constexpr double kLowCut = 0.5;
// allowedRange is scaled by this into the largest spread of a candidate and
// the largest aperiodicity worth voicing. In noise a note's own channel
// spreads by 0.2 to 0.4 while its periodicity stays high; with the old
// bound of allowedRange itself most such notes had no candidate.
constexpr double kIrregularity = 5.0;
// Candidates closer than this ratio are one (the one of lower spread).
constexpr double kMergeRatio = 1.03;
// Channel candidates scored per frame, those of lowest spread.
constexpr std::size_t kChannelCandidates = 4;
// Slots per frame: the channel candidates, the shortest lag the most
// periodic of them repeats at, and one carried from either neighbour.
constexpr std::size_t kDivisorSlot = kChannelCandidates;
constexpr std::size_t kSlots = kChannelCandidates + 3;
// The periodicity peak is searched within this share of a candidate's lag
// on either side: in noise a channel's estimate strays by several per cent,
// and the correlation of a vowel with a high first formant ripples at the
// formant's period, so the nearest local peak may not be the period's.
constexpr double kPeakSearch = 0.1;
// Periodicity window [s] and the rate it is read at [Hz]: at 8 kHz the
// correlation of a vowel with strong formants near 3 kHz swings by half its
// range between two lags, and the peak read off whole lags falls short.
constexpr double kWindow = 0.01;
constexpr double kPeriodicityRate = 16000.0;
// Periodicity is weighted down by kLagWeight * lag / longest lag, so that of
// a period and its multiple (as periodic) the period wins. 0.2 read the
// /a/ notes whose second harmonic sits on F1 an octave high (their half
// period repeats within 1 to 2 % as well as the period).
constexpr double kLagWeight = 0.1;
// A candidate is shown to be half the period when its double lag repeats
// the waveform better by this much, both read off the band-limited curve
// (dsp/halfperiod.h). The test RAPT uses, on the deficits from 1, misses it
// under noise, which lowers both alike: the 452 Hz /a/ with F1 at 900 Hz
// read 0.973 at its half period and 0.991 at its period at 20 dB SNR. A
// clean 500 Hz /a/ with F1 at 1000 Hz reads 0.991 and 1.000: 0.01 left it
// an octave high.
constexpr double kHalfPeriodGain = 0.005;
// Added to the cost of a candidate shown to be half the period: more than
// the lag weight's preference for the half, which let a note's onset
// settle the octave for the whole note.
constexpr double kHalfPeriodCost = 0.1;
// A candidate's lag divided by 2 .. kMaxDivisor is read for the period it
// may be a multiple of: a near-sine at 440 Hz in white noise at 10 dB was
// read at 73 Hz, six periods. The shortest such lag whose periodicity
// stays within kDivisorMargin of the candidate's is offered. On the
// benchmark corpus at 10 dB, margins of 0 / 0.02 / 0.05 / 0.08 / 0.12 gave
// 21 / 11 / 7 / 9 / 10 flips of 30 ms or more under white noise (28
// without the offer); 0.05 was best under pink noise and hum as well.
constexpr int kMaxDivisor = 6;
constexpr double kDivisorMargin = 0.05;
// Added to the cost of a candidate carried from a neighbouring frame, so
// that a channel's own candidate at the same periodicity is preferred.
constexpr double kCarriedCost = 0.1;
// Added to the cost of the double of a flat-topped note's period
// (dsp/clipping.h). A 262 Hz /a/ cut off 20 dB over full scale reads 0.92 to
// 0.96 at its period and 0.99 to 1.00 at twice it: the double, preferred by
// 0.02 to 0.05 of cost with the half-period mark off, then costs more.
constexpr double kFlatTopDoubleCost = 0.1;
// Added to the cost of a candidate whose half lag is a candidate worth
// voicing while the spectra show nothing at the odd harmonics of its F0
// (OddHarmonics::absent(), dsp/oddharmonics.h): a note and mains hum under
// it repeat together after two of the note's periods. On a 262 Hz /u/ with
// hum 10 dB under it the period and its double read alike (0.85 to 0.97),
// but the period's F0 wavers twice as much from frame to frame (the same
// error in lag on half the lag), so a path that had entered the note an
// octave low stayed there for 0.33 s; on a 294 Hz /o/ in noise the double,
// which the hum's 150 Hz harmonic repeats at too, read better.
constexpr double kSubharmonicCost = 0.1;

// Half-width of a channel's range [octaves].
double halfRange(const DioOptions &o)
{
    return 0.5 / o.channelsPerOctave;
}

// Gain of the channel built for F0 near `nominal` [Hz]: flat up to the top of
// its range, then a raised-cosine fall that reaches 0 at twice the bottom of
// its range, so that the second harmonic of any F0 in range is removed.
double channelGain(double f, double nominal, double lowCut, const DioOptions &o)
{
    const double spread = std::exp2(halfRange(o)) * kRangeMargin;
    const double passEdge = nominal * spread;
    const double stopEdge = 2.0 * nominal / spread;
    if (f < lowCut)
        return f < 0.5 * lowCut ? 0.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * (f - 0.5 * lowCut) / (0.5 * lowCut));
    if (f <= passEdge)
        return 1.0;
    if (f >= stopEdge)
        return 0.0;
    return 0.5 + 0.5 * std::cos(std::numbers::pi * (f - passEdge) / (stopEdge - passEdge));
}

} // namespace

bool dioOptionsValid(const DioOptions &o)
{
    return o.shift > 0 && o.fs > 0.0 && o.f0Min > 0.0 && o.f0Max > o.f0Min && o.f0Max < o.fs / 2.0
        && o.allowedRange > 0.0 && o.channelsPerOctave >= 1 && o.channelsPerOctave <= 48;
}

std::vector<double> dio(std::span<const double> x, const DioOptions &options)
{
    if (!dioOptionsValid(options) || x.empty())
        return {};
    const diostage::Candidates c = diostage::candidates(x, options);
    std::vector<double> f0 = diostage::choose(diostage::score(x, c, options), options);
    if (options.refine)
        f0 = stoneMask(x, options.fs, options.shift, f0);
    return f0;
}

namespace diostage {

std::vector<double> channelFrequencies(const DioOptions &o)
{
    return dsp::channelFrequencies(o.f0Min, o.f0Max, o.channelsPerOctave);
}

Candidates candidates(std::span<const double> x, const DioOptions &o)
{
    Candidates result;
    result.frames = frameCount(x.size(), o.shift);
    const std::vector<double> nominal = channelFrequencies(o);
    result.channels = nominal.size();
    result.f0.assign(result.frames * result.channels, 0.0);
    result.spread.assign(result.frames * result.channels, std::numeric_limits<double>::infinity());

    // Impulse responses last a few periods of the lowest channel.
    const auto padding = static_cast<std::size_t>(std::ceil(8.0 * o.fs / o.f0Min));
    ZeroPhaseFilter filter(x, o.fs, padding);
    const double spread = std::exp2(halfRange(o)) * kRangeMargin;
    const long half = static_cast<long>(std::ceil(o.fs / o.f0Min));
    const std::vector<double> power = frameMeanSquare(x, o.shift, result.frames, half);
    const double silence = kSilenceFloor * meanSquare(x);

    std::vector<double> positions(result.frames);
    std::vector<double> y;
    for (std::size_t c = 0; c < result.channels; ++c) {
        const double f = nominal[c];
        // At the ends of the range an estimate may stray a little beyond it
        // and is taken at the end: half the frames of a note sung at f0Min
        // read a few tenths of a hertz below it and were left unvoiced.
        const double lowest = std::max(o.f0Min / kRangeMargin, f / spread);
        const double highest = std::min(o.f0Max * kRangeMargin, f * spread);
        // Each channel is decimated as far as its own band allows: a low
        // channel needs a small share of the samples a high one needs.
        const double stop = 2.0 * f / spread;
        const int factor = filter.decimationFor(std::max(stop, 0.5 * kRateOverF0Max * highest));
        const double rate = o.fs / factor;
        for (std::size_t i = 0; i < result.frames; ++i)
            positions[i] = static_cast<double>(i) * o.shift / factor;
        filter.apply([&](double hz) { return channelGain(hz, f, kLowCut * o.f0Min, o); }, 0.5 * kLowCut * o.f0Min,
                     stop, factor, y);
        // Intervals within a period of the lowest F0 in range count for a frame.
        const IntervalF0 estimate = intervalF0(y, rate, positions, rate / lowest);
        for (std::size_t i = 0; i < result.frames; ++i) {
            const double v = estimate.f0[i];
            if (v < lowest || v > highest || power[i] <= silence || !(estimate.spread[i] < kIrregularity * o.allowedRange))
                continue;
            result.f0[i * result.channels + c] = std::clamp(v, o.f0Min, o.f0Max);
            result.spread[i * result.channels + c] = estimate.spread[i];
        }
    }
    return result;
}

namespace {

// x at kPeriodicityRate or above, with zeros around it for every window and lag read.
struct FineSignal
{
    int up = 1;            // fine samples per sample of x
    double rate = 0.0;     // [Hz]
    int length = 0;        // periodicity window [fine samples]
    int maxLag = 0;        // longest lag read [fine samples]
    long pad = 0;          // zeros before x [fine samples]
    std::vector<double> samples;

    // The window of the frame centred on sample `centre` of x.
    const double *window(long centre) const { return samples.data() + pad + centre * up - length / 2; }
};

FineSignal fineSignal(std::span<const double> x, const DioOptions &o)
{
    FineSignal f;
    f.up = std::max(1, static_cast<int>(std::ceil(kPeriodicityRate / o.fs - 1e-9)));
    f.rate = o.fs * f.up;
    f.length = std::max(2, static_cast<int>(std::lround(kWindow * f.rate)));
    // Candidates reach kRangeMargin below f0Min, their peaks kPeakSearch further.
    f.maxLag = static_cast<int>(std::ceil(f.rate / o.f0Min * kRangeMargin * (1.0 + kPeakSearch))) + 2;
    f.pad = f.length + f.maxLag + 2;
    const std::size_t fine = x.size() * static_cast<std::size_t>(f.up);
    f.samples.assign(fine + 2 * static_cast<std::size_t>(f.pad), 0.0);
    const SincInterpolator interpolator(f.up);
    for (std::size_t n = 0; n < fine; ++n)
        f.samples[n + static_cast<std::size_t>(f.pad)] = f.up > 1 ? interpolator.at(x, static_cast<long>(n)) : x[n];
    return f;
}

struct Peak
{
    double value = 0.0; // normalised cross-correlation, -1 .. 1
    double lag = 0.0;   // [fine samples]
};

// Normalised cross-correlation of w[0 .. length) with the window `lag`
// samples later, at its highest within kPeakSearch of `lag`, refined by a
// parabola through the lags next to it.
Peak peakNear(const FineSignal &f, const double *w, double lag)
{
    const int lowest = std::max(2, static_cast<int>(std::floor(lag / (1.0 + kPeakSearch))));
    const int highest = std::min(f.maxLag - 1, std::max(lowest, static_cast<int>(std::ceil(lag * (1.0 + kPeakSearch)))));
    const auto n = static_cast<std::size_t>(f.length);
    const double own = dot(w, w, n);
    if (!(own > 0.0) || highest < lowest)
        return {0.0, lag};
    // Correlations at lowest - 1 .. highest + 1; the lagged window's energy slides along.
    double energy = dot(w + lowest - 1, w + lowest - 1, n);
    double before = 0.0;
    double best = -2.0;
    double after = 0.0;
    int at = lowest;
    double previous = 0.0;
    double current = 0.0;
    for (int k = lowest - 1; k <= highest + 1; ++k) {
        if (k > lowest - 1) {
            const double leaving = w[k - 1];
            const double entering = w[k - 1 + f.length];
            energy = std::max(0.0, energy - leaving * leaving + entering * entering);
        }
        const double r = energy > 0.0 ? dot(w, w + k, n) / std::sqrt(own * energy) : 0.0;
        if (k > lowest && k - 1 <= highest && current > best) {
            before = previous;
            best = current;
            after = r;
            at = k - 1;
        }
        previous = current;
        current = r;
    }
    // Still rising towards shorter lags at the search's short end: no peak
    // of its own here. A smooth low-frequency waveform (mains hum between
    // notes) correlates better the shorter the lag, and read there it
    // looked periodic at the highest F0 of the range.
    if (at == lowest && before > best)
        return {0.0, lag};
    const auto [offset, value] = parabolicPeak(before, best, after);
    return {std::min(1.0, value), at + offset};
}

// Normalised cross-correlation of w[0 .. length) with the window `lag` samples later.
double correlationAt(const FineSignal &f, const double *w, int lag)
{
    const auto n = static_cast<std::size_t>(f.length);
    const double energy = dot(w, w, n) * dot(w + lag, w + lag, n);
    return energy > 0.0 ? dot(w, w + lag, n) / std::sqrt(energy) : 0.0;
}

// The peak at `lag` [fine samples] read off the band-limited curve through
// the correlations around its highest whole lag (dsp/halfperiod.h); -1
// where those lags leave the range read.
double bandLimitedPeakAt(const FineSignal &f, const double *w, double lag)
{
    int k = static_cast<int>(std::lround(lag));
    if (k - kBandLimitedPeakReach - 2 < 1 || k + 2 > f.maxLag)
        return -1.0;
    if (correlationAt(f, w, k - 1) > correlationAt(f, w, k))
        --k;
    else if (correlationAt(f, w, k + 1) > correlationAt(f, w, k))
        ++k;
    std::array<double, 2 * kBandLimitedPeakReach + 1> around{};
    for (std::size_t j = 0; j < around.size(); ++j)
        around[j] = correlationAt(f, w, k - kBandLimitedPeakReach + static_cast<int>(j));
    return bandLimitedPeak(around);
}

// Local cost of a candidate whose periodicity peak is `peak`.
double costOf(const Peak &peak, const FineSignal &f, const DioOptions &o)
{
    const double longestLag = f.rate / o.f0Min;
    const double r = peak.value * (1.0 - kLagWeight * peak.lag / longestLag);
    return (1.0 - r) / (kIrregularity * o.allowedRange);
}

// Per channel slot and the divisor slot of a frame.
using SlotMarks = std::array<bool, kDivisorSlot + 1>;

// Octaves of flat-topped samples (dsp/clipping.h) in the frame centred on
// sample `centre`: where a slot's lag is the period by flatTopPeriod() and
// flatTopOddHarmonicsFaint() although its double's slot reads higher, the
// lag is not half the period (its cost is its periodicity's again) and the
// double costs kFlatTopDoubleCost more. `flat` is the frame's share of
// samples in flat runs (flatShare()), `peaks` holds each slot's peak (lag 0
// where the slot is empty), `cost` the frame's slots. Returns the doubles.
SlotMarks keepFlatTopPeriods(WindowedSpectra &spectra, std::size_t centre, double flat, std::span<const Peak> peaks,
                             std::span<double> cost, const FineSignal &f, const DioOptions &o)
{
    SlotMarks doubled{};
    for (std::size_t k = 0; k < peaks.size(); ++k) {
        for (std::size_t j = 0; j < peaks.size(); ++j) {
            if (j == k || !(peaks[k].lag > 0.0) || !(peaks[j].lag > 0.0) || !isDoubleLag(peaks[k].lag, peaks[j].lag))
                continue;
            const double lag = peaks[k].lag / f.up; // [samples at fs]
            if (!flatTopPeriod(lag, peaks[k].value, peaks[j].value, flat))
                continue;
            const OddHarmonics odd = oddHarmonics(spectra.nearest(centre), spectra.transformSize(), lag, o.fs);
            if (!flatTopOddHarmonicsFaint(odd.odd, odd.even))
                continue;
            cost[k] = costOf(peaks[k], f, o);
            doubled[j] = true;
        }
    }
    for (std::size_t j = 0; j < peaks.size(); ++j) {
        if (doubled[j])
            cost[j] += kFlatTopDoubleCost;
    }
    return doubled;
}

// Subharmonics the spectrum shows, in the frame centred on sample `centre`:
// a slot whose half lag is another slot's, worth voicing (cost below the
// unvoiced state's), costs kSubharmonicCost more where the odd harmonics of
// its F0 are absent from the windows nearest the frame and half a window
// before and after it. Only pairs with one of the frame's two cheapest
// slots are read (the path chooses among those); slots in `skip` already
// cost more as doubles.
void markSubharmonics(WindowedSpectra &spectra, std::size_t centre, std::span<const Peak> peaks,
                      std::span<double> cost, const SlotMarks &skip, const FineSignal &f, const DioOptions &o)
{
    std::size_t first = peaks.size();
    std::size_t second = peaks.size();
    for (std::size_t k = 0; k < peaks.size(); ++k) {
        if (!(peaks[k].lag > 0.0))
            continue;
        if (first == peaks.size() || cost[k] < cost[first]) {
            second = first;
            first = k;
        } else if (second == peaks.size() || cost[k] < cost[second]) {
            second = k;
        }
    }
    SlotMarks marked{};
    for (std::size_t j = 0; j < peaks.size(); ++j) {
        if (skip[j] || !(peaks[j].lag > 0.0))
            continue;
        for (std::size_t k = 0; k < peaks.size(); ++k) {
            if (k == j || !(peaks[k].lag > 0.0) || !(cost[k] < 1.0) || (j != first && j != second && k != first && k != second)
                || !isDoubleLag(peaks[k].lag, peaks[j].lag))
                continue;
            const double lag = peaks[k].lag / f.up; // [samples at fs]
            const auto apart = spectra.windowLength() / 2;
            OddHarmonics pooled;
            for (const std::size_t at : {centre - std::min(centre, apart), centre, centre + apart})
                pooled.add(oddHarmonics(spectra.nearest(at), spectra.transformSize(), lag, o.fs));
            marked[j] = pooled.absent();
            break;
        }
    }
    for (std::size_t j = 0; j < peaks.size(); ++j) {
        if (marked[j])
            cost[j] += kSubharmonicCost;
    }
}

// The frame's channel candidates as (f0, spread): merged where close, the
// kChannelCandidates of lowest spread.
void channelCandidates(const Candidates &c, std::size_t frame, std::vector<std::pair<double, double>> &list)
{
    list.clear();
    for (std::size_t k = 0; k < c.channels; ++k) {
        const std::size_t at = frame * c.channels + k;
        if (c.f0[at] > 0.0)
            list.emplace_back(c.f0[at], c.spread[at]);
    }
    std::sort(list.begin(), list.end());
    std::size_t kept = 0;
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (kept > 0 && list[k].first < list[kept - 1].first * kMergeRatio) {
            if (list[k].second < list[kept - 1].second)
                list[kept - 1] = list[k];
        } else {
            list[kept++] = list[k];
        }
    }
    list.resize(kept);
    if (list.size() > kChannelCandidates) {
        std::nth_element(list.begin(), list.begin() + static_cast<long>(kChannelCandidates), list.end(),
                         [](const auto &a, const auto &b) { return a.second < b.second; });
        list.resize(kChannelCandidates);
    }
}

} // namespace

ContourCandidates score(std::span<const double> x, const Candidates &c, const DioOptions &o)
{
    ContourCandidates result;
    result.frames = c.frames;
    result.width = kSlots;
    result.f0.assign(c.frames * kSlots, 0.0);
    result.cost.assign(c.frames * kSlots, std::numeric_limits<double>::infinity());
    if (c.frames == 0)
        return result;
    const FineSignal fine = fineSignal(x, o);
    auto place = [&](std::size_t frame, std::size_t slot, double f0, double extra) {
        const double *w = fine.window(static_cast<long>(frame) * o.shift);
        const Peak peak = peakNear(fine, w, fine.rate / f0);
        result.f0[frame * kSlots + slot] = std::clamp(fine.rate / peak.lag, o.f0Min, o.f0Max);
        result.cost[frame * kSlots + slot] = costOf(peak, fine, o) + extra;
        return peak;
    };
    std::vector<std::pair<double, double>> list;
    // Each channel slot's peak and the divisor slot's.
    std::array<Peak, kDivisorSlot + 1> peaks{};
    const std::vector<FlatRun> flatTops = flatRuns(x);
    WindowedSpectra spectra(x, o.fs, kOddHarmonicsSpan, kOddHarmonicsHop);
    // A channel's candidate may be a multiple of the period: in noise the
    // channel of a near-sine's own F0 often proposes nothing, while a low
    // channel's narrowband noise proposes a lag that the note repeats at as
    // well as at its period. The shortest lag dividing the cheapest
    // candidate's that repeats about as well is offered too.
    const double shortestLag = fine.rate / (o.f0Max * kRangeMargin);
    auto offerDivisor = [&](std::size_t frame, std::size_t count) {
        std::size_t cheapest = count;
        for (std::size_t k = 0; k < count; ++k) {
            if (cheapest == count || result.cost[frame * kSlots + k] < result.cost[frame * kSlots + cheapest])
                cheapest = k;
        }
        if (cheapest == count)
            return;
        const double *w = fine.window(static_cast<long>(frame) * o.shift);
        const Peak &whole = peaks[cheapest];
        for (int divisor = kMaxDivisor; divisor >= 2; --divisor) {
            if (whole.lag / divisor < shortestLag)
                continue;
            const Peak part = peakNear(fine, w, whole.lag / divisor);
            if (part.value < whole.value - kDivisorMargin || !isLagMultiple(part.lag, whole.lag, divisor))
                continue;
            const double f0 = fine.rate / part.lag;
            for (std::size_t k = 0; k < count; ++k) {
                if (std::abs(std::log(result.f0[frame * kSlots + k] / f0)) < std::log(kMergeRatio))
                    return;
            }
            peaks[kDivisorSlot] = place(frame, kDivisorSlot, f0, 0.0);
            return;
        }
    };
    // Where nothing proposes half the cheapest candidate's lag and the
    // spectra show none of its odd harmonics, the half is read and offered
    // (then marked as above). At the soft end of a 294 Hz /o/ under hum and
    // noise at 10 dB no channel proposed the period for 40 ms while the
    // hum's 150 Hz harmonic kept its double proposed: the path left the note
    // for one unvoiced frame, which costs less than an octave's jump, and
    // came back at the double.
    auto offerHalf = [&](std::size_t frame, std::size_t count) {
        if (result.f0[frame * kSlots + kDivisorSlot] > 0.0)
            return;
        std::size_t cheapest = count;
        for (std::size_t k = 0; k < count; ++k) {
            if (cheapest == count || result.cost[frame * kSlots + k] < result.cost[frame * kSlots + cheapest])
                cheapest = k;
        }
        if (cheapest == count || !(result.cost[frame * kSlots + cheapest] < 1.0) || peaks[cheapest].lag / 2.0 < shortestLag)
            return;
        const double f0 = 2.0 * fine.rate / peaks[cheapest].lag;
        for (std::size_t k = 0; k < count; ++k) {
            if (std::abs(std::log(result.f0[frame * kSlots + k] / f0)) < std::log(kMergeRatio))
                return;
        }
        const std::size_t centre = frame * static_cast<std::size_t>(o.shift);
        const double lag = peaks[cheapest].lag / 2.0 / fine.up; // [samples at fs]
        const auto apart = spectra.windowLength() / 2;
        OddHarmonics pooled;
        for (const std::size_t at : {centre - std::min(centre, apart), centre, centre + apart})
            pooled.add(oddHarmonics(spectra.nearest(at), spectra.transformSize(), lag, o.fs));
        if (pooled.absent())
            peaks[kDivisorSlot] = place(frame, kDivisorSlot, f0, 0.0);
    };
    for (std::size_t i = 0; i < c.frames; ++i) {
        channelCandidates(c, i, list);
        peaks.fill(Peak{});
        for (std::size_t k = 0; k < list.size(); ++k)
            peaks[k] = place(i, k, list[k].first, 0.0);
        // An open vowel whose F1 sits on the second harmonic repeats after
        // half a period almost as well as after a whole one.
        const double *w = fine.window(static_cast<long>(i) * o.shift);
        for (std::size_t k = 0; k < list.size(); ++k) {
            for (std::size_t j = 0; j < list.size(); ++j) {
                if (j == k || !isDoubleLag(peaks[k].lag, peaks[j].lag) || !mayBeHalfPeriod(peaks[k].value, peaks[j].value))
                    continue;
                const double atLag = bandLimitedPeakAt(fine, w, peaks[k].lag);
                const double atDouble = bandLimitedPeakAt(fine, w, peaks[j].lag);
                if (atLag >= 0.0 && atDouble >= 0.0 && atDouble - atLag >= kHalfPeriodGain) {
                    result.cost[i * kSlots + k] += kHalfPeriodCost;
                    break;
                }
            }
        }
        offerDivisor(i, list.size());
        offerHalf(i, list.size());
        const std::size_t centre = i * static_cast<std::size_t>(o.shift);
        const std::span<double> cost = std::span<double>(result.cost).subspan(i * kSlots, kDivisorSlot + 1);
        SlotMarks doubled{};
        if (!flatTops.empty() && amongFlatRuns(flatTops, centre, o.fs))
            doubled = keepFlatTopPeriods(spectra, centre, flatShare(flatTops, centre, o.fs), peaks, cost, fine, o);
        markSubharmonics(spectra, centre, peaks, cost, doubled, fine, o);
        spectra.forgetBefore(centre - std::min(centre, spectra.windowLength()));
    }
    // The neighbour's best candidate worth voicing, where this frame has none near it.
    auto carry = [&](std::size_t from, std::size_t to, std::size_t slot) {
        double best = 1.0;
        double f0 = 0.0;
        for (std::size_t k = 0; k < kSlots; ++k) {
            const std::size_t at = from * kSlots + k;
            if (result.f0[at] > 0.0 && result.cost[at] < best) {
                best = result.cost[at];
                f0 = result.f0[at];
            }
        }
        if (!(f0 > 0.0))
            return;
        for (std::size_t k = 0; k < kSlots; ++k) {
            const double own = result.f0[to * kSlots + k];
            if (own > 0.0 && std::abs(std::log(own / f0)) < std::log(kMergeRatio))
                return;
        }
        place(to, slot, f0, kCarriedCost);
    };
    // Forward, then backward, so that a candidate may be carried on across several frames.
    for (std::size_t i = 1; i < c.frames; ++i)
        carry(i - 1, i, kChannelCandidates + 1);
    for (std::size_t i = c.frames - 1; i-- > 0;)
        carry(i + 1, i, kChannelCandidates + 2);
    return result;
}

std::vector<double> choose(const ContourCandidates &scored, const DioOptions &o)
{
    return cheapestContour(scored, contourCostsForStep(o.fs, o.shift));
}

} // namespace diostage

} // namespace dsp

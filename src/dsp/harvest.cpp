#include "dsp/harvest.h"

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

// Each band's output is decimated to no less than this multiple of the
// highest F0 it estimates (and to a Nyquist rate above the band): the low
// bands' interval estimates then cost a fraction of the high ones'.
constexpr double kRateOverF0 = 4.5;
// A band whose output stays 40 dB below the signal around a frame gives no
// candidate there: its zero crossings would follow residues.
constexpr double kBandFloor = 1e-4;
// Periodicity is weighted down by kLagWeight * lag / longest lag, so that
// of two equally periodic candidates (F0 and F0 / n) the higher one wins.
// Once every candidate's periodicity is read at its own correlation peak,
// noise lifts a subharmonic's peak as often as the true one's; 0.1 then
// read 5 % of the frames at 10 dB SNR with hum an octave low, 0.2 2.3 %.
constexpr double kLagWeight = 0.2;
// A channel's candidates count within this factor beyond half its share of
// the octave, so neighbouring channels overlap.
constexpr double kRangeMargin = 1.06;
// Candidates closer than this ratio are one candidate (the one of lower spread).
constexpr double kMergeRatio = 1.03;
// At most this many candidates per frame, those of lowest spread. In noise
// the narrow low bands give noise candidates of low spread that crowd out
// a note's own; 8 left 0.3 to 0.5 points more voicing errors at 10 dB SNR.
constexpr std::size_t kMaxCandidates = 16;
// Subharmonics F0 / 2 .. F0 / kSubharmonics of each band's estimate are
// candidates as well, with this much added to their spread. In noise the
// band of a note's fundamental and of its second harmonic may both be too
// noisy for a candidate while a formant-boosted third harmonic's is clean
// (/a/ and /o/ on the benchmark's note grid at 10 dB SNR: 2.6 % gross
// errors with F0 / 2 only, 2.2 % with F0 / 3 as well).
constexpr int kSubharmonics = 3;
constexpr double kSubharmonicSpread = 0.05;
// How far the periodicity peak is followed from a band's estimate, as a
// share of its lag.
constexpr double kPeakSearch = 0.12;
// Periodicity window [s].
constexpr double kWindow = 0.01;
// Periodicity is measured at this rate or above: at 8 kHz the correlation
// peak of a vowel with strong high formants is a few samples wide, and a
// lag half a sample off it understates the periodicity.
constexpr double kPeriodicityRate = 16000.0; // [Hz]
// The signal is read at that rate through a low-pass filter at this share
// of its Nyquist frequency, alike at every phase (dsp/sincinterpolator.h):
// with the input samples kept as they are and the top of the band weaker
// between them, a near-sine 698 Hz /i/ whose fifth harmonic at 3.5 kHz is
// as strong as its first read 0.971 at its period and 0.992 at twice it,
// was taken for half the period and read an octave low. Lower cutoffs take
// away more of the high harmonics that tell a note from its neighbours: at
// 0.85 four voices on a 587 Hz /i/ at 10 dB SNR were read at 742 Hz (whose
// fourth harmonic lies next to the note's fifth) for 28 ms.
constexpr double kPeriodicityCutoff = 0.9;
// Share of a candidate's spread added to its cost. In noise the spread of
// the interval estimates grows long before the periodicity falls, and a
// share of 2 left notes at 10 dB SNR unvoiced that 0.5 voices (voicing
// errors on the benchmark's corpus at 10 dB 7.9 / 10.0 / 10.4 % with 2,
// 7.1 / 8.7 / 9.2 % with 0.5, white / pink / hum).
constexpr double kSpreadWeight = 0.5;
// Added to the cost of a candidate shown to be half the period: more than
// the lag weight's preference for the half (2 to 3 per cent of periodicity
// times the cost scale), less than what separates a true period from noise.
constexpr double kHalfPeriodCost = 0.1;
// Each frame's this many cheapest candidates are offered to the frames next
// to it. In noise, and where detuned voices beat, a band's interval estimate
// fails for single frames of a note (on the 784 Hz note of four voices at
// 10 dB SNR one frame in three lacked a candidate near F0), and the path
// then left the note unvoiced rather than pay for two voicing changes.
constexpr std::size_t kBorrowed = 2;
// A candidate whose double F0 is a more periodic candidate is a subharmonic
// when the spectra around its frame show none of its odd harmonics
// (subharmonicCost(), dsp/oddharmonics.h). Four detuned voices on a near-sine
// 523 Hz note in white noise at 10 dB repeat after two periods about as well
// as after one, the lag weight separates the two by 0.04 of cost, and the
// whole note was read an octave low.
constexpr double kSubharmonicCost = 0.1;
// The double counts as more periodic up to this much below the candidate:
// on a near-sine in noise the two read alike but for the noise, and a
// soprano's leaps to 740 and 880 Hz at 10 dB SNR, read 0.03 to 0.07 higher
// at twice the period, were read an octave low for up to a whole note.
constexpr double kSubharmonicRivalMargin = 0.1;
// A candidate is worth voicing below the unvoiced state's local cost.
constexpr double kUnvoicedCost = 1.0;
// Below -80 dB of the signal's mean power a frame is silent (no candidate).
constexpr double kSilenceFloor = 1e-8;

double rangeFactor(const HarvestOptions &o)
{
    return std::exp2(0.5 / o.channelsPerOctave) * kRangeMargin;
}

// Gain of the channel centred on `centre` [Hz]: flat across its range,
// raised-cosine flanks reaching 0 at half the bottom of the range and at
// twice it, so the band holds the fundamental and never its second harmonic.
double bandGain(double f, double centre, double range)
{
    const double low = centre / range;
    const double high = centre * range;
    const double lowStop = 0.5 * low;
    const double highStop = 2.0 * low;
    if (f <= lowStop || f >= highStop)
        return 0.0;
    if (f < low)
        return 0.5 - 0.5 * std::cos(std::numbers::pi * (f - lowStop) / (low - lowStop));
    if (f <= high)
        return 1.0;
    return 0.5 + 0.5 * std::cos(std::numbers::pi * (f - high) / (highStop - high));
}

// x[start .. start + length) less `mean`, zeros outside x counted as 0 - mean.
void window(std::span<const double> x, long start, int length, double mean, std::vector<double> &w)
{
    w.resize(static_cast<std::size_t>(length));
    const long size = static_cast<long>(x.size());
    for (int n = 0; n < length; ++n) {
        const long a = start + n;
        w[static_cast<std::size_t>(n)] = (a >= 0 && a < size ? x[static_cast<std::size_t>(a)] : 0.0) - mean;
    }
}

// The periodicity window of one frame and the stretch after it that the
// lagged windows read, copied once (zeros outside x) less the window's
// mean: each lag then costs two dot products and no copy.
class LaggedWindows
{
public:
    // The window x[start .. start + length) and lags 1 .. maxLag.
    void load(std::span<const double> x, long start, int length, int maxLag)
    {
        m_length = length;
        window(x, start, length + std::max(maxLag, 0), 0.0, m_w);
        double mean = 0.0;
        for (int n = 0; n < length; ++n)
            mean += m_w[static_cast<std::size_t>(n)];
        mean /= length;
        for (double &v : m_w)
            v -= mean;
        m_energy = dot(m_w.data(), m_w.data(), static_cast<std::size_t>(length));
        m_read.assign(static_cast<std::size_t>(std::max(maxLag, 0)) + 1, kUnread);
        m_squares.resize(m_w.size() + 1);
        m_squares[0] = 0.0;
        for (std::size_t n = 0; n < m_w.size(); ++n)
            m_squares[n + 1] = m_squares[n] + m_w[n] * m_w[n];
    }

    int maxLag() const { return static_cast<int>(m_w.size()) - m_length; }
    bool silent() const { return !(m_energy > kFloor); }

    // Normalised cross-correlation at `lag` (1 .. maxLag()); 0 where the
    // lagged window is silent. Each lag is computed once per window: the
    // candidates of one frame climb to the same peaks.
    double at(int lag)
    {
        double &r = m_read[static_cast<std::size_t>(lag)];
        if (r == kUnread) {
            const double *lagged = m_w.data() + lag;
            const auto n = static_cast<std::size_t>(m_length);
            const auto from = static_cast<std::size_t>(lag);
            double energy = m_squares[from + n] - m_squares[from];
            // A difference of running sums loses its precision when the
            // lagged window holds a tiny share of the sum (a note's end
            // against silence): then it is summed afresh.
            if (!(energy > kRunningSumPrecision * m_squares[from + n]))
                energy = dot(lagged, lagged, n);
            r = energy > kFloor ? dot(m_w.data(), lagged, n) / std::sqrt(m_energy * energy) : 0.0;
        }
        return r;
    }

private:
    static constexpr double kFloor = std::numeric_limits<double>::min();
    static constexpr double kRunningSumPrecision = 1e-9;
    // Marks a lag not read yet; a correlation is never below -1.
    static constexpr double kUnread = -2.0;
    std::vector<double> m_w;
    std::vector<double> m_read;    // by lag
    std::vector<double> m_squares; // running sum of m_w^2: m_squares[n] = m_w[0]^2 + .. + m_w[n - 1]^2
    int m_length = 0;
    double m_energy = 0.0;
};

// Lags the periodicity peak of an estimate of `lag` samples may read, from
// the lag nearest it uphill to the correlation peak, no further than
// kPeakSearch of the lag: in noise a band's interval estimate strays by
// several per cent, while the waveform's own peak stays where the period is.
struct PeakSearch
{
    int lowest = 2;
    int highest = 2;

    explicit PeakSearch(double lag)
        : lowest(std::max(2, static_cast<int>(std::floor(lag * (1.0 - kPeakSearch)))))
        , highest(std::max(lowest, static_cast<int>(std::ceil(lag * (1.0 + kPeakSearch)))))
    {
    }
    int lastLag() const { return highest + 1; } // the climb reads one beyond
};

harveststage::PeriodicityPeak climb(LaggedWindows &windows, double fs, double f0)
{
    const double lag = fs / f0;
    const PeakSearch search(lag);
    const int lowest = search.lowest;
    const int highest = search.highest;
    int at = std::clamp(static_cast<int>(std::lround(lag)), lowest, highest);
    double r[3] = {windows.at(at - 1), windows.at(at), windows.at(at + 1)};
    while (r[2] > r[1] && at + 1 < highest) {
        ++at;
        r[0] = r[1];
        r[1] = r[2];
        r[2] = windows.at(at + 1);
    }
    while (r[0] > r[1] && at - 1 > lowest && at - 2 >= 1) {
        --at;
        r[2] = r[1];
        r[1] = r[0];
        r[0] = windows.at(at - 1);
    }
    const auto [offset, peak] = parabolicPeak(r[0], r[1], r[2]);
    return {std::min(1.0, peak), fs / (at + offset)};
}

int windowLength(double fs)
{
    return std::max(2, static_cast<int>(std::lround(kWindow * fs)));
}

// The correlation peak next to `lag` [samples], read off the band-limited
// curve through the correlations around it (dsp/halfperiod.h); -1 where the
// window does not reach that far.
double bandLimitedPeakNear(LaggedWindows &windows, double lag)
{
    int k = static_cast<int>(std::lround(lag));
    if (k - kBandLimitedPeakReach - 1 < 1 || k + kBandLimitedPeakReach + 1 > windows.maxLag())
        return -1.0;
    if (windows.at(k - 1) > windows.at(k))
        --k;
    else if (windows.at(k + 1) > windows.at(k))
        ++k;
    std::array<double, 2 * kBandLimitedPeakReach + 1> around{};
    for (int j = 0; j < static_cast<int>(around.size()); ++j)
        around[static_cast<std::size_t>(j)] = windows.at(k - kBandLimitedPeakReach + j);
    return bandLimitedPeak(around);
}

// A frame's candidates: their periodicity peaks, and those peaks read off
// the band-limited curve once asked for.
struct FramePeaks
{
    std::vector<double> value;       // periodicity peak, 0 for none
    std::vector<double> lag;         // its lag [samples at the periodicity rate], 0 for none
    std::vector<double> bandLimited; // read off the curve; kUnread until then
    std::vector<char> half;          // shown to be half the period (isHalfOfAnother())

    static constexpr double kUnread = -2.0;

    explicit FramePeaks(std::size_t width)
        : value(width)
        , lag(width)
        , bandLimited(width)
        , half(width)
    {
    }

    double readBandLimited(LaggedWindows &windows, std::size_t k)
    {
        if (bandLimited[k] == kUnread)
            bandLimited[k] = bandLimitedPeakNear(windows, lag[k]);
        return bandLimited[k];
    }
};

// True when candidate k's periodicity peak is half the period: another
// candidate lies at twice its lag, and read off the band-limited curve the
// peak there comes clearly closer to 1 (an open vowel whose first formant
// sits on the second harmonic repeats after half a period almost as well as
// after a whole one, and the lag weight then favours the half).
bool isHalfOfAnother(LaggedWindows &windows, FramePeaks &peaks, std::size_t k)
{
    for (std::size_t j = 0; j < peaks.lag.size(); ++j) {
        if (j == k || !(peaks.lag[j] > 0.0) || !isDoubleLag(peaks.lag[k], peaks.lag[j])
            || !mayBeHalfPeriod(peaks.value[k], peaks.value[j]))
            continue;
        const double atLag = peaks.readBandLimited(windows, k);
        const double atDouble = peaks.readBandLimited(windows, j);
        if (atLag >= 0.0 && atDouble >= 0.0 && isHalfPeriod(atLag, atDouble))
            return true;
    }
    return false;
}

// kSubharmonicCost when candidate k is a subharmonic, else 0. It is one when
// another candidate lies at half its lag, more periodic or nearly so
// (kSubharmonicRivalMargin; where the true period is the longer lag its odd
// harmonics stand in the spectra, and the check passes it), not itself shown
// to be half the period (the band-limited correlation is the surer sign where
// it has one: a 452 Hz /a/ whose first formant lifts the second harmonic
// 20 dB over the first shows its odd harmonics barely above white noise at
// 10 dB), and the spectra show the odd harmonics of candidate k's F0 absent;
// or, where that F0 lies below kOddHarmonicsFloor, when they fail to show
// them and such a candidate is cheaper (`cost`, the frame's local costs
// before any check's addition), outside runs of flat-topped samples.
double subharmonicCost(WindowedSpectra &spectra, const FramePeaks &peaks, std::span<const double> cost, std::size_t k,
                       long centre, double fs, double fineFs, bool amongFlatTops)
{
    bool rival = false;
    bool cheaperRival = false;
    for (std::size_t j = 0; j < peaks.lag.size(); ++j) {
        if (j == k || !(peaks.lag[j] > 0.0) || peaks.half[j] || !isDoubleLag(peaks.lag[j], peaks.lag[k])
            || !(peaks.value[j] > peaks.value[k] - kSubharmonicRivalMargin))
            continue;
        rival = true;
        cheaperRival = cheaperRival || cost[j] < cost[k];
    }
    if (!rival)
        return 0.0;
    // Pooled over the window nearest the frame and those half a window
    // before and after it.
    const double rivalLag = 0.5 * peaks.lag[k] * fs / fineFs; // [samples at fs]
    const auto apart = static_cast<long>(spectra.windowLength() / 2);
    OddHarmonics pooled;
    for (const long at : {centre - apart, centre, centre + apart})
        pooled.add(oddHarmonics(spectra.nearest(static_cast<std::size_t>(std::max(0L, at))), spectra.transformSize(), rivalLag, fs));
    if (pooled.absent())
        return kSubharmonicCost;
    // Below the floor the candidate's own fundamental goes unread, the odd
    // harmonic that as a rule stands clearest, and mains hum may prop its
    // periodicity: a 294 Hz /a/ under hum and white noise at 10 dB SNR was
    // read at 147 Hz for 0.33 s, the hum's 150 Hz lifting the half, and the
    // noise at 441 and 735 Hz standing just over its neighbours, so that the
    // odd harmonics read neither shown nor absent. What a lone lowest odd
    // harmonic proves of a note (absent()) is then too little against a
    // cheaper double. Among flat tops the clipping's own checks decide: a
    // lesson's 262 Hz note clipped 20 dB over, its half period the cheaper in
    // every frame and its subharmonic charged, went over to 525 Hz.
    const bool fundamentalUnread = fs / (2.0 * rivalLag) < kOddHarmonicsFloor;
    return fundamentalUnread && cheaperRival && !amongFlatTops && !pooled.shown() ? kSubharmonicCost : 0.0;
}

// Octaves of flat-topped samples (dsp/clipping.h), in a frame among flat
// runs centred on sample `centre`: a candidate whose half lag is the period
// by flatTopPeriod() and flatTopOddHarmonicsFaint() is marked in `doubles`,
// and the half is no longer taken for half the period.
void markFlatTopDoubles(WindowedSpectra &spectra, FramePeaks &peaks, std::size_t centre, double fs, double fineFs,
                        double flat, std::vector<char> &doubles)
{
    for (std::size_t k = 0; k < peaks.lag.size(); ++k) {
        for (std::size_t j = 0; j < peaks.lag.size(); ++j) {
            if (j == k || !(peaks.lag[k] > 0.0) || !(peaks.lag[j] > 0.0) || !isDoubleLag(peaks.lag[k], peaks.lag[j]))
                continue;
            const double lag = peaks.lag[k] * fs / fineFs; // [samples at fs]
            if (!flatTopPeriod(lag, peaks.value[k], peaks.value[j], flat))
                continue;
            const OddHarmonics odd = oddHarmonics(spectra.nearest(centre), spectra.transformSize(), lag, fs);
            if (!flatTopOddHarmonicsFaint(odd.odd, odd.even))
                continue;
            doubles[j] = 1;
            peaks.half[k] = 0;
        }
    }
}

// True when frame i has a candidate within kMergeRatio of f0 [Hz] that is
// cheaper than the unvoiced state.
bool hasVoicedCandidateNear(const ContourCandidates &c, std::size_t i, double f0)
{
    for (std::size_t k = 0; k < c.width; ++k) {
        const double other = c.f0[i * c.width + k];
        if (other > 0.0 && c.cost[i * c.width + k] < kUnvoicedCost && other < f0 * kMergeRatio && f0 < other * kMergeRatio)
            return true;
    }
    return false;
}

// Each frame's candidates of `a` followed by those of `b` (same frames).
ContourCandidates joined(const ContourCandidates &a, const ContourCandidates &b)
{
    ContourCandidates result;
    result.frames = a.frames;
    result.width = a.width + b.width;
    result.f0.resize(result.frames * result.width);
    result.cost.resize(result.frames * result.width);
    for (std::size_t i = 0; i < result.frames; ++i) {
        std::copy_n(a.f0.begin() + static_cast<long>(i * a.width), a.width, result.f0.begin() + static_cast<long>(i * result.width));
        std::copy_n(a.cost.begin() + static_cast<long>(i * a.width), a.width, result.cost.begin() + static_cast<long>(i * result.width));
        std::copy_n(b.f0.begin() + static_cast<long>(i * b.width), b.width, result.f0.begin() + static_cast<long>(i * result.width + a.width));
        std::copy_n(b.cost.begin() + static_cast<long>(i * b.width), b.width, result.cost.begin() + static_cast<long>(i * result.width + a.width));
    }
    return result;
}

// The doubles of harveststage::doubled() alone: the candidates they double
// were scored with them only so that the pair's checks see both, and out of
// their frame's company they may have escaped a check the frame gave them.
ContourCandidates withoutReferences(ContourCandidates doubles)
{
    for (std::size_t i = 0; i < doubles.frames; ++i) {
        doubles.f0[i * doubles.width] = 0.0;
        doubles.cost[i * doubles.width] = std::numeric_limits<double>::infinity();
    }
    return doubles;
}

} // namespace

bool harvestOptionsValid(const HarvestOptions &o)
{
    return o.shift > 0 && o.fs > 0.0 && o.f0Min > 0.0 && o.f0Max > o.f0Min && o.f0Max < o.fs / 2.0
        && o.voicingThreshold > 0.0 && o.voicingThreshold < 1.0 && o.channelsPerOctave >= 1
        && o.channelsPerOctave <= 48;
}

std::vector<double> harvest(std::span<const double> x, const HarvestOptions &options)
{
    if (!harvestOptionsValid(options) || x.empty())
        return {};
    const ContourCandidates raw = harveststage::candidates(x, options);
    ContourCandidates own = raw;
    harveststage::score(x, options, own);
    const ContourCandidates offeredRaw = harveststage::borrowed(raw, own);
    ContourCandidates offered = offeredRaw;
    harveststage::score(x, options, offered);
    // Nor may any band propose a near-sine's F0 in noise for a few frames in
    // a row, while its subharmonics stay proposed: the path then keeps to a
    // subharmonic for the whole note rather than pay for leaving it twice (a
    // soprano's 554 Hz /i/ after a leap, at 10 dB SNR with mains hum, was
    // read at 277 Hz for 36 ms, a 659 Hz one at 165 Hz). So the double of
    // each frame's cheapest candidate is offered where nothing proposes it.
    const ContourCandidates scored = joined(own, offered);
    ContourCandidates doubles = harveststage::doubled(joined(raw, offeredRaw), scored, options);
    harveststage::score(x, options, doubles);
    std::vector<double> f0 = cheapestContour(joined(scored, withoutReferences(doubles)),
                                             contourCostsForStep(options.fs, options.shift));
    if (options.refine)
        f0 = stoneMask(x, options.fs, options.shift, f0);
    return f0;
}

namespace harveststage {

std::vector<double> channelFrequencies(const HarvestOptions &o)
{
    return dsp::channelFrequencies(o.f0Min, o.f0Max, o.channelsPerOctave);
}

ContourCandidates candidates(std::span<const double> x, const HarvestOptions &o)
{
    const std::size_t frames = frameCount(x.size(), o.shift);
    const std::vector<double> centres = channelFrequencies(o);
    const double range = rangeFactor(o);
    const auto padding = static_cast<std::size_t>(std::ceil(8.0 * o.fs / o.f0Min));
    ZeroPhaseFilter filter(x, o.fs, padding);

    const long half = static_cast<long>(std::ceil(o.fs / o.f0Min));
    const std::vector<double> power = frameMeanSquare(x, o.shift, frames, half);
    const double silence = kSilenceFloor * meanSquare(x);
    // Band outputs are compared with the signal over one period of f0Min.
    const long signalHalf = static_cast<long>(std::ceil(0.5 * o.fs / o.f0Min));
    const std::vector<double> signalPower = frameMeanSquare(x, o.shift, frames, signalHalf);

    // Every channel's estimate per frame, then merged per frame.
    std::vector<std::vector<std::pair<double, double>>> found(frames); // (f0, spread)
    std::vector<double> y;
    std::vector<double> positions(frames);
    // From the highest band down: the outputs shrink with their rates, so
    // every buffer is allocated once, at its largest.
    for (auto c = centres.rbegin(); c != centres.rend(); ++c) {
        const double centre = *c;
        const double lowest = std::max(o.f0Min, centre / range);
        const double highest = std::min(o.f0Max, centre * range);
        // Each band is kept at its own rate: above twice its stop and
        // kRateOverF0 samples per period of its highest estimate.
        const double stop = 2.0 * centre / range;
        const int factor = filter.decimationFor(std::max(stop, 0.5 * kRateOverF0 * highest));
        const double rate = o.fs / factor;
        filter.apply([&](double hz) { return bandGain(hz, centre, range); }, 0.5 * centre / range, stop, factor, y);
        for (std::size_t i = 0; i < frames; ++i)
            positions[i] = static_cast<double>(i) * o.shift / factor;
        const IntervalF0 estimate = intervalF0(y, rate, positions, rate / lowest);
        const auto bandHalf = static_cast<long>(std::lround(static_cast<double>(signalHalf) / factor));
        const std::vector<double> bandPower = meanSquareAround(y, positions, bandHalf);
        for (std::size_t i = 0; i < frames; ++i) {
            const double v = estimate.f0[i];
            if (!(v >= lowest && v <= highest && power[i] > silence && bandPower[i] > kBandFloor * signalPower[i]))
                continue;
            found[i].emplace_back(v, estimate.spread[i]);
            // Where the fundamental is too weak for its band to hold a clean
            // sine, a harmonic's band still does: its subharmonics are
            // candidates too, left to the periodicity score to judge.
            for (int k = 2; k <= kSubharmonics; ++k) {
                if (v / k >= o.f0Min)
                    found[i].emplace_back(v / k, estimate.spread[i] + kSubharmonicSpread);
            }
        }
    }

    ContourCandidates result;
    result.frames = frames;
    result.width = kMaxCandidates;
    result.f0.assign(frames * kMaxCandidates, 0.0);
    result.cost.assign(frames * kMaxCandidates, std::numeric_limits<double>::infinity());
    std::vector<std::pair<double, double>> merged;
    for (std::size_t i = 0; i < frames; ++i) {
        std::vector<std::pair<double, double>> &list = found[i];
        std::sort(list.begin(), list.end());
        merged.clear();
        for (const auto &candidate : list) {
            if (!merged.empty() && candidate.first < merged.back().first * kMergeRatio) {
                if (candidate.second < merged.back().second)
                    merged.back() = candidate;
            } else {
                merged.push_back(candidate);
            }
        }
        if (merged.size() > kMaxCandidates) {
            std::nth_element(merged.begin(), merged.begin() + kMaxCandidates, merged.end(),
                             [](const auto &a, const auto &b) { return a.second < b.second; });
            merged.resize(kMaxCandidates);
        }
        for (std::size_t k = 0; k < merged.size(); ++k) {
            result.f0[i * kMaxCandidates + k] = merged[k].first;
            result.cost[i * kMaxCandidates + k] = merged[k].second;
        }
    }
    return result;
}

PeriodicityPeak periodicityPeak(std::span<const double> x, double fs, long centre, double f0)
{
    if (!(f0 > 0.0) || !(fs > 0.0))
        return {};
    const int length = windowLength(fs);
    LaggedWindows windows;
    windows.load(x, centre - length / 2, length, PeakSearch(fs / f0).lastLag());
    return windows.silent() ? PeriodicityPeak{} : climb(windows, fs, f0);
}

double periodicity(std::span<const double> x, double fs, long centre, double f0)
{
    return periodicityPeak(x, fs, centre, f0).value;
}

void score(std::span<const double> x, const HarvestOptions &o, ContourCandidates &c)
{
    // x at the periodicity rate, interpolated once for all candidates.
    const int up = std::max(1, static_cast<int>(std::ceil(kPeriodicityRate / o.fs - 1e-9)));
    std::vector<double> fine;
    if (up > 1) {
        const SincInterpolator interpolator(up, kPeriodicityCutoff);
        fine.resize(x.size() * static_cast<std::size_t>(up));
        for (std::size_t n = 0; n < fine.size(); ++n)
            fine[n] = interpolator.at(x, static_cast<long>(n));
    }
    const std::span<const double> signal = up > 1 ? std::span<const double>(fine) : x;
    const double fineFs = o.fs * up;
    const double scale = 1.0 / (1.0 - o.voicingThreshold);
    const double longestLag = o.fs / o.f0Min;
    const int length = windowLength(fineFs);
    LaggedWindows windows;
    FramePeaks peaks(c.width);
    WindowedSpectra spectra(x, o.fs, kOddHarmonicsSpan, kOddHarmonicsHop);
    const std::vector<FlatRun> flatTops = flatRuns(x);
    std::vector<char> flatTopDouble(c.width); // per candidate, a double of a flat-top period (dsp/clipping.h)
    std::vector<double> frameCosts(c.width);
    for (std::size_t i = 0; i < c.frames; ++i) {
        const long centre = static_cast<long>(i) * o.shift * up;
        // One copy of the frame's stretch serves every candidate.
        double lowest = 0.0;
        for (std::size_t k = 0; k < c.width; ++k) {
            const std::size_t at = i * c.width + k;
            if (c.f0[at] > 0.0 && kSpreadWeight * c.cost[at] < 1.0 && (lowest == 0.0 || c.f0[at] < lowest))
                lowest = c.f0[at];
        }
        // The window reaches far enough for each peak to be read off the
        // band-limited curve as well.
        if (lowest > 0.0)
            windows.load(signal, centre - length / 2, length,
                         PeakSearch(fineFs / lowest).lastLag() + kBandLimitedPeakReach + 1);
        for (std::size_t k = 0; k < c.width; ++k) {
            const std::size_t at = i * c.width + k;
            peaks.value[k] = 0.0;
            peaks.lag[k] = 0.0;
            peaks.bandLimited[k] = FramePeaks::kUnread;
            if (!(c.f0[at] > 0.0))
                continue;
            // A spread this wide costs more than the unvoiced state whatever
            // the periodicity: not worth measuring.
            if (kSpreadWeight * c.cost[at] >= 1.0) {
                c.cost[at] = std::numeric_limits<double>::infinity();
                continue;
            }
            const PeriodicityPeak peak = windows.silent() ? PeriodicityPeak{} : climb(windows, fineFs, c.f0[at]);
            if (!(peak.f0 > 0.0)) {
                c.cost[at] = std::numeric_limits<double>::infinity();
                continue;
            }
            peaks.value[k] = peak.value;
            peaks.lag[k] = fineFs / peak.f0;
            c.f0[at] = std::clamp(peak.f0, o.f0Min, o.f0Max);
            const double lag = o.fs / c.f0[at];
            const double r = peak.value * (1.0 - kLagWeight * lag / longestLag);
            c.cost[at] = (1.0 - r) * scale + kSpreadWeight * c.cost[at];
        }
        // Only a candidate that may be chosen is worth the closer reading.
        double cheapest = std::numeric_limits<double>::infinity();
        for (std::size_t k = 0; k < c.width; ++k)
            cheapest = std::min(cheapest, c.cost[i * c.width + k]);
        for (std::size_t k = 0; k < c.width; ++k) {
            const std::size_t at = i * c.width + k;
            peaks.half[k] = peaks.lag[k] > 0.0 && c.cost[at] < cheapest + kHalfPeriodCost && isHalfOfAnother(windows, peaks, k);
        }
        std::fill(flatTopDouble.begin(), flatTopDouble.end(), 0);
        const auto sample = i * static_cast<std::size_t>(o.shift);
        const bool amongFlatTops = !flatTops.empty() && amongFlatRuns(flatTops, sample, o.fs);
        if (amongFlatTops)
            markFlatTopDoubles(spectra, peaks, sample, o.fs, fineFs, flatShare(flatTops, sample, o.fs), flatTopDouble);
        // Every candidate worth voicing is checked for a subharmonic, not only
        // those near the cheapest: the path may take a dearer one for a whole
        // note where the true F0 wavers more from frame to frame. A 294 Hz /o/
        // with mains hum was read at 147 Hz throughout: the hum moved the
        // period's peak by up to 1.7 % from frame to frame and its double's
        // by half that, and at 12.5 per octave the wavering cost the period's
        // path 19 against 7, more than the 11 its frames were cheaper by.
        // Candidates are compared at their costs before any check's addition.
        std::copy_n(c.cost.begin() + static_cast<long>(i * c.width), c.width, frameCosts.begin());
        for (std::size_t k = 0; k < c.width; ++k) {
            const std::size_t at = i * c.width + k;
            if (peaks.half[k])
                c.cost[at] += kHalfPeriodCost;
            else if (flatTopDouble[k] != 0)
                c.cost[at] += kSubharmonicCost;
            else if (peaks.lag[k] > 0.0 && c.cost[at] < kUnvoicedCost)
                c.cost[at] += subharmonicCost(spectra, peaks, frameCosts, k, static_cast<long>(i) * o.shift, o.fs, fineFs, amongFlatTops);
        }
    }
}

ContourCandidates borrowed(const ContourCandidates &raw, const ContourCandidates &scored)
{
    ContourCandidates result;
    result.frames = scored.frames;
    result.width = 2 * kBorrowed;
    result.f0.assign(result.frames * result.width, 0.0);
    result.cost.assign(result.frames * result.width, std::numeric_limits<double>::infinity());
    std::vector<std::size_t> order(scored.width);
    for (std::size_t i = 0; i < scored.frames; ++i) {
        // This frame's cheapest voiced candidates.
        for (std::size_t k = 0; k < scored.width; ++k)
            order[k] = k;
        const std::size_t base = i * scored.width;
        std::partial_sort(order.begin(), order.begin() + static_cast<long>(std::min(kBorrowed, order.size())), order.end(),
                          [&](std::size_t a, std::size_t b) { return scored.cost[base + a] < scored.cost[base + b]; });
        for (std::size_t n = 0; n < std::min(kBorrowed, order.size()); ++n) {
            const std::size_t k = order[n];
            if (!(scored.cost[base + k] < 1.0))
                break;
            const double f0 = scored.f0[base + k];
            for (const int side : {-1, 1}) {
                const long j = static_cast<long>(i) + side;
                if (j < 0 || j >= static_cast<long>(scored.frames))
                    continue;
                const auto target = static_cast<std::size_t>(j);
                if (hasVoicedCandidateNear(scored, target, f0))
                    continue;
                const std::size_t slot = target * result.width + (side < 0 ? kBorrowed : 0) + n;
                result.f0[slot] = f0;
                result.cost[slot] = raw.cost[base + k];
            }
        }
    }
    return result;
}

ContourCandidates doubled(const ContourCandidates &raw, const ContourCandidates &scored, const HarvestOptions &o)
{
    ContourCandidates result;
    result.frames = scored.frames;
    result.width = 2;
    result.f0.assign(result.frames * result.width, 0.0);
    result.cost.assign(result.frames * result.width, std::numeric_limits<double>::infinity());
    for (std::size_t i = 0; i < scored.frames; ++i) {
        const std::size_t base = i * scored.width;
        const auto first = scored.cost.begin() + static_cast<long>(base);
        const auto k = static_cast<std::size_t>(std::min_element(first, first + static_cast<long>(scored.width)) - first);
        if (!(scored.cost[base + k] < kUnvoicedCost))
            continue;
        const double f0 = 2.0 * scored.f0[base + k];
        if (f0 > o.f0Max || hasVoicedCandidateNear(scored, i, f0))
            continue;
        result.f0[i * result.width] = scored.f0[base + k];
        result.f0[i * result.width + 1] = f0;
        result.cost[i * result.width] = raw.cost[base + k];
        result.cost[i * result.width + 1] = raw.cost[base + k];
    }
    return result;
}

} // namespace harveststage

} // namespace dsp

#include "dsp/rapt.h"

#include "dsp/clipping.h"
#include "dsp/correlationregion.h"
#include "dsp/decimation.h"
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
#include <optional>
#include <utility>

namespace dsp {

namespace {

// The paper's voicing-transition costs are for a 10 ms frame step. With a
// finer step the local costs are summed over more frames, so these one-off
// costs are scaled by the same factor to keep their balance. FREQ_WT is a
// weight per second of frame step: divided by the step it costs a glide the
// same per second of audio whatever the step.
constexpr double kTunedFrameStep = 0.01; // [s]
// Windows of the voicing-transition measures: a 30 ms Hann window about
// 20 ms before and after the frame, with an LPC order of 2 + fs / 1000.
constexpr double kTransitionWindow = 0.03; // [s]
constexpr double kTransitionOffset = 0.02; // [s]
// Band the coarse stage keeps [multiples of f0Max]: at 8 kHz and f0Max
// 1000 Hz, 2.7 kHz, which removes the /i/ formants above it. Measured on the
// note grid of the benchmark (80 .. 960 Hz, five vowels, at 10 dB SNR): 1.8
// left 2.2 % gross errors, 2.7 1.5 %, no low-pass (3.6) 2.9 %.
constexpr double kCoarseBand = 2.7;
// Rate the full-rate refinement runs at, at least (see rapt.h).
constexpr double kRefinementRate = 16000.0; // [Hz]
// The signal is interpolated to that rate through a low-pass filter at this
// share of its Nyquist frequency, alike at every phase
// (dsp/sincinterpolator.h). With the input samples kept as they are and the
// top of the band weaker between them, the fine signal of a near-sine /i/
// at 698 Hz (first formant raised to 768 Hz, its fourth and fifth harmonics
// on the upper formants as strong as its first) alternated at 3.5 kHz: its
// period, an odd number of fine samples, read 0.971 and twice it 0.993, and
// such notes after an octave leap in a run were read an octave low. Measured
// on the benchmark corpus at a 60 Hz floor: 0.85 and 0.8 read runs in white
// noise at 10 dB worse (4 and 8 flips where 0.9 leaves none).
constexpr double kRefinementCutoff = 0.9;
// A frame's strongest refined peaks are looked for again in the next frame,
// whatever the coarse stage finds there. The coarse stage reads a band of a
// few times f0Max only; a high note whose energy sits in a harmonic above it
// (an /i/ at 784 Hz carries most of it in its fourth harmonic, near F3)
// leaves little in that band, and in noise the coarse peak at its period can
// vanish for a few frames. The dynamic programming then leaves the note for
// another candidate and, the jump back costing as much as a dozen frames of
// better peaks, stays there for tens of milliseconds. Measured on the
// benchmark corpus at 10 dB (seeds 12345 and 777): two carried peaks gave
// nearly all of the gain, three or five no more.
constexpr int kCarriedPeaks = 2;
// Peaks weaker than this are not carried. With 0.5 the carried peaks kept
// the covered tail of a note in pink noise voiced for longer (VDE of that
// signal 6.5 -> 13.1 % on one seed of four); 0.7 gains as much on the
// ensembles and moves that tail on one seed only (to 10.2 %).
constexpr double kCarriedFloor = 0.7;
// A carried peak that has lost more than this since the last frame is
// dropped: that is no longer the same periodicity, and keeping it let a chain
// of weak peaks hold a note whose vibrato dips below f0Min, which was left
// unvoiced before.
constexpr double kCarriedLoss = 0.3;
// A carried lag this close to a coarse one [samples at the refinement rate]
// would climb to the same peak and is not looked for twice.
constexpr double kCarriedNear = 2.0;
// Frames whose candidates lie within this much [ln of the lag ratio] of each
// other, with an NCCF peak of at least kSameNotePeak, carry the same note.
// Windows reaching beyond a note's end read its harmonics weaker, and at 10
// dB pooling them marked the true period of a 452 Hz /a/ as a subharmonic
// in its last frames, enough to read the whole note an octave high.
constexpr double kSameNote = 0.1;
constexpr double kSameNotePeak = 0.5;
// markFractions() reads a shorter candidate's harmonics only where the
// frame's cheapest candidate is a clear period (an NCCF peak of at least
// kFractionClear), the shorter one reads at least kFractionGap below it and
// costs at most kFractionReach more [local cost]. Where the cheapest
// candidate is weaker, as at a note's edge in noise, the spectrum's window
// holds the neighbouring notes too; marks made there on a candidate at
// 548 Hz next to a 659 Hz note in white noise at 10 dB SNR tipped that note
// an octave low (over the benchmark corpus at a 60 Hz floor, white noise at
// 10 dB: 2 flips where there were none). Measured at 60 and 80 Hz floors:
// thresholds of 0.85 to 0.95 and gaps of 0.05 to 0.15 read the corpus alike.
constexpr double kFractionClear = 0.9;
constexpr double kFractionGap = 0.1;
constexpr double kFractionReach = 0.2;
// Frames whose spectra preferPeriodOnFlatTops() keeps behind the current one.
constexpr size_t kFlatSpectraKept = 8;
// The spectra of the subharmonic checks. RAPT needs no other transform, and
// FFTW's first plan in a process (dsp/poweroftwofft.h) was a twelfth of its
// instructions on a take of a few seconds; RAPT's output is the same with
// either.
constexpr WindowedSpectra::Transform kSpectra = WindowedSpectra::Transform::PlannerFree;
// Back pointers of the dynamic programming are stored in 16 bits.
constexpr int kMaxCandidates = 1000;
// Below -80 dB of the signal's mean power a window counts as silent.
constexpr double kSilenceFloor = 1e-8;

// A signal computed sample by sample on demand (`sample(j)` gives sample j):
// x at the refinement rate, interpolated, or x low-pass filtered and
// decimated for the coarse stage. The regions of neighbouring frames overlap
// by most of their length (351 fine samples against a step of 64 at 8 kHz),
// so the part a frame shares with the previous one is kept and only the new
// tail is computed: each sample is computed once, stretches no frame reads
// never are, and the whole signal is never held (memory touched for the
// first time is dear, see emptyCandidates()). `fill(start, out)` computes
// samples start .. start + out.size() - 1 into out.
template <typename Fill>
class OnDemandSignal
{
public:
    explicit OnDemandSignal(Fill fill)
        : m_fill(std::move(fill))
    {
    }

    // Samples [start, start + length); cheapest when start does not
    // decrease from one call to the next.
    std::span<const double> stretch(long start, int length)
    {
        const long end = start + length;
        const long bufferedEnd = m_start + static_cast<long>(m_buffer.size());
        long kept = 0;
        if (start >= m_start && start < bufferedEnd) {
            kept = std::min(bufferedEnd, end) - start;
            if (start > m_start) {
                const auto from = m_buffer.begin() + (start - m_start);
                std::copy(from, from + kept, m_buffer.begin());
            }
        }
        m_buffer.resize(static_cast<size_t>(length));
        m_fill(start + kept, std::span<double>(m_buffer).subspan(static_cast<size_t>(kept)));
        m_start = start;
        return m_buffer;
    }

private:
    Fill m_fill;
    long m_start = 0;             // where m_buffer begins
    std::vector<double> m_buffer; // the last stretch returned
};

// Keeps the `limit` entries of highest peak value, in any order.
void keepStrongest(std::vector<std::pair<double, double>> &lagPeak, int limit)
{
    if (static_cast<int>(lagPeak.size()) <= limit)
        return;
    std::nth_element(lagPeak.begin(), lagPeak.begin() + limit, lagPeak.end(),
                     [](const auto &l, const auto &r) { return l.second > r.second; });
    lagPeak.resize(static_cast<size_t>(limit));
}

// Appends the next frame's candidates.
void store(raptstage::Candidates &candidates, const std::vector<std::pair<double, double>> &lagPeak)
{
    for (const auto &[lag, peak] : lagPeak) {
        candidates.lag.push_back(lag);
        candidates.peak.push_back(peak);
    }
    candidates.first.push_back(candidates.lag.size());
}

raptstage::Candidates emptyCandidates(size_t frames, int perFrame)
{
    // Room for every frame's most candidates at once. Only the pages the
    // candidates fill are ever touched, while growing by copies touched
    // nearly twice as many; and memory touched for the first time is dear
    // (on the shared virtual machine the kernel's page faults and the
    // clearing of new pages took about a third of tarvik_pitch's time on a
    // corpus file, by perf).
    constexpr int kMostReserved = 32; // per frame: more candidates than this grow by copies
    const size_t most = frames * static_cast<size_t>(std::clamp(perFrame, 0, kMostReserved));
    raptstage::Candidates candidates;
    candidates.first.reserve(frames + 1);
    candidates.lag.reserve(most);
    candidates.peak.reserve(most);
    candidates.halfPeriod.reserve(most);
    return candidates;
}

// Weight of the lag in a candidate's local cost, per sample of lag at fs.
double lagScaleOf(const RaptOptions &o)
{
    return o.lagWeight * o.f0Min / o.fs;
}

// A candidate's local cost in the dynamic programming before any mark (lag at fs).
double localCost(double peak, double lag, double lagScale)
{
    return 1.0 - peak * (1.0 - lagScale * lag);
}

// A lag [samples at the refinement rate] where refinement starts to climb,
// and the least peak it must reach to be kept.
struct Seed
{
    double lag;
    double floor;
};

// The seeds one frame hands to the next: its kCarriedPeaks peaks of least
// local cost (lags at fs; `lagScale` from lagScaleOf()) among
// those of kCarriedFloor or more.
std::vector<Seed> carriedSeeds(std::vector<std::pair<double, double>> peaks, double lagScale, int up)
{
    std::erase_if(peaks, [](const auto &p) { return p.second < kCarriedFloor; });
    auto cost = [&](const std::pair<double, double> &p) { return localCost(p.second, p.first, lagScale); };
    const auto kept = std::min(peaks.size(), static_cast<size_t>(kCarriedPeaks));
    std::partial_sort(peaks.begin(), peaks.begin() + static_cast<long>(kept), peaks.end(),
                      [&](const auto &l, const auto &r) { return cost(l) < cost(r); });
    std::vector<Seed> seeds;
    for (size_t k = 0; k < kept; ++k)
        seeds.push_back({peaks[k].first * up, peaks[k].second - kCarriedLoss});
    return seeds;
}

// Appends, for each of a frame's refined peaks (lags at fs), 1 when the
// peak at twice its lag shows it to be half the period, else 0. `value(k)`
// is the frame's NCCF at fine lag k (the refinement rate is `up` times fs),
// defined for lags 1 .. highestLag.
template <typename Value>
void markHalfPeriods(const std::vector<std::pair<double, double>> &peaks, int up, int highestLag, Value &value,
                     std::vector<std::uint8_t> &marks)
{
    // The sampled peak next to a refined lag, read off the band-limited curve.
    auto reread = [&](double lag) {
        int k = static_cast<int>(std::lround(lag * up));
        if (k - kBandLimitedPeakReach - 1 < 1 || k + kBandLimitedPeakReach + 1 > highestLag)
            return -1.0;
        if (value(k - 1) > value(k))
            --k;
        else if (value(k + 1) > value(k))
            ++k;
        std::array<double, 2 * kBandLimitedPeakReach + 1> around{};
        for (int j = 0; j < static_cast<int>(around.size()); ++j)
            around[static_cast<size_t>(j)] = value(k - kBandLimitedPeakReach + j);
        return bandLimitedPeak(around);
    };
    for (const auto &[lag, peak] : peaks) {
        bool half = false;
        for (const auto &[other, otherPeak] : peaks) {
            if (half || !mayBeHalfPeriod(peak, otherPeak) || !isDoubleLag(lag, other))
                continue;
            const double atLag = reread(lag);
            const double atDouble = reread(other);
            half = atLag >= 0.0 && atDouble >= 0.0 && isHalfPeriod(atLag, atDouble);
        }
        marks.push_back(half ? 1 : 0);
    }
}

// The candidate of frame `frame` whose lag is that of candidate `c` divided
// by `ratio`, if any.
std::optional<size_t> shorterPart(const raptstage::Candidates &candidates, size_t frame, size_t c, int ratio)
{
    for (size_t h = candidates.first[frame]; h < candidates.first[frame + 1]; ++h) {
        if (h != c && isLagMultiple(candidates.lag[h], candidates.lag[c], ratio))
            return h;
    }
    return std::nullopt;
}

// Lag of the strongest candidate of frame `frame` within kSameNote of `lag`
// and of kSameNotePeak or more (that frame carries the same note), or 0.
double sameNoteLag(const raptstage::Candidates &candidates, size_t frame, double lag)
{
    const double below = lag * std::exp(-kSameNote);
    const double above = lag * std::exp(kSameNote);
    double found = 0.0;
    double strongest = kSameNotePeak;
    for (size_t q = candidates.first[frame]; q < candidates.first[frame + 1]; ++q) {
        if (candidates.lag[q] > below && candidates.lag[q] < above && candidates.peak[q] >= strongest) {
            strongest = candidates.peak[q];
            found = candidates.lag[q];
        }
    }
    return found;
}

// The two candidates of frame `frame` of least local cost in the dynamic
// programming (before any mark; lagScale from lagScaleOf()); the frame's end where it
// has fewer.
std::array<size_t, 2> cheapestTwo(const raptstage::Candidates &candidates, size_t frame, double lagScale)
{
    const size_t end = candidates.first[frame + 1];
    std::array<size_t, 2> best{end, end};
    std::array<double, 2> cost{2.0, 2.0};
    for (size_t q = candidates.first[frame]; q < end; ++q) {
        const double local = localCost(candidates.peak[q], candidates.lag[q], lagScale);
        if (local < cost[0]) {
            best = {q, best[0]};
            cost = {local, cost[0]};
        } else if (local < cost[1]) {
            best[1] = q;
            cost[1] = local;
        }
    }
    return best;
}

// Marks as subharmonics, that is as no period the path should take, the
// candidates of frame `frame` shorter than its cheapest one `best` whose lag
// divides best's by no whole number, that cost at most kFractionReach more,
// and whose own harmonics the spectra do not show: `read(j, lag)` is what
// frame j's spectrum shows of the odd harmonics of fs / (2 * lag), pooled
// over the frames `apart` before and after that carry the same lag. The NCCF
// of a note also peaks at such fractions of its period (a 440 Hz note at
// 4 / 7 of it, 768 Hz, reads 0.82); after a fast octave leap down the glide
// passes through that lag, and the path, which pays more than an octave jump
// to leave it for the period, stayed on it for the whole note.
template <typename Read>
void markFractions(raptstage::Candidates &candidates, size_t frame, size_t best, double lagScale, Read read,
                   size_t apart)
{
    const size_t end = candidates.first[frame + 1];
    if (best >= end)
        return;
    const double bestLag = candidates.lag[best];
    const double bestPeak = candidates.peak[best];
    if (bestPeak < kFractionClear)
        return;
    const double reach = localCost(bestPeak, bestLag, lagScale) + kFractionReach;
    for (size_t c = candidates.first[frame]; c < end; ++c) {
        const double lag = candidates.lag[c];
        if (c == best || lag >= bestLag || candidates.subharmonic[c] != 0
            || candidates.peak[c] > bestPeak - kFractionGap || localCost(candidates.peak[c], lag, lagScale) > reach)
            continue;
        const int whole = static_cast<int>(std::lround(bestLag / lag));
        if (whole >= 1 && isLagMultiple(lag, bestLag, whole))
            continue;
        OddHarmonics odd;
        for (const size_t j : {frame - apart, frame, frame + apart}) {
            if (j >= candidates.frames()) // also below 0, wrapped
                continue;
            const double at = j == frame ? lag : sameNoteLag(candidates, j, lag);
            if (at > 0.0)
                odd.add(read(j, at / 2.0));
        }
        if (odd.absent())
            candidates.subharmonic[c] = 1;
    }
}

// Stage 2 one frame at a time, frames in increasing order: rapt() hands each
// frame's peaks to the refinement at once, so that they are never all held
// (memory touched for the first time is dear, see emptyCandidates()).
class CoarseStage
{
public:
    CoarseStage(std::span<const double> x, const RaptOptions &o, const raptstage::Geometry &g)
        : m_options(o)
        , m_geometry(g)
        , m_low(LowPassed{x, lowPassKernel(g.lowCutoff, g.lowTaps), g.decimation})
        , m_firstLag(std::max(1, g.lowLagMin - 1))
        , m_lastLag(g.lowLagMax + 1)
        , m_floor(g.energyFloor * g.lowWindow / g.window)
        , m_phi(static_cast<size_t>(m_lastLag + 1), 0.0)
    {
        m_peaks.reserve(static_cast<size_t>(m_lastLag));
    }

    // Frame i's NCCF peaks (lag at the low rate, value), at most
    // maxVoicedCandidates of them, in any order.
    const std::vector<std::pair<double, double>> &peaks(size_t i)
    {
        const RaptOptions &o = m_options;
        const raptstage::Geometry &g = m_geometry;
        const int n = g.lowWindow;
        const double centre = static_cast<double>(i) * o.shift / g.decimation;
        const int length = n + m_lastLag + 1;
        m_region.load(m_low.stretch(std::lround(centre) - n / 2, length), 0, length, n);
        m_region.nccfs(m_firstLag, m_lastLag, n, m_floor, m_phi);
        const std::vector<double> &phi = m_phi;
        double best = 0.0;
        for (int k = g.lowLagMin; k <= g.lowLagMax; ++k)
            best = std::max(best, phi[k]);
        m_peaks.clear();
        const double threshold = o.candidateThreshold * best;
        for (int k = std::max(g.lowLagMin, m_firstLag + 1); k <= g.lowLagMax; ++k) {
            if (phi[k] > 0.0 && phi[k] >= threshold && phi[k] > phi[k - 1] && phi[k] >= phi[k + 1]) {
                const auto [offset, value] = parabolicPeak(phi[k - 1], phi[k], phi[k + 1]);
                m_peaks.emplace_back(k + offset, std::min(value, 1.0));
            }
        }
        keepStrongest(m_peaks, g.maxVoicedCandidates);
        return m_peaks;
    }

    // The lags of peaks(i).
    std::span<const double> lags(size_t i)
    {
        peaks(i);
        m_lags.clear();
        for (const auto &peak : m_peaks)
            m_lags.push_back(peak.first);
        return m_lags;
    }

private:
    // x low-pass filtered and decimated, as stage 1 does.
    struct LowPassed
    {
        std::span<const double> x;
        std::vector<double> h;
        int factor;

        void operator()(long start, std::span<double> out) const { decimatedSamples(x, h, factor, start, out); }
    };

    const RaptOptions &m_options;
    const raptstage::Geometry &m_geometry;
    OnDemandSignal<LowPassed> m_low;
    const int m_firstLag;
    const int m_lastLag;
    const double m_floor;
    CorrelationRegion m_region;
    std::vector<double> m_phi;
    std::vector<std::pair<double, double>> m_peaks;
    std::vector<double> m_lags;
};

// Stage 3 for `frames` frames whose coarse lags [samples at the low rate]
// `coarseLags(i)` gives, frame by frame in order.
template <typename CoarseLags>
raptstage::Candidates refine(std::span<const double> x, size_t frames, const RaptOptions &o,
                             const raptstage::Geometry &g, CoarseLags coarseLags)
{
    raptstage::Candidates result = emptyCandidates(frames, g.maxVoicedCandidates);
    const SincInterpolator interpolator(g.upsampling, kRefinementCutoff);
    OnDemandSignal fine([&](long start, std::span<double> out) { interpolator.fill(x, start, out); });
    const int n = g.window;
    const int lowestLag = std::max(1, g.lagMin - 1);
    const int highestLag = g.lagMax + 1;
    const int up = g.upsampling;
    const double minLag = o.fs * up / o.f0Max;
    const double maxLag = o.fs * up / o.f0Min;
    CorrelationRegion region;
    // NCCF values of the current frame, computed on demand; a lag's value is
    // valid when its stamp equals the frame number + 1.
    std::vector<double> phi(static_cast<size_t>(highestLag + 1), 0.0);
    std::vector<size_t> stamp(static_cast<size_t>(highestLag + 1), 0);
    const double lagScale = lagScaleOf(o);
    std::vector<std::pair<double, double>> peaks;
    peaks.reserve(static_cast<size_t>(g.maxVoicedCandidates));
    std::vector<Seed> seeds;
    std::vector<Seed> carried;
    for (size_t i = 0; i < frames; ++i) {
        peaks.clear();
        seeds.clear();
        for (const double lag : coarseLags(i))
            seeds.push_back({lag * g.decimation * up, -1.0}); // any peak is kept
        const size_t fromCoarse = seeds.size();
        for (const Seed &seed : carried) {
            const bool found = std::any_of(seeds.begin(), seeds.begin() + static_cast<long>(fromCoarse),
                                           [&](const Seed &s) { return std::abs(s.lag - seed.lag) < kCarriedNear; });
            if (!found)
                seeds.push_back(seed);
        }
        if (!seeds.empty()) {
            const int length = n + highestLag + 1;
            region.load(fine.stretch(static_cast<long>(i) * o.shift * up - n / 2, length), 0, length, n);
        }
        auto value = [&](int k) {
            if (stamp[k] != i + 1) {
                phi[k] = region.nccf(k, n, g.energyFloor);
                stamp[k] = i + 1;
            }
            return phi[k];
        };
        for (const Seed &seed : seeds) {
            // The full-rate NCCF ripples with the period of the highest
            // strong harmonic, so the search stays next to the coarse lag and
            // climbs to the nearest peak rather than taking the largest value
            // of a wide neighbourhood.
            const int nearest = static_cast<int>(std::lround(seed.lag));
            if (nearest - 1 < lowestLag || nearest + 1 > highestLag)
                continue;
            // The three lags next to the seed and one more the climb may
            // read, in one call: dsp::dots takes four lags in about the time
            // of one (the same values to the bit).
            const int last = std::min(nearest + 2, highestLag);
            if (std::any_of(stamp.begin() + (nearest - 1), stamp.begin() + (last + 1),
                            [&](size_t s) { return s != i + 1; })) {
                region.nccfs(nearest - 1, last, n, g.energyFloor, phi);
                std::fill(stamp.begin() + (nearest - 1), stamp.begin() + (last + 1), i + 1);
            }
            int best = nearest;
            for (int k = nearest - 1; k <= nearest + 1; ++k) {
                if (value(k) > value(best))
                    best = k;
            }
            // Climb to the nearest local maximum.
            while (best > lowestLag && value(best - 1) > value(best))
                --best;
            while (best < highestLag && value(best + 1) > value(best))
                ++best;
            if (best == lowestLag || best == highestLag || value(best) <= 0.0)
                continue;
            const auto [offset, peak] = parabolicPeak(value(best - 1), value(best), value(best + 1));
            if (peak < seed.floor)
                continue;
            const double refined = std::clamp(best + offset, minLag, maxLag);
            peaks.emplace_back(refined / up, std::min(peak, 1.0));
        }
        // Two coarse peaks may lead to the same fine peak: keep it once.
        std::sort(peaks.begin(), peaks.end());
        size_t kept = 0;
        double best = 0.0;
        for (size_t k = 0; k < peaks.size(); ++k) {
            if (kept > 0 && peaks[k].first - peaks[kept - 1].first < 1.0) {
                if (peaks[k].second > peaks[kept - 1].second)
                    peaks[kept - 1] = peaks[k];
            } else {
                peaks[kept++] = peaks[k];
            }
        }
        peaks.resize(kept);
        for (const auto &p : peaks)
            best = std::max(best, p.second);
        std::erase_if(peaks, [&](const auto &p) { return p.second < o.candidateThreshold * best; });
        keepStrongest(peaks, g.maxVoicedCandidates);
        store(result, peaks);
        markHalfPeriods(peaks, up, highestLag, value, result.halfPeriod);
        carried = carriedSeeds(peaks, lagScale, up);
    }
    return result;
}

// oddHarmonics() of the windowed spectra, each reading made once. A frame
// reads the windows one window length before and after it at the lags of
// those frames' own candidates, which those frames read again as their own:
// the same spectrum at the same lag, two readings in three. Only the
// readings of the last kSlots windows are kept, in storage that is reused:
// the frames reading a window lie within a window length of it either side,
// which spans 2 * kOddHarmonicsSpan / kOddHarmonicsHop + 1 windows.
class OddHarmonicReadings
{
public:
    explicit OddHarmonicReadings(double fs)
        : m_fs(fs)
    {
    }

    OddHarmonics read(WindowedSpectra &spectra, size_t centre, double lag, int ratio)
    {
        const size_t window = spectra.nearestIndex(centre);
        Slot &slot = m_slots[window % kSlots];
        if (slot.window != window) {
            slot.window = window;
            slot.readings.clear();
        }
        for (const Reading &r : slot.readings) {
            if (r.lag == lag && r.ratio == ratio)
                return r.value;
        }
        const OddHarmonics value = oddHarmonics(spectra.nearest(centre), spectra.transformSize(), lag, m_fs, ratio);
        slot.readings.push_back({lag, ratio, value});
        return value;
    }

private:
    static constexpr size_t kSlots = 16;

    struct Reading
    {
        double lag;
        int ratio;
        OddHarmonics value;
    };

    struct Slot
    {
        size_t window = std::numeric_limits<size_t>::max();
        std::vector<Reading> readings;
    };

    std::array<Slot, kSlots> m_slots;
    double m_fs;
};

} // namespace

bool raptOptionsValid(const RaptOptions &o)
{
    return o.shift > 0 && o.fs > 0.0 && o.f0Min > 0.0 && o.f0Max > o.f0Min && o.f0Max < o.fs / 2.0
        && o.candidates >= 2 && o.candidates <= kMaxCandidates && o.windowLength > 0.0;
}

std::size_t raptFrameCount(std::size_t samples, const RaptOptions &options)
{
    return frameCount(samples, options.shift);
}

std::size_t raptMinimumSamples(const RaptOptions &options)
{
    const auto window = static_cast<std::size_t>(std::lround(options.windowLength * options.fs));
    return window + 2 * static_cast<std::size_t>(std::max(options.shift, 0));
}

std::vector<double> rapt(std::span<const double> x, const RaptOptions &options)
{
    if (!raptOptionsValid(options) || x.size() < raptMinimumSamples(options))
        return {};
    const raptstage::Geometry g = raptstage::geometry(options, x);
    const std::size_t frames = raptFrameCount(x.size(), options);
    CoarseStage coarse(x, options, g);
    raptstage::Candidates fine = refine(x, frames, options, g, [&](size_t i) { return coarse.lags(i); });
    raptstage::markSubharmonics(x, fine, options);
    raptstage::preferPeriodOnFlatTops(x, fine, options);
    const raptstage::TransitionMeasures measures = raptstage::transitionMeasures(x, frames, options);
    return raptstage::dynamicProgramming(fine, measures, options);
}

namespace raptstage {

Geometry geometry(const RaptOptions &o, std::span<const double> x)
{
    Geometry g;
    // Low rate of at least eight times the highest F0. At four times, a high
    // note's period fell half-way between two coarse lags, and on an open
    // vowel, whose strong second harmonic sits at the low-pass edge, the NCCF
    // peak there read only 0.2 .. 0.4: it was dropped in many frames, and the
    // dynamic programming took twice the period, which has a candidate in all.
    g.decimation = std::max(1, static_cast<int>(std::floor(o.fs / (8.0 * o.f0Max))));
    // The coarse signal keeps a band of a few times f0Max only: strong high
    // formants make the NCCF peaks too narrow for whole lags to find.
    g.lowCutoff = std::min(0.45 / g.decimation, kCoarseBand * o.f0Max / o.fs);
    g.lowTaps = 8 * static_cast<int>(std::ceil(0.45 / g.lowCutoff - 1e-9));
    const double lowFs = o.fs / g.decimation;
    g.upsampling = std::max(1, static_cast<int>(std::ceil(kRefinementRate / o.fs - 1e-9)));
    const double fineFs = o.fs * g.upsampling;
    g.window = std::max(2, static_cast<int>(std::lround(o.windowLength * fineFs)));
    g.lagMin = std::max(1, static_cast<int>(std::floor(fineFs / o.f0Max)));
    g.lagMax = static_cast<int>(std::ceil(fineFs / o.f0Min));
    g.lowWindow = std::max(2, static_cast<int>(std::lround(o.windowLength * lowFs)));
    g.lowLagMin = std::max(1, static_cast<int>(std::floor(lowFs / o.f0Max)));
    g.lowLagMax = static_cast<int>(std::ceil(lowFs / o.f0Min));
    g.maxVoicedCandidates = o.candidates - 1;
    g.energyFloor = kSilenceFloor * meanSquare(x) * g.window;
    return g;
}

Candidates lowRateCandidates(std::span<const double> x, std::size_t frames, const RaptOptions &o, const Geometry &g)
{
    CoarseStage stage(x, o, g);
    Candidates result = emptyCandidates(frames, g.maxVoicedCandidates);
    for (size_t i = 0; i < frames; ++i)
        store(result, stage.peaks(i));
    return result;
}

Candidates refineCandidates(std::span<const double> x, const Candidates &coarse, const RaptOptions &o,
                            const Geometry &g)
{
    return refine(x, coarse.frames(), o, g, [&](size_t i) {
        return std::span<const double>(coarse.lag).subspan(coarse.first[i], coarse.count(i));
    });
}

void markSubharmonics(std::span<const double> x, Candidates &candidates, const RaptOptions &o)
{
    WindowedSpectra spectra(x, o.fs, kOddHarmonicsSpan, kOddHarmonicsHop, kSpectra);
    OddHarmonicReadings readings(o.fs);
    candidates.subharmonic.assign(candidates.lag.size(), 0);
    candidates.halfPeriod.resize(candidates.lag.size(), 0);
    const size_t frames = candidates.frames();
    const auto apart = static_cast<size_t>(std::lround(static_cast<double>(spectra.windowLength()) / o.shift));
    const double lagScale = lagScaleOf(o);
    for (size_t i = 0; i < frames; ++i) {
        // Only pairs the path may choose between are read: one of the two
        // is among the frame's two cheapest candidates. At 10 dB every
        // multiple of a period reads alike, and reading all their pairs
        // cost 40 % more instructions in RAPT.
        const std::array<size_t, 2> cheapest = cheapestTwo(candidates, i, lagScale);
        auto cheap = [&](size_t q) { return q == cheapest[0] || q == cheapest[1]; };
        // Octaves first, then thirds: a note close to a sine correlates as
        // well at three times its period, and with a floor below 80 Hz a
        // 234 Hz tenor at 10 dB SNR was read at 78 Hz.
        for (const int ratio : {2, 3}) {
            for (size_t c = candidates.first[i]; c < candidates.first[i + 1]; ++c) {
                const bool partCheap = std::any_of(cheapest.begin(), cheapest.end(), [&](size_t q) {
                    return q < candidates.first[i + 1] && isLagMultiple(candidates.lag[q], candidates.lag[c], ratio);
                });
                if ((!cheap(c) && !partCheap) || candidates.subharmonic[c] != 0)
                    continue;
                const auto h = shorterPart(candidates, i, c, ratio);
                if (!h || candidates.halfPeriod[*h] != 0)
                    continue;
                // Pooled over the windows at the frame and one window length
                // before and after it where those frames carry the same note,
                // each read at its own lag (a vibrato moves the harmonics).
                OddHarmonics odd;
                for (const size_t j : {i - apart, i, i + apart}) {
                    if (j >= frames) // also below 0, wrapped
                        continue;
                    const double lag = j == i ? candidates.lag[*h] : sameNoteLag(candidates, j, candidates.lag[*h]);
                    if (lag > 0.0)
                        odd.add(readings.read(spectra, j * static_cast<size_t>(o.shift), lag, ratio));
                }
                // Only an octave marks the shorter lag: a third of the period
                // correlates poorly and is seldom chosen.
                if (odd.shown() && ratio == 2)
                    candidates.halfPeriod[*h] = 1;
                else if (odd.absent())
                    candidates.subharmonic[c] = 1;
            }
        }
        markFractions(candidates, i, cheapest[0], lagScale, [&](size_t j, double lag) {
            return readings.read(spectra, j * static_cast<size_t>(o.shift), lag, 2);
        }, apart);
        // Later frames read the windows nearest to frame i + 1 - apart and after.
        if (i + 1 >= apart)
            spectra.forgetBefore((i + 1 - apart) * static_cast<size_t>(o.shift));
    }
}

void preferPeriodOnFlatTops(std::span<const double> x, Candidates &candidates, const RaptOptions &o)
{
    const std::vector<FlatRun> runs = flatRuns(x);
    if (runs.empty())
        return;
    candidates.halfPeriod.resize(candidates.lag.size(), 0);
    candidates.subharmonic.resize(candidates.lag.size(), 0);
    WindowedSpectra spectra(x, o.fs, kOddHarmonicsSpan, kOddHarmonicsHop, kSpectra);
    for (size_t i = 0; i < candidates.frames(); ++i) {
        const size_t centre = i * static_cast<size_t>(o.shift);
        if (!amongFlatRuns(runs, centre, o.fs))
            continue;
        const double flat = flatShare(runs, centre, o.fs);
        for (size_t c = candidates.first[i]; c < candidates.first[i + 1]; ++c) {
            const auto h = shorterPart(candidates, i, c, 2);
            if (!h || !flatTopPeriod(candidates.lag[*h], candidates.peak[*h], candidates.peak[c], flat))
                continue;
            const OddHarmonics odd = oddHarmonics(spectra.nearest(centre), spectra.transformSize(), candidates.lag[*h], o.fs);
            if (!flatTopOddHarmonicsFaint(odd.odd, odd.even))
                continue;
            candidates.subharmonic[c] = 1;
            candidates.halfPeriod[*h] = 0;
        }
        if (i + 1 >= kFlatSpectraKept)
            spectra.forgetBefore((i + 1 - kFlatSpectraKept) * static_cast<size_t>(o.shift));
    }
}

TransitionMeasures transitionMeasures(std::span<const double> x, std::size_t frames, const RaptOptions &o)
{
    const int length = std::max(4, static_cast<int>(std::lround(kTransitionWindow * o.fs)));
    // The offset is rounded to whole frames, so that the window after frame i
    // is the window before frame i + 2 * offset and each is analysed once.
    const long offset = std::max(1L, std::lround(kTransitionOffset * o.fs / o.shift)); // [frames]
    const int order = 2 + static_cast<int>(std::lround(o.fs / 1000.0));
    std::vector<double> window(static_cast<size_t>(length));
    double windowPower = 0.0;
    for (int j = 0; j < length; ++j) {
        window[j] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (j + 0.5) / length);
        windowPower += window[j] * window[j];
    }
    // White floor, so that silence has a flat spectrum and a finite RMS.
    const double floor = kSilenceFloor * meanSquare(x) * windowPower + std::numeric_limits<double>::min();

    // Windows are analysed in order, one centred on frame k - offset for
    // k = 0 .. frames + 2 * offset - 1. The window after frame i is the
    // window before frame i + 2 * offset, so each window's autocorrelation
    // r[0..order], predictor and the residual energy it leaves on its own
    // stretch (the Itakura distance's denominator) are computed once, and
    // only the last 2 * offset + 1 windows' are kept (a ring).
    const size_t later = 2 * static_cast<size_t>(offset); // [frames] from the window before to the one after
    const size_t centres = frames + later;
    const size_t stride = static_cast<size_t>(order) + 1;
    const size_t kept = later + 1;
    std::vector<double> r(kept * stride);
    std::vector<double> ownResidual(kept);
    std::vector<double> predictor(stride);
    std::vector<double> segment(static_cast<size_t>(length));
    const long size = static_cast<long>(x.size());
    TransitionMeasures m;
    m.rmsRatio.resize(frames);
    m.stationarity.resize(frames);
    for (size_t k = 0; k < centres; ++k) {
        const long start = (static_cast<long>(k) - offset) * o.shift - length / 2;
        // Window positions [from, to) lie inside x; the rest of the segment is zero.
        const long from = std::clamp(-start, 0L, static_cast<long>(length));
        const long to = std::clamp(size - start, from, static_cast<long>(length));
        std::fill(segment.begin(), segment.end(), 0.0);
        for (long j = from; j < to; ++j)
            segment[j] = x[start + j] * window[j];
        const std::span<double> rk(r.data() + (k % kept) * stride, stride);
        autocorrelation(segment, rk);
        rk[0] += floor;
        levinson(rk, predictor);
        ownResidual[k % kept] = toeplitzQuadraticForm(predictor, rk);
        if (k < later)
            continue;
        const size_t i = k - later;
        const std::span<const double> before(r.data() + (i % kept) * stride, stride);
        m.rmsRatio[i] = std::sqrt(rk[0] / before[0]);
        // Itakura distance: how much worse the later spectrum's predictor fits the earlier stretch.
        const double distance = toeplitzQuadraticForm(predictor, before) / ownResidual[i % kept];
        m.stationarity[i] = 0.2 / std::max(distance - 0.8, 0.2);
    }
    return m;
}

std::vector<double> dynamicProgramming(const Candidates &candidates, const TransitionMeasures &measures,
                                       const RaptOptions &o)
{
    const size_t frames = candidates.frames();
    std::vector<double> f0(frames, 0.0);
    if (frames == 0)
        return f0;
    const double scale = kTunedFrameStep * o.fs / o.shift;
    const double frequencyWeight = o.frequencyWeight * o.fs / o.shift;
    const double lagScale = lagScaleOf(o);
    size_t widest = 0;
    for (size_t i = 0; i < frames; ++i)
        widest = std::max(widest, candidates.count(i));
    // State 0 of a frame is unvoiced, state s > 0 its candidate s - 1.
    std::vector<double> previous(widest + 1, 0.0);
    std::vector<double> current(widest + 1, 0.0);
    std::vector<double> previousLogF0(widest + 1, 0.0);
    std::vector<double> currentLogF0(widest + 1, 0.0);
    // Best predecessor of every state, frame i's states from index first[i] + i.
    std::vector<std::uint16_t> back(candidates.lag.size() + frames, 0);
    size_t previousStates = 0;

    for (size_t i = 0; i < frames; ++i) {
        const size_t base = candidates.first[i];
        const size_t count = candidates.count(i);
        double strongest = 0.0;
        for (size_t c = 0; c < count; ++c)
            strongest = std::max(strongest, candidates.peak[base + c]);
        const double onset = scale
            * (o.transitionCost + o.transitionSpectral * measures.stationarity[i]
               + o.transitionAmplitude / measures.rmsRatio[i]);
        const double offset = scale
            * (o.transitionCost + o.transitionSpectral * measures.stationarity[i]
               + o.transitionAmplitude * measures.rmsRatio[i]);

        for (size_t s = 0; s <= count; ++s) {
            double local;
            if (s == 0) {
                local = o.voiceBias + strongest;
            } else {
                const double lag = candidates.lag[base + s - 1];
                local = localCost(candidates.peak[base + s - 1], lag, lagScale);
                if (!candidates.halfPeriod.empty() && candidates.halfPeriod[base + s - 1] != 0)
                    local += o.halfPeriodCost;
                if (!candidates.subharmonic.empty() && candidates.subharmonic[base + s - 1] != 0)
                    local += o.subharmonicCost;
                currentLogF0[s] = std::log(o.fs / lag);
            }
            if (i == 0) {
                current[s] = local;
                continue;
            }
            double best = std::numeric_limits<double>::infinity();
            size_t from = 0;
            for (size_t p = 0; p <= previousStates; ++p) {
                double transition;
                if (s == 0)
                    transition = p == 0 ? 0.0 : offset;
                else if (p == 0)
                    transition = onset;
                else {
                    const double delta = currentLogF0[s] - previousLogF0[p];
                    transition = frequencyWeight
                        * std::min({std::abs(delta), o.doubleCost + std::abs(delta - std::numbers::ln2),
                                    o.doubleCost + std::abs(delta + std::numbers::ln2)});
                }
                const double total = previous[p] + transition;
                if (total < best) {
                    best = total;
                    from = p;
                }
            }
            current[s] = local + best;
            back[base + i + s] = static_cast<std::uint16_t>(from);
        }
        std::swap(previous, current);
        std::swap(previousLogF0, currentLogF0);
        previousStates = count;
    }

    auto state = static_cast<size_t>(std::min_element(previous.begin(), previous.begin() + static_cast<long>(previousStates) + 1)
                                     - previous.begin());
    for (size_t i = frames; i-- > 0;) {
        if (state > 0)
            f0[i] = o.fs / candidates.lag[candidates.first[i] + state - 1];
        state = back[candidates.first[i] + i + state];
    }
    return f0;
}

} // namespace raptstage

} // namespace dsp

#include "dsp/swipe.h"

#include "dsp/clipping.h"
#include "dsp/correlationregion.h"
#include "dsp/dot.h"
#include "dsp/fft.h"
#include "dsp/framing.h"
#include "dsp/interpolation.h"
#include "dsp/meansquare.h"
#include "dsp/oddharmonics.h"
#include "dsp/sincinterpolator.h"
#include "dsp/windowedspectra.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <utility>

namespace dsp {

namespace {

// A Hann window of 8 periods (4 * K with K = 2 in the paper) is optimal for a pitch.
constexpr double kPeriodsPerWindow = 8.0;
// Windows are analysed every size / 4 samples and the strength interpolated
// linearly in between. The paper's size / 2 lost about half a cent on our
// vibrato signals; size / 8 gained nothing measurable for twice the work.
constexpr int kHopsPerWindow = 4;
// The spectrum is zero-padded to twice the window size before it is sampled on the ERB scale.
constexpr int kZeroPadding = 2;
// A frame whose loudness is below -60 dB of the signal's own level has no strength.
constexpr double kSilenceFloor = 1e-3;

// The strength heard over the noise. Under noise at 10 dB SNR the inner
// product of a note's kernel with the loudness is at the noise's level:
// the noise in the kernel's negative lobes outweighs the few harmonics in
// its positive ones (a soprano's 440 .. 740 Hz /i/ read 0.04 at its pitch
// against 0.53 clean, negative in a quarter of its frames, while frames of
// noise alone reach 0.12). So a second strength weights each ERB point, in
// the inner product only, by how far it stands over the take's noise
// floor there: max(0, 1 - kNoiseWeighting * N / L^2), N the mean squared
// loudness of that point over the quietest frames (see kNoiseFloorQuantile),
// L^2 the frame's. Points where the noise is as loud as the voice drop out
// of the positive and the negative lobes alike, while the divisor keeps
// every point, so that noise alone scores near 0 rather than high
// (subtracting the floor from the loudness itself raised the noise's
// strength faster than the voice's). Under white noise at 10 dB, with a
// weighting of 2, the soprano then reads 0.108 at its pitch (median), noise
// alone 0.049 in its 95th percentile. As used below (see heardStrength,
// before its 60 ms), weightings of 1.5 / 2 / 2.5 / 3 left GPE on the whole
// corpus at 10 dB (white / pink / hum) 1.23 / 1.41 / 1.36, 1.21 / 1.38 /
// 1.33, 1.20 / 1.37 / 1.33 (as without it) and 1.20 / 1.37 / 1.33 %.
constexpr double kNoiseWeighting = 2.5;
// A take whose quietest frames are this far below its mean square
// (-60 dB) has no noise floor to weight by: the longest windows at the
// edges of its silences still hold the tails of notes, and weighting by
// them lifted the note edges of clean takes.
constexpr double kNoNoiseFloor = 1e-6;

bool isPrime(int n)
{
    if (n < 2)
        return false;
    for (int d = 2; d * d <= n; ++d) {
        if (n % d == 0)
            return false;
    }
    return true;
}

double catmullRom(const std::vector<double> &y, double position)
{
    const int last = static_cast<int>(y.size()) - 1;
    const int i = static_cast<int>(std::floor(position));
    const double t = position - i;
    auto at = [&](int k) { return y[static_cast<size_t>(std::clamp(k, 0, last))]; };
    const double p0 = at(i - 1), p1 = at(i), p2 = at(i + 1), p3 = at(i + 2);
    return p1 + 0.5 * t * (p2 - p0 + t * (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3 + t * (3.0 * (p1 - p2) + p3 - p0)));
}

// Kernels of all candidates stored flat: candidate j covers ERB points
// [first[j], first[j] + length[j]) with values starting at offset[j].
struct KernelBank
{
    std::vector<std::size_t> first;
    std::vector<std::size_t> offset;
    std::vector<std::size_t> length;
    std::vector<double> values;
};

KernelBank kernelBank(const swipestage::Grid &g)
{
    KernelBank bank;
    bank.first.reserve(g.candidates.size());
    bank.offset.reserve(g.candidates.size());
    bank.length.reserve(g.candidates.size());
    bank.values.reserve(g.candidates.size() * g.erbFrequencies.size());
    for (double candidate : g.candidates) {
        std::size_t first = 0;
        const std::vector<double> k = swipestage::kernel(candidate, g.erbFrequencies, &first);
        bank.first.push_back(first);
        bank.offset.push_back(bank.values.size());
        bank.length.push_back(k.size());
        bank.values.insert(bank.values.end(), k.begin(), k.end());
    }
    return bank;
}

// One window size: its FFT, window and the candidates it contributes to.
class WindowAnalysis
{
public:
    WindowAnalysis(int size, const SwipeOptions &o, const swipestage::Grid &g, double loudnessFloor)
        : m_size(size)
        , m_fft(size * kZeroPadding)
        , m_window(static_cast<size_t>(size))
        , m_frame(static_cast<size_t>(size))
        , m_power(static_cast<size_t>(m_fft.bins()))
        , m_magnitude(static_cast<size_t>(m_fft.bins()))
        , m_loudness(g.erbFrequencies.size())
        , m_tailEnergy(g.erbFrequencies.size() + 1)
        , m_loudnessFloor(loudnessFloor)
    {
        for (int j = 0; j < size; ++j)
            m_window[j] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (j + 0.5) / size);
        for (double f : g.erbFrequencies)
            m_binPosition.push_back(f * m_fft.size() / o.fs);
    }

    int size() const { return m_size; }

    // Sets the noise floor per ERB point to the mean squared loudness of the
    // frames centred on `centres`; none (the default) leaves the heard
    // strength equal to the strength.
    void setNoiseFloor(std::span<const double> x, const std::vector<long> &centres)
    {
        if (centres.empty())
            return;
        std::vector<double> noise(m_loudness.size(), 0.0);
        for (long centre : centres) {
            loudnessSpectrum(x, centre);
            for (size_t m = 0; m < m_loudness.size(); ++m)
                noise[m] += m_loudness[m] * m_loudness[m];
        }
        for (double &v : noise)
            v /= static_cast<double>(centres.size());
        m_noise = std::move(noise);
    }

    void addCandidate(std::size_t j, double weight) { m_candidates.push_back({j, weight}); }
    bool empty() const { return m_candidates.empty(); }

    // Strength of this window's candidates at the frame centred on `centre`,
    // then their heard strength (see kNoiseWeighting).
    void analyse(std::span<const double> x, long centre, const KernelBank &bank, std::vector<double> &out)
    {
        loudnessSpectrum(x, centre);
        const std::size_t count = m_candidates.size();
        out.resize(2 * count);
        for (size_t c = 0; c < count; ++c) {
            const std::size_t j = m_candidates[c].index;
            const std::size_t first = bank.first[j];
            const double energy = m_tailEnergy[first];
            if (energy <= m_loudnessFloor * static_cast<double>(m_loudness.size() - first)) {
                out[c] = 0.0;
                out[count + c] = 0.0;
                continue;
            }
            const double *kernel = bank.values.data() + bank.offset[j];
            const double norm = std::sqrt(energy);
            const std::size_t length = bank.length[j];
            out[c] = dot(kernel, m_loudness.data() + first, length) / norm;
            out[count + c] = m_noise.empty()
                                 ? out[c]
                                 : sparseDot(kernel, m_heard.data(), first, length, m_heardAt) / norm;
        }
    }

    // Adds weight * strength of each of this window's candidates to row and
    // weight * heard strength to heardRow.
    void accumulate(const std::vector<double> &strength, double share, double *row, double *heardRow) const
    {
        const std::size_t count = m_candidates.size();
        for (size_t c = 0; c < count; ++c) {
            const double weight = share * m_candidates[c].weight;
            row[m_candidates[c].index] += weight * strength[c];
            heardRow[m_candidates[c].index] += weight * strength[count + c];
        }
    }

private:
    struct Member
    {
        std::size_t index;
        double weight;
    };

    // Stage 1: square root of the magnitude spectrum on the ERB scale, and
    // the energy of its tail from every point on (for the normalisation).
    void loudnessSpectrum(std::span<const double> x, long centre)
    {
        const long start = centre - m_size / 2;
        for (int j = 0; j < m_size; ++j) {
            const long s = start + j;
            m_frame[j] = (s >= 0 && s < static_cast<long>(x.size())) ? x[s] * m_window[j] : 0.0;
        }
        m_fft.powerSpectrum(m_frame, m_power);
        for (size_t b = 0; b < m_power.size(); ++b)
            m_magnitude[b] = std::sqrt(m_power[b]);
        for (size_t m = 0; m < m_loudness.size(); ++m)
            m_loudness[m] = std::sqrt(std::max(0.0, catmullRom(m_magnitude, m_binPosition[m])));
        m_tailEnergy.back() = 0.0;
        for (size_t m = m_loudness.size(); m-- > 0;)
            m_tailEnergy[m] = m_tailEnergy[m + 1] + m_loudness[m] * m_loudness[m];
        if (m_noise.empty())
            return;
        m_heard.resize(m_loudness.size());
        for (size_t m = 0; m < m_loudness.size(); ++m) {
            const double power = m_loudness[m] * m_loudness[m];
            const double weight
                = power > 0.0 ? std::clamp(1.0 - kNoiseWeighting * m_noise[m] / power, 0.0, 1.0) : 0.0;
            m_heard[m] = weight * m_loudness[m];
        }
        findNonZero(m_heard, m_heardAt);
    }

    int m_size;
    RealFft m_fft;
    std::vector<double> m_window;
    std::vector<double> m_frame;
    std::vector<double> m_power;
    std::vector<double> m_magnitude;
    std::vector<double> m_binPosition;
    std::vector<double> m_loudness;
    std::vector<double> m_tailEnergy;
    std::vector<Member> m_candidates;
    double m_loudnessFloor;
    std::vector<double> m_noise; // mean squared loudness per ERB point over the quiet frames; empty: none
    std::vector<double> m_heard; // the loudness weighted by how far it stands over m_noise
    // Where m_heard is not 0. Under noise most points drop out (heard over
    // the noise floor only at the voice's harmonics), and the heard inner
    // products skip them.
    NonZero m_heardAt;
};

// Voicing with hysteresis. In noise the strength of a real but weak note can
// stay below the threshold for its whole length (a fundamental 20 dB down
// with white noise at 20 dB SNR scores about 0.2 against 0.4 clean; at 10 dB
// SNR a quarter of the sung frames stay under 0.3), while noise alone rarely
// reaches the threshold away from a note, and then for single frames only.
// So frames down to kWeakShare of the threshold form runs, and a run is
// voiced when it touches a frame above the threshold or lasts kMinSustained
// with a mean strength of kSustainedShare of it.
//
// Only frames of kSureShare of the threshold take their own best candidate:
// below it, the best of a frame in noise is often the octave above or the
// first formant of an open vowel, nearly as strong as the pitch. The others
// follow a continuous pitch path between the sure frames and are voiced only
// where their own best lies within kAgreement of that path or of its octave
// above (a weak fundamental), or of the pitch of the sure frame before or
// after them (a leap the path cannot follow); a frame whose best goes
// elsewhere is noise or a formant, and voicing it at the path's pitch would
// be a guess.
//
// Apart from runs, a frame of kFaintShare of the threshold or more is voiced
// at its own best where that best moves no faster than a sung pitch through
// kMinSustained: noise moves its best at random from frame to frame, a note
// under noise holds it (at 10 dB SNR a note's strength can stay near 0.15
// for its whole length, while noise alone scores 0.1 to 0.2 in single
// frames).
constexpr double kWeakShare = 0.5;
constexpr double kSureShare = 4.0 / 3.0;
constexpr double kSustainedShare = 2.0 / 3.0;
constexpr double kFaintShare = 0.25;
constexpr double kAgreement = 2.0 / 12.0; // [octaves]
constexpr double kMinSustained = 0.06; // [s]
// Fastest F0 change followed through weak frames [octaves/s]; a vibrato of
// +-50 cents at 5.5 Hz peaks at 1.4, fast sung glides at a few.
constexpr double kMaxSlope = 8.0;
constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// Candidate index `j` refined by a parabola through its neighbours, as F0 [Hz].
double refinedPitch(const double *row, std::size_t j, std::size_t count, const SwipeOptions &o,
                    const swipestage::Grid &g)
{
    double logF0 = std::log2(g.candidates[j]);
    if (j > 0 && j + 1 < count)
        logF0 += parabolicPeak(row[j - 1], row[j], row[j + 1]).first * o.candidateStep;
    return std::exp2(logF0);
}

// End of the candidates [0, end) a frame's best is chosen among: a
// strength still rising at the top of the grid is no peak of its own and
// is left out down to where it last fell. Under noise the first formant of
// an open vowel, its harmonics blurred into one lobe by the short windows
// of the highest candidates, reads as a tone at the top of the range: at
// 10 dB SNR a 134 to 538 Hz /a/ with F1 at 1000 Hz was read at 995 Hz
// with a ceiling of 1000 Hz. A rise that a parabola through the last three
// candidates turns within kTopReach candidates above the top is the peak
// of a note at the ceiling (a 988 Hz note's vibrato) and stays.
constexpr double kTopReach = 1.0;

std::size_t peakedEnd(const double *row, std::size_t count)
{
    if (count < 3 || row[count - 1] < row[count - 2])
        return count;
    const double before = row[count - 3];
    const double last = row[count - 1];
    const double curvature = before - 2.0 * row[count - 2] + last;
    // The vertex's distance above candidate count - 2, in candidates.
    if (curvature < 0.0 && 0.5 * (before - last) / curvature <= 1.0 + kTopReach)
        return count;
    std::size_t end = count;
    while (end > 1 && row[end - 1] >= row[end - 2])
        --end;
    return end;
}

std::size_t distance(std::size_t a, std::size_t b)
{
    return a > b ? a - b : b - a;
}

// End of the stretch from frame `begin` (not kNone) whose candidate in `at`
// moves by at most `spread` candidates from frame to frame.
std::size_t linkedEnd(const std::vector<std::size_t> &at, std::size_t begin, std::size_t spread)
{
    std::size_t end = begin + 1;
    while (end < at.size() && at[end] != kNone && distance(at[end], at[end - 1]) <= spread)
        ++end;
    return end;
}

// Candidate per frame of [begin, end) maximising the summed strength, moving
// at most `reach` candidates from frame to frame, starting within reach of
// `from` and, when it can, ending within reach of `to` (kNone: free).
std::vector<std::size_t> continuousPath(const swipestage::Strength &s, std::size_t begin, std::size_t end,
                                        std::size_t reach, std::size_t from, std::size_t to)
{
    const std::size_t n = s.candidates;
    const double impossible = -std::numeric_limits<double>::infinity();
    std::vector<double> score(n);
    std::vector<double> next(n);
    std::vector<std::uint32_t> back((end - begin) * n);
    const double *row = s.values.data() + begin * n;
    for (std::size_t j = 0; j < n; ++j)
        score[j] = (from == kNone || distance(j, from) <= reach) ? row[j] : impossible;
    for (std::size_t k = begin + 1; k < end; ++k) {
        row = s.values.data() + k * n;
        std::uint32_t *links = back.data() + (k - begin) * n;
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t low = j > reach ? j - reach : 0;
            const std::size_t high = std::min(n - 1, j + reach);
            std::size_t arg = low;
            for (std::size_t m = low + 1; m <= high; ++m) {
                if (score[m] > score[arg])
                    arg = m;
            }
            next[j] = score[arg] + row[j];
            links[j] = static_cast<std::uint32_t>(arg);
        }
        std::swap(score, next);
    }
    std::size_t last = kNone;
    for (std::size_t j = 0; j < n; ++j) {
        if (to != kNone && distance(j, to) > reach)
            continue;
        if (score[j] > impossible && (last == kNone || score[j] > score[last]))
            last = j;
    }
    if (last == kNone)
        last = static_cast<std::size_t>(std::max_element(score.begin(), score.end()) - score.begin());
    std::vector<std::size_t> path(end - begin);
    path.back() = last;
    for (std::size_t k = end - begin - 1; k > 0; --k)
        path[k - 1] = back[k * n + path[k]];
    return path;
}

// True when candidate `own` lies within `agreement` candidates of `path` or
// of the octave above it.
bool agrees(std::size_t own, std::size_t path, std::size_t agreement, std::size_t octave)
{
    return distance(own, path) <= agreement || distance(own, path + octave) <= agreement;
}

// F0 of the frames [begin, end), all of best strength at least kWeakShare of
// the threshold: sure frames take their best candidate, the stretches
// between them a continuous path (see kWeakShare).
void voiceRun(const swipestage::Strength &s, const SwipeOptions &o, const swipestage::Grid &g,
              const std::vector<std::size_t> &best, const std::vector<double> &bestStrength, std::size_t begin,
              std::size_t end, std::vector<double> &f0)
{
    const std::size_t n = s.candidates;
    const double threshold = o.strengthThreshold;
    const double sure = kSureShare * threshold;
    bool anchored = false;
    for (std::size_t k = begin; k < end; ++k) {
        anchored = anchored || bestStrength[k] >= threshold;
        if (bestStrength[k] >= sure)
            f0[k] = refinedPitch(s.values.data() + k * n, best[k], n, o, g);
    }
    const auto reach = static_cast<std::size_t>(
        std::max(1L, std::lround(kMaxSlope * o.shift / o.fs / o.candidateStep)));
    const auto agreement = static_cast<std::size_t>(std::lround(kAgreement / o.candidateStep));
    const auto octave = static_cast<std::size_t>(std::lround(1.0 / o.candidateStep));
    const auto shortest = static_cast<std::size_t>(std::ceil(kMinSustained * o.fs / o.shift));
    std::size_t k = begin;
    while (k < end) {
        if (bestStrength[k] >= sure) {
            ++k;
            continue;
        }
        std::size_t stretchEnd = k;
        while (stretchEnd < end && bestStrength[stretchEnd] < sure)
            ++stretchEnd;
        const std::size_t from = k > begin ? best[k - 1] : kNone;
        const std::size_t to = stretchEnd < end ? best[stretchEnd] : kNone;
        const std::vector<std::size_t> path = continuousPath(s, k, stretchEnd, reach, from, to);
        double sum = 0.0;
        for (std::size_t m = k; m < stretchEnd; ++m)
            sum += s.values[m * n + path[m - k]];
        const bool sustained = path.size() >= shortest
            && sum / static_cast<double>(path.size()) >= kSustainedShare * threshold;
        if (anchored || sustained) {
            for (std::size_t m = k; m < stretchEnd; ++m) {
                const double *row = s.values.data() + m * n;
                const std::size_t on = path[m - k];
                if (row[on] >= kWeakShare * threshold && agrees(best[m], on, agreement, octave))
                    f0[m] = refinedPitch(row, on, n, o, g);
                else if ((from != kNone && distance(best[m], from) <= agreement)
                         || (to != kNone && distance(best[m], to) <= agreement))
                    f0[m] = refinedPitch(row, best[m], n, o, g);
            }
        }
        k = stretchEnd;
    }
}

// Flat-topped frames (see dsp/clipping.h). Where a note's period lies near a
// whole number of samples and a half, what clipping cuts off repeats after
// two periods, and the harmonics it folds back from above fs / 2 land midway
// between the note's own, on the odd harmonics of half its pitch. They lift
// the candidate an octave below (a 262 Hz /i/ cut off 20 dB over read at
// 131 Hz) and fill the negative lobes of the note's own kernel, so that the
// octave above can win too (the /e/ read at 520 Hz). Which octave is the
// note's is read from the odd harmonics, as by the other trackers: the
// best is an octave below when those of its pitch carry under 0.3 of the
// even ones' power (flatTopOddHarmonicsFaint; folding leaves under 0.1),
// an octave above when the odd harmonics of the candidate below carry
// kFlatTopOddShown of it or more. A note's own carry 0.5 and more there
// (0.6 .. 15 on the 262 Hz notes read at 520 Hz), folding with noise or
// hum at 10 dB SNR up to 0.55 on notes read right; on the clipped phrases
// of the corpus a limit of 0.3 / 0.45 / 0.6 / 1.0 left GPE at 20 dB over
// and 10 dB white noise 2.5 / 1.8 / 2.2 / 6.8 %.
//
// The rival octave's peak is sought within kFlatTopReach of the exact
// octave: the peak the folding lifts wanders by up to 4 % from frame to
// frame (512 to 546 Hz for the /e/). It must read a share of the best:
// above it kFlatTopUpperShare (the 262 Hz notes read at 131 Hz: 0.70 and
// more; a 260 Hz /a/ whose first formant lifts the second harmonic, cut off
// 6 dB over, reads 0.53 an octave up, its odd harmonics 0.23 of the even
// ones), below it kFlatTopLowerShare (the note under a best an octave above
// it reads 0.53 of it and more under pink noise at 10 dB SNR; with 0.6, one
// flip of 32 ms was left there).
//
// Neither the odd harmonics nor the strengths tell the grid's octave from a
// voice whose odd harmonics and fundamental are weak, cut off (a lesson's
// 295 Hz note read at 596 Hz, its odd harmonics 0.17 .. 0.3 of the even
// ones' power; a 350 Hz note read at 180 Hz, the folding lifting the odd
// harmonics of 175 Hz to 2.5 .. 9 times the even ones'). The waveform does
// (dsp::foldDispersion()): where the grid made the octave below win, the
// samples folded at the note's period lie closer than folded at twice it
// (under 0.6 of that spread on the clipped phrases clean, up to 0.9 and now
// and then more under noise at 10 dB SNR), while a voice's two alike
// waveforms a period lie 1.2 to 4 times as far apart folded at half its
// period (a few frames 0.55 .. 0.8). So the octave above is taken only
// where its period folds to under kFoldUpShare of the spread at twice it
// (with 0.9 a lesson's 178 Hz note was still read at 357 Hz in a few
// frames; 1.0 changed nothing on the clipped phrases), and the octave below
// only where half its period folds to kFoldDownShare of its own spread or
// more (a 350 Hz note read at 180 Hz: mostly 0.3 .. 0.5; 0.5 changed nothing
// on the clipped phrases, 0.7 read a few more frames under noise right).
constexpr double kFlatTopReach = 1.0 / 12.0; // [octaves]
constexpr double kFoldUpShare = 0.8;
constexpr double kFoldDownShare = 0.7;
// A voice cut off 20 dB over whose odd harmonics carry too little for the
// rule below (0.05 .. 0.3 of the even ones' power; for a 262 Hz note the
// peak below at 264 Hz, outside the grid condition) was read an octave high
// through whole notes by SWIPE' alone. Cut off that hard, the waveform
// folded at half its period lies 1 to 3 times as far apart as at its
// period, one note's at its own period about half as far as at twice it.
// So where kFoldTwoWaveformsFlat of the samples or more lie in flat runs and
// half the period of the candidate below folds to kFoldTwoWaveforms of its
// own spread or more, the octave below is the note. A ratio of 1.2 left more
// frames of those notes high (a lesson's 295 Hz note 92.2 % similar against
// 99.9 %). Under noise at 10 dB SNR both spreads are mostly the noise's:
// without the flat share (a note cut off 6 dB over has about a quarter of
// its samples flat) the clipped phrases 6 dB over were read an octave low
// in up to 0.3 % of the frames (none before), with 0.3 still in 0.1 %.
constexpr double kFoldTwoWaveforms = 1.0;
constexpr double kFoldTwoWaveformsFlat = 0.5;
// Cut off so hard that kFoldSquareFlat of the samples or more lie flat, the
// voice's two alike waveforms a period are nearly square waves, and both
// spreads are mostly the steps at their edges: a lesson's 258 to 267 Hz
// note, 76 to 93 % flat, whose best lay an octave high in 155 frames (99
// after the rules, in runs too long to be made steady), folds at half its
// period 0.5 to 2.7 times as far as at its period, and only from 1 on did
// the rule above take the note. A note read right among that many flat
// samples, the candidate below it reading half of it or more, folds at its
// own period 0.2 to 0.6 times as far as at twice it (the corpus's clipped
// phrases and the lessons' clipped takes), so there the octave below is
// taken from kFoldSquare on. With fewer flat samples the notes read right
// spread further (frames of a lesson's note 80 to 85 % flat: 0.61 to 0.84).
constexpr double kFoldSquareFlat = 0.85;
constexpr double kFoldSquare = 0.65;
// A lesson's voice of 175 to 195 Hz whose fourth harmonic the vowel lifts,
// cut off 20 dB over, is four alike pulses a period: SWIPE' read it two
// octaves high (4 times the pitch) through whole notes, the octave between
// reading only 0.1 to 0.3 of the best, too little for the rules above. The
// note two octaves down reads kFourWaveformsShare of the best or more there
// (0.35 to 0.95 in nearly all of those frames); among the flat-topped frames
// of the lessons' 100 clipped takes read right, only those of one 395 Hz
// note reach it (up to 0.45), on the corpus's clipped phrases none (0.29 at
// most). The samples decide: the note is taken where, folded at its period,
// they lie no further apart than at its half and its quarter (a lesson's
// 176 Hz note: 0.4 to 0.9 of the spread at the quarter), or, where it reads
// kFourWaveformsShown of the best or more, less than kOneWaveformSpread
// times as far as at the quarter. One waveform folded at four times its
// period spreads 6 to 12 times as far (that 395 Hz note), a 195 Hz note
// whose four pulses are nearly one waveform 1 to 4 times (its period of 41.0
// samples lies near a whole number, so no alternation of the grid sets the
// pulses apart). Frames read an octave high, whose candidate two octaves
// down lies an octave below the note, spread 1.1 to 5 times as far there;
// the four of them that read kFourWaveformsShown or more the one-octave
// rules, tried first, take to the note.
constexpr double kFourWaveformsShare = 0.35;
constexpr double kFourWaveformsShown = 0.5;
constexpr double kOneWaveformSpread = 4.0;
constexpr double kFlatTopUpperShare = 0.65;
constexpr double kFlatTopLowerShare = 0.5;
constexpr double kFlatTopOddShown = 0.45;
// A lobe is taken to end where the strength stops falling, and no further
// than this from its peak, far from the other octave's.
constexpr double kLobeReach = 0.25; // [octaves]

// The highest local peak of `row` within `reach` candidates of `centre`, or kNone.
std::size_t peakNear(const double *row, std::size_t count, long centre, long reach)
{
    std::size_t peak = kNone;
    const long low = std::max(1L, centre - reach);
    const long high = std::min(static_cast<long>(count) - 2, centre + reach);
    for (long j = low; j <= high; ++j) {
        const auto k = static_cast<std::size_t>(j);
        if (row[k] >= row[k - 1] && row[k] >= row[k + 1] && (peak == kNone || row[k] > row[peak]))
            peak = k;
    }
    return peak;
}

// The candidates [first, last] around the peak `j` down to where the strength stops falling.
std::pair<std::size_t, std::size_t> lobe(const double *row, std::size_t count, std::size_t j, std::size_t reach)
{
    std::size_t first = j;
    while (first > 0 && j - first < reach && row[first - 1] <= row[first])
        --first;
    std::size_t last = j;
    while (last + 1 < count && last - j < reach && row[last + 1] <= row[last])
        ++last;
    return {first, last};
}

// The candidate two octaves below `best` of a flat-topped frame centred on
// sample `centre` of x, where it is the voice's (see kFourWaveformsShare),
// else kNone.
std::size_t fourWaveformsBelow(const double *row, std::size_t count, std::size_t best, const SwipeOptions &o,
                               const swipestage::Grid &g, std::span<const double> x, std::size_t centre)
{
    const long octave = std::lround(1.0 / o.candidateStep);
    const long reach = std::max(1L, std::lround(kFlatTopReach / o.candidateStep));
    const std::size_t down = peakNear(row, count, static_cast<long>(best) - 2 * octave, reach);
    if (down == kNone || row[down] < kFourWaveformsShare * row[best])
        return kNone;
    const double period = o.fs / refinedPitch(row, down, count, o, g); // [samples]
    const double atPeriod = foldDispersion(x, centre, period, o.fs);
    const double atQuarter = foldDispersion(x, centre, period / 4.0, o.fs);
    if (row[down] >= kFourWaveformsShown * row[best] && atPeriod < kOneWaveformSpread * atQuarter)
        return down;
    return atQuarter >= atPeriod && foldDispersion(x, centre, period / 2.0, o.fs) >= atPeriod ? down : kNone;
}

// The octave of the best candidate `best` of a flat-topped frame centred on
// sample `centre` of x that is the voice's (kNone: the best is), `power` the
// frame's spectrum (a transform of `size` points), `flat` its share of
// samples in flat runs (dsp::flatShare()).
std::size_t flatTopVoice(const double *row, std::size_t count, std::size_t best, const SwipeOptions &o,
                         const swipestage::Grid &g, const std::vector<double> &power, int size,
                         std::span<const double> x, std::size_t centre, double flat)
{
    const long octave = std::lround(1.0 / o.candidateStep);
    const long reach = std::max(1L, std::lround(kFlatTopReach / o.candidateStep));
    const auto at = static_cast<long>(best);
    auto rival = [&](long centre, double share) {
        const std::size_t j = peakNear(row, count, centre, reach);
        return j != kNone && row[j] >= share * row[best] ? j : kNone;
    };
    // Above: the best is the octave below the note, if the note's odd
    // harmonics of half its pitch are faint. The period is half the best's:
    // the folding shifts the peak above by up to 1 % (a 262 Hz /i/ cut off
    // 20 dB over peaks at 260 Hz there, at 131 Hz below), and a peak within
    // reach above a note whose own period lies near a half is no octave of it.
    if (const std::size_t up = rival(at + octave, kFlatTopUpperShare); up != kNone) {
        const double period = o.fs / refinedPitch(row, best, count, o, g) / 2.0; // [samples]
        if (flatTopGridDouble(period)) {
            const OddHarmonics odd = oddHarmonics(power, size, period, o.fs);
            if (flatTopOddHarmonicsFaint(odd.odd, odd.even)
                && foldDispersion(x, centre, period, o.fs) < kFoldUpShare * foldDispersion(x, centre, 2.0 * period, o.fs))
                return up;
        }
    }
    // Below: the best is the octave above the note, if the samples, cut off
    // hard, are two waveforms at the best's period, or if the note's odd
    // harmonics stand against its even ones.
    if (const std::size_t down = rival(at - octave, kFlatTopLowerShare); down != kNone) {
        const double period = o.fs / refinedPitch(row, down, count, o, g); // [samples]
        // The spreads at half the period and at the period, read once and
        // only where a condition needs them (each reading sorts the span's
        // samples 61 times).
        double atHalf = -1.0;
        double atPeriod = -1.0;
        auto foldsApart = [&](double share) {
            if (atPeriod < 0.0) {
                atHalf = foldDispersion(x, centre, period / 2.0, o.fs);
                atPeriod = foldDispersion(x, centre, period, o.fs);
            }
            return atHalf >= share * atPeriod;
        };
        if (flat >= kFoldTwoWaveformsFlat && foldsApart(kFoldTwoWaveforms))
            return down;
        if (flat >= kFoldSquareFlat && foldsApart(kFoldSquare))
            return down;
        if (flatTopGridDouble(period)) {
            const OddHarmonics odd = oddHarmonics(power, size, period / 2.0, o.fs);
            if (odd.odd >= kFlatTopOddShown * odd.even && foldsApart(kFoldDownShare))
                return down;
        }
    }
    return flat >= kFoldTwoWaveformsFlat ? fourWaveformsBelow(row, count, best, o, g, x, centre) : kNone;
}

// Gives the lobe of `voice` the height of the lobe of `best` and lowers that
// one by as much, each keeping its shape (so that the parabolic refinement of
// the voice's peak is its own).
void raiseOverBest(double *row, std::size_t count, std::size_t best, std::size_t voice, std::size_t reach)
{
    const double delta = row[best] - row[voice];
    const auto [voiceFirst, voiceLast] = lobe(row, count, voice, reach);
    const auto [bestFirst, bestLast] = lobe(row, count, best, reach);
    for (std::size_t j = voiceFirst; j <= voiceLast; ++j)
        row[j] += delta;
    for (std::size_t j = bestFirst; j <= bestLast; ++j)
        row[j] -= delta;
}

// Voices the unvoiced frames of the steady stretch [begin, end) at their own
// best; in a stretch that holds voiced frames, only those between them: its
// ends are the fading edges of a note already found.
void voiceSteadyStretch(const swipestage::Strength &s, const SwipeOptions &o, const swipestage::Grid &g,
                        const std::vector<std::size_t> &best, std::size_t begin, std::size_t end,
                        std::vector<double> &f0)
{
    std::size_t first = begin;
    std::size_t last = end;
    while (first < end && f0[first] == 0.0)
        ++first;
    while (last > begin && f0[last - 1] == 0.0)
        --last;
    if (first == end) {
        first = begin;
        last = end;
    }
    for (std::size_t m = first; m < last; ++m) {
        if (f0[m] == 0.0)
            f0[m] = refinedPitch(s.values.data() + m * s.candidates, best[m], s.candidates, o, g);
    }
}

// Stretches of at least kMinSustained whose best strength reaches
// kFaintShare of the threshold and whose best moves by at most kMaxSlope
// (see kFaintShare). A best at the lowest candidate is left out: it is no
// peak of its own (mains hum at 50 Hz under a 60 Hz floor reads there).
void voiceSteady(const swipestage::Strength &s, const SwipeOptions &o, const swipestage::Grid &g,
                 const std::vector<std::size_t> &best, const std::vector<double> &bestStrength,
                 std::vector<double> &f0)
{
    const double faint = kFaintShare * o.strengthThreshold;
    const auto reach = static_cast<std::size_t>(
        std::max(1L, std::lround(kMaxSlope * o.shift / o.fs / o.candidateStep)));
    const auto shortest = static_cast<std::size_t>(std::ceil(kMinSustained * o.fs / o.shift));
    auto usable = [&](std::size_t i) { return bestStrength[i] >= faint && best[i] > 0; };
    std::size_t begin = 0;
    while (begin < s.frames) {
        if (!usable(begin)) {
            ++begin;
            continue;
        }
        std::size_t end = begin + 1;
        while (end < s.frames && usable(end) && distance(best[end], best[end - 1]) <= reach)
            ++end;
        if (end - begin >= shortest)
            voiceSteadyStretch(s, o, g, best, begin, end, f0);
        begin = end;
    }
}

// Held notes. At 10 dB SNR a note whose few harmonics stand far apart (a
// soprano's /i/ at 440 Hz, its fundamental at the noise's level and nearly
// all its power in the harmonic at the first formant) scores 0.05 to 0.2 at
// its pitch, no more than noise scores anywhere: its own best lands on it in
// about half of its frames and wanders by up to a semitone, so neither the
// runs nor the steady stretches find it. Over kMinSustained, noise spreads
// its bests over the whole grid while a held note gathers them. A window
// holds a note where kHeldShare of its frames' bests (of kFaintShare of the
// threshold or more) lie within kHeldSpread of one pitch, and where that
// pitch has the highest strength averaged over those frames, kHeldDominance
// times any other outside kAgreement of it (a formant's lobe beside a low
// note's pitch averages about as high as the pitch).
//
// The octave is left undecided rather than guessed: where the strength an
// octave above, or at a 2nd to kHeldSubharmonics-th of the pitch (the
// lowest candidates where that lies under the grid), reaches
// kHeldOctaveShare of the pitch's, the window is no note. A 392 Hz /i/
// whose second harmonic sits at F1 reads its octave above as strong in
// most frames; a 180 Hz note whose fundamental is 20 dB weak reads 0.36 of
// the octave's strength at its pitch; a lesson's 197 Hz "La" under pink
// noise at 10 dB gathered half of its frames' bests on the harmonic at F1,
// four times its pitch, and a bass's 69 Hz /a/ on its 12th.
//
// A held stretch must last kMinSustained (an onset's formant, read for 32 ms
// before a lesson's note, is no note) and kHeldPeriods of its pitch: a
// candidate's window spans 8 of its periods, so the strength of the low
// candidates holds one reading of the noise over many frames and is steady
// by construction (white noise read as a 90 Hz note for 40 ms). It must not
// touch a frame already voiced: next to the other rules' frames it would
// only prolong their track, a formant's as readily (a 134 Hz /o/ at 10 dB
// SNR with F1 near 750 Hz had the gaps of its formant track filled at the
// formant). And its frames must stand kAudibleRatio above the take's noise
// floor: under it the noise is as loud as any singing, and what is sung
// there is not heard as a pitch (a subito piano 20 dB under 10 dB SNR).
constexpr double kHeldShare = 0.4;
constexpr double kHeldSpread = 1.0 / 12.0; // [octaves]
constexpr double kHeldDominance = 1.5;
constexpr double kHeldOctaveShare = 0.3;
constexpr int kHeldSubharmonics = 12;
constexpr double kHeldPeriods = 12.0;
constexpr double kAudibleRatio = 2.0;  // [power ratio] over the noise floor
constexpr double kNoiseFloorQuantile = 0.1; // of the frames' levels
constexpr double kLevelSpan = 0.032;   // [s] a frame's level is the mean square over this span around it

// Each frame's level: the mean square over kLevelSpan around it.
std::vector<double> frameLevels(std::span<const double> x, std::size_t frames, const SwipeOptions &o)
{
    return frameMeanSquare(x, o.shift, frames, std::lround(kLevelSpan / 2.0 * o.fs));
}

// The take's noise floor: the kNoiseFloorQuantile of `levels` (not empty).
double noiseFloor(std::vector<double> levels)
{
    const auto quantile = levels.begin() + static_cast<long>(kNoiseFloorQuantile * static_cast<double>(levels.size()));
    std::nth_element(levels.begin(), quantile, levels.end());
    return *quantile;
}

// A note held through a window: its pitch candidate and the frames
// [first, last] of the window whose bests gather there.
struct HeldNote
{
    std::size_t centre = kNone;
    std::size_t first = 0;
    std::size_t last = 0;
    std::size_t support = 0; // frames whose best lies within the spread
};

// Candidates [begin, end) a held note may lie in: a spread away from either
// end of the grid, where a best is no peak of its own.
struct HeldRange
{
    std::size_t begin;
    std::size_t end;
};

// Sum over the frames [first, last] of the highest strength within `spread` of candidate `at`.
double strengthNear(const swipestage::Strength &s, long at, std::size_t spread, std::size_t first, std::size_t last)
{
    if (at < 0 || at >= static_cast<long>(s.candidates))
        return 0.0;
    const auto j = static_cast<std::size_t>(at);
    const std::size_t low = j > spread ? j - spread : 0;
    const std::size_t high = std::min(s.candidates - 1, j + spread);
    double sum = 0.0;
    for (std::size_t m = first; m <= last; ++m) {
        const double *row = s.values.data() + m * s.candidates;
        sum += *std::max_element(row + low, row + high + 1);
    }
    return sum;
}

// True when the mean strength over the frames [first, last] peaks within
// `spread` of `centre`, kHeldDominance times higher than anywhere outside
// kAgreement of that peak.
bool dominates(const swipestage::Strength &s, std::size_t centre, std::size_t spread, std::size_t lobe,
               HeldRange range, std::size_t first, std::size_t last)
{
    std::vector<double> sum(s.candidates, 0.0);
    for (std::size_t m = first; m <= last; ++m) {
        const double *row = s.values.data() + m * s.candidates;
        for (std::size_t j = 0; j < s.candidates; ++j)
            sum[j] += row[j];
    }
    const auto begin = sum.begin() + static_cast<long>(range.begin);
    const auto top = static_cast<std::size_t>(std::max_element(begin, sum.begin() + static_cast<long>(range.end))
                                              - sum.begin());
    if (distance(top, centre) > spread)
        return false;
    for (std::size_t j = range.begin; j < range.end; ++j) {
        if (distance(j, top) > lobe && sum[top] < kHeldDominance * sum[j])
            return false;
    }
    return true;
}

// The pitch the bests of the frames [begin, end) gather at, if any (see
// kHeldShare), with the frames that gather there.
HeldNote gatheredNote(const SwipeOptions &o, const std::vector<std::size_t> &best,
                      const std::vector<double> &bestStrength, const std::vector<bool> &audible, HeldRange range,
                      std::size_t begin, std::size_t end)
{
    const auto spread = static_cast<std::size_t>(std::lround(kHeldSpread / o.candidateStep));
    const double faint = kFaintShare * o.strengthThreshold;
    std::vector<std::pair<std::size_t, std::size_t>> bests; // (best, frame)
    for (std::size_t m = begin; m < end; ++m) {
        const bool heard = m >= audible.size() || audible[m];
        if (heard && bestStrength[m] >= faint && best[m] >= range.begin && best[m] < range.end)
            bests.emplace_back(best[m], m);
    }
    const auto need = static_cast<std::size_t>(std::ceil(kHeldShare * static_cast<double>(end - begin)));
    if (bests.size() < need)
        return {};
    std::sort(bests.begin(), bests.end());
    // The most bests within two spreads of each other.
    std::size_t count = 0;
    std::size_t from = 0;
    for (std::size_t low = 0, high = 0; high < bests.size(); ++high) {
        while (bests[high].first - bests[low].first > 2 * spread)
            ++low;
        if (high - low + 1 > count) {
            count = high - low + 1;
            from = low;
        }
    }
    if (count < need)
        return {};
    HeldNote note{bests[from + count / 2].first, end, begin, count};
    for (std::size_t k = from; k < from + count; ++k) {
        note.first = std::min(note.first, bests[k].second);
        note.last = std::max(note.last, bests[k].second);
    }
    return note;
}

// True when the pitch `note` gathers at stands out over its frames as a
// note: it dominates (see dominates), and neither its octave above nor a
// 2nd to kHeldSubharmonics-th of it reads kHeldOctaveShare of its strength.
bool standsOut(const swipestage::Strength &s, const SwipeOptions &o, HeldRange range, const HeldNote &note)
{
    const auto spread = static_cast<std::size_t>(std::lround(kHeldSpread / o.candidateStep));
    const long octave = std::lround(1.0 / o.candidateStep);
    const auto at = static_cast<long>(note.centre);
    const double here = strengthNear(s, at, spread, note.first, note.last);
    if (here <= 0.0 || strengthNear(s, at + octave, spread, note.first, note.last) >= kHeldOctaveShare * here)
        return false;
    for (int k = 2; k <= kHeldSubharmonics; ++k) {
        const long below = std::max(static_cast<long>(spread),
                                    at - std::lround(std::log2(static_cast<double>(k)) / o.candidateStep));
        if (strengthNear(s, below, spread, note.first, note.last) >= kHeldOctaveShare * here)
            return false;
        if (below == static_cast<long>(spread))
            break;
    }
    // Last, as it reads every candidate.
    const auto lobe = static_cast<std::size_t>(std::lround(kAgreement / o.candidateStep));
    return dominates(s, note.centre, spread, lobe, range, note.first, note.last);
}

// Voices the held notes (see kHeldShare) in stretches f0 leaves unvoiced;
// `audible` as from audibleFrames (frames past its end count as heard).
void voiceHeld(const swipestage::Strength &s, const SwipeOptions &o, const swipestage::Grid &g,
               const std::vector<std::size_t> &best, const std::vector<double> &bestStrength,
               const std::vector<bool> &audible, std::vector<double> &f0)
{
    const std::size_t n = s.candidates;
    const auto window = static_cast<std::size_t>(std::ceil(kMinSustained * o.fs / o.shift));
    const auto spread = static_cast<std::size_t>(std::lround(kHeldSpread / o.candidateStep));
    if (s.frames < window || n <= 2 * spread)
        return;
    const HeldRange range{spread, n - spread};
    // Each frame takes the note of the window that gathers the most bests around it.
    std::vector<std::size_t> centre(s.frames, kNone);
    std::vector<std::size_t> support(s.frames, 0);
    // Windows next to each other mostly gather the same frames at the same
    // pitch: the verdict on the last of them is kept.
    HeldNote judged;
    bool judgedStandsOut = false;
    for (std::size_t w = 0; w + window <= s.frames; ++w) {
        const HeldNote note = gatheredNote(o, best, bestStrength, audible, range, w, w + window);
        if (note.centre == kNone)
            continue;
        if (note.centre != judged.centre || note.first != judged.first || note.last != judged.last) {
            judged = note;
            judgedStandsOut = standsOut(s, o, range, note);
        }
        if (!judgedStandsOut)
            continue;
        for (std::size_t m = note.first; m <= note.last; ++m) {
            if (note.support > support[m]) {
                support[m] = note.support;
                centre[m] = note.centre;
            }
        }
    }
    std::size_t begin = 0;
    while (begin < s.frames) {
        if (centre[begin] == kNone) {
            ++begin;
            continue;
        }
        const std::size_t end = linkedEnd(centre, begin, spread);
        const double seconds = static_cast<double>(end - begin) * o.shift / o.fs;
        const bool longEnough
            = seconds >= std::max(kMinSustained, kHeldPeriods / g.candidates[centre[(begin + end) / 2]]);
        const bool untouched = std::all_of(f0.begin() + static_cast<long>(begin),
                                           f0.begin() + static_cast<long>(end), [](double v) { return v == 0.0; });
        for (std::size_t m = begin; longEnough && untouched && m < end; ++m) {
            const double *row = s.values.data() + m * n;
            const std::size_t low = centre[m] - spread;
            const std::size_t high = std::min(n - 1, centre[m] + spread);
            const auto j = static_cast<std::size_t>(std::max_element(row + low, row + high + 1) - row);
            if (row[j] > 0.0)
                f0[m] = refinedPitch(row, j, n, o, g);
        }
        begin = end;
    }
}

// A clipped note whose frames the rules above leave undecided (the best's
// period folding to 0.4 .. 0.9 of the spread at its double, or no candidate
// below reading half the best) jumps between two octaves in runs of a few
// frames, and the alignment rates a note that jumps to and fro lower than
// one read an octave off throughout (a lesson cut off 20 dB over whose
// 260 Hz note was right in 60 of about 78 frames and at 520 Hz in runs of
// 1 to 5 frames between them scored 69.7 % similar; read at 520 Hz in most
// of them, 84.8).
// So within a stretch of consecutive flat-topped frames, a run of
// kShortOctaveRun frames or fewer takes the octave of its note where that
// octave holds more than kOctaveMajority times as many of the note's frames
// as the run's own. Frames belong to one note while each lies within
// kSameNote of the previous one or of its octave. Weighing only the frames
// near a run (12 on either side) moved runs of both octaves where they
// alternate evenly, and runs of up to 12 frames left a lesson's note with
// octave leaps at its start (66.8 % similar; 16 and 24 frames: 99.8). A bare
// majority moved a note of the clipped phrases under babble, 12 dB over, to
// the wrong octave (GPE 2.78 -> 5.17 %; 2.68 % from 1.2 times as many frames
// on); from 1.5 times on, that lesson's note kept its leaps (67.1 %).
constexpr std::size_t kShortOctaveRun = 16;
constexpr double kOctaveMajority = 1.2;
constexpr double kSameNote = 1.0 / 12.0; // [octaves]

// The octave steps of `best` from frame `begin` on along one note, `best`
// all within one stretch ending at `end`, written to `level` (relative to
// level[begin]); returns where the note ends.
std::size_t noteLevels(const std::vector<std::size_t> &best, std::size_t begin, std::size_t end, long octave,
                       long same, std::vector<long> &level)
{
    std::size_t k = begin + 1;
    for (; k < end; ++k) {
        const long step = static_cast<long>(best[k]) - static_cast<long>(best[k - 1]);
        const long octaves = (step + (step >= 0 ? octave / 2 : -octave / 2)) / octave;
        if (std::abs(step - octaves * octave) > same || std::abs(octaves) > 1)
            break;
        level[k] = level[k - 1] + octaves;
    }
    return k;
}

// The octave step (-1, 0 or 1) that takes a run at `from` to the level of
// most frames of [begin, end), where that level has more than
// kOctaveMajority times as many as `from`; else 0.
long toMostFrames(const std::vector<long> &level, std::size_t begin, std::size_t end, long from)
{
    long counts[3] = {0, 0, 0};
    for (std::size_t k = begin; k < end; ++k) {
        const long d = level[k] - from;
        if (d >= -1 && d <= 1)
            ++counts[d + 1];
    }
    const double own = kOctaveMajority * static_cast<double>(counts[1]);
    if (static_cast<double>(counts[0]) > own && counts[0] >= counts[2])
        return -1;
    return static_cast<double>(counts[2]) > own && counts[2] > counts[0] ? 1 : 0;
}

// Moves the short runs of [begin, end), one note, to the octave of most of
// its frames (see kShortOctaveRun and kOctaveMajority).
void steadyNoteOctave(swipestage::Strength &s, const std::vector<std::size_t> &best, const std::vector<long> &level,
                      std::size_t begin, std::size_t end, long octave, long reach, std::size_t lobeReach)
{
    std::size_t run = begin;
    while (run < end) {
        std::size_t runEnd = run + 1;
        while (runEnd < end && level[runEnd] == level[run])
            ++runEnd;
        const long move = runEnd - run <= kShortOctaveRun ? toMostFrames(level, begin, end, level[run]) : 0;
        for (std::size_t k = run; move != 0 && k < runEnd; ++k) {
            double *row = s.values.data() + k * s.candidates;
            const std::size_t target = peakNear(row, s.candidates, static_cast<long>(best[k]) + move * octave, reach);
            if (target != kNone)
                raiseOverBest(row, s.candidates, best[k], target, lobeReach);
        }
        run = runEnd;
    }
}

// The octave of each stretch of flat-topped frames made steady along its
// notes: `best` holds each frame's best after the rules above, kNone where
// they did not look.
void steadyFlatTopOctaves(swipestage::Strength &s, const std::vector<std::size_t> &best, const SwipeOptions &o,
                          std::size_t lobeReach)
{
    const long octave = std::lround(1.0 / o.candidateStep);
    const long reach = std::max(1L, std::lround(kFlatTopReach / o.candidateStep));
    const long same = std::lround(kSameNote / o.candidateStep);
    std::vector<long> level(s.frames, 0);
    std::size_t i = 0;
    while (i < s.frames) {
        if (best[i] == kNone) {
            ++i;
            continue;
        }
        std::size_t stretchEnd = i;
        while (stretchEnd < s.frames && best[stretchEnd] != kNone)
            ++stretchEnd;
        while (i < stretchEnd) {
            level[i] = 0;
            const std::size_t noteEnd = noteLevels(best, i, stretchEnd, octave, same, level);
            steadyNoteOctave(s, best, level, i, noteEnd, octave, reach, lobeReach);
            i = noteEnd;
        }
    }
}

// F0 per frame from each frame's best candidate and its strength: the runs
// (see kWeakShare), the steady stretches (see kFaintShare) and the held
// notes (see kHeldShare).
std::vector<double> voiceFrames(const swipestage::Strength &s, const SwipeOptions &o, const swipestage::Grid &g,
                                const std::vector<std::size_t> &best, const std::vector<double> &bestStrength,
                                const std::vector<bool> &audible)
{
    std::vector<double> f0(s.frames, 0.0);
    const double lower = kWeakShare * o.strengthThreshold;
    std::size_t i = 0;
    while (i < s.frames) {
        if (bestStrength[i] < lower) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < s.frames && bestStrength[end] >= lower)
            ++end;
        voiceRun(s, o, g, best, bestStrength, i, end, f0);
        i = end;
    }
    voiceSteady(s, o, g, best, bestStrength, f0);
    voiceHeld(s, o, g, best, bestStrength, audible, f0);
    return f0;
}

// The heard strength (see kNoiseWeighting) tells the voice from the noise,
// but not its pitch: what it keeps of a voice under noise are the
// harmonics at the formants, and read on it alone a 110 Hz note under hum
// (its low harmonics weighted out with the hum's lines) was its F1 at
// 840 Hz (GPE of the whole corpus at 10 dB 1.2 .. 1.4 -> 5 .. 7 %). So
// each frame keeps the best candidate of the plain strength, and only the
// voicing reads the heard one: its strength there, where that is higher,
// up to the threshold (kRaisedShare) so that a frame raised anchors a run
// but never takes its own best; the pitch of the run's weaker frames is
// the continuous path's, on the plain strength. A frame is not raised
// - under the noise floor (`audible`): the long windows still hold the
//   note after it ends (in a first form, 20 dB VDE 2.49 % without, 2.43 %
//   with it);
// - in the top kRaisedCeiling of the range, where the short windows blur
//   the harmonics around a formant into one lobe that the weighting
//   leaves whole (an open /a/ at 113 .. 226 Hz read at 850 .. 995 Hz; in a
//   first form, four more flips under pink noise at 10 dB without);
// - where a candidate a 2nd to kHeldSubharmonics-th of the best reads
//   kRaisedSubharmonicShare of its heard strength: the best is a formant
//   or a harmonic (in first forms, GPE at 10 dB rose by 0.6 to 1.3 points
//   without the check, by 0.01 to 0.02 with a share of 0.5).
// The frames the plain strength leaves unvoiced are then voiced as the
// raised strengths voice them, in stretches of kMinSustained or more; the
// others keep their plain reading (a raised frame can move a note's frames
// from a steady stretch into a run that leaves them unvoiced). Shorter
// stretches are islands of a few frames in the gaps of a lesson's take under
// pink noise, and a note's onset read early: the alignment dropped two such
// takes that scored 90.7 and 99.6 % before.
constexpr double kRaisedShare = 1.0;
constexpr double kRaisedCeiling = 0.5; // [octaves] under the highest candidate
constexpr double kRaisedSubharmonicShare = 0.3;

// Each frame's best strength, raised to its heard strength as above; the
// same as bestStrength where nothing is raised or `s` has no heard strength.
std::vector<double> heardStrength(const swipestage::Strength &s, const SwipeOptions &o, const swipestage::Grid &g,
                                  const std::vector<std::size_t> &best, const std::vector<double> &bestStrength,
                                  const std::vector<bool> &audible)
{
    std::vector<double> raised = bestStrength;
    if (s.heard.size() != s.values.size())
        return raised;
    const long spread = std::lround(kHeldSpread / o.candidateStep);
    const double ceiling = o.f0Max * std::exp2(-kRaisedCeiling);
    for (std::size_t i = 0; i < s.frames; ++i) {
        const double *heard = s.heard.data() + i * s.candidates;
        const double here = heard[best[i]];
        const bool heardFrame = i >= audible.size() || audible[i];
        if (!heardFrame || here <= bestStrength[i] || g.candidates[best[i]] >= ceiling)
            continue;
        bool clear = true;
        for (int k = 2; clear && k <= kHeldSubharmonics; ++k) {
            const long at = static_cast<long>(best[i]) - std::lround(std::log2(static_cast<double>(k)) / o.candidateStep);
            if (at + spread < 0)
                break;
            for (long m = std::max(0L, at - spread); m <= at + spread; ++m)
                clear = clear && heard[m] < kRaisedSubharmonicShare * here;
        }
        if (clear)
            raised[i] = std::max(bestStrength[i], std::min(kRaisedShare * o.strengthThreshold, here));
    }
    return raised;
}

// Releases. As a note ends, the long windows of its low candidates reach
// past its end into the silence after it, while the short windows of its
// harmonics still lie on the note, so for its last few frames a 2nd to
// 4th harmonic can read higher than the note itself: a lesson's 114 Hz
// note, whose vowel lifts the fourth harmonic, read at 450 Hz in the three
// frames before it fell silent, the note still 0.86, 0.72 and 0.56 of the
// best there; a staccato tenor's 128 and 171 Hz notes at 3.85 times their
// pitch in their last two or three frames, the note 0.375 to 0.89 of the
// best. The level gate closes most such frames of a take sung at its
// level, but cut off 20 dB over, a take's tails lie nearer its peaks: one
// frame of that 450 Hz release passed the gate and alone raised the take's
// alignment cost from 7.5 to 10.1, over the limit. So where a voiced
// stretch ends in kReleaseFrames or fewer frames at a 2nd to
// kReleaseHarmonics-th harmonic (within kReleaseSameNote) of the note
// before them, that note held for kMinSustained and reading kReleaseShare
// of the best in each of those frames, they take the note. Chosen on the
// lessons' takes: 2 frames, or the 2nd and 3rd harmonics only, left the
// 114 Hz release as it was; a share of 0.4 left the tenor's, and the
// lesson's takes with reverberation and pink noise at 10 dB dropped as
// before (0.2 read the same as 0.3). On the corpus one file of 318 reads
// differently, a hum-covered ensemble, closer to its truth.
constexpr std::size_t kReleaseFrames = 3;
constexpr int kReleaseHarmonics = 4;
constexpr double kReleaseShare = 0.3;
constexpr double kReleaseSameNote = 1.0 / 12.0; // [octaves]

// True when f0 `f` [Hz] lies within kReleaseSameNote of a 2nd to
// kReleaseHarmonics-th harmonic of `note` [Hz].
bool atHarmonicOf(double f, double note)
{
    const double h = std::round(f / note);
    return h >= 2.0 && h <= kReleaseHarmonics && std::abs(std::log2(f / (h * note))) <= kReleaseSameNote;
}

// The frames [begin, end) of f0 voiced along one note held up to `end`:
// each within kReleaseSameNote of the next.
bool heldBefore(const std::vector<double> &f0, std::size_t begin, std::size_t end)
{
    for (std::size_t m = begin; m < end; ++m) {
        if (f0[m] == 0.0 || (m + 1 < end && std::abs(std::log2(f0[m + 1] / f0[m])) > kReleaseSameNote))
            return false;
    }
    return true;
}

// The release of the voiced stretch ending before frame `end` of f0 moved to
// its note where the rule above holds; f0 as pickPitch made it.
void holdRelease(const swipestage::Strength &s, const SwipeOptions &o, const swipestage::Grid &g, std::size_t end,
                 std::vector<double> &f0)
{
    const auto held = static_cast<std::size_t>(std::ceil(kMinSustained * o.fs / o.shift));
    const long reach = std::max(1L, std::lround(kReleaseSameNote / o.candidateStep));
    for (std::size_t length = kReleaseFrames; length > 0; --length) {
        if (end < length + held)
            continue;
        const std::size_t begin = end - length;
        const double note = f0[begin - 1];
        if (!heldBefore(f0, begin - held, begin))
            continue;
        if (!std::all_of(f0.begin() + static_cast<long>(begin), f0.begin() + static_cast<long>(end),
                         [note](double f) { return atHarmonicOf(f, note); }))
            continue;
        const long at = std::lround(std::log2(note / g.candidates.front()) / o.candidateStep);
        std::vector<std::size_t> peaks;
        for (std::size_t m = begin; m < end; ++m) {
            const double *row = s.values.data() + m * s.candidates;
            const double best = *std::max_element(row, row + peakedEnd(row, s.candidates));
            const std::size_t peak = peakNear(row, s.candidates, at, reach);
            if (peak == kNone || row[peak] < kReleaseShare * best)
                return;
            peaks.push_back(peak);
        }
        for (std::size_t m = begin; m < end; ++m)
            f0[m] = refinedPitch(s.values.data() + m * s.candidates, peaks[m - begin], s.candidates, o, g);
        return;
    }
}

// f0 with the release of every voiced stretch held on its note (see kReleaseFrames).
std::vector<double> holdReleases(const swipestage::Strength &s, const SwipeOptions &o, const swipestage::Grid &g,
                                 std::vector<double> f0)
{
    for (std::size_t i = 1; i <= f0.size(); ++i) {
        if (f0[i - 1] != 0.0 && (i == f0.size() || f0[i] == 0.0))
            holdRelease(s, o, g, i, f0);
    }
    return f0;
}

// The waveform's periodicity, a second voicing cue. Under noise at 10 dB
// SNR the strength of a note whose power lies in a few harmonics far above
// its pitch (a soprano's 440 .. 740 Hz /i/, its F2 to F4 at 2.3 .. 3.4 kHz)
// is at the noise's level at its pitch, negative in a quarter of its frames,
// and its best is a subharmonic (a 659 Hz note read at 221 Hz): neither
// strength voices it, while the waveform still repeats after each period
// (RAPT and REAPER, which read that, lost none of those notes). So the frames
// the rules leave unvoiced read the normalised cross-correlation (NCCF) of
// the signal over kPeriodicWindow, through the low-pass at kPeriodicCutoff
// of Nyquist that RAPT's refinement and REAPER's fine lags read (the short
// sinc passes the top of the band weaker between the samples, and a note
// with a strong harmonic there reads higher at twice its period), on a lag
// grid of kPeriodicLagRate, each period at the NCCF peak within
// kPeriodicReach of it (the candidates' pitch is good to a few cents, and
// a wider search climbs to the ripple of the strong harmonic, which reads
// high at nearly any lag). A period counts at the lower of its NCCF and
// that of twice it (inside the range): a formant reads high at its own
// period once (a 538 Hz /a/ read 0.94 at the 919 Hz period of its F1
// cluster, 0.18 at twice it).
//
// The periods read are those of the frame's kPeriodicCandidates strongest
// candidates and their whole fractions within the range (the note of a
// best at a subharmonic). Of them the frame takes, where the highest
// reaches kPeriodicNccf, the shortest that reaches it too and lies within
// kPeriodicClose of the highest; and only where the shortest whole fraction
// of the highest's period that does so is the same pitch (within
// kHeldSpread). Each reading alone goes wrong in a way the other does not:
// the shortest of all took a period unrelated to the note's (a 659 Hz /i/
// under pink noise read at 4/3 of its pitch for 64 ms, its strong 4th
// harmonic repeating after 3 periods of that), the fractions alone a
// highest at 3.5 periods of a 538 Hz /a/ whose 2nd harmonic sits on F1
// (read at 153 Hz; one flip more under pink noise and under hum). The
// pitch is the candidate of the strength nearest to the period (within
// kHeldSpread), refined on the strength as everywhere else: the waveform
// voices a frame, the strength sets its pitch.
//
// Whole corpus at 60 Hz under white / pink noise and hum at 10 dB, main
// VDE 5.05 / 5.85 / 6.55 %, GPE 1.20 / 1.37 / 1.32 %, flips 24 / 27 / 23:
// the shortest of all, 15 ms, 3 candidates, 0.6, within 0.05 and no
// second period VDE 4.36 / 4.92 / 5.22 with GPE 1.51 and 30 flips under
// hum (F1 read as the pitch); with the second period and the octave check
// (octaveShown), within 0.1, 4.35 / 4.78 / 5.30 and GPE no higher than
// main's; the two readings agreeing, 30 ms, 0.5 and 4 candidates (chosen)
// 4.14 / 4.60 / 4.92 with GPE 1.18 / 1.34 / 1.29 and the same flips. The
// sweep is in bench/README.md.
constexpr double kPeriodicWindow = 0.03;      // [s]
constexpr double kPeriodicCutoff = 0.9;       // [share of the Nyquist frequency]
constexpr double kPeriodicLagRate = 16000.0;  // [lags per second of lag]
constexpr double kPeriodicReach = 0.01;       // [share of the lag]
constexpr std::size_t kPeriodicCandidates = 4;
constexpr double kPeriodicNccf = 0.5;
constexpr double kPeriodicClose = 0.1;
constexpr double kPeriodicBridge = 0.012; // [s]

// The NCCF of x, through the low-pass, of the frame centred on a sample,
// over the lags of the range on the fine grid.
class PeriodicityReader
{
public:
    PeriodicityReader(std::span<const double> x, const SwipeOptions &o)
        : m_x(x)
        , m_up(std::max(1, static_cast<int>(std::ceil(kPeriodicLagRate / o.fs - 1e-9))))
        , m_interpolator(m_up, kPeriodicCutoff)
        , m_window(std::max(2, static_cast<int>(std::lround(kPeriodicWindow * o.fs))) * m_up)
        , m_minLag(std::max(1, static_cast<int>(std::floor(o.fs / o.f0Max * m_up)) - 4))
        , m_maxLag(static_cast<int>(std::ceil(o.fs / o.f0Min * m_up)) + 4)
        , m_values(static_cast<std::size_t>(m_maxLag + 1), 0.0)
    {
    }

    // Reads the frame centred on sample `centre` of x.
    void load(long centre)
    {
        const int length = m_window + m_maxLag + 1;
        m_fine.resize(static_cast<std::size_t>(length));
        m_interpolator.fill(m_x, centre * m_up - m_window / 2, m_fine);
        m_region.load(m_fine, 0, length, m_window);
        m_region.nccfs(m_minLag, m_maxLag, m_window, 0.0, m_values);
    }

    // The NCCF peak within kPeriodicReach of `period` [samples] (at the
    // edge of that reach where the NCCF still rises there).
    double at(double period) const
    {
        int best = std::clamp(static_cast<int>(std::lround(period * m_up)), m_minLag, m_maxLag);
        const int reach = std::max(1, static_cast<int>(std::lround(kPeriodicReach * best)));
        const int low = std::max(m_minLag, best - reach);
        const int high = std::min(m_maxLag, best + reach);
        while (true) {
            if (best > low && m_values[best - 1] > m_values[best])
                --best;
            else if (best < high && m_values[best + 1] > m_values[best])
                ++best;
            else
                return m_values[best];
        }
    }

private:
    std::span<const double> m_x;
    int m_up;                   // lags per sample
    SincInterpolator m_interpolator;
    int m_window;               // [lags]
    int m_minLag;               // [lags]
    int m_maxLag;               // [lags]
    std::vector<double> m_fine; // the frame's stretch of x at the fine rate
    std::vector<double> m_values; // NCCF per lag, from m_minLag on
    CorrelationRegion m_region;
};

// The strongest local peaks of a frame's strength `row` (candidates [0,
// end)), at most kPeriodicCandidates of them, into `peaks` (candidates).
void strongestPeaks(const double *row, std::size_t end, std::vector<std::size_t> &peaks)
{
    peaks.clear();
    for (std::size_t j = 1; j + 1 < end; ++j) {
        if (row[j] >= row[j - 1] && row[j] > row[j + 1])
            peaks.push_back(j);
    }
    const std::size_t kept = std::min(peaks.size(), kPeriodicCandidates);
    std::partial_sort(peaks.begin(), peaks.begin() + static_cast<long>(kept), peaks.end(),
                      [row](std::size_t a, std::size_t b) { return row[a] > row[b]; });
    peaks.resize(kept);
}

// The NCCF at the period of `pitch` [Hz], or at twice it where lower
// (inside the range).
double repeating(const PeriodicityReader &reader, double pitch, const SwipeOptions &o)
{
    const double once = reader.at(o.fs / pitch);
    return pitch / 2.0 >= o.f0Min ? std::min(once, reader.at(2.0 * o.fs / pitch)) : once;
}

// The pitch [Hz] whose period the waveform repeats at (see kPeriodicWindow)
// among the pitches of `peaks` (candidates of `row`) and their whole
// multiples, or 0; `reader` holds the frame.
double periodicPitch(const double *row, std::size_t count, const std::vector<std::size_t> &peaks,
                     const PeriodicityReader &reader, const SwipeOptions &o, const swipestage::Grid &g)
{
    std::vector<std::pair<double, double>> read; // (pitch [Hz], NCCF)
    double highest = -1.0;
    double best = 0.0; // [Hz]
    for (const std::size_t j : peaks) {
        const double f = refinedPitch(row, j, count, o, g);
        for (int k = 1; f * k <= o.f0Max; ++k) {
            const double v = repeating(reader, f * k, o);
            read.emplace_back(f * k, v);
            if (v > highest) {
                highest = v;
                best = f * k;
            }
        }
    }
    if (highest < kPeriodicNccf)
        return 0.0;
    auto holds = [highest](double v) { return v >= kPeriodicNccf && v >= highest - kPeriodicClose; };
    double shortest = best;
    for (const auto &[f, v] : read) {
        if (holds(v))
            shortest = std::max(shortest, f);
    }
    double fraction = best;
    for (int m = 2; best * m <= o.f0Max; ++m) {
        if (holds(repeating(reader, best * m, o)))
            fraction = best * m;
    }
    return std::abs(std::log2(shortest / fraction)) <= kHeldSpread ? shortest : 0.0;
}

// The frames, into `members`, of the stretch from frame `begin` (not kNone)
// whose candidate in `at` moves by at most `spread` candidates from one
// member to the next, with at most `bridge` frames between two members. A
// frame between them read an `octave` (candidates) below or above ends the
// stretch: the stretch itself may be at the wrong octave (bridged over such
// frames, the vibrato grid's /a/ under white noise at 10 dB went from 15.9 to
// 16.8 % gross errors).
void bridgedStretch(const std::vector<std::size_t> &at, std::size_t begin, std::size_t spread, std::size_t bridge,
                    std::size_t octave, std::vector<std::size_t> &members)
{
    members.assign(1, begin);
    std::size_t next = begin + 1;
    while (next < at.size() && next - members.back() <= bridge + 1) {
        if (at[next] != kNone && distance(at[next], at[members.back()]) <= spread)
            members.push_back(next);
        else if (at[next] != kNone
                 && (distance(at[next] + octave, at[members.back()]) <= spread
                     || distance(at[next], at[members.back()] + octave) <= spread))
            break;
        ++next;
    }
}

// Voiced frames of f0 from frame `from`, stepping by `step` (1 or -1) up to
// `end`, that continue `pitch` [Hz], each within kHeldSpread of the one
// before.
std::size_t voicedRun(const std::vector<double> &f0, std::size_t from, std::size_t end, long step, double pitch)
{
    std::size_t count = 0;
    for (std::size_t k = from; k != end && f0[k] != 0.0 && std::abs(std::log2(f0[k] / pitch)) <= kHeldSpread;
         k = static_cast<std::size_t>(static_cast<long>(k) + step)) {
        pitch = f0[k];
        ++count;
    }
    return count;
}

// Voiced frames of f0 from frame `from` on, and right before frame `to`,
// that continue `pitch` [Hz].
std::size_t voicedAfter(const std::vector<double> &f0, std::size_t from, double pitch)
{
    return voicedRun(f0, from, f0.size(), 1, pitch);
}

std::size_t voicedBefore(const std::vector<double> &f0, std::size_t to, double pitch)
{
    return voicedRun(f0, to - 1, static_cast<std::size_t>(-1), -1, pitch);
}

// A formant on the 2nd or 4th harmonic makes the waveform nearly repeat
// after half a period: at 10 dB SNR a 270 Hz /a/ (F1 near 1 kHz) read 0.865
// at half its period and 0.870 at its period, and was voiced at 540 Hz
// through the whole note. The NCCF cannot tell a per cent apart under
// noise; the spectrum can (dsp/oddharmonics.h). So while the octave below
// `pitch` [Hz] reads kPeriodicNccf as well and the spectrum of the frame
// centred on `centre` shows its odd harmonics, the octave below is taken.
double octaveShown(double pitch, std::size_t centre, const PeriodicityReader &reader, WindowedSpectra &spectra,
                   const SwipeOptions &o)
{
    while (pitch / 2.0 >= o.f0Min && reader.at(2.0 * o.fs / pitch) >= kPeriodicNccf
           && oddHarmonics(spectra.nearest(centre), spectra.transformSize(), o.fs / pitch, o.fs).shown())
        pitch /= 2.0;
    return pitch;
}

} // namespace

bool swipeOptionsValid(const SwipeOptions &o)
{
    return o.shift > 0 && o.fs > 0.0 && o.f0Min > 0.0 && o.f0Max > o.f0Min && o.f0Max < o.fs / 2.0
        && o.candidateStep > 0.0 && o.erbStep > 0.0;
}

std::size_t swipeFrameCount(std::size_t samples, const SwipeOptions &options)
{
    return frameCount(samples, options.shift);
}

std::vector<double> swipe(std::span<const double> x, const SwipeOptions &options)
{
    if (!swipeOptionsValid(options) || x.empty())
        return {};
    const swipestage::Grid g = swipestage::grid(options);
    const std::size_t frames = swipeFrameCount(x.size(), options);
    const swipestage::Strength s
        = swipestage::flatTopPeriods(x, swipestage::strength(x, frames, options, g), options, g);
    const std::vector<bool> audible = swipestage::audibleFrames(x, frames, options);
    return swipestage::periodicFrames(x, s, options, g, swipestage::pickPitch(s, options, g, audible), audible);
}

namespace swipestage {

double hzToErb(double hz)
{
    return 21.4 * std::log10(1.0 + hz / 229.0);
}

double erbToHz(double erb)
{
    return (std::pow(10.0, erb / 21.4) - 1.0) * 229.0;
}

Grid grid(const SwipeOptions &o)
{
    Grid g;
    const double low = std::log2(o.f0Min);
    const double high = std::log2(o.f0Max);
    const int count = static_cast<int>(std::floor((high - low) / o.candidateStep)) + 1;
    for (int j = 0; j < count; ++j)
        g.candidates.push_back(std::exp2(low + j * o.candidateStep));
    const double firstErb = hzToErb(o.f0Min / 4.0);
    const double lastErb = hzToErb(o.fs / 2.0);
    for (double e = firstErb; e <= lastErb; e += o.erbStep)
        g.erbFrequencies.push_back(erbToHz(e));
    const int largest = static_cast<int>(std::lround(std::log2(kPeriodsPerWindow * o.fs / o.f0Min)));
    const int smallest = std::max(2, static_cast<int>(std::lround(std::log2(kPeriodsPerWindow * o.fs / o.f0Max))));
    for (int e = largest; e >= smallest; --e) {
        g.windowSizes.push_back(1 << e);
        g.optimalPitch.push_back(kPeriodsPerWindow * o.fs / (1 << e));
    }
    return g;
}

std::vector<double> kernel(double candidate, const std::vector<double> &erbFrequencies, std::size_t *first)
{
    const auto start = std::upper_bound(erbFrequencies.begin(), erbFrequencies.end(), candidate / 4.0);
    *first = static_cast<std::size_t>(start - erbFrequencies.begin());
    std::vector<double> k(erbFrequencies.size() - *first, 0.0);
    if (k.empty())
        return k;
    // Harmonic 1 and the primes: the others would share lobes with their
    // divisors and favour subharmonics of the true pitch.
    const int lastHarmonic = static_cast<int>(erbFrequencies.back() / candidate - 0.75) + 1;
    auto used = [lastHarmonic](int h) { return h >= 1 && h <= lastHarmonic && (h == 1 || isPrime(h)); };
    double positive = 0.0;
    for (size_t m = 0; m < k.size(); ++m) {
        const double f = erbFrequencies[*first + m];
        const double q = f / candidate;
        const double lobe = std::cos(2.0 * std::numbers::pi * q);
        // Only the two harmonics around q can reach it: a positive lobe within
        // 1/4 of a harmonic, a negative half-height lobe from 1/4 to 3/4.
        double value = 0.0;
        const int below = static_cast<int>(std::floor(q));
        for (const int h : {below, below + 1}) {
            if (!used(h))
                continue;
            const double distance = std::abs(q - h);
            if (distance < 0.25)
                value = lobe;
            else if (distance < 0.75)
                value += lobe / 2.0;
        }
        k[m] = value * std::sqrt(1.0 / f);
        if (k[m] > 0.0)
            positive += k[m] * k[m];
    }
    if (positive > 0.0) {
        const double norm = std::sqrt(positive);
        for (double &v : k)
            v /= norm;
    }
    return k;
}

Strength strength(std::span<const double> x, std::size_t frames, const SwipeOptions &o, const Grid &g)
{
    Strength result;
    result.frames = frames;
    result.candidates = g.candidates.size();
    result.values.assign(frames * result.candidates, 0.0);
    result.heard.assign(frames * result.candidates, 0.0);
    if (frames == 0 || result.candidates == 0)
        return result;
    const KernelBank bank = kernelBank(g);
    // The noise floor is read from the frames at or under it (see kNoiseWeighting).
    const std::vector<double> levels = frameLevels(x, frames, o);
    const double floor = noiseFloor(levels);
    const bool weighted = floor > kNoNoiseFloor * meanSquare(x);

    // Loudness of white noise at the signal's level, per ERB point and unit
    // window, scaled by the floor below which a frame counts as silent.
    const double level = kSilenceFloor * std::sqrt(meanSquare(x));

    std::vector<WindowAnalysis> windows;
    windows.reserve(g.windowSizes.size());
    for (int size : g.windowSizes)
        windows.emplace_back(size, o, g, level * std::sqrt(static_cast<double>(size)));
    const double lastWindow = static_cast<double>(windows.size() - 1);
    for (size_t j = 0; j < g.candidates.size(); ++j) {
        // Position of the candidate between the optimal pitches of the window sizes.
        const double t = std::clamp(std::log2(g.candidates[j] / g.optimalPitch.front()), 0.0, lastWindow);
        const auto lower = static_cast<size_t>(std::floor(t));
        const double share = t - static_cast<double>(lower);
        windows[lower].addCandidate(j, 1.0 - share);
        if (share > 0.0)
            windows[lower + 1].addCandidate(j, share);
    }

    std::vector<double> previous;
    std::vector<double> current;
    for (WindowAnalysis &w : windows) {
        if (w.empty())
            continue;
        const auto stride = static_cast<std::size_t>(std::max(1, w.size() / (kHopsPerWindow * o.shift)));
        if (weighted) {
            std::vector<long> quiet;
            for (std::size_t a = 0; a < frames; a += stride) {
                if (levels[a] <= floor)
                    quiet.push_back(static_cast<long>(a) * o.shift);
            }
            w.setNoiseFloor(x, quiet);
        }
        // Anchor frames 0, stride, 2 * stride, ... up to and past the last frame;
        // frames between two anchors get the linear interpolation of their strengths.
        std::size_t anchorFrame = 0;
        w.analyse(x, 0, bank, previous);
        w.accumulate(previous, 1.0, result.values.data(), result.heard.data());
        while (anchorFrame + 1 < frames) {
            const std::size_t next = anchorFrame + stride;
            w.analyse(x, static_cast<long>(next) * o.shift, bank, current);
            for (std::size_t i = anchorFrame + 1; i <= std::min(next, frames - 1); ++i) {
                const double mu = static_cast<double>(i - anchorFrame) / static_cast<double>(stride);
                double *row = result.values.data() + i * result.candidates;
                double *heardRow = result.heard.data() + i * result.candidates;
                w.accumulate(previous, 1.0 - mu, row, heardRow);
                w.accumulate(current, mu, row, heardRow);
            }
            std::swap(previous, current);
            anchorFrame = next;
        }
    }
    return result;
}

Strength flatTopPeriods(std::span<const double> x, Strength s, const SwipeOptions &o, const Grid &g)
{
    const std::vector<FlatRun> runs = flatRuns(x);
    if (runs.empty() || s.candidates < 3)
        return s;
    WindowedSpectra spectra(x, o.fs, kOddHarmonicsSpan, kOddHarmonicsHop);
    const auto hop = static_cast<std::size_t>(std::lround(kOddHarmonicsHop * o.fs));
    const auto reach = static_cast<std::size_t>(std::max(1L, std::lround(kLobeReach / o.candidateStep)));
    const double weak = kWeakShare * o.strengthThreshold;
    std::vector<std::size_t> chosen(s.frames, kNone);
    for (std::size_t i = 0; i < s.frames; ++i) {
        const std::size_t centre = i * static_cast<std::size_t>(o.shift);
        if (!amongFlatRuns(runs, centre, o.fs))
            continue;
        double *row = s.values.data() + i * s.candidates;
        const auto best = static_cast<std::size_t>(std::max_element(row, row + peakedEnd(row, s.candidates)) - row);
        if (row[best] < weak)
            continue;
        const std::size_t voice
            = flatTopVoice(row, s.candidates, best, o, g, spectra.nearest(centre), spectra.transformSize(), x, centre,
                           flatShare(runs, centre, o.fs));
        if (voice != kNone)
            raiseOverBest(row, s.candidates, best, voice, reach);
        chosen[i] = static_cast<std::size_t>(std::max_element(row, row + peakedEnd(row, s.candidates)) - row);
        spectra.forgetBefore(centre - std::min(centre, hop));
    }
    steadyFlatTopOctaves(s, chosen, o, reach);
    return s;
}

std::vector<double> periodicFrames(std::span<const double> x, const Strength &s, const SwipeOptions &o, const Grid &g,
                                   std::vector<double> f0, const std::vector<bool> &audible)
{
    if (s.frames == 0 || s.candidates < 3 || f0.size() != s.frames || x.empty())
        return f0;
    const std::size_t n = s.candidates;
    const auto spread = static_cast<long>(std::lround(kHeldSpread / o.candidateStep));
    PeriodicityReader reader(x, o);
    WindowedSpectra spectra(x, o.fs, kOddHarmonicsSpan, kOddHarmonicsHop);
    const auto hop = static_cast<std::size_t>(std::lround(kOddHarmonicsHop * o.fs));
    std::vector<std::size_t> chosen(s.frames, kNone);
    std::vector<std::size_t> peaks;
    for (std::size_t i = 0; i < s.frames; ++i) {
        const bool heard = i >= audible.size() || audible[i];
        if (f0[i] != 0.0 || !heard)
            continue;
        const double *row = s.values.data() + i * n;
        strongestPeaks(row, peakedEnd(row, n), peaks);
        if (peaks.empty())
            continue;
        const std::size_t centre = i * static_cast<std::size_t>(o.shift);
        reader.load(static_cast<long>(centre));
        double pitch = periodicPitch(row, n, peaks, reader, o, g);
        if (pitch == 0.0)
            continue;
        pitch = octaveShown(pitch, centre, reader, spectra, o);
        spectra.forgetBefore(centre - std::min(centre, hop));
        const long at = std::lround(std::log2(pitch / o.f0Min) / o.candidateStep);
        const long low = std::clamp(at - spread, 0L, static_cast<long>(n) - 1);
        const long high = std::clamp(at + spread, 0L, static_cast<long>(n) - 1);
        chosen[i] = static_cast<std::size_t>(std::max_element(row + low, row + high + 1) - row);
    }
    // Stretches of kMinSustained or more whose pitch moves by at most a
    // spread a frame, and that agree with a voiced frame next to them. Under
    // noise a frame or two inside a sung note read a subharmonic or another
    // period as well or better; the stretch goes on over them (they stay
    // unvoiced) where a frame within kPeriodicBridge links to it again. A
    // stretch of half kMinSustained or more that goes on from voiced frames
    // at its pitch counts them: in a run of 125 ms notes the strength often
    // voices a note's first frames and the waveform only the rest, each
    // shorter than kMinSustained (counted for shorter stretches too, clean
    // notes were voiced past their truth: the corpus's clean VDE 1.50 to 2.07 %).
    const auto shortest = static_cast<std::size_t>(std::ceil(kMinSustained * o.fs / o.shift));
    const auto bridge = static_cast<std::size_t>(std::lround(kPeriodicBridge * o.fs / o.shift));
    const auto octave = static_cast<std::size_t>(std::lround(1.0 / o.candidateStep));
    auto agreesWith = [&](std::size_t frame, double neighbour) {
        return neighbour == 0.0 || std::abs(std::log2(neighbour / g.candidates[chosen[frame]])) <= kAgreement;
    };
    auto pitchOf = [&](std::size_t frame) { return g.candidates[chosen[frame]]; };
    std::vector<std::size_t> members;
    std::size_t begin = 0;
    while (begin < s.frames) {
        if (chosen[begin] == kNone) {
            ++begin;
            continue;
        }
        bridgedStretch(chosen, begin, static_cast<std::size_t>(spread), bridge, octave, members);
        const std::size_t last = members.back();
        const bool fits = (begin == 0 || agreesWith(begin, f0[begin - 1]))
            && (last + 1 == s.frames || agreesWith(last, f0[last + 1]));
        const std::size_t held = 2 * members.size() < shortest ? members.size()
            : members.size() + (begin == 0 ? 0 : voicedBefore(f0, begin, pitchOf(begin)))
                + voicedAfter(f0, last + 1, pitchOf(last));
        if (fits && held >= shortest) {
            for (const std::size_t m : members)
                f0[m] = refinedPitch(s.values.data() + m * n, chosen[m], n, o, g);
        }
        begin = last + 1;
    }
    return f0;
}

std::vector<bool> audibleFrames(std::span<const double> x, std::size_t frames, const SwipeOptions &o)
{
    std::vector<bool> audible(frames, false);
    if (frames == 0)
        return audible;
    const std::vector<double> level = frameLevels(x, frames, o);
    const double floor = noiseFloor(level);
    for (std::size_t i = 0; i < frames; ++i)
        audible[i] = level[i] > kAudibleRatio * floor;
    return audible;
}

std::vector<double> pickPitch(const Strength &s, const SwipeOptions &o, const Grid &g, const std::vector<bool> &audible)
{
    if (s.frames == 0 || s.candidates == 0)
        return std::vector<double>(s.frames, 0.0);
    std::vector<std::size_t> best(s.frames);
    std::vector<double> bestStrength(s.frames);
    for (std::size_t i = 0; i < s.frames; ++i) {
        const double *row = s.values.data() + i * s.candidates;
        const std::size_t end = peakedEnd(row, s.candidates);
        best[i] = static_cast<std::size_t>(std::max_element(row, row + end) - row);
        bestStrength[i] = row[best[i]];
    }
    std::vector<double> f0 = voiceFrames(s, o, g, best, bestStrength, audible);
    const std::vector<double> raised = heardStrength(s, o, g, best, bestStrength, audible);
    if (raised == bestStrength)
        return holdReleases(s, o, g, std::move(f0));
    const std::vector<double> heardF0 = voiceFrames(s, o, g, best, raised, audible);
    const auto shortest = static_cast<std::size_t>(std::ceil(kMinSustained * o.fs / o.shift));
    std::size_t i = 0;
    while (i < s.frames) {
        if (f0[i] != 0.0 || heardF0[i] == 0.0) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < s.frames && f0[end] == 0.0 && heardF0[end] != 0.0)
            ++end;
        if (end - i >= shortest)
            std::copy(heardF0.begin() + static_cast<long>(i), heardF0.begin() + static_cast<long>(end),
                      f0.begin() + static_cast<long>(i));
        i = end;
    }
    return holdReleases(s, o, g, std::move(f0));
}

} // namespace swipestage

} // namespace dsp

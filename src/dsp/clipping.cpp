/*
 * Finds the runs of equal samples at a signal's peak and judges from them which of two candidate
 * periods an octave apart is the voice's. flatRuns() scans the whole signal, while amongFlatRuns()
 * and flatShare() binary-search its result around one frame, so the runs must stay sorted by
 * start. The share is what flatTopPeriod() takes as `flat`. foldDispersion() needs no runs and
 * works on the samples themselves.
 */
#include "dsp/clipping.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace dsp {

namespace {

// Share of the highest magnitude a flat run may lie below it.
constexpr double kClipTolerance = 1e-4;
// See amongFlatRuns() and flatTopPeriod().
constexpr double kFlatSpan = 0.03; // [s]
constexpr std::size_t kFlatRunsInFrame = 2;
constexpr double kFlatTopPeriodPeak = 0.8;
constexpr double kFlatTopPeakLoss = 0.12;
constexpr double kFlatTopLossPerFlatShare = 0.2;
constexpr double kFlatTopOnGridDouble = 0.42; // [samples]
constexpr double kFlatTopOffGrid = 1.0 / 3.0; // [samples]
constexpr double kFlatTopOddShare = 0.3;
// See foldDispersion(): the span, and the periods tried on either side of
// the given one, apart by a share of it (the folded waveform blurs once the
// period is off by a few hundredths of a sample over the span).
constexpr double kFoldSpan = 0.02; // [s]
constexpr int kFoldSteps = 30;
constexpr double kFoldStep = 0.0005;

} // namespace

std::vector<FlatRun> flatRuns(std::span<const double> x)
{
    double peak = 0.0;
    for (const double v : x)
        peak = std::max(peak, std::abs(v));
    std::vector<FlatRun> runs;
    // Without this a silent signal would have level 0, and all its zeros would count as one flat
    // run.
    if (peak <= 0.0)
        return runs;
    const double level = peak * (1.0 - kClipTolerance);
    std::size_t j = 0;
    while (j < x.size()) {
        std::size_t end = j + 1;
        if (std::abs(x[j]) >= level) {
            // Equality is exact, so a jump from +32767 to -32768 ends one run and starts another,
            // though both pass the level.
            while (end < x.size() && x[end] == x[j])
                ++end;
        }
        if (end - j >= 2)
            runs.push_back({j, end - j});
        j = end;
    }
    return runs;
}

bool amongFlatRuns(std::span<const FlatRun> runs, std::size_t centre, double fs)
{
    const auto half = static_cast<std::size_t>(std::lround(kFlatSpan * fs / 2.0));
    auto startsBefore = [](const FlatRun &run, std::size_t at) { return run.start < at; };
    // Subtracting min(centre, half) stops the unsigned position at 0 instead of wrapping. Runs
    // count by their start: one that began before the span is left out here, while flatShare()
    // counts its part inside.
    const auto first = std::lower_bound(runs.begin(), runs.end(), centre - std::min(centre, half), startsBefore);
    const auto last = std::lower_bound(first, runs.end(), centre + half, startsBefore);
    return static_cast<std::size_t>(last - first) >= kFlatRunsInFrame;
}

double flatShare(std::span<const FlatRun> runs, std::size_t centre, double fs)
{
    const auto half = static_cast<std::size_t>(std::lround(kFlatSpan * fs / 2.0));
    const std::size_t from = centre - std::min(centre, half);
    const std::size_t to = centre + half;
    if (to <= from)
        return 0.0;
    auto startsBefore = [](const FlatRun &run, std::size_t at) { return run.start < at; };
    auto run = std::lower_bound(runs.begin(), runs.end(), from, startsBefore);
    // Runs do not overlap: only the one before `from` may reach into the span.
    if (run != runs.begin())
        --run;
    std::size_t flat = 0;
    for (; run != runs.end() && run->start < to; ++run) {
        const std::size_t start = std::max(run->start, from);
        const std::size_t end = std::min(run->start + run->length, to);
        // The run stepped back to may end before `from`; the unsigned difference would then wrap
        // to a huge count.
        flat += end > start ? end - start : 0;
    }
    return static_cast<double>(flat) / static_cast<double>(to - from);
}

bool flatTopGridDouble(double lag)
{
    return std::abs(lag - std::round(lag)) > kFlatTopOffGrid;
}

bool flatTopPeriod(double lag, double atLag, double atDoubleLag, double flat)
{
    const double offGrid = std::abs(lag - std::round(lag)); // 0 .. 0.5 [samples]
    // A lag of 30.53 is 0.47 off the grid and gets the full 0.12. A lag of 30.62 is 0.38 off, so
    // with a quarter of the samples flat it gets 0.2 * 0.25 = 0.05.
    const double loss = offGrid > kFlatTopOnGridDouble ? kFlatTopPeakLoss : std::min(kFlatTopPeakLoss, kFlatTopLossPerFlatShare * flat);
    return offGrid > kFlatTopOffGrid && atLag >= kFlatTopPeriodPeak && atLag >= atDoubleLag - loss;
}

} // namespace dsp

namespace dsp {

bool flatTopOddHarmonicsFaint(double odd, double even)
{
    return odd < kFlatTopOddShare * even;
}

double foldDispersion(std::span<const double> x, std::size_t centre, double period, double fs)
{
    const auto length = std::min(x.size(), static_cast<std::size_t>(std::lround(kFoldSpan * fs)));
    if (length < 3 || !(period > 0.0))
        return 1.0;
    // Near either end of the signal the span shifts inward rather than shrinking, so `length`
    // samples are always read.
    const std::size_t start = std::min(centre - std::min(centre, length / 2), x.size() - length);
    const std::span<const double> w = x.subspan(start, length);
    double mean = 0.0;
    for (const double v : w)
        mean += v;
    mean /= static_cast<double>(length);
    double energy = 0.0;
    for (const double v : w)
        energy += (v - mean) * (v - mean);
    if (!(energy > 0.0))
        return 1.0;
    std::vector<std::pair<double, double>> folded(length); // phase [samples], value
    double least = std::numeric_limits<double>::infinity();
    // Tries 61 periods; for 30.53 samples they run from about 30.07 to 30.99.
    for (int step = -kFoldSteps; step <= kFoldSteps; ++step) {
        const double p = period * (1.0 + step * kFoldStep);
        for (std::size_t j = 0; j < length; ++j)
            folded[j] = {std::fmod(static_cast<double>(start + j), p), w[j]};
        // Pairs sort by phase, then by value, so samples at equal phase, as a whole-number period
        // gives, add small steps.
        std::sort(folded.begin(), folded.end());
        double spread = 0.0;
        for (std::size_t j = 0; j < length; ++j) {
            // The modulo closes the circle: the last phase is followed by the first.
            const double d = folded[(j + 1) % length].second - folded[j].second;
            spread += d * d;
        }
        least = std::min(least, spread);
    }
    // Two unrelated samples differ by twice the variance in the mean square, so dividing by twice
    // the energy brings noise to about 1.
    return least / (2.0 * energy);
}

} // namespace dsp

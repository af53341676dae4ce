#include "dsp/clipping.h"

#include <algorithm>
#include <cmath>

namespace dsp {

namespace {

// Share of the highest magnitude a flat run may lie below it.
constexpr double kClipTolerance = 1e-4;
// See amongFlatRuns() and flatTopPeriod().
constexpr double kFlatSpan = 0.03; // [s]
constexpr std::size_t kFlatRunsInFrame = 2;
constexpr double kFlatTopPeriodPeak = 0.8;
constexpr double kFlatTopPeakLoss = 0.12;
constexpr double kFlatTopOffGrid = 1.0 / 3.0; // [samples]
constexpr double kFlatTopOddShare = 0.3;

} // namespace

std::vector<FlatRun> flatRuns(std::span<const double> x)
{
    double peak = 0.0;
    for (const double v : x)
        peak = std::max(peak, std::abs(v));
    std::vector<FlatRun> runs;
    if (peak <= 0.0)
        return runs;
    const double level = peak * (1.0 - kClipTolerance);
    std::size_t j = 0;
    while (j < x.size()) {
        std::size_t end = j + 1;
        if (std::abs(x[j]) >= level) {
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
    const auto first = std::lower_bound(runs.begin(), runs.end(), centre - std::min(centre, half), startsBefore);
    const auto last = std::lower_bound(first, runs.end(), centre + half, startsBefore);
    return static_cast<std::size_t>(last - first) >= kFlatRunsInFrame;
}

bool flatTopPeriod(double lag, double atLag, double atDoubleLag)
{
    const double offGrid = std::abs(lag - std::round(lag)); // 0 .. 0.5 [samples]
    return offGrid > kFlatTopOffGrid && atLag >= kFlatTopPeriodPeak && atLag >= atDoubleLag - kFlatTopPeakLoss;
}

} // namespace dsp

namespace dsp {

bool flatTopOddHarmonicsFaint(double odd, double even)
{
    return odd < kFlatTopOddShare * even;
}

} // namespace dsp

#include "dsp/clipping.h"

#include <algorithm>
#include <cmath>

namespace dsp {

namespace {

// Share of the highest magnitude a flat run may lie below it.
constexpr double kClipTolerance = 1e-4;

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

std::size_t flatRunsWithin(std::span<const FlatRun> runs, std::size_t from, std::size_t to)
{
    auto startsBefore = [](const FlatRun &run, std::size_t at) { return run.start < at; };
    const auto first = std::lower_bound(runs.begin(), runs.end(), from, startsBefore);
    const auto last = std::lower_bound(first, runs.end(), to, startsBefore);
    return static_cast<std::size_t>(last - first);
}

} // namespace dsp

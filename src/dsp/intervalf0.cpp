#include "dsp/intervalf0.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace dsp {

namespace {

// F0 [Hz] at the middle [samples] of every interval between consecutive events.
struct EventSeries
{
    std::vector<double> middle;
    std::vector<double> f0;
};

// Events where y (or, with `ofSlope`, its first difference) crosses 0
// upwards (or downwards when `rising` is false), at fractional positions
// found by linear interpolation. Difference n stands between y[n] and
// y[n + 1], at position n + 0.5. The direction and the series are template
// parameters, so that each of the four scans compiles to a loop without
// per-sample tests of them.
template <bool rising, bool ofSlope>
std::vector<double> crossings(std::span<const double> y)
{
    std::vector<double> at;
    const std::size_t count = ofSlope ? y.size() - 1 : y.size();
    const double offset = ofSlope ? 0.5 : 0.0;
    auto value = [&](std::size_t n) { return ofSlope ? y[n + 1] - y[n] : y[n]; };
    double a = value(0);
    for (std::size_t n = 1; n < count; ++n) {
        const double b = value(n);
        const bool crosses = rising ? ((a < 0.0) & (b >= 0.0)) : ((a >= 0.0) & (b < 0.0));
        if (crosses)
            at.push_back(static_cast<double>(n - 1) + offset + a / (a - b));
        a = b;
    }
    return at;
}

EventSeries series(const std::vector<double> &events, double fs)
{
    EventSeries s;
    if (events.size() < 2)
        return s;
    s.middle.reserve(events.size() - 1);
    s.f0.reserve(events.size() - 1);
    for (std::size_t j = 1; j < events.size(); ++j) {
        const double interval = events[j] - events[j - 1];
        if (interval <= 0.0)
            continue;
        s.middle.push_back(0.5 * (events[j] + events[j - 1]));
        s.f0.push_back(fs / interval);
    }
    return s;
}

} // namespace

IntervalF0 intervalF0(std::span<const double> y, double fs, std::span<const double> positions, double reach)
{
    IntervalF0 result;
    result.f0.assign(positions.size(), 0.0);
    result.spread.assign(positions.size(), std::numeric_limits<double>::infinity());
    if (y.size() < 3)
        return result;
    // Peaks and dips are the downward and upward zero crossings of the first difference.
    const std::array<EventSeries, 4> all{series(crossings<true, false>(y), fs), series(crossings<false, false>(y), fs),
                                         series(crossings<false, true>(y), fs), series(crossings<true, true>(y), fs)};
    // Positions ascend, so each series is walked once.
    std::array<std::size_t, 4> first{};
    std::vector<double> values;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const double t = positions[i];
        values.clear();
        bool complete = true;
        for (std::size_t s = 0; s < all.size(); ++s) {
            const EventSeries &e = all[s];
            std::size_t &j = first[s];
            while (j < e.middle.size() && e.middle[j] < t - reach)
                ++j;
            const std::size_t before = values.size();
            for (std::size_t k = j; k < e.middle.size() && e.middle[k] <= t + reach; ++k)
                values.push_back(e.f0[k]);
            if (values.size() == before) {
                complete = false;
                break;
            }
        }
        if (!complete)
            continue;
        double mean = 0.0;
        for (double v : values)
            mean += v;
        mean /= static_cast<double>(values.size());
        double variance = 0.0;
        for (double v : values)
            variance += (v - mean) * (v - mean);
        result.f0[i] = mean;
        result.spread[i] = std::sqrt(variance / static_cast<double>(values.size())) / mean;
    }
    return result;
}

std::vector<double> channelFrequencies(double lowest, double highest, int perOctave)
{
    const double octaves = std::log2(highest / lowest);
    const int count = std::max(1, static_cast<int>(std::ceil(octaves * perOctave - 1e-9)) + 1);
    std::vector<double> nominal(static_cast<std::size_t>(count));
    for (int c = 0; c < count; ++c)
        nominal[static_cast<std::size_t>(c)] = lowest * std::exp2(octaves * c / std::max(1, count - 1));
    return nominal;
}

} // namespace dsp

/*
 * Estimates values between known points, by straight lines across a table or by a parabola through
 * three equally spaced samples, limiting the result instead of extrapolating.
 */
#include "dsp/interpolation.h"

#include <algorithm>

namespace dsp {

std::vector<double> interpolateLinear(std::span<const double> xs, std::span<const double> ys,
                                      std::span<const double> at)
{
    if (xs.empty() || xs.size() != ys.size())
        return {};
    std::vector<double> out(at.size());
    for (std::size_t k = 0; k < at.size(); ++k) {
        const double q = at[k];
        // The negated test also catches a NaN query; past both end tests, upper_bound gives an
        // index from 1 to size - 1.
        if (!(q > xs.front())) {
            out[k] = ys.front();
            continue;
        }
        if (!(q < xs.back())) {
            out[k] = ys.back();
            continue;
        }
        // First point beyond q; q lies in [xs[i - 1], xs[i]).
        const auto i = static_cast<std::size_t>(std::upper_bound(xs.begin(), xs.end(), q) - xs.begin());
        const double span = xs[i] - xs[i - 1];
        const double t = span > 0.0 ? (q - xs[i - 1]) / span : 0.0;
        out[k] = ys[i - 1] + t * (ys[i] - ys[i - 1]);
    }
    return out;
}

std::pair<double, double> parabolicPeak(double a, double b, double c)
{
    const double denominator = a - 2.0 * b + c;
    if (denominator >= 0.0)
        return {0.0, b};
    // The denominator is negative here, so the division is defined: 1, 3, 2 gives offset 1/6 and
    // value about 3.04.
    const double offset = std::clamp(0.5 * (a - c) / denominator, -0.5, 0.5);
    return {offset, b - 0.25 * (a - c) * offset};
}

} // namespace dsp

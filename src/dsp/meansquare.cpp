#include "dsp/meansquare.h"

#include <algorithm>
#include <cmath>

namespace dsp {

double meanSquare(std::span<const double> x)
{
    double sum = 0.0;
    for (double v : x)
        sum += v * v;
    return x.empty() ? 0.0 : sum / static_cast<double>(x.size());
}

std::vector<double> meanSquareAround(std::span<const double> x, std::span<const double> centres, long half)
{
    std::vector<double> result(centres.size(), 0.0);
    if (half < 0)
        return result;
    // Running sum of squares: sum[n] holds x[0]^2 + ... + x[n - 1]^2.
    std::vector<double> sum(x.size() + 1, 0.0);
    for (std::size_t n = 0; n < x.size(); ++n)
        sum[n + 1] = sum[n] + x[n] * x[n];
    const long size = static_cast<long>(x.size());
    const double length = static_cast<double>(2 * half + 1);
    for (std::size_t i = 0; i < centres.size(); ++i) {
        const long centre = std::lround(centres[i]);
        const long from = std::clamp(centre - half, 0L, size);
        const long to = std::clamp(centre + half + 1, 0L, size);
        // Rounding in the running sum can leave a tiny negative difference.
        result[i] = std::max(0.0, sum[static_cast<std::size_t>(to)] - sum[static_cast<std::size_t>(from)]) / length;
    }
    return result;
}

std::vector<double> frameMeanSquare(std::span<const double> x, int shift, std::size_t frames, long half)
{
    if (shift <= 0)
        return std::vector<double>(frames, 0.0);
    std::vector<double> centres(frames);
    for (std::size_t i = 0; i < frames; ++i)
        centres[i] = static_cast<double>(i) * shift;
    return meanSquareAround(x, centres, half);
}

} // namespace dsp

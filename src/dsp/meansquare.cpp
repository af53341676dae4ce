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

namespace {

// x[0]^2 + ... + x[n - 1]^2 for n that never decreases, summed as
// meanSquareAround()'s running sum is.
class RunningSquares
{
public:
    explicit RunningSquares(std::span<const double> x)
        : m_x(x)
    {
    }

    double upTo(std::size_t n)
    {
        for (; m_n < n; ++m_n)
            m_sum = m_sum + m_x[m_n] * m_x[m_n];
        return m_sum;
    }

private:
    std::span<const double> m_x;
    std::size_t m_n = 0;
    double m_sum = 0.0;
};

} // namespace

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
    std::vector<double> result(frames, 0.0);
    if (shift <= 0 || half < 0)
        return result;
    // The frames' windows start and end further on from frame to frame, so
    // the running sum of squares meanSquareAround() holds for the whole
    // signal is followed at either end of the window instead: the same sums
    // in the same order, without a buffer as long as the signal (on a long
    // take, touching that fresh memory cost more than the sums).
    RunningSquares start(x);
    RunningSquares end(x);
    const long size = static_cast<long>(x.size());
    const double length = static_cast<double>(2 * half + 1);
    for (std::size_t i = 0; i < frames; ++i) {
        const long centre = static_cast<long>(i) * shift;
        const long from = std::clamp(centre - half, 0L, size);
        const long to = std::clamp(centre + half + 1, 0L, size);
        const double sum = end.upTo(static_cast<std::size_t>(to)) - start.upTo(static_cast<std::size_t>(from));
        result[i] = std::max(0.0, sum) / length;
    }
    return result;
}

} // namespace dsp

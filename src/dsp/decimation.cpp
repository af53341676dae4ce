/*
 * Filters a signal with a symmetric windowed-sinc kernel and evaluates the sum just at the input
 * positions that are kept, so no output is computed and then dropped. The shorter decimate()
 * derives cut-off and length from the factor and hands over to the longer one, which builds the
 * kernel once and calls decimatedSample() per output. decimatedSamples() takes a ready kernel and
 * falls back to decimatedSample() near the ends of x.
 */
#include "dsp/decimation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace dsp {

std::vector<double> lowPassKernel(double cutoff, int half)
{
    std::vector<double> h(static_cast<std::size_t>(2 * half + 1));
    double sum = 0.0;
    for (int t = -half; t <= half; ++t) {
        // At t = 0 the quotient would be 0 / 0, so its limit 2 * cutoff is used.
        const double sinc = t == 0 ? 2.0 * cutoff : std::sin(2.0 * std::numbers::pi * cutoff * t) / (std::numbers::pi * t);
        const double window = 0.5 + 0.5 * std::cos(std::numbers::pi * t / (half + 1));
        h[t + half] = sinc * window;
        sum += h[t + half];
    }
    for (double &v : h)
        v /= sum;
    return h;
}

std::vector<double> decimate(std::span<const double> x, int factor)
{
    if (factor <= 1)
        return {x.begin(), x.end()};
    return decimate(x, factor, 0.45 / factor, 8 * factor);
}

double decimatedSample(std::span<const double> x, std::span<const double> h, int factor, long j)
{
    const long n = static_cast<long>(x.size());
    // The tap count must be odd: t + half runs up to 2 * half, which is past the end of an
    // even-length h.
    const long half = static_cast<long>(h.size() / 2);
    const long centre = j * std::max(1, factor);
    if (j < 0 || centre >= n)
        return 0.0;
    double acc = 0.0;
    // Clips t so that centre + t stays in 0 .. n - 1: with centre 3 and half 8 the sum starts at t
    // = -3.
    const long from = std::max(-half, -centre);
    const long to = std::min(half, n - 1 - centre);
    // A single running sum keeps the filter's rounding; unrolling only
    // sheds the loop overhead, which was as large as the arithmetic.
#pragma GCC unroll 4
    for (long t = from; t <= to; ++t)
        acc += h[t + half] * x[centre + t];
    return acc;
}

void decimatedSamples(std::span<const double> x, std::span<const double> h, int factor, long first,
                      std::span<double> out)
{
    constexpr std::size_t kSideBySide = 4;
    factor = std::max(1, factor);
    const long n = static_cast<long>(x.size());
    const long taps = static_cast<long>(h.size());
    const long half = taps / 2;
    std::size_t k = 0;
    while (k < out.size()) {
        const long j = first + static_cast<long>(k);
        const long start = j * factor - half; // first input sample of sample j's sum
        const long end = (j + static_cast<long>(kSideBySide) - 1) * factor + half; // last one of sample j + 3's
        // Start and end bound all four sums, so the ones between need no test. With factor 4 and
        // half 32, j = 0 .. 7 go singly because start is negative until j = 8.
        if (k + kSideBySide > out.size() || j < 0 || start < 0 || end > n - 1) {
            out[k] = decimatedSample(x, h, factor, j);
            ++k;
            continue;
        }
        // Inside x the sums run over every tap, in the order decimatedSample() takes them.
        std::array<double, kSideBySide> acc{};
        const double *s = x.data() + start;
        for (long t = 0; t < taps; ++t) {
            for (std::size_t m = 0; m < kSideBySide; ++m)
                acc[m] += h[static_cast<std::size_t>(t)] * s[t + static_cast<long>(m) * factor];
        }
        std::copy(acc.begin(), acc.end(), out.begin() + static_cast<long>(k));
        k += kSideBySide;
    }
}

std::vector<double> decimate(std::span<const double> x, int factor, double cutoff, int half)
{
    factor = std::max(1, factor);
    const std::vector<double> h = lowPassKernel(cutoff, half);
    const long n = static_cast<long>(x.size());
    // Rounds up: 10 samples at factor 4 give 3 outputs, at inputs 0, 4 and 8.
    std::vector<double> y(static_cast<std::size_t>((n + factor - 1) / factor));
    for (std::size_t j = 0; j < y.size(); ++j)
        y[j] = decimatedSample(x, h, factor, static_cast<long>(j));
    return y;
}

} // namespace dsp

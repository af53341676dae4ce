#include "dsp/sincinterpolator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dsp {

namespace {

// Taps on either side of the interpolated point [input samples].
constexpr int kHalfLength = 6;
constexpr int kLowPassHalfLength = 16;

double sampleAt(std::span<const double> x, long s)
{
    return (s >= 0 && s < static_cast<long>(x.size())) ? x[s] : 0.0;
}

} // namespace

SincInterpolator::SincInterpolator(int factor, double cutoff)
    : m_factor(std::max(1, factor))
    , m_half(cutoff < 1.0 ? kLowPassHalfLength : kHalfLength)
    , m_keepsInput(!(cutoff < 1.0))
    , m_taps(static_cast<std::size_t>(m_factor) * 2 * static_cast<std::size_t>(m_half))
{
    const int half = m_half;
    const double c = std::clamp(cutoff, 0.0, 1.0);
    for (int r = 0; r < m_factor; ++r) {
        for (int t = 0; t < 2 * half; ++t) {
            const double d = static_cast<double>(r) / m_factor - (t - half + 1); // [input samples]
            const double sinc = d == 0.0 ? 1.0 : std::sin(std::numbers::pi * c * d) / (std::numbers::pi * c * d);
            m_taps[static_cast<std::size_t>(r * 2 * half + t)] = c * sinc * (0.5 + 0.5 * std::cos(std::numbers::pi * d / half));
        }
    }
}

double SincInterpolator::at(std::span<const double> x, long fine) const
{
    const long q = fine >= 0 ? fine / m_factor : -((-fine + m_factor - 1) / m_factor);
    const long r = fine - q * m_factor;
    if (r == 0 && m_keepsInput)
        return sampleAt(x, q);
    const int half = m_half;
    const double *h = m_taps.data() + r * 2 * half;
    const long from = q - half + 1;
    double acc = 0.0;
    if (from >= 0 && from + 2 * half <= static_cast<long>(x.size())) {
        const double *s = x.data() + from;
        for (int t = 0; t < 2 * half; ++t)
            acc += h[t] * s[t];
        return acc;
    }
    for (int t = 0; t < 2 * half; ++t)
        acc += h[t] * sampleAt(x, from + t);
    return acc;
}

} // namespace dsp

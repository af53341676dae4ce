/*
 * Designs a low-pass filter once, in the constructor, then applies it in run, which computes the
 * weighted sum only at the input positions that are kept. Nothing carries over between calls to
 * run, so a signal has to be passed whole; separate blocks would each be filtered as if surrounded
 * by silence.
 */
#include "decimator.h"

#include <cmath>
#include <numbers>

namespace voice {

namespace {

// Zeroth-order modified Bessel function, for the Kaiser window.
double besselI0(double x)
{
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 30; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
    }
    return sum;
}

} // namespace

Decimator::Decimator(int factor, double cutoff, int halfLength)
    : m_factor(factor)
{
    const int half = halfLength * factor;
    const double fc = cutoff / (2.0 * factor); // [cycles per input sample]
    // beta 8: about 80 dB of stop-band attenuation.
    const double beta = 8.0;
    const double norm = besselI0(beta);
    double sum = 0.0;
    for (int n = -half; n <= half; ++n) {
        // The centre tap is the limit of the sinc, where the general formula would divide zero by
        // zero.
        const double sinc = n == 0 ? 2.0 * fc : std::sin(2.0 * std::numbers::pi * fc * n) / (std::numbers::pi * n);
        const double ratio = static_cast<double>(n) / half;
        const double window = besselI0(beta * std::sqrt(1.0 - ratio * ratio)) / norm;
        m_taps.push_back(sinc * window);
        sum += m_taps.back();
    }
    // Taps that sum to 1 keep a constant input at its level, except near the ends.
    for (double &tap : m_taps)
        tap /= sum;
}

std::vector<double> Decimator::run(const std::vector<double> &x) const
{
    const std::ptrdiff_t half = static_cast<std::ptrdiff_t>(m_taps.size() / 2);
    const std::ptrdiff_t size = static_cast<std::ptrdiff_t>(x.size());
    // Rounds up: 10 samples at factor 4 give 3 outputs, centred on inputs 0, 4 and 8.
    std::vector<double> y((x.size() + m_factor - 1) / m_factor);
    for (std::size_t m = 0; m < y.size(); ++m) {
        const std::ptrdiff_t centre = static_cast<std::ptrdiff_t>(m) * m_factor;
        double acc = 0.0;
        for (std::ptrdiff_t k = -half; k <= half; ++k) {
            const std::ptrdiff_t i = centre + k;
            if (i >= 0 && i < size)
                acc += m_taps[static_cast<std::size_t>(k + half)] * x[static_cast<std::size_t>(i)];
        }
        y[m] = acc;
    }
    return y;
}

} // namespace voice

#include "dsp/stonemask.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace dsp {

namespace {

// Harmonics analysed, at most; fewer when they would pass 0.45 * fs.
constexpr int kHarmonics = 6;
// Window length [periods of the F0 being refined].
constexpr double kWindowPeriods = 3.0;
// Largest relative change accepted from the refinement.
constexpr double kLargestChange = 0.2;

// A window and its derivative [per sample], sampled at integer offsets -m .. m.
struct Window
{
    long half = 0;
    std::vector<double> w;
    std::vector<double> dw;
};

// Blackman window of half-length h [samples, fractional]: zero and flat at
// +-h, so the derivative needs no end correction.
Window blackman(double h)
{
    Window window;
    window.half = static_cast<long>(std::floor(h));
    const std::size_t length = static_cast<std::size_t>(2 * window.half + 1);
    window.w.resize(length);
    window.dw.resize(length);
    const double a = std::numbers::pi / h;
    // cos/sin of a * m and 2 a * m by rotation, one step per sample.
    const std::complex<double> step = std::polar(1.0, a);
    std::complex<double> p = std::polar(1.0, -a * static_cast<double>(window.half));
    for (std::size_t n = 0; n < length; ++n) {
        const double c1 = p.real();
        const double s1 = p.imag();
        const double c2 = c1 * c1 - s1 * s1;
        const double s2 = 2.0 * s1 * c1;
        window.w[n] = 0.42 + 0.5 * c1 + 0.08 * c2;
        window.dw[n] = -0.5 * a * s1 - 0.16 * a * s2;
        p *= step;
    }
    return window;
}

// One pass: the amplitude-weighted mean of IF_k / k [Hz], or f0 when no
// harmonic carries energy.
double refineOnce(std::span<const double> x, double fs, long centre, double f0)
{
    const Window window = blackman(kWindowPeriods * fs / f0 / 2.0);
    const long first = centre - window.half;
    // The part of the window that lies inside x.
    const long from = std::max(0L, -first);
    const long to = std::min(static_cast<long>(window.w.size()), static_cast<long>(x.size()) - first);
    if (from >= to)
        return f0;
    double weighted = 0.0;
    double weights = 0.0;
    for (int k = 1; k <= kHarmonics && k * f0 < 0.45 * fs; ++k) {
        const double omega = 2.0 * std::numbers::pi * k * f0 / fs; // [rad/sample]
        // Phasor e^{-j omega m}, m the offset from the centre.
        const std::complex<double> step = std::polar(1.0, -omega);
        std::complex<double> p = std::polar(1.0, -omega * static_cast<double>(from - window.half));
        std::complex<double> a = 0.0;
        std::complex<double> b = 0.0;
        for (long n = from; n < to; ++n) {
            const double v = x[static_cast<std::size_t>(first + n)];
            a += (v * window.w[static_cast<std::size_t>(n)]) * p;
            b += (v * window.dw[static_cast<std::size_t>(n)]) * p;
            p *= step;
        }
        const double power = std::norm(a);
        if (!(power > 0.0))
            continue;
        const double instantaneous = omega - (b * std::conj(a)).imag() / power; // [rad/sample]
        const double estimate = instantaneous * fs / (2.0 * std::numbers::pi * k);
        // A harmonic whose frequency lies outside its main lobe measures a neighbour.
        if (std::abs(estimate - f0) > 0.5 * f0)
            continue;
        const double amplitude = std::sqrt(power);
        weighted += amplitude * estimate;
        weights += amplitude;
    }
    return weights > 0.0 ? weighted / weights : f0;
}

} // namespace

double stoneMaskFrame(std::span<const double> x, double fs, long centre, double f0)
{
    if (!(f0 > 0.0) || !(fs > 0.0) || !(f0 < 0.5 * fs))
        return f0;
    const double first = refineOnce(x, fs, centre, f0);
    const double second = refineOnce(x, fs, centre, first);
    if (!std::isfinite(second) || std::abs(second - f0) > kLargestChange * f0)
        return f0;
    return second;
}

std::vector<double> stoneMask(std::span<const double> x, double fs, int shift, std::span<const double> f0)
{
    if (!(fs > 0.0) || shift <= 0)
        return {};
    std::vector<double> refined(f0.begin(), f0.end());
    for (std::size_t i = 0; i < refined.size(); ++i)
        refined[i] = stoneMaskFrame(x, fs, static_cast<long>(i) * shift, refined[i]);
    return refined;
}

} // namespace dsp

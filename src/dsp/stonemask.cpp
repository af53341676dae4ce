#include "dsp/stonemask.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>

namespace dsp {

namespace {

// Harmonics analysed, at most; fewer when they would pass 0.45 * fs.
constexpr std::size_t kHarmonics = 6;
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
    int harmonics = 0;
    while (harmonics < static_cast<int>(kHarmonics) && (harmonics + 1) * f0 < 0.45 * fs)
        ++harmonics;
    // Every harmonic's sums advance together, sample by sample, in plain
    // arrays of real and imaginary parts: each sum and phasor is a chain of
    // dependent operations, and the harmonics' chains side by side keep the
    // processor busy. The harmonics not analysed run with a zero phasor.
    // The arithmetic per harmonic is that of std::complex (no fused
    // operations), written out to leave out its checks for infinities.
    std::array<double, kHarmonics> stepRe{}, stepIm{}; // e^{-j omega}
    std::array<double, kHarmonics> pRe{}, pIm{};       // e^{-j omega m}, m the offset from the centre
    std::array<double, kHarmonics> aRe{}, aIm{}, bRe{}, bIm{};
    for (int k = 0; k < harmonics; ++k) {
        const double omega = 2.0 * std::numbers::pi * (k + 1) * f0 / fs; // [rad/sample]
        const std::complex<double> step = std::polar(1.0, -omega);
        const std::complex<double> start = std::polar(1.0, -omega * static_cast<double>(from - window.half));
        stepRe[k] = step.real();
        stepIm[k] = step.imag();
        pRe[k] = start.real();
        pIm[k] = start.imag();
    }
    for (long n = from; n < to; ++n) {
        const double v = x[static_cast<std::size_t>(first + n)];
        const double vw = v * window.w[static_cast<std::size_t>(n)];
        const double vdw = v * window.dw[static_cast<std::size_t>(n)];
        for (std::size_t k = 0; k < kHarmonics; ++k) {
            aRe[k] += vw * pRe[k];
            aIm[k] += vw * pIm[k];
            bRe[k] += vdw * pRe[k];
            bIm[k] += vdw * pIm[k];
            const double re = pRe[k] * stepRe[k] - pIm[k] * stepIm[k];
            pIm[k] = pRe[k] * stepIm[k] + pIm[k] * stepRe[k];
            pRe[k] = re;
        }
    }
    double weighted = 0.0;
    double weights = 0.0;
    for (int k = 0; k < harmonics; ++k) {
        const std::complex<double> a(aRe[k], aIm[k]);
        const std::complex<double> b(bRe[k], bIm[k]);
        const double power = std::norm(a);
        if (!(power > 0.0))
            continue;
        const double omega = 2.0 * std::numbers::pi * (k + 1) * f0 / fs;
        const double instantaneous = omega - (b * std::conj(a)).imag() / power; // [rad/sample]
        const double estimate = instantaneous * fs / (2.0 * std::numbers::pi * (k + 1));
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

#include "dsp/cheaptrick.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dsp {

namespace {

// Power floor [squared sample units] before the logarithm. Far below the
// quantisation noise of 16-bit audio (1/12 per sample), so it only decides
// what digital silence turns into: a finite, flat envelope.
constexpr double kPowerFloor = 1e-10;

// Running integral of the spectrum taken as linear between bins, over an
// index range that reaches `margin` bins beyond 0 and beyond the last bin,
// where the spectrum is mirrored. Evaluated at fractional bin positions.
class MirroredIntegral
{
public:
    MirroredIntegral(std::span<const double> power, int margin)
        : m_margin(margin)
    {
        const int bins = static_cast<int>(power.size());
        const int last = bins - 1;
        m_values.resize(static_cast<std::size_t>(bins + 2 * margin));
        for (int i = -margin; i < bins + margin; ++i) {
            int j = i < 0 ? -i : i;
            if (j > last)
                j = 2 * last - j;
            m_values[static_cast<std::size_t>(i + margin)] = power[static_cast<std::size_t>(std::clamp(j, 0, last))];
        }
        m_sums.resize(m_values.size());
        double sum = 0.0;
        for (std::size_t i = 0; i < m_values.size(); ++i) {
            m_sums[i] = sum;
            if (i + 1 < m_values.size())
                sum += 0.5 * (m_values[i] + m_values[i + 1]);
        }
    }

    // Integral from the first extended bin up to bin position `at`.
    double at(double position) const
    {
        const double x = position + m_margin;
        const auto i = std::clamp(static_cast<std::size_t>(std::max(x, 0.0)), std::size_t(0), m_values.size() - 2);
        const double t = x - static_cast<double>(i);
        const double slope = m_values[i + 1] - m_values[i];
        return m_sums[i] + t * m_values[i] + 0.5 * t * t * slope;
    }

private:
    int m_margin;
    std::vector<double> m_values;
    std::vector<double> m_sums;
};

} // namespace

double cheapTrickLowestF0(double fs, int fftLength)
{
    if (fftLength <= 3)
        return HUGE_VAL;
    return 3.0 * fs / (fftLength - 3);
}

void f0AdaptivePowerSpectrum(const std::vector<double> &x, long long centre, double f0, double fs, RealFft &fft,
                             std::span<double> work, std::span<double> power)
{
    // Half length [samples]: the window spans 1.5 periods on either side.
    const double halfLength = 1.5 * fs / f0;
    const auto half = static_cast<long long>(halfLength);
    const auto length = static_cast<std::size_t>(2 * half + 1);
    const auto n = static_cast<long long>(x.size());

    std::span<double> segment = work.first(length);
    double windowSum = 0.0;
    double weightedSum = 0.0;
    double energy = 0.0;
    for (long long j = -half; j <= half; ++j) {
        const double w = 0.5 + 0.5 * std::cos(std::numbers::pi * static_cast<double>(j) / halfLength);
        const long long i = centre + j;
        const double sample = (i >= 0 && i < n) ? x[static_cast<std::size_t>(i)] : 0.0;
        windowSum += w;
        weightedSum += w * sample;
        energy += w * w;
        segment[static_cast<std::size_t>(j + half)] = sample;
    }
    // A recording's DC offset would otherwise spread over the lowest
    // harmonics through the smoothing and the lifter.
    const double mean = weightedSum / windowSum;
    const double scale = 1.0 / std::sqrt(energy);
    for (long long j = -half; j <= half; ++j) {
        const double w = 0.5 + 0.5 * std::cos(std::numbers::pi * static_cast<double>(j) / halfLength);
        double &value = segment[static_cast<std::size_t>(j + half)];
        value = (value - mean) * w * scale;
    }
    fft.powerSpectrum(segment, power);
}

void smoothPowerSpectrum(std::span<const double> power, double f0, double fs, int fftLength,
                         std::span<double> smoothed)
{
    const double halfWidth = f0 * fftLength / (3.0 * fs); // [bins]
    const MirroredIntegral integral(power, static_cast<int>(std::ceil(halfWidth)) + 2);
    const double scale = 1.0 / (2.0 * halfWidth);
    for (std::size_t b = 0; b < smoothed.size(); ++b) {
        const double centre = static_cast<double>(b);
        smoothed[b] = (integral.at(centre + halfWidth) - integral.at(centre - halfWidth)) * scale;
    }
}

void lifterPowerSpectrum(std::span<double> power, double f0, const CheapTrickOptions &options, RealFft &fft,
                         std::span<double> work, std::span<std::complex<double>> cepstrum)
{
    const std::size_t bins = power.size();
    for (std::size_t b = 0; b < bins; ++b)
        cepstrum[b] = std::log(std::max(power[b], kPowerFloor));
    fft.inverse(cepstrum.first(bins), work);

    // The lifters are even in quefrency: index N - q carries -q.
    const auto size = static_cast<std::size_t>(options.fftLength);
    const double step = std::numbers::pi * f0 / options.fs; // pi * f0 * tau per quefrency sample
    for (std::size_t q = 1; q < bins; ++q) {
        const double phase = step * static_cast<double>(q);
        const double s = std::sin(phase);
        const double smoothing = s / phase;
        // cos(2 phase) = 1 - 2 sin^2(phase)
        const double compensation = (1.0 - 2.0 * options.q1) + 2.0 * options.q1 * (1.0 - 2.0 * s * s);
        const double lifter = smoothing * compensation;
        work[q] *= lifter;
        if (q != size - q)
            work[size - q] *= lifter;
    }
    fft.forward(work, cepstrum.first(bins));
    for (std::size_t b = 0; b < bins; ++b)
        power[b] = std::exp(cepstrum[b].real());
}

std::vector<std::vector<double>> cheapTrick(const std::vector<double> &x, const std::vector<double> &f0,
                                            const CheapTrickOptions &options)
{
    RealFft fft(options.fftLength);
    const auto size = static_cast<std::size_t>(options.fftLength);
    const auto bins = static_cast<std::size_t>(fft.bins());
    std::vector<double> work(size);
    std::vector<double> raw(bins);
    std::vector<std::complex<double>> cepstrum(bins);

    std::vector<std::vector<double>> envelopes;
    envelopes.reserve(f0.size());
    for (std::size_t k = 0; k < f0.size(); ++k) {
        const long long centre = static_cast<long long>(k) * options.shift;
        f0AdaptivePowerSpectrum(x, centre, f0[k], options.fs, fft, work, raw);
        std::vector<double> envelope(bins);
        smoothPowerSpectrum(raw, f0[k], options.fs, options.fftLength, envelope);
        lifterPowerSpectrum(envelope, f0[k], options, fft, work, cepstrum);
        envelopes.push_back(std::move(envelope));
    }
    return envelopes;
}

} // namespace dsp

#include "dsp/cheaptrick.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace dsp {

namespace {

// Power floor [squared sample units] before the logarithm: the quantisation
// noise of 16-bit audio, 1/12 per sample, and so per bin under a window of
// unit energy. No recording from a microphone lies below it, but digital
// silence (the exact zeros of a muted or suspended source) did, by twenty
// orders of magnitude: those frames then set the lower end of a take's
// scaled spectrum and cepstrum, the sung frames no longer matched the
// lesson's, and a take stopped late scored worse than the same take stopped
// at once. At this floor such silence reads as the quietest room.
constexpr double kPowerFloor = 1.0 / 12.0;

// The spectrum with `margin` more bins at either end, mirrored at 0 Hz and at
// half the sample rate, as the spectrum of a real signal continues.
void mirrorAround(std::span<const double> power, std::size_t margin, std::vector<double> &extended)
{
    const auto last = static_cast<long long>(power.size()) - 1;
    const auto m = static_cast<long long>(margin);
    extended.resize(power.size() + 2 * margin);
    for (long long i = -m; i <= last + m; ++i) {
        long long j = i < 0 ? -i : i;
        if (j > last)
            j = 2 * last - j;
        extended[static_cast<std::size_t>(i + m)] = power[static_cast<std::size_t>(std::clamp(j, 0LL, last))];
    }
}

} // namespace

double cheapTrickLowestF0(double fs, int fftLength)
{
    if (fftLength <= 3)
        return HUGE_VAL;
    return 3.0 * fs / (fftLength - 3);
}

std::size_t f0AdaptiveWindow(double f0, double fs, std::span<double> window)
{
    // Half length [samples]: the window spans 1.5 periods on either side.
    const double halfLength = 1.5 * fs / f0;
    const auto half = static_cast<std::size_t>(halfLength);
    const std::size_t length = 2 * half + 1;
    // cos(j pi / halfLength) for j = 0, 1, ... by the three-term recurrence:
    // one cosine per window instead of one per sample.
    const double step = std::numbers::pi / halfLength;
    const double twiceCos = 2.0 * std::cos(step);
    double previous = std::cos(step); // cos(-step)
    double c = 1.0;
    double energy = 0.0;
    for (std::size_t j = 0; j <= half; ++j) {
        const double w = 0.5 + 0.5 * c;
        window[half + j] = w;
        window[half - j] = w;
        energy += (j == 0 ? 1.0 : 2.0) * w * w;
        const double next = twiceCos * c - previous;
        previous = c;
        c = next;
    }
    const double scale = 1.0 / std::sqrt(energy);
    for (std::size_t k = 0; k < length; ++k)
        window[k] *= scale;
    return length;
}

void windowedPowerSpectrum(const std::vector<double> &x, long long centre, std::span<const double> window,
                           RealFft &fft, std::span<double> work, std::span<double> power)
{
    const std::size_t length = window.size();
    const long long first = centre - static_cast<long long>(length / 2);
    const auto n = static_cast<long long>(x.size());
    std::span<double> segment = work.first(length);
    double windowSum = 0.0;
    double weightedSum = 0.0;
    for (std::size_t k = 0; k < length; ++k) {
        const long long i = first + static_cast<long long>(k);
        const double sample = (i >= 0 && i < n) ? x[static_cast<std::size_t>(i)] : 0.0;
        segment[k] = sample;
        windowSum += window[k];
        weightedSum += window[k] * sample;
    }
    // A recording's DC offset would otherwise spread over the lowest
    // harmonics through the smoothing and the lifter.
    const double mean = weightedSum / windowSum;
    for (std::size_t k = 0; k < length; ++k)
        segment[k] = (segment[k] - mean) * window[k];
    fft.powerSpectrum(segment, power);
}

void smoothPowerSpectrum(std::span<const double> power, double f0, double fs, int fftLength,
                         std::span<double> smoothed, SmoothingScratch &scratch)
{
    const double halfWidth = f0 * fftLength / (3.0 * fs); // [bins]
    const auto whole = static_cast<std::size_t>(halfWidth);
    const std::size_t margin = whole + 3;
    mirrorAround(power, margin, scratch.extended);
    const std::vector<double> &v = scratch.extended;
    std::vector<double> &sums = scratch.integral;
    sums.resize(v.size());
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < v.size(); ++i) {
        sums[i] = sum;
        sum += 0.5 * (v[i] + v[i + 1]);
    }
    sums.back() = sum;

    // The window's edges, b + halfWidth and b - halfWidth, sit at the same
    // fraction between two bins for every b: the integral up to bin i plus a
    // fraction t of the next interval is S(i) + t v(i) + t^2 (v(i+1) - v(i)) / 2.
    const double upperT = halfWidth - static_cast<double>(whole);
    const double lowerT = 1.0 - upperT;
    const double scale = 1.0 / (2.0 * halfWidth);
    for (std::size_t b = 0; b < smoothed.size(); ++b) {
        const std::size_t upper = b + margin + whole;
        const std::size_t lower = b + margin - whole - 1;
        const double top = sums[upper] + upperT * v[upper] + 0.5 * upperT * upperT * (v[upper + 1] - v[upper]);
        const double bottom = sums[lower] + lowerT * v[lower] + 0.5 * lowerT * lowerT * (v[lower + 1] - v[lower]);
        smoothed[b] = (top - bottom) * scale;
    }
}

void compensatedLifter(double f0, const CheapTrickOptions &options, std::span<double> lifter)
{
    const double step = std::numbers::pi * f0 / options.fs; // pi * f0 * tau per quefrency sample
    // sin(q step) by the three-term recurrence: one sine per frame instead of
    // one per quefrency, with an error far below the lifter's effect.
    const double twiceCos = 2.0 * std::cos(step);
    double previous = 0.0;
    double s = std::sin(step);
    const double inverseStep = 1.0 / step;
    lifter[0] = 1.0;
    for (std::size_t q = 1; q < lifter.size(); ++q) {
        const double smoothing = s * inverseStep / static_cast<double>(q);
        // cos(2 q step) = 1 - 2 sin^2(q step)
        const double compensation = (1.0 - 2.0 * options.q1) + 2.0 * options.q1 * (1.0 - 2.0 * s * s);
        lifter[q] = smoothing * compensation;
        const double next = twiceCos * s - previous;
        previous = s;
        s = next;
    }
}

void lifterPowerSpectrum(std::span<double> power, std::span<const double> lifter, RealFft &fft,
                         std::span<double> work, std::span<std::complex<double>> cepstrum)
{
    const std::size_t bins = power.size();
    for (std::size_t b = 0; b < bins; ++b)
        cepstrum[b] = std::log(std::max(power[b], kPowerFloor));
    fft.inverse(cepstrum.first(bins), work);

    // The cepstrum is even: index size - q carries quefrency -q.
    const std::size_t size = work.size();
    work[0] *= lifter[0];
    for (std::size_t q = 1; q < bins; ++q) {
        work[q] *= lifter[q];
        if (q != size - q)
            work[size - q] *= lifter[q];
    }
    fft.forward(work, cepstrum.first(bins));
    for (std::size_t b = 0; b < bins; ++b)
        power[b] = std::exp(cepstrum[b].real());
}

std::vector<std::vector<double>> cheapTrick(const std::vector<double> &x, const std::vector<double> &f0,
                                            const CheapTrickOptions &options)
{
    // A lower F0 would need a window longer than the transform.
    const double lowest = cheapTrickLowestF0(options.fs, options.fftLength);
    if (!std::all_of(f0.begin(), f0.end(), [&](double v) { return v >= lowest && std::isfinite(v); }))
        return {};
    RealFft fft(options.fftLength);
    const auto size = static_cast<std::size_t>(options.fftLength);
    const auto bins = static_cast<std::size_t>(fft.bins());
    std::vector<double> window(size);
    std::vector<double> lifter(bins);
    std::vector<double> work(size);
    std::vector<double> raw(bins);
    std::vector<std::complex<double>> cepstrum(bins);
    SmoothingScratch scratch;

    std::vector<std::vector<double>> envelopes;
    envelopes.reserve(f0.size());
    // Window and lifter depend on F0 alone; unvoiced stretches and steady
    // notes repeat it from frame to frame.
    double windowF0 = 0.0;
    std::size_t windowLength = 0;
    for (std::size_t k = 0; k < f0.size(); ++k) {
        if (f0[k] != windowF0) {
            windowF0 = f0[k];
            windowLength = f0AdaptiveWindow(windowF0, options.fs, window);
            compensatedLifter(windowF0, options, lifter);
        }
        const long long centre = static_cast<long long>(k) * options.shift;
        windowedPowerSpectrum(x, centre, std::span<const double>(window).first(windowLength), fft, work, raw);
        std::vector<double> envelope(bins);
        smoothPowerSpectrum(raw, f0[k], options.fs, options.fftLength, envelope, scratch);
        lifterPowerSpectrum(envelope, lifter, fft, work, cepstrum);
        envelopes.push_back(std::move(envelope));
    }
    return envelopes;
}

} // namespace dsp

#pragma once

// Pitch-synchronous spectral envelope after CheapTrick (M. Morise, "CheapTrick,
// a spectral envelope estimator for high-quality speech synthesis", Speech
// Communication 67, 2015, pp. 1-7). Per frame, three stages:
//   1. F0-adaptive windowing: a Hann window three fundamental periods long,
//      centred on the frame, whose power spectrum hardly varies with the
//      window's position within the period;
//   2. smoothing of that power spectrum with a rectangle 2 F0 / 3 wide, which
//      removes what temporal variation is left;
//   3. liftering of the log spectrum's cepstrum with a smoothing lifter (a
//      rectangle F0 wide in frequency) times a compensation lifter
//      (1 - 2 q1) + 2 q1 cos(2 pi F0 tau), which restores the harmonic peaks
//      the two smoothings flattened.
// The result is linear power, fftLength / 2 + 1 values per frame, bin b at
// b * fs / fftLength [Hz].

#include "dsp/fft.h"

#include <span>
#include <vector>

namespace dsp {

struct CheapTrickOptions
{
    double fs = 8000.0;   // sample rate [Hz]
    int shift = 32;       // frame shift [samples]; frame k is centred on sample k * shift
    int fftLength = 1024; // [samples], even
    double q1 = -0.15;    // compensation lifter coefficient from the paper
};

// Lowest F0 [Hz] whose three-period window still fits into fftLength samples:
// 3 fs / (fftLength - 3). Infinite when fftLength <= 3.
double cheapTrickLowestF0(double fs, int fftLength);

// One envelope per value of f0 [Hz]; empty when a value is below
// cheapTrickLowestF0 or not finite. The caller decides what unvoiced frames
// are analysed at. Samples outside x count as zero.
std::vector<std::vector<double>> cheapTrick(const std::vector<double> &x, const std::vector<double> &f0,
                                            const CheapTrickOptions &options);

// The stages, each on one frame, for callers and tests that need them alone.
// `fft` must have options.fftLength points and `work` as many values.

// Stage 1, the window: Hann over 2 floor(1.5 fs / f0) + 1 samples (three
// periods), scaled to unit energy, so that the power of stationary noise
// does not depend on F0. `window` needs room for that many values, at most
// fftLength when f0 >= cheapTrickLowestF0; returns the length.
std::size_t f0AdaptiveWindow(double f0, double fs, std::span<double> window);

// Stage 1, the spectrum: power spectrum of the window centred on sample
// `centre`, after removing the signal's window-weighted mean. Writes
// fftLength / 2 + 1 values.
void windowedPowerSpectrum(const std::vector<double> &x, long long centre, std::span<const double> window,
                           RealFft &fft, std::span<double> work, std::span<double> power);

// Work space of stage 2, grown on first use and reused by later frames.
struct SmoothingScratch
{
    std::vector<double> extended;
    std::vector<double> integral;
};

// Stage 2: each bin becomes the mean of the power spectrum over +-f0 / 3
// around it, the spectrum taken as linear between bins and as mirrored at
// 0 Hz and at fs / 2. power and smoothed hold fftLength / 2 + 1 values and
// may not be the same.
void smoothPowerSpectrum(std::span<const double> power, double f0, double fs, int fftLength,
                         std::span<double> smoothed, SmoothingScratch &scratch);

// Stage 3, the lifter: smoothing times compensation lifter at quefrencies
// 0 .. fftLength / 2 [samples] (lifter.size() values).
void compensatedLifter(double f0, const CheapTrickOptions &options, std::span<double> lifter);

// Stage 3: the liftered log spectrum, returned as linear power in place.
// `cepstrum` needs fftLength / 2 + 1 values.
void lifterPowerSpectrum(std::span<double> power, std::span<const double> lifter, RealFft &fft,
                         std::span<double> work, std::span<std::complex<double>> cepstrum);

} // namespace dsp

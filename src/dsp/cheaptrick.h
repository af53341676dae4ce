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

// One envelope per value of f0 [Hz]. Every value must lie between
// cheapTrickLowestF0 and fs / 2; the caller decides what unvoiced frames are
// analysed at. Samples outside x count as zero.
std::vector<std::vector<double>> cheapTrick(const std::vector<double> &x, const std::vector<double> &f0,
                                            const CheapTrickOptions &options);

// The stages, each on one frame, for callers and tests that need them alone.
// `fft` must have options.fftLength points and `work` room for as many values.

// Stage 1: power spectrum of the Hann window of 3 fs / f0 samples around
// sample `centre`, the window scaled to unit energy and the signal's
// window-weighted mean removed first. Writes fftLength / 2 + 1 values.
void f0AdaptivePowerSpectrum(const std::vector<double> &x, long long centre, double f0, double fs, RealFft &fft,
                             std::span<double> work, std::span<double> power);

// Stage 2: each bin becomes the mean of the power spectrum over +-f0 / 3
// around it, the spectrum taken as linear between bins and as mirrored at
// 0 Hz and at fs / 2. power and smoothed hold fftLength / 2 + 1 values and
// may not be the same.
void smoothPowerSpectrum(std::span<const double> power, double f0, double fs, int fftLength,
                         std::span<double> smoothed);

// Stage 3: the liftered log spectrum, returned as linear power in place.
// `cepstrum` needs fftLength / 2 + 1 complex values of room.
void lifterPowerSpectrum(std::span<double> power, double f0, const CheapTrickOptions &options, RealFft &fft,
                         std::span<double> work, std::span<std::complex<double>> cepstrum);

} // namespace dsp

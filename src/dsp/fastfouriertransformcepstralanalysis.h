#pragma once

// Cepstrum of a power spectrum by FFT, with the improved cepstral method
// (S. Imai and Y. Abe, "Spectral envelope extraction by improved cepstral
// method", Trans. IECE J62-A, 1979): after the plain cepstrum, each iteration
// raises the log spectrum to the current envelope wherever it lies below it,
// so that the envelope rides on the spectral peaks instead of their mean.
//
// The coefficients are those of the minimum-phase filter
// H(z) = exp(sum_{m=0}^{order} c(m) z^-m) whose power response |H|^2 is the
// envelope: log |H(e^jw)|^2 = 2 sum_m c(m) cos(m w).

#include "dsp/fft.h"

#include <complex>
#include <memory>
#include <vector>

namespace dsp {

class FastFourierTransformCepstralAnalysis
{
public:
    // Work space of Run, reusable across frames of one FFT length. The caller
    // keeps one per loop so that frames after the first allocate nothing.
    class Buffer
    {
    public:
        Buffer();
        ~Buffer();
        Buffer(Buffer &&) noexcept;
        Buffer &operator=(Buffer &&) noexcept;

    private:
        friend class FastFourierTransformCepstralAnalysis;
        std::unique_ptr<RealFft> m_fft;
        std::vector<double> m_logSpectrum;   // log power of the input [bins]
        std::vector<double> m_quefrency;     // real cepstrum of a log spectrum [fftLength]
        std::vector<double> m_cepstrum;      // running liftered cepstrum [fftLength]
        int m_order = -1;                    // order m_cepstrum was last liftered to
        std::vector<std::complex<double>> m_spectrum; // [bins]
    };

    // fftLength [samples]: a power of two, at least 2; 0 <= numOrder <=
    // fftLength / 2; numIteration >= 0 improved-cepstrum steps; the
    // accelerationFactor >= 0 scales each step's correction by
    // (1 + accelerationFactor).
    FastFourierTransformCepstralAnalysis(int fftLength, int numOrder, int numIteration, double accelerationFactor);

    bool IsValid() const { return m_valid; }

    // powerSpectrum: fftLength / 2 + 1 linear power values, bin b at
    // b / fftLength of the sample rate, every one finite and above 0.
    // Writes numOrder + 1 coefficients c(0) .. c(numOrder). Returns false,
    // leaving `cepstrum` untouched, when the object is not valid, an output
    // is null or the frame breaks those rules.
    bool Run(const std::vector<double> &powerSpectrum, std::vector<double> *cepstrum, Buffer *buffer) const;

private:
    bool prepare(Buffer &buffer) const;
    void realCepstrum(const std::vector<double> &logSpectrum, Buffer &buffer) const;
    void addLowQuefrencies(const std::vector<double> &from, double keep, double gain, std::vector<double> &to) const;
    bool acceptsFrame(const std::vector<double> &powerSpectrum) const;

    int m_fftLength;
    int m_numOrder;
    int m_numIteration;
    double m_accelerationFactor;
    bool m_valid = false;
};

} // namespace dsp

#pragma once

// Zero-phase filtering of one signal by many frequency responses: the
// signal's spectrum is computed once, and each filter costs one spectral
// product and one inverse transform. The signal is padded with zeros so that
// the responses' impulse responses, up to `padding` samples long on either
// side, do not wrap around from one end to the other.

#include "dsp/fft.h"

#include <complex>
#include <functional>
#include <span>
#include <vector>

namespace dsp {

class ZeroPhaseFilter
{
public:
    // x sampled at fs [Hz]; padding [samples] of zeros after x.
    ZeroPhaseFilter(std::span<const double> x, double fs, std::size_t padding);

    bool isValid() const { return m_fft.isValid() && !m_spectrum.empty(); }

    // x filtered by the real, zero-phase response gain(f) (f in Hz, 0 .. fs / 2):
    // as many samples as x.
    std::vector<double> apply(const std::function<double(double)> &gain);

private:
    double m_fs;
    std::size_t m_length;
    RealFft m_fft;
    std::vector<std::complex<double>> m_spectrum;
    std::vector<std::complex<double>> m_product;
    std::vector<double> m_output;
};

} // namespace dsp

#pragma once

// Zero-phase filtering of one signal by many frequency responses: the
// signal's spectrum is computed once, and each filter costs one spectral
// product and one inverse transform. The signal is padded with zeros so that
// impulse responses up to `padding` samples long on either side do not wrap
// around from one end to the other.
//
// An output may also be decimated by a power of two: the inverse transform
// then uses only the bins below the new Nyquist rate, so nothing aliases
// (the response must be 0 above it).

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

    // Largest power of two by which outputs may be decimated and still keep
    // frequencies up to `highest` [Hz] below their Nyquist rate.
    int decimationFor(double highest) const;

    // x filtered by the real, zero-phase response gain(f) (f in Hz), which is
    // taken as 0 outside [lowest, highest], and kept every `factor` samples
    // (a power of two; 1 keeps all): y receives ceil(x.size() / factor)
    // samples, sample j standing for x[j * factor]. All zeros when the
    // filter is invalid or factor is not a power of two dividing the
    // transform size.
    void apply(const std::function<double(double)> &gain, double lowest, double highest, int factor,
               std::vector<double> &y);

private:
    RealFft &inverseOfSize(int size);

    double m_fs;
    std::size_t m_length;
    RealFft m_fft;
    RealFft m_smaller; // inverse transform of the last decimated size used
    std::vector<std::complex<double>> m_spectrum;
    std::vector<std::complex<double>> m_product;
    std::vector<double> m_output;
};

} // namespace dsp

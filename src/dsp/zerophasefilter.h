#pragma once

// Zero-phase filtering of one signal by many frequency responses. The
// signal is cut into blocks whose spectra are computed once; each filter
// then costs one spectral product and one inverse transform per block, and
// the blocks' outputs are overlapped and added. Each block is padded with
// `padding` zeros on either side, so impulse responses up to that many
// samples long on either side come out exactly as a linear convolution;
// longer tails are folded back into the block.
//
// An output may also be decimated by a power of two: the inverse transforms
// then use only the bins below the new Nyquist rate, so nothing aliases (the
// response must be 0 above it).

#include "dsp/fft.h"

#include <complex>
#include <functional>
#include <span>
#include <vector>

namespace dsp {

class ZeroPhaseFilter
{
public:
    // x sampled at fs [Hz]; padding [samples] of zeros on either side of each block.
    ZeroPhaseFilter(std::span<const double> x, double fs, std::size_t padding);

    bool isValid() const { return m_valid; }

    // Largest power of two, at most 64, by which outputs may be decimated
    // and still keep frequencies up to `highest` [Hz] below their Nyquist rate.
    int decimationFor(double highest) const;

    // x filtered by the real, zero-phase response gain(f) (f in Hz), which is
    // taken as 0 outside [lowest, highest], and kept every `factor` samples
    // (1, 2, 4 .. 64): y receives ceil(x.size() / factor) samples, sample j
    // standing for x[j * factor]. Empty when the factor is not one of
    // these; all zeros when the filter is invalid.
    void apply(const std::function<double(double)> &gain, double lowest, double highest, int factor,
               std::vector<double> &y);

private:
    RealFft &inverseOfSize(int size);

    double m_fs = 0.0;
    std::size_t m_length = 0;
    long m_padding = 0;                              // [samples], a multiple of the largest factor
    long m_hop = 0;                                  // block length [samples]
    RealFft m_fft;                                   // block transform, padding included
    RealFft m_smaller;                               // inverse transform of the last decimated size used
    std::vector<std::complex<double>> m_spectra;     // every block's spectrum, one after another
    std::vector<double> m_gain;                      // the current response per bin
    std::vector<std::complex<double>> m_product;
    std::vector<double> m_output;
    bool m_valid = false;
};

} // namespace dsp

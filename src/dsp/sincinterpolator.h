#pragma once

// Band-limited interpolation of a signal by an integer factor, with a
// Hann-windowed sinc 12 input samples long: fine sample f lies at input
// position f / factor. Samples beyond either end of the input count as 0.
//
// Such a short sinc keeps the input samples as they are and passes the
// top of the band (above 0.75 of the input's Nyquist frequency) weaker to
// the samples between them, so the fine samples of a strong component
// there alternate between two levels. With a cutoff below 1 every phase,
// the input samples' included, goes through one low-pass filter (a
// windowed sinc 32 input samples long, flat to within 0.5 % up to the
// cutoff less a tenth of the Nyquist frequency): the fine signal is then
// alike at every phase.

#include <span>
#include <vector>

namespace dsp {

class SincInterpolator
{
public:
    // factor >= 1 fine samples per input sample; cutoff 0 .. 1 of the
    // input's Nyquist frequency (1: the short sinc).
    explicit SincInterpolator(int factor, double cutoff = 1.0);

    int factor() const { return m_factor; }

    // Value of fine sample `fine` (any integer, negative included).
    double at(std::span<const double> x, long fine) const;

    // Fine samples start .. start + out.size() - 1: at()'s values to within
    // rounding (each phase is one dsp::dots call over the run of input
    // positions, whose additions run in another order), at about a fifth of
    // the instructions for the 32-tap low-pass.
    void fill(std::span<const double> x, long start, std::span<double> out) const;

private:
    int m_factor;
    int m_half;                 // taps on either side of a fine sample [input samples]
    bool m_keepsInput;          // phase 0 returns the input sample
    std::vector<double> m_taps; // factor phases of 2 * m_half taps each
};

} // namespace dsp

#pragma once

// Band-limited interpolation of a signal by an integer factor, with a
// Hann-windowed sinc 12 input samples long: fine sample f lies at input
// position f / factor. Samples beyond either end of the input count as 0.

#include <span>
#include <vector>

namespace dsp {

class SincInterpolator
{
public:
    // factor >= 1 fine samples per input sample.
    explicit SincInterpolator(int factor);

    int factor() const { return m_factor; }

    // Value of fine sample `fine` (any integer, negative included).
    double at(std::span<const double> x, long fine) const;

private:
    int m_factor;
    std::vector<double> m_taps; // factor phases of 2 * kHalfLength taps each
};

} // namespace dsp

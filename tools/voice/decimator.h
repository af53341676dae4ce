#pragma once

// Integer-factor decimation with a linear-phase windowed-sinc low-pass. The
// voice is synthesised at a multiple of the lesson rate so that the sharp
// glottal closures do not alias; this brings it down to the lesson rate.

#include <cstddef>
#include <vector>

namespace voice {

class Decimator
{
public:
    // factor: input rate / output rate; cutoff: pass-band edge as a fraction
    // of the output Nyquist frequency (e.g. 0.9); halfLength [output samples]
    // of the filter on each side.
    Decimator(int factor, double cutoff, int halfLength);

    // y[m] is the filtered x around sample m * factor; zero phase, so the
    // output lines up with the input: ceil(x.size() / factor) samples.
    std::vector<double> run(const std::vector<double> &x) const;

private:
    int m_factor;
    std::vector<double> m_taps; // odd length, centred
};

} // namespace voice

/*
 * Reads the millisecond F0 track at any sample position, with 8 samples to each value.
 */
#include "sungline.h"

#include <cmath>

namespace voice {

double SungLine::f0At(double sample) const
{
    const double position = sample / kSampleRate * kControlRate;
    if (position < 0.0 || f0.empty())
        return 0.0;
    const auto index = static_cast<std::size_t>(position);
    if (index + 1 >= f0.size())
        return index < f0.size() ? f0[index] : 0.0;
    const double a = f0[index];
    const double b = f0[index + 1];
    if (a <= 0.0 || b <= 0.0)
        return 0.0;
    const double frac = position - static_cast<double>(index);
    // Interpolates evenly in pitch, not in Hz: halfway from 200 to 400 Hz gives about 283 Hz.
    return a * std::pow(b / a, frac);
}

} // namespace voice

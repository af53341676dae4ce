#pragma once

// Whether a power spectrum shows the odd harmonics of fs / (2 * lag), that is
// the components that tell a period of 2 * lag from one of lag. When the
// waveform truly repeats after 2 * lag, its odd harmonics are the note's own
// and stand above the noise; when it repeats after lag already, there is only
// noise at them, as midway between them. Narrow bands show this where the
// normalised correlation does not: it reads the two lags alike when the odd
// harmonics are weak (a formant on the second harmonic) or absent (a note
// close to a sine, whose correlation repeats after any multiple of its
// period), and noise covers the per cent or so that separates them.
//
// Only harmonics above kOddHarmonicsFloor are read: mains hum and its first
// harmonics lie below.

#include <span>

namespace dsp {

constexpr double kOddHarmonicsFloor = 320.0; // [Hz]

// The spectra a tracker reads for this check: Hann windows of
// kOddHarmonicsSpan [s], one every kOddHarmonicsHop [s]. An 80 ms window
// resolves the odd harmonics of a note of 80 Hz from its even ones, and holds
// the first odd harmonic of a 452 Hz /a/ whose first formant lifts the second
// 20 dB above it some 9 dB above white noise at 10 dB SNR.
constexpr double kOddHarmonicsSpan = 0.08; // [s]
constexpr double kOddHarmonicsHop = 0.02;  // [s]

struct OddHarmonics
{
    double logRatio = 0.0; // sum over the odd harmonics of ln(power there / mean power midway to either neighbour)
    int count = 0;         // odd harmonics read
    double odd = 0.0;      // summed power at the odd harmonics
    double even = 0.0;     // summed power at the even harmonics after them
    double lowestLogRatio = 0.0; // that log ratio at the lowest odd harmonic read, summed over the spectra added
    int spectra = 0;             // spectra added

    void add(const OddHarmonics &other);

    // The odd harmonics stand, on average, twice the power midway (a
    // per-harmonic mean, so that noise shaped by formants, strong in one or
    // two bands, does not decide it), and carry at least 10^-3 of the power
    // of the even ones (in a clean note both places hold next to nothing).
    bool shown() const;

    // The odd harmonics look like the noise around them, or like nothing:
    // they carry less than 10^-3 of the power of the even ones, or their log
    // ratios average below 0 and the lowest one's (over the spectra added)
    // below 0.5. Noise alone averages -0.3 (the log of an exponential
    // variable over the mean of two); a true period's lowest odd harmonic is
    // as a rule its strongest one, and in noise it often stands alone above
    // it (a 452 Hz /a/ at 10 dB SNR: 1 to 3 there, about 0 on the rest).
    bool absent() const;
};

// What `power` (|X|^2 per bin of a `size`-point transform at fs) shows of
// the odd harmonics of fs / (2 * lag) [lag in samples at fs].
OddHarmonics oddHarmonics(std::span<const double> power, int size, double lag, double fs);

// The same for a period of `ratio` times `lag`: the harmonics of
// fs / (ratio * lag) whose number is no multiple of `ratio` stand for the
// odd ones, and the multiple after each group for the even one (2:
// oddHarmonics()). A note read at three times its period shows nothing at
// its harmonics 1, 2, 4, 5, ...
OddHarmonics oddHarmonics(std::span<const double> power, int size, double lag, double fs, int ratio);

} // namespace dsp

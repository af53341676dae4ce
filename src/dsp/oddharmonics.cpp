#include "dsp/oddharmonics.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace dsp {

namespace {

constexpr double kShownRatio = 2.0;
constexpr double kOddShareFloor = 1e-3;
constexpr double kAbsentLogRatio = 0.0;
constexpr double kAbsentLowestLogRatio = 0.5;

} // namespace

void OddHarmonics::add(const OddHarmonics &other)
{
    logRatio += other.logRatio;
    count += other.count;
    odd += other.odd;
    even += other.even;
    lowestLogRatio += other.lowestLogRatio;
    spectra += other.spectra;
}

bool OddHarmonics::shown() const
{
    return count > 0 && logRatio >= count * std::log(kShownRatio) && odd >= kOddShareFloor * even;
}

bool OddHarmonics::absent() const
{
    return count > 0
        && (odd < kOddShareFloor * even
            || (logRatio < count * kAbsentLogRatio && lowestLogRatio < spectra * kAbsentLowestLogRatio));
}

OddHarmonics oddHarmonics(std::span<const double> power, int size, double lag, double fs)
{
    return oddHarmonics(power, size, lag, fs, 2);
}

OddHarmonics oddHarmonics(std::span<const double> power, int size, double lag, double fs, int ratio)
{
    OddHarmonics s;
    s.spectra = 1;
    if (ratio < 2)
        return s;
    const double base = fs / (ratio * lag); // [Hz]
    auto at = [&](double frequency) {
        // Rounded by adding a half (frequency is never negative): lround
        // here cost as much as the rest of the reading.
        const auto bin = static_cast<std::size_t>(frequency * size / fs + 0.5);
        return (bin < power.size() ? power[bin] : 0.0) + std::numeric_limits<double>::min();
    };
    for (int m = 1;; ++m) {
        if (m % ratio == 0)
            continue;
        const int multiple = (m / ratio + 1) * ratio; // the true period's harmonic after m
        if (multiple * base >= fs / 2.0)
            break;
        if (m * base < kOddHarmonicsFloor)
            continue;
        const double odd = at(m * base);
        const double logRatio = std::log(odd / (0.5 * (at((m - 0.5) * base) + at((m + 0.5) * base))));
        if (s.count == 0)
            s.lowestLogRatio = logRatio;
        s.logRatio += logRatio;
        s.odd += odd;
        if (m + 1 == multiple)
            s.even += at(multiple * base);
        ++s.count;
    }
    return s;
}

} // namespace dsp

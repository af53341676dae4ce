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
    const double half = fs / (2.0 * lag); // [Hz]
    auto at = [&](double frequency) {
        // Rounded by adding a half (frequency is never negative): lround
        // here cost as much as the rest of the reading.
        const auto bin = static_cast<std::size_t>(frequency * size / fs + 0.5);
        return (bin < power.size() ? power[bin] : 0.0) + std::numeric_limits<double>::min();
    };
    OddHarmonics s;
    s.spectra = 1;
    for (int k = 0; (2 * k + 2) * half < fs / 2.0; ++k) {
        if ((2 * k + 1) * half < kOddHarmonicsFloor)
            continue;
        const double odd = at((2 * k + 1) * half);
        const double logRatio = std::log(odd / (0.5 * (at((2 * k + 0.5) * half) + at((2 * k + 1.5) * half))));
        if (s.count == 0)
            s.lowestLogRatio = logRatio;
        s.logRatio += logRatio;
        s.odd += odd;
        s.even += at((2 * k + 2) * half);
        ++s.count;
    }
    return s;
}

} // namespace dsp

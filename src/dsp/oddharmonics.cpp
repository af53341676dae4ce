#include "dsp/oddharmonics.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>
#include <utility>

namespace dsp {

namespace {

constexpr double kShownRatio = 2.0;
constexpr double kOddShareFloor = 1e-3;
constexpr double kAbsentLogRatio = 0.0;
constexpr double kAbsentLowestLogRatio = 0.5;

// Natural log of a product of positive factors, taken once at the end.
class LogProduct
{
public:
    void multiply(double factor)
    {
        // Only normal factors are split into exponent and mantissa; others
        // (a ratio of the floor values that underflows or overflows) are
        // logged on their own.
        if (!std::isnormal(factor) || factor < 0.0) {
            m_logs += std::log(factor);
            return;
        }
        const auto [factorExponent, factorMantissa] = split(factor);
        const auto [exponent, mantissa] = split(m_mantissa * factorMantissa);
        m_exponent += factorExponent + exponent;
        m_mantissa = mantissa;
    }

    double log() const
    {
        return m_logs + (std::log(m_mantissa) + static_cast<double>(m_exponent) * std::numbers::ln2);
    }

private:
    // x = 2^exponent * mantissa with the mantissa in [1, 2), x normal and positive.
    static std::pair<long, double> split(double x)
    {
        constexpr int kFractionBits = 52;
        constexpr std::uint64_t kBias = 1023;
        const auto bits = std::bit_cast<std::uint64_t>(x);
        const std::uint64_t biased = bits >> kFractionBits;
        const std::uint64_t fraction = bits & ((std::uint64_t{1} << kFractionBits) - 1);
        return {static_cast<long>(biased) - static_cast<long>(kBias),
                std::bit_cast<double>(fraction | (kBias << kFractionBits))};
    }

    double m_logs = 0.0;
    long m_exponent = 0;
    double m_mantissa = 1.0;
};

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
    // The sum of the log ratios is taken as the log of their product: one
    // logarithm per reading instead of one per harmonic, which cost a third
    // of the reading. The product is kept as a binary exponent and a
    // mantissa in [1, 2), so that no number of harmonics overflows it.
    LogProduct product;
    for (int m = 1;; ++m) {
        if (m % ratio == 0)
            continue;
        const int multiple = (m / ratio + 1) * ratio; // the true period's harmonic after m
        if (multiple * base >= fs / 2.0)
            break;
        if (m * base < kOddHarmonicsFloor)
            continue;
        const double odd = at(m * base);
        const double powerRatio = odd / (0.5 * (at((m - 0.5) * base) + at((m + 0.5) * base)));
        if (s.count == 0)
            s.lowestLogRatio = std::log(powerRatio);
        product.multiply(powerRatio);
        s.odd += odd;
        if (m + 1 == multiple)
            s.even += at(multiple * base);
        ++s.count;
    }
    s.logRatio = product.log();
    return s;
}

} // namespace dsp

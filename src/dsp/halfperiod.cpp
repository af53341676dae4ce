#include "dsp/halfperiod.h"

#include "dsp/sincinterpolator.h"

#include <algorithm>
#include <cmath>

namespace dsp {

namespace {

// Steps per sample at which the curve is searched: at 16 kHz and 3 kHz the
// value at the best step lies within 1e-4 of the top.
constexpr int kSearchSteps = 16;
// Largest amount by which two refined lags may miss a ratio of exactly 2 [ln].
constexpr double kDoubleLagTolerance = 0.03;
// Peaks read off whole lags worth reading again (see mayBeHalfPeriod).
constexpr double kDoublePeakFloor = 0.95;
constexpr double kPeakSpread = 0.05;
// The double lag must lack at most this share of what the lag lacks of 1,
constexpr double kDeficitRatio = 0.1;
// and stand this much above it: equal peaks near 1 prove nothing.
constexpr double kMinimumGain = 0.005;

} // namespace

double bandLimitedPeak(std::span<const double> values)
{
    static const SincInterpolator interpolator(kSearchSteps);
    if (values.size() != 2 * kBandLimitedPeakReach + 1)
        return 0.0;
    // A quarter-sample search first, then the finest steps around its best.
    constexpr long kCoarse = kSearchSteps / 4;
    long top = kBandLimitedPeakReach * kSearchSteps;
    double best = values[kBandLimitedPeakReach];
    for (long step = top - kSearchSteps; step <= top + kSearchSteps; step += kCoarse) {
        const double v = interpolator.at(values, step);
        if (v > best) {
            best = v;
            top = step;
        }
    }
    for (long step = top - kCoarse + 1; step < top + kCoarse; ++step)
        best = std::max(best, interpolator.at(values, step));
    return best;
}

bool isDoubleLag(double lag, double other)
{
    return isLagMultiple(lag, other, 2);
}

bool isLagMultiple(double lag, double other, int ratio)
{
    // The ratio against the tolerance's bounds rather than its logarithm
    // against the tolerance: the test runs for every pair of candidates of
    // every frame, and a logarithm each time was 3 % of RAPT's instructions.
    static const double below = std::exp(-kDoubleLagTolerance);
    static const double above = std::exp(kDoubleLagTolerance);
    if (!(lag > 0.0 && other > 0.0))
        return false;
    const double multiple = other / (ratio * lag);
    return multiple > below && multiple < above;
}

bool mayBeHalfPeriod(double atLag, double atDoubleLag)
{
    return atDoubleLag >= kDoublePeakFloor && std::abs(atDoubleLag - atLag) <= kPeakSpread;
}

bool holdsWholePeriod(double atLag, double atDoubleLag)
{
    return atDoubleLag >= atLag - kPeakSpread;
}

bool isHalfPeriod(double atLag, double atDoubleLag)
{
    return atDoubleLag - atLag >= kMinimumGain && 1.0 - atDoubleLag <= kDeficitRatio * (1.0 - atLag);
}

} // namespace dsp

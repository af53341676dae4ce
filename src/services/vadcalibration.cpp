/*
 * Turns values measured during background noise into detector thresholds. Each function reduces
 * its list to one statistic, scales it and applies a lower limit; an empty list returns the
 * caller's fallback without any limit.
 */
#include "services/vadcalibration.h"

#include "services/vadenergyservice.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMinimumEnergyThreshold = 1.0;
constexpr double kThresholdOffset = 0.05;
constexpr double kLowestThreshold = 0.2;
constexpr double kHighestThreshold = 0.6;
constexpr double kGateDeviations = 3.0;
constexpr double kGateMeanFactor = 1.5;
constexpr double kLowestGate = 0.0001;

// Callers rule out an empty list first; it would give 0 / 0.
double mean(const std::vector<double> &values)
{
    double sum = 0.0;
    for (const double v : values)
        sum += v;
    return sum / static_cast<double>(values.size());
}

} // namespace

double VadCalibration::energyThreshold(const std::vector<double> &vValues, double fallback)
{
    if (vValues.empty())
        return fallback;
    return std::max(kMinimumEnergyThreshold, VADEnergyService::calculateThresholdFromValues(vValues));
}

VadCalibration::Result VadCalibration::autocorrelationThreshold(const std::vector<double> &uValues, double k,
                                                                double fallback)
{
    if (uValues.empty())
        return {fallback, 0.0, 0.0, 0};
    Result result;
    result.mean = mean(uValues);
    // With k = 1.5, a mean of 0.2 gives 0.35, while a mean of 0.5 gives 0.8 and is cut to 0.6.
    result.value = std::clamp(result.mean * k + kThresholdOffset, kLowestThreshold, kHighestThreshold);
    result.count = uValues.size();
    return result;
}

VadCalibration::Result VadCalibration::energyGate(const std::vector<double> &r0Values, double fallback)
{
    if (r0Values.empty())
        return {fallback, 0.0, 0.0, 0};
    Result result;
    result.mean = mean(r0Values);
    double squares = 0.0;
    for (const double r : r0Values)
        squares += (r - result.mean) * (r - result.mean);
    result.deviation = std::sqrt(squares / static_cast<double>(r0Values.size()));
    // The factor 1.5 decides for steady noise, when the deviation is below a sixth of the mean:
    // mean 0.002 and deviation 0.0001 give 0.0023 against 0.003.
    result.value = std::max({result.mean + kGateDeviations * result.deviation, kGateMeanFactor * result.mean, kLowestGate});
    result.count = r0Values.size();
    return result;
}

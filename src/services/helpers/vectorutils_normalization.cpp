/*
 * Rescales and centres contours and spectra in two passes: the first finds the extremes or the
 * mean, the second maps each value with them. No state is kept between calls, and results have the
 * shape of the input. Where the range, maximum or spread to divide by is close to zero, a constant
 * result replaces the quotient. normalizePitch sits on top: its mode picks one of the other
 * methods, and an optional last step rescales the outcome to 0..1.
 */
#include "services/helpers/vectorutils.h"

#include "log/log.h"
#include "services/helpers/zeroframes.h"

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

// About 2.2e-16, used as an absolute bound: it does not grow with the size of the data.
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// With skipZeros off every value counts. Summing and writing must use this same test, or a frame
// left out of the mean would still be shifted by it.
bool takesPart(double x, bool skipZeros)
{
    return !skipZeros || !zeroframe::belowEpsilon(x);
}

// Running extremes start at the finite limits and are replaced only by
// ordered comparisons, so a NaN never becomes an extreme.
struct Extremes
{
    double minimum = DBL_MAX;
    double maximum = -DBL_MAX;

    void add(double x)
    {
        if (x < minimum)
            minimum = x;
        // Not an else branch, because the first value normally has to set both extremes: with
        // falling data such as 5, 3, 1 the maximum would otherwise never be set.
        if (x > maximum)
            maximum = x;
    }
};

struct Mean
{
    double value = 0.0;
    // Number of values that took part, which can be smaller than the data size; at 0 the value is
    // 0.0 as well.
    int count = 0;
};

Mean meanOf(const std::vector<double> &data, bool skipZeros)
{
    double sum = 0.0;
    int count = 0;
    for (const double x : data) {
        if (takesPart(x, skipZeros)) {
            sum += x;
            ++count;
        }
    }
    return {count > 0 ? sum / count : 0.0, count};
}

} // namespace

std::vector<double> VectorUtils::normalizeFromTo(double from, double to, const std::vector<double> &data)
{
    LOG_DEBUG << "Start: normalizeFromTo - from=" << from << ", to=" << to << ", data.size=" << data.size();
    if (data.empty()) {
        LOG_DEBUG << "Finish: normalizeFromTo - result.size=0 (empty input)";
        return {};
    }

    Extremes extremes;
    for (const double x : data)
        extremes.add(x);
    const double range = extremes.maximum - extremes.minimum;
    // Constant data would lead to 0 / 0 below, so each value becomes the lower target instead.
    if (std::fabs(range) < kEpsilon)
        return std::vector<double>(data.size(), from);

    std::vector<double> result;
    result.reserve(data.size());
    // Linear map of minimum to from and maximum to to: 2, 4, 6 mapped to 0..10 has range 4 and
    // gives 0, 5, 10.
    for (const double x : data)
        result.push_back((x - extremes.minimum) / range * (to - from) + from);
    LOG_DEBUG << "Finish: normalizeFromTo - result.size=" << result.size();
    return result;
}

std::vector<std::vector<double>> VectorUtils::normalizeFromTo2D(double from, double to,
                                                                std::vector<std::vector<double>> data)
{
    if (data.empty())
        return data;

    // One pair of extremes serves all rows, so level differences between rows survive the scaling.
    // If every row is empty the extremes stay at their start values, but the loops below then have
    // nothing to change.
    Extremes extremes;
    for (const auto &row : data)
        for (const double x : row)
            extremes.add(x);
    // Exact test on purpose: a constant spectrum keeps its values.
    if (extremes.minimum == extremes.maximum)
        return data;

    const double range = extremes.maximum - extremes.minimum;
    for (auto &row : data)
        for (double &x : row)
            x = (x - extremes.minimum) / range * (to - from) + from;
    return data;
}

std::vector<double> VectorUtils::normalizeTo(double to, const std::vector<double> &data)
{
    LOG_DEBUG << "Start: normalizeTo - to=" << to << ", data.size=" << data.size();
    if (data.empty()) {
        LOG_DEBUG << "Finish: normalizeTo - result.size=0 (empty input)";
        return {};
    }

    Extremes extremes;
    for (const double x : data)
        extremes.add(x);
    const double maximum = extremes.maximum;
    // The divisor is the maximum alone, so this tests the maximum and not the range: constant data
    // of 5 is still scaled, each value becoming the target.
    if (std::fabs(maximum) < kEpsilon)
        return std::vector<double>(data.size(), 0.0);

    std::vector<double> result;
    result.reserve(data.size());
    // Pure scaling without a shift, so a zero stays zero: 0, 2, 4 with target 1 gives 0, 0.5, 1.
    for (const double x : data)
        result.push_back(x / maximum * to);
    LOG_DEBUG << "Finish: normalizeTo - result.size=" << result.size();
    return result;
}

std::vector<double> VectorUtils::normalizeByMeanDeviation(const std::vector<double> &data, bool skipZeros)
{
    LOG_DEBUG << "Start: normalizeByMeanDeviation - data.size=" << data.size() << ", skipZeros=" << skipZeros;
    if (data.empty()) {
        LOG_DEBUG << "Finish: normalizeByMeanDeviation - result.size=0 (empty input)";
        return {};
    }

    const Mean mean = meanOf(data, skipZeros);
    // The spread is the mean absolute deviation, not the standard deviation: 1 and 3 have mean 2
    // and deviation sum 2, hence spread 1 and results -1 and 1.
    double deviationSum = 0.0;
    for (const double x : data)
        if (takesPart(x, skipZeros))
            deviationSum += std::fabs(x - mean.value);
    // Without a participating value the division by the count would be 0 / 0, so this test has to
    // come first.
    if (mean.count == 0)
        return std::vector<double>(data.size(), 0.0);
    const double spread = deviationSum / mean.count;
    if (std::fabs(spread) < kEpsilon)
        return std::vector<double>(data.size(), 0.0);

    std::vector<double> result;
    result.reserve(data.size());
    for (const double x : data)
        result.push_back(takesPart(x, skipZeros) ? (x - mean.value) / spread : 0.0);
    LOG_DEBUG << "Finish: normalizeByMeanDeviation - result.size=" << result.size();
    return result;
}

std::vector<double> VectorUtils::normalizeByMean(const std::vector<double> &data, bool skipZeros)
{
    LOG_DEBUG << "Start: normalizeByMean - data.size=" << data.size() << ", skipZeros=" << skipZeros;
    if (data.empty()) {
        LOG_DEBUG << "Finish: normalizeByMean - result.size=0 (empty input)";
        return {};
    }

    const Mean mean = meanOf(data, skipZeros);
    std::vector<double> result;
    result.reserve(data.size());
    // No test for constant data is needed, as nothing is divided: equal values simply come out at
    // or near 0. Skipped frames are written as 0.0, the same value as a frame lying exactly on the
    // mean.
    for (const double x : data)
        result.push_back(takesPart(x, skipZeros) ? x - mean.value : 0.0);
    LOG_DEBUG << "Finish: normalizeByMean - result.size=" << result.size();
    return result;
}

std::vector<double> VectorUtils::normalizeByMinMax(const std::vector<double> &data, bool skipZeros)
{
    LOG_DEBUG << "Start: normalizeByMinMax - data.size=" << data.size() << ", skipZeros=" << skipZeros;
    if (data.empty()) {
        LOG_DEBUG << "Finish: normalizeByMinMax - result.size=0 (empty input)";
        return {};
    }

    // The minimum ignores unvoiced frames, the maximum sees every frame.
    double minimum = DBL_MAX;
    double maximum = -DBL_MAX;
    for (const double x : data) {
        if (takesPart(x, skipZeros) && x < minimum)
            minimum = x;
        if (x > maximum)
            maximum = x;
    }
    // If all frames are skipped, the minimum is still DBL_MAX and this test does not apply; the
    // loop below then writes 0.0 for each frame.
    if (std::fabs(maximum - minimum) < kEpsilon)
        return std::vector<double>(data.size(), 0.0);

    std::vector<double> result;
    result.reserve(data.size());
    // Only the minimum is subtracted; there is no division by the range. With skipZeros off, 100
    // and 150 become 0 and 50, and scaling to 0..1 is left to the caller.
    for (const double x : data)
        result.push_back(takesPart(x, skipZeros) ? x - minimum : 0.0);
    LOG_DEBUG << "Finish: normalizeByMinMax - result.size=" << result.size();
    return result;
}

std::vector<double> VectorUtils::normalizePitch(const std::vector<double> &pitch,
                                                std::optional<PitchNormalization> mode, bool scaled)
{
    // Max returns early because its scaling divides by the maximum and keeps zeros in place,
    // unlike the shifting rescale at the end.
    if (mode == PitchNormalization::Max)
        return scaled ? normalizeTo(1.0, pitch) : pitch;
    // Without a mode no branch below applies, and the plain pitch goes on to the optional rescale.
    std::vector<double> result = pitch;
    if (mode == PitchNormalization::MinMax)
        result = normalizeByMinMax(result, true);
    else if (mode == PitchNormalization::Mean)
        result = normalizeByMean(result, true);
    else if (mode == PitchNormalization::MeanDeviation)
        result = normalizeByMeanDeviation(result, true);
    return scaled ? normalizeFromTo(0.0, 1.0, result) : result;
}

#include "services/helpers/vectorutils.h"

#include "log/log.h"
#include "services/helpers/alglibpoints.h"
#include "services/helpers/zeroframes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
// More basis functions than this add cost without visible detail on a contour.
constexpr std::size_t kMaxSplineBasisFunctions = 50;

// Frames [first, last] of the window around frame k, cut off at the edges.
struct Window
{
    std::size_t first = 0;
    std::size_t last = 0;
};

Window windowAround(std::size_t k, std::size_t n, std::size_t half)
{
    return {k > half ? k - half : 0, std::min(n - 1, k + std::min(half, n))};
}

// Ascending order with NaN after every number, so that the selection always
// sees a valid ordering.
bool lessWithNanLast(double a, double b)
{
    if (std::isnan(b))
        return !std::isnan(a);
    return a < b;
}

// Normalised Gaussian weights for offsets -half..half [frames].
std::vector<double> gaussianKernel(std::size_t half, double sigma)
{
    std::vector<double> kernel;
    kernel.reserve(2 * half + 1);
    double sum = 0.0;
    const auto signedHalf = static_cast<long long>(half);
    for (long long j = -signedHalf; j <= signedHalf; ++j) {
        const double offset = static_cast<double>(j);
        const double weight = std::exp(-(offset * offset) / ((sigma + sigma) * sigma));
        kernel.push_back(weight);
        sum += weight;
    }
    for (double &weight : kernel)
        weight /= sum;
    return kernel;
}

// Fits a penalised regression spline with m basis functions through (x, y).
// ALGLIB refuses unusable input (fewer than four basis functions, values or
// a penalty that are not finite) by throwing or by a completion code <= 0;
// both count as failure.
bool fitPenalizedSpline(const std::vector<double> &x, const std::vector<double> &y, double penalty,
                        alglib::spline1dinterpolant &spline)
{
    return alglibpoints::build(x, y, [&](const alglib::real_1d_array &ax, const alglib::real_1d_array &ay) {
        const auto basisFunctions = static_cast<alglib::ae_int_t>(std::min(x.size(), kMaxSplineBasisFunctions));
        alglib::ae_int_t info = 0;
        alglib::spline1dfitreport report;
        alglib::spline1dfitpenalized(ax, ay, basisFunctions, penalty, info, spline, report);
        return info > 0;
    });
}

// Window size from the settings value: truncated toward zero, NaN as 0 and
// out-of-range values pinned to the int range.
int windowSizeFrom(double value)
{
    if (std::isnan(value))
        return 0;
    const double truncated = std::trunc(value);
    if (truncated >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (truncated <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(truncated);
}

// The running filters' common walk: each frame's centred window of
// 2 * (windowSize / 2) + 1 points, clipped at the ends, is gathered in order
// (without frames lacking pitch when skipZeros) and reduced to one value. A
// frame without pitch stays 0 when skipping; a window left empty keeps the
// frame's own value.
template<typename Reduce>
std::vector<double> smoothWindowed(const std::vector<double> &data, int windowSize, bool skipZeros, Reduce reduce)
{
    const std::size_t n = data.size();
    const auto half = static_cast<std::size_t>(windowSize / 2);
    std::vector<double> result;
    result.reserve(n);
    std::vector<double> values;
    values.reserve(std::min(n, 2 * half + 1));
    for (std::size_t k = 0; k < n; ++k) {
        if (skipZeros && zeroframe::atMostEpsilon(data[k])) {
            result.push_back(0.0);
            continue;
        }
        values.clear();
        const Window window = windowAround(k, n, half);
        for (std::size_t i = window.first; i <= window.last; ++i)
            if (!skipZeros || zeroframe::aboveEpsilon(data[i]))
                values.push_back(data[i]);
        result.push_back(values.empty() ? data[k] : reduce(values));
    }
    return result;
}

} // namespace

std::vector<double> VectorUtils::smoothMovingAverage(const std::vector<double> &data, int windowSize,
                                                     bool skipZeros)
{
    LOG_DEBUG << "Start: smoothMovingAverage - data.size=" << data.size() << ", windowSize=" << windowSize;
    if (data.empty())
        return {};
    if (windowSize < 2)
        return data;

    std::vector<double> result = smoothWindowed(data, windowSize, skipZeros, [](std::vector<double> &values) {
        double sum = 0.0;
        for (const double value : values)
            sum += value;
        return sum / static_cast<double>(values.size());
    });
    LOG_DEBUG << "Finish: smoothMovingAverage - result.size=" << result.size();
    return result;
}

std::vector<double> VectorUtils::smoothMedian(const std::vector<double> &data, int windowSize, bool skipZeros)
{
    LOG_DEBUG << "Start: smoothMedian - data.size=" << data.size() << ", windowSize=" << windowSize;
    if (data.empty())
        return {};
    if (windowSize < 2)
        return data;

    std::vector<double> result = smoothWindowed(data, windowSize, skipZeros, [](std::vector<double> &values) {
        // Rank c / 2: the upper middle value for an even count, no averaging.
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end(), lessWithNanLast);
        return *middle;
    });
    LOG_DEBUG << "Finish: smoothMedian - result.size=" << result.size();
    return result;
}

std::vector<double> VectorUtils::smoothGaussian(const std::vector<double> &data, int windowSize, double sigma,
                                                bool skipZeros)
{
    LOG_DEBUG << "Start: smoothGaussian - data.size=" << data.size() << ", windowSize=" << windowSize
              << ", sigma=" << sigma << ", skipZeros=" << skipZeros;
    if (data.empty())
        return {};
    if (windowSize < 2 || sigma <= 0.0)
        return data;

    const std::size_t n = data.size();
    // An even window grows by one frame so that the kernel has a centre.
    std::size_t half = static_cast<std::size_t>(windowSize) / 2;
    // Offsets beyond the contour never meet a frame; leaving them out keeps a
    // huge window size from allocating a huge kernel.
    half = std::min(half, n - 1);
    const std::vector<double> kernel = gaussianKernel(half, sigma);

    std::vector<double> result;
    result.reserve(n);
    for (std::size_t k = 0; k < n; ++k) {
        if (skipZeros && zeroframe::atMostEpsilon(data[k])) {
            result.push_back(0.0);
            continue;
        }
        double weightedSum = 0.0;
        double weightSum = 0.0;
        for (std::size_t j = 0; j < kernel.size(); ++j) {
            if (k + j < half || k + j - half >= n)
                continue;
            const double x = data[k + j - half];
            if (skipZeros && !zeroframe::aboveEpsilon(x))
                continue;
            weightedSum += x * kernel[j];
            weightSum += kernel[j];
        }
        // Dividing by the weights present renormalises at the edges and
        // around skipped frames.
        result.push_back(weightSum > kEpsilon ? weightedSum / weightSum : data[k]);
    }
    LOG_DEBUG << "Finish: smoothGaussian - result.size=" << result.size();
    return result;
}

std::vector<double> VectorUtils::smoothSpline(const std::vector<double> &data, double penalty)
{
    LOG_DEBUG << "Start: smoothSpline - data.size=" << data.size() << ", penalty=" << penalty;
    if (data.empty())
        return {};

    std::vector<double> x;
    std::vector<double> y;
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (zeroframe::aboveEpsilon(data[i])) {
            x.push_back(static_cast<double>(i));
            y.push_back(data[i]);
        }
    }
    if (x.size() < 2)
        return data;

    alglib::spline1dinterpolant spline;
    if (!fitPenalizedSpline(x, y, penalty, spline)) {
        LOG_CRITICAL << "Alglib error in smoothSpline";
        return data;
    }

    const double firstIndex = x.front();
    const double lastIndex = x.back();
    std::vector<double> result;
    result.reserve(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        const auto position = static_cast<double>(i);
        const bool outside = position < firstIndex || position > lastIndex;
        result.push_back(outside ? 0.0 : alglib::spline1dcalc(spline, position));
    }
    LOG_DEBUG << "Finish: smoothSpline - result.size=" << result.size();
    return result;
}

std::vector<double> VectorUtils::smooth(const std::string &type, const std::vector<double> &data,
                                        double windowSizeOrPenalty, double sigma, bool skipZeros)
{
    const SmoothingMethod method = smoothingNamed(type).value_or(SmoothingMethod::MovingAverage);
    if (method == SmoothingMethod::Spline)
        return smoothSpline(data, windowSizeOrPenalty);
    const int windowSize = windowSizeFrom(windowSizeOrPenalty);
    if (method == SmoothingMethod::Median)
        return smoothMedian(data, windowSize, skipZeros);
    if (method == SmoothingMethod::Gaussian)
        // Unvoiced frames are always kept out of the Gaussian average.
        return smoothGaussian(data, windowSize, sigma > 0.0 ? sigma : 1.0, true);
    return smoothMovingAverage(data, windowSize, skipZeros);
}

std::vector<double> VectorUtils::smoothWith(const std::string &type, const std::vector<double> &data, int windowSize,
                                            double sigma, double penalty, bool skipZeros)
{
    const bool spline = smoothingNamed(type) == SmoothingMethod::Spline;
    return smooth(type, data, spline ? penalty : windowSize, sigma, skipZeros);
}

std::vector<double> VectorUtils::smoothLogPitch(const std::vector<double> &logPitch, int medianWindowSize,
                                                int movingAverageSize, std::optional<double> binaryThreshold)
{
    std::vector<double> mask = smoothMovingAverage(smoothMedian(logPitch, medianWindowSize, false),
                                                   movingAverageSize, false);
    if (binaryThreshold)
        for (double &value : mask)
            value = value > *binaryThreshold ? 1.0 : 0.0;
    return mask;
}

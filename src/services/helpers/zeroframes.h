#pragma once

// The rules by which the contour code tells a frame without pitch from one
// with pitch. They differ only at exactly epsilon and for NaN (never zero,
// never voiced); each call site keeps the rule its results were built on.

#include <cmath>
#include <limits>

namespace zeroframe {

inline constexpr double kEpsilon = std::numeric_limits<double>::epsilon();

// |x| < epsilon: what normalization leaves out when it skips zeros.
inline bool belowEpsilon(double x)
{
    return std::fabs(x) < kEpsilon;
}

// |x| <= epsilon: a frame without pitch for the smoother and the UMP gaps.
inline bool atMostEpsilon(double x)
{
    return std::fabs(x) <= kEpsilon;
}

// |x| > epsilon: a frame with pitch for the spline resamplers and the smoother.
inline bool aboveEpsilon(double x)
{
    return std::fabs(x) > kEpsilon;
}

} // namespace zeroframe

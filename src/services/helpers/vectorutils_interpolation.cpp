/*
 * Resamples contours to another length and fills their gaps, in most cases with ALGLIB splines
 * laid through the frames that hold a value. A resampling request runs from the method name to a
 * spline kind, then through one shared body that collects the voiced frames, builds the spline and
 * evaluates it at evenly spaced positions. Gap filling shares the name lookup and the builder with
 * it, but treats only exact zeros as missing and keeps the length. Plain linear resampling uses no
 * spline and blends zeros like other values. Nothing is kept between calls.
 */
#include "services/helpers/vectorutils.h"

#include "log/log.h"
#include "services/helpers/alglibpoints.h"
#include "services/helpers/zeroframes.h"

#include <cmath>

namespace {

// Voiced frames of a pitch contour, ready for a spline builder.
struct SplineVectors
{
    std::vector<double> x; // frame indices [frames], ascending
    std::vector<double> y; // values, y[j] belongs to x[j]
    // -1 stands for no voiced frame found yet; real indices start at 0.
    double firstIndex = -1.0;
    double lastIndex = -1.0;
};

// Only frames with pitch are known to the spline resamplers.
SplineVectors prepareSplineVectors(const std::vector<double> &data)
{
    SplineVectors points;
    points.x.reserve(data.size());
    points.y.reserve(data.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
        if (zeroframe::aboveEpsilon(data[i])) {
            const auto index = static_cast<double>(i);
            points.x.push_back(index);
            points.y.push_back(data[i]);
            // True only for the first voiced frame, since -1 lies below -0.5 and index 0 does not.
            // Voiced frames 3, 4 and 7 give firstIndex 3 and lastIndex 7.
            if (points.firstIndex < -0.5)
                points.firstIndex = index;
            points.lastIndex = index;
        }
    }
    return points;
}

enum class SplineKind { Linear, Cubic, Akima, Monotone };

SplineKind splineKindFromName(const std::string &type)
{
    // An unknown name becomes Linear here, and None ends there too. A caller for whom None means
    // "leave the data alone" must test for it before asking for a kind, as interpolate does.
    switch (interpolationNamed(type).value_or(InterpolationMethod::Linear)) {
    case InterpolationMethod::Cubic:
        return SplineKind::Cubic;
    case InterpolationMethod::Akima:
        return SplineKind::Akima;
    case InterpolationMethod::Monotone:
        return SplineKind::Monotone;
    case InterpolationMethod::None:
    case InterpolationMethod::Linear:
        break;
    }
    return SplineKind::Linear;
}

// Builds the spline through (x, y); false when ALGLIB refuses the points
// (a value that is not finite, for instance).
bool buildSpline(SplineKind kind, const std::vector<double> &x, const std::vector<double> &y,
                 alglib::spline1dinterpolant &spline)
{
    // The lambda runs before this call returns, so holding spline by reference is sound. A refusal
    // by ALGLIB arrives as an exception that the wrapper turns into false, hence the plain true at
    // the end. Callers pass at least two points, with x ascending.
    return alglibpoints::build(x, y, [kind, &spline](const alglib::real_1d_array &ax, const alglib::real_1d_array &ay) {
        switch (kind) {
        case SplineKind::Linear:
            alglib::spline1dbuildlinear(ax, ay, spline);
            break;
        case SplineKind::Cubic:
            // Parabolically terminated at both ends.
            alglib::spline1dbuildcubic(ax, ay, spline);
            break;
        case SplineKind::Akima:
            alglib::spline1dbuildakima(ax, ay, spline);
            break;
        case SplineKind::Monotone:
            alglib::spline1dbuildmonotone(ax, ay, spline);
            break;
        }
        return true;
    });
}

// Source position [frames] of output point i when n frames are resampled to
// targetLength points. Multiplying before dividing puts the last point
// exactly on frame n - 1, so a voiced last frame is never lost to rounding.
double sourcePosition(int i, std::size_t n, int targetLength)
{
    // Needs targetLength of at least 2, or the divisor is 0; callers answer a length of 1
    // beforehand. With n = 5 and targetLength = 3 the positions are 0, 2 and 4.
    return static_cast<double>(i) * static_cast<double>(n - 1) / static_cast<double>(targetLength - 1);
}

// The single voiced frame lands on the nearest output point; multiplying
// first, as sourcePosition does, keeps a position that lies exactly halfway
// from being rounded down by an inexact step.
std::vector<double> placeSingleKnownFrame(const SplineVectors &points, std::size_t n, int targetLength)
{
    std::vector<double> values(static_cast<std::size_t>(targetLength), 0.0);
    // Frame 2 of 5 resampled to 4 points gives 2 * 3 / 4 = 1.5, which lround takes away from zero
    // to point 2.
    const long index = std::lround(static_cast<double>(points.firstIndex) * static_cast<double>(targetLength - 1) /
                                   static_cast<double>(n - 1));
    if (index >= 0 && index < targetLength)
        values[static_cast<std::size_t>(index)] = points.y.front();
    return values;
}

// EarlyReturn carries a final answer found without a spline. SingleKnownFrame carries no values
// and asks the caller to use the linear resampler instead.
enum class ResampleOutcome { Resampled, EarlyReturn, SingleKnownFrame, BuildFailed };

struct Resampling
{
    // This default lets a bare {} mean an empty, final result.
    ResampleOutcome outcome = ResampleOutcome::EarlyReturn;
    std::vector<double> values;
};

Resampling resampleThroughSpline(SplineKind kind, const std::vector<double> &data, int targetLength)
{
    if (targetLength <= 0 || data.empty())
        return {};
    const auto t = static_cast<std::size_t>(targetLength);
    // Handled before any position is computed, because sourcePosition would divide by 0. The first
    // frame is returned even when it is unvoiced.
    if (t == 1)
        return {ResampleOutcome::EarlyReturn, {data.front()}};
    const std::size_t n = data.size();
    if (n == 1)
        return {ResampleOutcome::EarlyReturn, std::vector<double>(t, data.front())};

    const SplineVectors points = prepareSplineVectors(data);
    // Without voiced frames an unchanged length gives back the data as it is, and any other length
    // gives zeros.
    if (points.x.empty())
        return {ResampleOutcome::EarlyReturn, t == n ? data : std::vector<double>(t, 0.0)};
    if (points.x.size() == 1) {
        if (kind != SplineKind::Linear)
            return {ResampleOutcome::SingleKnownFrame, {}};
        return {ResampleOutcome::EarlyReturn, placeSingleKnownFrame(points, n, targetLength)};
    }

    alglib::spline1dinterpolant spline;
    if (!buildSpline(kind, points.x, points.y, spline))
        return {ResampleOutcome::BuildFailed, {}};

    std::vector<double> values;
    values.reserve(t);
    for (int i = 0; i < targetLength; ++i) {
        const double position = sourcePosition(i, n, targetLength);
        // ALGLIB would extrapolate beyond the outer voiced frames, so those points are set to 0,
        // while gaps between voiced frames are filled. For {0, 100, 0, 200, 0} at 9 points, Linear
        // gives 0 at position 0.5, 150 at position 2 and 0 at position 3.5.
        const bool outsideVoicedSpan = position < points.firstIndex || position > points.lastIndex;
        values.push_back(outsideVoicedSpan ? 0.0 : alglib::spline1dcalc(spline, position));
    }
    return {ResampleOutcome::Resampled, std::move(values)};
}

// Shared body of the four spline resamplers; `name` is the public
// operation's name, used as the function field and inside the log texts.
std::vector<double> resampleLogged(SplineKind kind, const char *name, const std::vector<double> &data,
                                   int targetLength)
{
    LOG_AS(Debug, name)
        << "Start: " << name << " - data.size=" << data.size() << ", targetLength=" << targetLength;
    Resampling resampling = resampleThroughSpline(kind, data, targetLength);
    switch (resampling.outcome) {
    case ResampleOutcome::SingleKnownFrame:
        // Cannot recurse further: the Linear kind places a single frame itself and never reports
        // this outcome.
        return VectorUtils::interpolationSplineLinear(data, targetLength);
    case ResampleOutcome::BuildFailed:
        LOG_AS(Critical, name) << "Alglib error in " << name;
        return {};
    case ResampleOutcome::Resampled:
        LOG_AS(Debug, name)
            << "Finish: " << name << " - result.size=" << resampling.values.size();
        break;
    case ResampleOutcome::EarlyReturn:
        break;
    }
    // A member of a local object is not moved implicitly on return; without std::move the vector
    // would be copied.
    return std::move(resampling.values);
}

} // namespace

std::vector<double> VectorUtils::linearInterpolation(const std::vector<double> &data, int targetLength)
{
    LOG_DEBUG << "Start: linearInterpolation - data.size=" << data.size() << ", targetLength=" << targetLength;
    if (targetLength <= 0 || data.empty()) {
        LOG_DEBUG << "Finish: linearInterpolation - result.size=0 (invalid input)";
        return {};
    }
    const auto t = static_cast<std::size_t>(targetLength);
    if (t == 1)
        return {data.front()};
    const std::size_t n = data.size();
    if (n == 1)
        return std::vector<double>(t, data.front());

    std::vector<double> result;
    result.reserve(t);
    for (int i = 0; i < targetLength; ++i) {
        const double position = sourcePosition(i, n, targetLength);
        const auto k = static_cast<std::size_t>(std::floor(position));
        // k + 1 is a valid index only below the last frame; the last output point lands exactly on
        // n - 1 and takes the other branch. {10, 20, 40} at 5 points gives 10, 15, 20, 30, 40.
        if (k < n - 1) {
            const double f = position - static_cast<double>(k);
            result.push_back(f * data[k + 1] + (1.0 - f) * data[k]);
        } else {
            result.push_back(data[n - 1]);
        }
    }
    LOG_DEBUG << "Finish: linearInterpolation - result.size=" << result.size();
    return result;
}

std::vector<double> VectorUtils::interpolationSplineLinear(const std::vector<double> &data, int targetLength)
{
    return resampleLogged(SplineKind::Linear, "interpolationSplineLinear", data, targetLength);
}

std::vector<double> VectorUtils::interpolationSplineCubic(const std::vector<double> &data, int targetLength)
{
    return resampleLogged(SplineKind::Cubic, "interpolationSplineCubic", data, targetLength);
}

std::vector<double> VectorUtils::interpolationSplineAkima(const std::vector<double> &data, int targetLength)
{
    return resampleLogged(SplineKind::Akima, "interpolationSplineAkima", data, targetLength);
}

std::vector<double> VectorUtils::interpolationSplineMonotone(const std::vector<double> &data, int targetLength)
{
    return resampleLogged(SplineKind::Monotone, "interpolationSplineMonotone", data, targetLength);
}

std::vector<double> VectorUtils::interpolate(const std::string &type, const std::vector<double> &data,
                                             int targetLength)
{
    // The sign is tested first, since a negative length would turn into a huge unsigned number in
    // the cast.
    const bool lengthStays = targetLength >= 0 && static_cast<std::size_t>(targetLength) == data.size();
    if (interpolationNamed(type) == InterpolationMethod::None && lengthStays)
        return data;
    switch (splineKindFromName(type)) {
    case SplineKind::Cubic:
        return interpolationSplineCubic(data, targetLength);
    case SplineKind::Akima:
        return interpolationSplineAkima(data, targetLength);
    case SplineKind::Monotone:
        return interpolationSplineMonotone(data, targetLength);
    case SplineKind::Linear:
        break;
    }
    return interpolationSplineLinear(data, targetLength);
}

std::vector<double> VectorUtils::interpolateMissingFrames(const std::string &type, const std::vector<double> &data,
                                                          bool skipLeading, bool skipTrailing)
{
    if (data.empty())
        return {};

    // Only exact zeros are missing here; a tiny value or a NaN is present.
    const auto missing = [&data](std::size_t k) { return data[k] == 0.0; };
    const std::size_t n = data.size();
    std::size_t start = 0;
    std::size_t end = n - 1;
    // On an all-zero contour start runs up to n, and the bound keeps missing from reading past the
    // end. The start >= end test below then returns the copy.
    if (skipLeading)
        while (start < n && missing(start))
            ++start;
    if (skipTrailing)
        while (end > start && missing(end))
            --end;

    std::vector<double> result = data;
    if (start >= end)
        return result;

    std::vector<double> x;
    std::vector<double> y;
    x.reserve(end - start + 1);
    y.reserve(end - start + 1);
    for (std::size_t k = start; k <= end; ++k) {
        if (!missing(k)) {
            x.push_back(static_cast<double>(k));
            y.push_back(data[k]);
        }
    }
    // One known frame defines no curve, so the contour keeps its zeros.
    if (x.size() < 2)
        return result;

    alglib::spline1dinterpolant spline;
    // A NaN counts as a known frame, so it makes the build fail here. The caller then gets the
    // input unchanged, unlike the resamplers, which return an empty vector.
    if (!buildSpline(splineKindFromName(type), x, y, spline)) {
        LOG_CRITICAL << "Alglib error in interpolateMissingFrames (type=" << type << ")";
        return result;
    }
    // Known frames are not rewritten and keep their exact values. Ends that were not skipped are
    // extrapolated: with Linear, {0, 100, 0, 120} becomes {90, 100, 110, 120}, or keeps its
    // leading 0 with skipLeading.
    for (std::size_t k = start; k <= end; ++k)
        if (missing(k))
            result[k] = alglib::spline1dcalc(spline, static_cast<double>(k));
    return result;
}

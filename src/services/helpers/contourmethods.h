#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// The names by which the settings file, the interface and the contour toolkit
// choose a gap-filling, smoothing or pitch-normalisation method, matched
// exactly and case-sensitively. An enumerator's value is the index of its
// name; the settings object's enumerations are pinned to these values.

enum class InterpolationMethod : int { None, Linear, Cubic, Akima, Monotone };
enum class SmoothingMethod : int { None, MovingAverage, Median, Gaussian, Spline };
enum class PitchNormalization : int { Max, MinMax, Mean, MeanDeviation };

inline constexpr std::array<std::string_view, 5> kInterpolationNames{"None", "Linear", "Cubic", "Akima", "Monotone"};
inline constexpr std::array<std::string_view, 5> kSmoothingNames{"None", "MovingAverage", "Median", "Gaussian",
                                                                 "Spline"};
inline constexpr std::array<std::string_view, 4> kPitchNormalizationNames{"max", "min_max", "mean",
                                                                          "mean_deviation"};

namespace contourmethods {

template <typename Method, std::size_t N>
constexpr std::optional<Method> named(const std::array<std::string_view, N> &names, std::string_view name)
{
    for (std::size_t i = 0; i < N; ++i)
        if (names[i] == name)
            return static_cast<Method>(i);
    return std::nullopt;
}

} // namespace contourmethods

// The method of that name, or nothing for a name outside the table.
constexpr std::optional<InterpolationMethod> interpolationNamed(std::string_view name)
{
    return contourmethods::named<InterpolationMethod>(kInterpolationNames, name);
}

constexpr std::optional<SmoothingMethod> smoothingNamed(std::string_view name)
{
    return contourmethods::named<SmoothingMethod>(kSmoothingNames, name);
}

constexpr std::optional<PitchNormalization> pitchNormalizationNamed(std::string_view name)
{
    return contourmethods::named<PitchNormalization>(kPitchNormalizationNames, name);
}

constexpr std::string_view nameOf(InterpolationMethod method)
{
    return kInterpolationNames[static_cast<std::size_t>(method)];
}

constexpr std::string_view nameOf(SmoothingMethod method)
{
    return kSmoothingNames[static_cast<std::size_t>(method)];
}

constexpr std::string_view nameOf(PitchNormalization mode)
{
    return kPitchNormalizationNames[static_cast<std::size_t>(mode)];
}

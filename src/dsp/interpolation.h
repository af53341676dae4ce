#pragma once

// Interpolation between known points.

#include <span>
#include <utility>
#include <vector>

namespace dsp {

// Piecewise-linear interpolation of the points (xs[i], ys[i]) at each of
// `at`; xs ascending and as long as ys. Queries outside [xs.front(),
// xs.back()] take the nearest end value. Empty when xs is empty or the
// lengths differ.
std::vector<double> interpolateLinear(std::span<const double> xs, std::span<const double> ys,
                                      std::span<const double> at);

// Vertex of the parabola through (-1, a), (0, b), (1, c): its offset from 0,
// clamped to -0.5 .. 0.5, and its value. When b is not above the chord
// (no maximum), the offset is 0 and the value b.
std::pair<double, double> parabolicPeak(double a, double b, double c);

} // namespace dsp

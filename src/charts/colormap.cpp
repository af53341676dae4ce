/*
 * Turns a normalised value into a colour in two steps: a scheme function gives three channels in
 * [0, 1], then channel() scales each to an integer from 0 to 255. color() does this for a single
 * value and fillArgb() for a run of values. Both replace NaN by 0 and clamp before calling a
 * scheme, because the scheme formulas rely on t lying in [0, 1].
 */
#include "colormap.h"

#include <algorithm>
#include <cmath>

namespace ColorMap {
namespace {

struct Channels
{
    double r;
    double g;
    double b;
};

// a at t = 0, c at t = 1, passing through a value near b in between.
double quadratic(double t, double a, double b, double c)
{
    // b only pulls the curve: t = 0.5 gives 0.5a + 0.25b + 0.25c, so viridis green is about 0.251
    // there, channel 64.
    return a + t * ((b - a) + t * (c - b));
}

double clamp01(double v)
{
    return std::clamp(v, 0.0, 1.0);
}

Channels viridis(double t)
{
    return {quadratic(t, 0.267004, 0.004874, 0.329415),
            quadratic(t, 0.004874, 0.277018, 0.718701),
            quadratic(t, 0.329415, 0.753683, 0.505780)};
}

Channels plasma(double t)
{
    // Red and blue are linear; green is a parabola, 0.029803 at both ends and about 0.266 at t =
    // 0.5.
    return {0.050383 + t * (0.940015 - 0.050383),
            0.029803 + t * (0.975158 - 0.029803) * (1.0 - t),
            0.527975 + t * (0.131326 - 0.527975)};
}

Channels hot(double t)
{
    return {std::min(1.0, 3.0 * t), clamp01(3.0 * t - 1.0), clamp01(3.0 * t - 2.0)};
}

Channels cool(double t)
{
    return {t, 1.0 - t, 1.0};
}

// Every scheme's channels are non-negative, where truncation is the floor;
// std::floor would be a library call per channel on the baseline x86-64.
int channel(double value)
{
    return static_cast<int>(255.0 * std::max(0.0, value));
}

Channels channelsOf(double u, Scheme scheme)
{
    switch (scheme) {
    case Scheme::Plasma:
        return plasma(u);
    case Scheme::Hot:
        return hot(u);
    case Scheme::Cool:
        return cool(u);
    case Scheme::Viridis:
        break;
    }
    return viridis(u);
}

// The scheme is chosen once for the whole run, so that the loop inlines it.
template <typename SchemeFunction>
void fillWith(std::span<const double> t, std::span<std::uint32_t> out, SchemeFunction scheme)
{
    const size_t n = std::min(t.size(), out.size());
    for (size_t i = 0; i < n; ++i) {
        // Clamping lets NaN through, and viridis would then come out black instead of its colour
        // at t = 0.
        const double u = std::isnan(t[i]) ? 0.0 : clamp01(t[i]);
        const Channels c = scheme(u);
        // With hot, t = 0.5 gives channels 255, 127 and 0, packed as 0xffff7f00.
        out[i] = 0xff000000u | static_cast<std::uint32_t>(channel(c.r)) << 16
                 | static_cast<std::uint32_t>(channel(c.g)) << 8 | static_cast<std::uint32_t>(channel(c.b));
    }
}

} // namespace

Scheme schemeFromName(std::string_view name)
{
    if (name == "plasma")
        return Scheme::Plasma;
    if (name == "hot")
        return Scheme::Hot;
    if (name == "cool")
        return Scheme::Cool;
    return Scheme::Viridis;
}

Rgb color(double t, Scheme scheme)
{
    // Must stay in step with fillWith(), or single and bulk colours would differ.
    const double u = std::isnan(t) ? 0.0 : clamp01(t);
    const Channels c = channelsOf(u, scheme);
    return {channel(c.r), channel(c.g), channel(c.b)};
}

void fillArgb(std::span<const double> t, Scheme scheme, std::span<std::uint32_t> out)
{
    switch (scheme) {
    case Scheme::Plasma:
        fillWith(t, out, [](double u) { return plasma(u); });
        break;
    case Scheme::Hot:
        fillWith(t, out, [](double u) { return hot(u); });
        break;
    case Scheme::Cool:
        fillWith(t, out, [](double u) { return cool(u); });
        break;
    case Scheme::Viridis:
        fillWith(t, out, [](double u) { return viridis(u); });
        break;
    }
}

} // namespace ColorMap

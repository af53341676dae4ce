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

int channel(double value)
{
    return static_cast<int>(std::floor(255.0 * value));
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
    const double u = std::isnan(t) ? 0.0 : clamp01(t);
    Channels c{};
    switch (scheme) {
    case Scheme::Plasma:
        c = plasma(u);
        break;
    case Scheme::Hot:
        c = hot(u);
        break;
    case Scheme::Cool:
        c = cool(u);
        break;
    case Scheme::Viridis:
        c = viridis(u);
        break;
    }
    return {channel(c.r), channel(c.g), channel(c.b)};
}

} // namespace ColorMap

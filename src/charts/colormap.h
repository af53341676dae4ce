#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// Colour schemes of the heat maps. A scheme maps t in [0, 1] to three channel
// values in [0, 1]; each channel becomes floor(255 * value), so every chart
// that colours by a scheme gives the same integers for the same t.
namespace ColorMap {

enum class Scheme { Viridis, Plasma, Hot, Cool };

struct Rgb
{
    int r = 0;
    int g = 0;
    int b = 0;
};

// "viridis", "plasma", "hot" or "cool"; any other name is viridis.
Scheme schemeFromName(std::string_view name);

// t is clamped to [0, 1]; a value that is not a number counts as 0.
Rgb color(double t, Scheme scheme);

// The colours of many values at once, each as color() gives it, packed as
// 0xAARRGGBB with full alpha; fills min(t.size(), out.size()) entries.
void fillArgb(std::span<const double> t, Scheme scheme, std::span<std::uint32_t> out);

} // namespace ColorMap

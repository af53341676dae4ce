#include "dsp/meansquare.h"

namespace dsp {

double meanSquare(std::span<const double> x)
{
    double sum = 0.0;
    for (double v : x)
        sum += v * v;
    return x.empty() ? 0.0 : sum / static_cast<double>(x.size());
}

} // namespace dsp

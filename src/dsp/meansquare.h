#pragma once

#include <span>

namespace dsp {

// Mean of the squared samples [squared sample units]; 0 for an empty span.
// Summed in order with one running sum, so a given input always gives the
// same bits.
double meanSquare(std::span<const double> x);

} // namespace dsp

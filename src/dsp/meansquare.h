#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace dsp {

// Mean of the squared samples [squared sample units]; 0 for an empty span.
// Summed in order with one running sum, so a given input always gives the
// same bits.
double meanSquare(std::span<const double> x);

// Mean square of x over the 2 * half + 1 samples centred on each of
// `centres` [samples, rounded to the nearest]; samples outside x count as 0.
std::vector<double> meanSquareAround(std::span<const double> x, std::span<const double> centres, long half);

// The same around the frame centres i * shift, for `frames` frames.
std::vector<double> frameMeanSquare(std::span<const double> x, int shift, std::size_t frames, long half);

} // namespace dsp

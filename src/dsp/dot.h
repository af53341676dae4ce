#pragma once

// Inner product with four partial sums. A single running sum makes every
// addition wait for the previous one; four independent chains let the CPU
// overlap them and let the four be added side by side as one vector. The
// order of the additions is fixed (partial sum j takes the products of the
// indices j, j + 4, ...; the remainder goes to the first; then (0 + 1) +
// (2 + 3)), so results repeat exactly from run to run and on every machine,
// whichever instruction set computes them.

#include <cstddef>

namespace dsp {

double dot(const double *a, const double *b, std::size_t n);

// out[k] = dot(a, b + k, n) for k = 0 .. count - 1, to the bit: one call for
// a run of lags, where a call per lag spent a fifth of the work on calling.
void dots(const double *a, const double *b, std::size_t n, std::size_t count, double *out);

} // namespace dsp

#pragma once

// Inner product with four partial sums. A single running sum makes every
// addition wait for the previous one; four independent chains let the CPU
// overlap them and let the four be added side by side as one vector. The
// order of the additions is fixed (partial sum j takes the products of the
// indices j, j + 4, ...; the remainder goes to the first; then (0 + 1) +
// (2 + 3)), so results repeat exactly from run to run and on every machine,
// whichever instruction set computes them.

#include <cstddef>
#include <span>
#include <vector>

namespace dsp {

double dot(const double *a, const double *b, std::size_t n);

// out[k] = dot(a, b + k, n) for k = 0 .. count - 1, to the bit: one call for
// a run of lags, where a call per lag spent a fifth of the work on calling.
void dots(const double *a, const double *b, std::size_t n, std::size_t count, double *out);

// Where a vector is not 0, for sparseDot(): next[k] is the first index from
// k on where it is not 0, end[k] the first from k on where four zeros in a
// row begin (the size if none; past the end counts as 0).
struct NonZero
{
    std::vector<std::size_t> next;
    std::vector<std::size_t> end;
};

// Fills `where` for b, reusing its storage.
void findNonZero(std::span<const double> b, NonZero &where);

// dot(a, b + first, n) to the bit, skipping the groups of four products
// dot() adds together whose entries of b are all 0 (`where` from
// findNonZero(b)). For a sparse b (a spectrum mostly under a noise floor)
// most of the work is skipped.
double sparseDot(const double *a, const double *b, std::size_t first, std::size_t n, const NonZero &where);

} // namespace dsp

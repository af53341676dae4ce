#pragma once

// Inner product with four partial sums. A single running sum makes every
// addition wait for the previous one; four independent chains let the CPU
// (and the vectoriser, which may not reorder a floating-point sum itself)
// overlap them. The order of the additions is fixed, so results repeat
// exactly from run to run.

#include <cstddef>

namespace dsp {

inline double dot(const double *a, const double *b, std::size_t n)
{
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        s0 += a[i] * b[i];
        s1 += a[i + 1] * b[i + 1];
        s2 += a[i + 2] * b[i + 2];
        s3 += a[i + 3] * b[i + 3];
    }
    for (; i < n; ++i)
        s0 += a[i] * b[i];
    return (s0 + s1) + (s2 + s3);
}

} // namespace dsp

#include "dsp/dot.h"

#include <cstring>

// Both versions below make the same multiplications and additions in the same
// order (never fused), so they agree to the bit; on x86-64 with GCC the AVX2
// one, which takes the four partial sums in one instruction where SSE2 takes
// two, is chosen when the processor has it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TARVIK_DOT_VERSIONS 1
#endif

namespace dsp {

namespace {

// Doubles side by side (GCC vectors); lane j is partial sum j.
using Pair = double __attribute__((vector_size(2 * sizeof(double))));
using Quad = double __attribute__((vector_size(4 * sizeof(double))));

template <typename Lanes>
void accumulate(Lanes &sum, const double *a, const double *b)
{
    Lanes x;
    Lanes y;
    std::memcpy(&x, a, sizeof x);
    std::memcpy(&y, b, sizeof y);
    sum += x * y;
}

double finish(double s0, double s1, double s2, double s3, const double *a, const double *b, std::size_t i,
              std::size_t n)
{
    for (; i < n; ++i)
        s0 += a[i] * b[i];
    return (s0 + s1) + (s2 + s3);
}

// Partial sums 0 and 1 in one pair of lanes, 2 and 3 in the other.
double dotByPairs(const double *a, const double *b, std::size_t n)
{
    Pair low = {0.0, 0.0};
    Pair high = {0.0, 0.0};
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        accumulate(low, a + i, b + i);
        accumulate(high, a + i + 2, b + i + 2);
    }
    return finish(low[0], low[1], high[0], high[1], a, b, i, n);
}

void dotsByPairs(const double *a, const double *b, std::size_t n, std::size_t count, double *out)
{
    for (std::size_t k = 0; k < count; ++k)
        out[k] = dotByPairs(a, b + k, n);
}

} // namespace

#ifdef TARVIK_DOT_VERSIONS

namespace {

__attribute__((target("avx2"))) double dotByQuads(const double *a, const double *b, std::size_t n)
{
    Quad sum = {0.0, 0.0, 0.0, 0.0};
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4)
        accumulate(sum, a + i, b + i);
    return finish(sum[0], sum[1], sum[2], sum[3], a, b, i, n);
}

__attribute__((target("avx2"))) void dotsByQuads(const double *a, const double *b, std::size_t n, std::size_t count,
                                                 double *out)
{
    for (std::size_t k = 0; k < count; ++k)
        out[k] = dotByQuads(a, b + k, n);
}

} // namespace

double dot(const double *a, const double *b, std::size_t n)
{
    using Kernel = double (*)(const double *, const double *, std::size_t);
    static const Kernel kernel = __builtin_cpu_supports("avx2") ? dotByQuads : dotByPairs;
    return kernel(a, b, n);
}

void dots(const double *a, const double *b, std::size_t n, std::size_t count, double *out)
{
    using Kernel = void (*)(const double *, const double *, std::size_t, std::size_t, double *);
    static const Kernel kernel = __builtin_cpu_supports("avx2") ? dotsByQuads : dotsByPairs;
    kernel(a, b, n, count, out);
}

#else

double dot(const double *a, const double *b, std::size_t n)
{
    return dotByPairs(a, b, n);
}

void dots(const double *a, const double *b, std::size_t n, std::size_t count, double *out)
{
    dotsByPairs(a, b, n, count, out);
}

#endif

} // namespace dsp

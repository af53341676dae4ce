#include "dsp/dot.h"

#include <algorithm>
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

// sum += x * b[0 .. lanes - 1]
template <typename Lanes>
void accumulateTimes(Lanes &sum, const Lanes &x, const double *b)
{
    Lanes y;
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

// The groups of four products dot() adds as one, skipping those whose four
// entries of b are all 0; between a non-zero entry and the next four zeros
// the groups are taken one after another, without a look-up that the next
// group's address would wait for. A product with a zero leaves a partial
// sum as it is: each sum starts at +0 and, rounding to nearest, a sum of
// doubles is -0 only where both terms are, so even the sign of a zero sum
// is kept.
double sparseDotByPairs(const double *a, const double *b, std::size_t first, std::size_t n, const NonZero &where)
{
    Pair low = {0.0, 0.0};
    Pair high = {0.0, 0.0};
    const std::size_t whole = n - n % 4;
    for (std::size_t i = 0; i < whole;) {
        const std::size_t at = where.next[first + i] - first;
        if (at >= whole)
            break;
        const std::size_t stop = std::min(where.end[first + at] - first, whole);
        for (i = at - at % 4; i < stop; i += 4) {
            accumulate(low, a + i, b + first + i);
            accumulate(high, a + i + 2, b + first + i + 2);
        }
    }
    return finish(low[0], low[1], high[0], high[1], a, b + first, whole, n);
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

// Four lags at a time: each value of a is loaded once for the four, and
// the four sums are chains of additions the processor overlaps, where one
// lag's chain waits on each of its additions (0.70 -> 0.44 us for 107 lags
// of 60 samples). Each lag's sum still takes its products in the same
// order, so the results are dotByQuads()'s to the bit.
__attribute__((target("avx2"))) void dotsByQuads(const double *a, const double *b, std::size_t n, std::size_t count,
                                                 double *out)
{
    // Four named sums, not an array: GCC kept an array's in memory.
    std::size_t k = 0;
    for (; k + 4 <= count; k += 4) {
        Quad s0 = {0.0, 0.0, 0.0, 0.0};
        Quad s1 = s0;
        Quad s2 = s0;
        Quad s3 = s0;
        const double *c = b + k;
        std::size_t i = 0;
        for (; i + 4 <= n; i += 4) {
            Quad x;
            std::memcpy(&x, a + i, sizeof x);
            accumulateTimes(s0, x, c + i);
            accumulateTimes(s1, x, c + 1 + i);
            accumulateTimes(s2, x, c + 2 + i);
            accumulateTimes(s3, x, c + 3 + i);
        }
        out[k] = finish(s0[0], s0[1], s0[2], s0[3], a, c, i, n);
        out[k + 1] = finish(s1[0], s1[1], s1[2], s1[3], a, c + 1, i, n);
        out[k + 2] = finish(s2[0], s2[1], s2[2], s2[3], a, c + 2, i, n);
        out[k + 3] = finish(s3[0], s3[1], s3[2], s3[3], a, c + 3, i, n);
    }
    for (; k < count; ++k)
        out[k] = dotByQuads(a, b + k, n);
}

__attribute__((target("avx2"))) double sparseDotByQuads(const double *a, const double *b, std::size_t first,
                                                        std::size_t n, const NonZero &where)
{
    Quad sum = {0.0, 0.0, 0.0, 0.0};
    const std::size_t whole = n - n % 4;
    for (std::size_t i = 0; i < whole;) {
        const std::size_t at = where.next[first + i] - first;
        if (at >= whole)
            break;
        const std::size_t stop = std::min(where.end[first + at] - first, whole);
        for (i = at - at % 4; i < stop; i += 4)
            accumulate(sum, a + i, b + first + i);
    }
    return finish(sum[0], sum[1], sum[2], sum[3], a, b + first, whole, n);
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

double sparseDot(const double *a, const double *b, std::size_t first, std::size_t n, const NonZero &where)
{
    using Kernel = double (*)(const double *, const double *, std::size_t, std::size_t, const NonZero &);
    static const Kernel kernel = __builtin_cpu_supports("avx2") ? sparseDotByQuads : sparseDotByPairs;
    return kernel(a, b, first, n, where);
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

double sparseDot(const double *a, const double *b, std::size_t first, std::size_t n, const NonZero &where)
{
    return sparseDotByPairs(a, b, first, n, where);
}

#endif

void findNonZero(std::span<const double> b, NonZero &where)
{
    const std::size_t size = b.size();
    where.next.resize(size + 1);
    where.end.resize(size + 1);
    where.next[size] = size;
    where.end[size] = size;
    std::size_t zeros = 4; // in a row from k on, at most 4
    for (std::size_t k = size; k-- > 0;) {
        zeros = b[k] == 0.0 ? std::min<std::size_t>(zeros + 1, 4) : 0;
        where.next[k] = b[k] != 0.0 ? k : where.next[k + 1];
        where.end[k] = zeros == 4 ? k : where.end[k + 1];
    }
}

} // namespace dsp

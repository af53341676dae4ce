#include "services/framedistancematrix.h"

#include "services/helpers/framedifference.h"

#include <omp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string_view>

#if defined(__x86_64__)
#include <immintrin.h>
#define TARVIK_HAVE_VECTOR_KERNELS 1
#endif

using DotKernel = FrameDistanceMatrix::DotKernel;

namespace {

// The expansion's rounding is bounded by about 140 ulps of |a|^2 + |b|^2 for
// frames of 513 values (each lane sums 65 products by fused multiply-adds,
// then three lane additions; the norms alike). Where |a - b|^2 is at least
// this share of |a|^2 + |b|^2 that is at most 1.6e-10 of the squared distance
// (8e-11 of the distance); below it the cell is summed directly.
constexpr double kCancellationShare = 1e-4;

constexpr int kTileRows = 4;               // template frames per tile
constexpr int kMaxTileCols = 6;            // signal frames per tile, at most
constexpr std::size_t kTemplateBlock = 64; // template frames kept in L2 while a tile of signal frames passes

using TileFunction = void (*)(const double *const *, const double *const *, std::size_t, double (*)[kTileRows]);

#ifdef TARVIK_HAVE_VECTOR_KERNELS

// Dot products of TJ signal rows with TI template rows. Each cell sums the
// lanes' fused multiply-adds over d = 0, W, 2W, ..., adds the lanes pairwise
// ((0 + 1) + (2 + 3), and so on), then the remaining dimensions one by one:
// the same operations for every cell whatever the tile's shape, so the
// values never depend on how the matrix is divided. The loops over the tile
// are unrolled so that the accumulators stay in registers.
template<int TI, int TJ>
__attribute__((target("avx2,fma"))) void dotTile256(const double *const *a, const double *const *b,
                                                     std::size_t dim, double (*out)[kTileRows])
{
    __m256d acc[TJ][TI];
#pragma GCC unroll 8
    for (int jj = 0; jj < TJ; ++jj)
#pragma GCC unroll 8
        for (int ii = 0; ii < TI; ++ii)
            acc[jj][ii] = _mm256_setzero_pd();
    const std::size_t whole = dim - dim % 4;
    for (std::size_t d = 0; d < whole; d += 4) {
        __m256d bv[TJ];
#pragma GCC unroll 8
        for (int jj = 0; jj < TJ; ++jj)
            bv[jj] = _mm256_loadu_pd(b[jj] + d);
#pragma GCC unroll 8
        for (int ii = 0; ii < TI; ++ii) {
            const __m256d av = _mm256_loadu_pd(a[ii] + d);
#pragma GCC unroll 8
            for (int jj = 0; jj < TJ; ++jj)
                acc[jj][ii] = _mm256_fmadd_pd(av, bv[jj], acc[jj][ii]);
        }
    }
    for (int jj = 0; jj < TJ; ++jj) {
        for (int ii = 0; ii < TI; ++ii) {
            alignas(32) double lanes[4];
            _mm256_store_pd(lanes, acc[jj][ii]);
            double sum = (lanes[0] + lanes[1]) + (lanes[2] + lanes[3]);
            for (std::size_t d = whole; d < dim; ++d)
                sum = std::fma(a[ii][d], b[jj][d], sum);
            out[jj][ii] = sum;
        }
    }
}

template<int TI, int TJ>
__attribute__((target("avx512f"))) void dotTile512(const double *const *a, const double *const *b, std::size_t dim,
                                                   double (*out)[kTileRows])
{
    __m512d acc[TJ][TI];
#pragma GCC unroll 8
    for (int jj = 0; jj < TJ; ++jj)
#pragma GCC unroll 8
        for (int ii = 0; ii < TI; ++ii)
            acc[jj][ii] = _mm512_setzero_pd();
    const std::size_t whole = dim - dim % 8;
    for (std::size_t d = 0; d < whole; d += 8) {
        __m512d bv[TJ];
#pragma GCC unroll 8
        for (int jj = 0; jj < TJ; ++jj)
            bv[jj] = _mm512_loadu_pd(b[jj] + d);
#pragma GCC unroll 8
        for (int ii = 0; ii < TI; ++ii) {
            const __m512d av = _mm512_loadu_pd(a[ii] + d);
#pragma GCC unroll 8
            for (int jj = 0; jj < TJ; ++jj)
                acc[jj][ii] = _mm512_fmadd_pd(av, bv[jj], acc[jj][ii]);
        }
    }
    for (int jj = 0; jj < TJ; ++jj) {
        for (int ii = 0; ii < TI; ++ii) {
            alignas(64) double lanes[8];
            _mm512_store_pd(lanes, acc[jj][ii]);
            double sum = ((lanes[0] + lanes[1]) + (lanes[2] + lanes[3])) + ((lanes[4] + lanes[5]) + (lanes[6] + lanes[7]));
            for (std::size_t d = whole; d < dim; ++d)
                sum = std::fma(a[ii][d], b[jj][d], sum);
            out[jj][ii] = sum;
        }
    }
}

template<int TI, int TJ>
struct Tile256
{
    static constexpr TileFunction function = dotTile256<TI, TJ>;
};

template<int TI, int TJ>
struct Tile512
{
    static constexpr TileFunction function = dotTile512<TI, TJ>;
};

template<template<int, int> class Tile, int TJ>
constexpr std::array<TileFunction, kTileRows> tileColumn()
{
    return {Tile<1, TJ>::function, Tile<2, TJ>::function, Tile<3, TJ>::function, Tile<4, TJ>::function};
}

TileFunction vectorTile(DotKernel kernel, int rows, int cols)
{
    static constexpr std::array<std::array<TileFunction, kTileRows>, 3> narrow = {
        tileColumn<Tile256, 1>(), tileColumn<Tile256, 2>(), tileColumn<Tile256, 3>()};
    static constexpr std::array<std::array<TileFunction, kTileRows>, kMaxTileCols> wide = {
        tileColumn<Tile512, 1>(), tileColumn<Tile512, 2>(), tileColumn<Tile512, 3>(),
        tileColumn<Tile512, 4>(), tileColumn<Tile512, 5>(), tileColumn<Tile512, 6>()};
    const auto r = static_cast<std::size_t>(rows - 1);
    const auto c = static_cast<std::size_t>(cols - 1);
    return kernel == DotKernel::Avx512 ? wide[c][r] : narrow[c][r];
}

// Squared distances of four template frames to one signal frame from their
// norms and dot products, into squared: the same operations as the
// cell-by-cell form below, four lanes at a time. Returns a bit for each cell
// (1 << r) that needs the direct sum instead.
__attribute__((target("avx2"))) int fourSquared(const double *templateNorms, double signalNorm, const double *dots,
                                                double *squared)
{
    const __m256d norms = _mm256_add_pd(_mm256_loadu_pd(templateNorms), _mm256_set1_pd(signalNorm));
    const __m256d expanded = _mm256_sub_pd(norms, _mm256_mul_pd(_mm256_set1_pd(2.0), _mm256_loadu_pd(dots)));
    const __m256d kept = _mm256_and_pd(
        _mm256_cmp_pd(expanded, _mm256_mul_pd(_mm256_set1_pd(kCancellationShare), norms), _CMP_GE_OQ),
        _mm256_cmp_pd(norms, _mm256_setzero_pd(), _CMP_NEQ_UQ));
    _mm256_storeu_pd(squared, expanded);
    return ~_mm256_movemask_pd(kept) & 0xF;
}

// Squared distances, summed directly, of four template frames (interleaved:
// value d of frame r at quad[4 d + r]) to one signal frame: each lane the
// same subtractions, products and additions in the same order as
// framedifference::paddedSquaredSum (no fused multiply-add), so the same
// bits as summing each cell alone.
__attribute__((target("avx2"))) void quadSquaredSums(const double *quad, const double *signal, std::size_t dim,
                                                     double *sums)
{
    __m256d sum = _mm256_setzero_pd();
    for (std::size_t d = 0; d < dim; ++d) {
        const __m256d e = _mm256_sub_pd(_mm256_loadu_pd(quad + 4 * d), _mm256_set1_pd(signal[d]));
        sum = _mm256_add_pd(sum, _mm256_mul_pd(e, e));
    }
    _mm256_storeu_pd(sums, sum);
}

// Four squared distances made distances and added to out with their weight,
// four lanes at a time: the operations of the cell-by-cell form below.
__attribute__((target("avx2"))) void addFourSquared(const double *squared, double weight, double scale, double *out)
{
    const __m256d distances = _mm256_mul_pd(_mm256_sqrt_pd(_mm256_loadu_pd(squared)), _mm256_set1_pd(scale));
    _mm256_storeu_pd(out, _mm256_add_pd(_mm256_loadu_pd(out), _mm256_mul_pd(_mm256_set1_pd(weight), distances)));
}

DotKernel processorKernel()
{
    // Benchmarks measure a processor without AVX-512 on one that has it.
    const char *forced = std::getenv("TARVIK_DOT_KERNEL");
    const bool avx2Only = forced != nullptr && std::string_view(forced) == "avx2";
    if (!avx2Only && __builtin_cpu_supports("avx512f"))
        return DotKernel::Avx512;
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"))
        return DotKernel::Avx2;
    return DotKernel::None;
}

#else

TileFunction vectorTile(DotKernel, int, int)
{
    return nullptr;
}

int fourSquared(const double *, double, const double *, double *)
{
    return 0xF;
}

void quadSquaredSums(const double *, const double *, std::size_t, double *) {}

void addFourSquared(const double *, double, double, double *) {}

DotKernel processorKernel()
{
    return DotKernel::None;
}

#endif

// Signal frames per tile of the kernel.
int tileColumns(DotKernel kernel)
{
    return kernel == DotKernel::Avx512 ? kMaxTileCols : 3;
}

double selfDot(DotKernel kernel, const double *row, std::size_t dim)
{
    double out[kMaxTileCols][kTileRows];
    vectorTile(kernel, 1, 1)(&row, &row, dim, out);
    return out[0][0];
}

// Squared distances, summed directly, of `count` (at most kTileRows) template
// frames to one signal frame, all `dim` values long: for each cell the same
// subtractions, products and additions in the same order as
// framedifference::paddedSquaredSum, so the results are the same bits, but
// the cells' chains of additions interleaved so that each does not wait for
// the latency of the one before (summed one cell after another, the cells of
// two silent stretches were a twelfth of a spectrum alignment).
void directSquaredSums(const double *const rows[], int count, const double *signal, std::size_t dim, double *sums)
{
    const double *a[kTileRows];
    for (int r = 0; r < kTileRows; ++r)
        a[r] = rows[r < count ? r : 0];
    double s0 = 0.0;
    double s1 = 0.0;
    double s2 = 0.0;
    double s3 = 0.0;
    for (std::size_t d = 0; d < dim; ++d) {
        const double v = signal[d];
        const double e0 = a[0][d] - v;
        const double e1 = a[1][d] - v;
        const double e2 = a[2][d] - v;
        const double e3 = a[3][d] - v;
        s0 += e0 * e0;
        s1 += e1 * e1;
        s2 += e2 * e2;
        s3 += e3 * e3;
    }
    const double all[kTileRows] = {s0, s1, s2, s3};
    std::copy(all, all + count, sums);
}

// Dimension shared by every frame of both streams, or 0 when they differ or
// a frame is empty.
std::size_t commonDimension(const FrameDistanceMatrix::Stream &a, const FrameDistanceMatrix::Stream &b)
{
    const std::size_t dim = a.front().size();
    const auto same = [dim](const FrameDistanceMatrix::Frame &f) { return f.size() == dim; };
    if (dim == 0 || !std::all_of(a.begin(), a.end(), same) || !std::all_of(b.begin(), b.end(), same))
        return 0;
    return dim;
}

// Contiguous share of `count` items for this thread, as a static schedule.
std::pair<std::size_t, std::size_t> shareOf(std::size_t count)
{
    const auto threads = static_cast<std::size_t>(omp_get_num_threads());
    const auto thread = static_cast<std::size_t>(omp_get_thread_num());
    const std::size_t q = count / threads;
    const std::size_t r = count % threads;
    const std::size_t begin = thread * q + std::min(thread, r);
    return {begin, begin + q + (thread < r ? 1 : 0)};
}

} // namespace

FrameDistanceMatrix::FrameDistanceMatrix(const Side &templateStreams, const Side &signalStreams,
                                         const std::vector<double> &weights,
                                         const std::vector<double> &dimensionScale, bool parallel)
    : FrameDistanceMatrix(templateStreams, signalStreams, weights, dimensionScale, parallel, bestKernel())
{
}

FrameDistanceMatrix::FrameDistanceMatrix(const Side &templateStreams, const Side &signalStreams,
                                         const std::vector<double> &weights,
                                         const std::vector<double> &dimensionScale, bool parallel, DotKernel kernel)
    : m_template(templateStreams)
    , m_signal(signalStreams)
    , m_weights(weights)
    , m_dimensionScale(dimensionScale)
    , m_parallel(parallel)
    , m_kernel(supports(kernel) ? kernel : DotKernel::None)
    , m_m(templateStreams.empty() ? 0 : templateStreams.front().size())
    , m_n(signalStreams.empty() ? 0 : signalStreams.front().size())
{
    planStreams();
}

FrameDistanceMatrix::DotKernel FrameDistanceMatrix::bestKernel()
{
    static const DotKernel best = processorKernel();
    return best;
}

bool FrameDistanceMatrix::supports(DotKernel kernel)
{
    const DotKernel best = bestKernel();
    return kernel == DotKernel::None || kernel == best || (kernel == DotKernel::Avx2 && best == DotKernel::Avx512);
}

void FrameDistanceMatrix::planStreams()
{
    m_plans.resize(m_weights.size());
    for (std::size_t s = 0; s < m_weights.size(); ++s) {
        const Stream &a = m_template[s];
        const Stream &b = m_signal[s];
        StreamPlan &plan = m_plans[s];
        if (a.size() < m_m || b.size() < m_n || a.empty() || b.empty())
            continue; // cells whose frames exist are handled one by one
        plan.dim = commonDimension(a, b);
        if (plan.dim == 0)
            continue;
        plan.scale = scaleFor(plan.dim, m_dimensionScale);
        plan.kind = plan.dim == 1 ? Kind::Scalar : m_kernel != DotKernel::None ? Kind::Wide : Kind::Generic;
        if (plan.kind == Kind::Scalar) {
            // Contiguous copies, so a row of cells is one vector loop.
            plan.templateNorms.resize(m_m);
            plan.signalNorms.resize(m_n);
            for (std::size_t t = 0; t < m_m; ++t)
                plan.templateNorms[t] = a[t][0];
            for (std::size_t j = 0; j < m_n; ++j)
                plan.signalNorms[j] = b[j][0];
        }
        if (plan.kind != Kind::Wide)
            continue;
        plan.templateNorms.resize(m_m);
        plan.signalNorms.resize(m_n);
        for (std::size_t t = 0; t < m_m; ++t)
            plan.templateNorms[t] = selfDot(m_kernel, a[t].data(), plan.dim);
        for (std::size_t j = 0; j < m_n; ++j)
            plan.signalNorms[j] = selfDot(m_kernel, b[j].data(), plan.dim);
        // Frames interleaved by fours for the direct sums (with normalised
        // features most cells of similar takes need them). A last group of
        // fewer frames is left out: its cells are summed one by one.
        const std::size_t grouped = m_m / kTileRows * kTileRows;
        plan.templateQuads.resize(grouped * plan.dim);
        for (std::size_t t = 0; t < grouped; ++t)
            for (std::size_t d = 0; d < plan.dim; ++d)
                plan.templateQuads[(t / kTileRows * plan.dim + d) * kTileRows + t % kTileRows] = a[t][d];
    }
    // One-value streams cost a nanosecond or two a cell: waking and joining
    // threads for every block of rows would cost more than it saves.
    const bool costly =
        std::any_of(m_plans.begin(), m_plans.end(), [](const StreamPlan &plan) { return plan.kind != Kind::Scalar; });
    m_threads = m_parallel && costly && m_m > 100 && m_n > 100;
}

double FrameDistanceMatrix::scaleFor(std::size_t dimension, const std::vector<double> &dimensionScale)
{
    return dimension < dimensionScale.size() ? dimensionScale[dimension]
                                             : 1.0 / std::sqrt(static_cast<double>(dimension));
}

double FrameDistanceMatrix::frameDistance(const Frame &a, const Frame &b, const std::vector<double> &dimensionScale)
{
    if (a.empty() || b.empty())
        return 0.0;
    return std::sqrt(framedifference::paddedSquaredSum(a, b)) * scaleFor(std::max(a.size(), b.size()), dimensionScale);
}

double FrameDistanceMatrix::cellDistance(std::size_t t, std::size_t j) const
{
    double sum = 0.0;
    for (std::size_t s = 0; s < m_weights.size(); ++s) {
        const Stream &a = m_template[s];
        const Stream &b = m_signal[s];
        if (t < a.size() && j < b.size())
            sum += m_weights[s] * frameDistance(a[t], b[j], m_dimensionScale);
    }
    return sum;
}

void FrameDistanceMatrix::fillRowsDirect(std::size_t j0, std::size_t j1, double *out) const
{
#pragma omp parallel for schedule(static) if (m_threads)
    for (long long j = static_cast<long long>(j0); j < static_cast<long long>(j1); ++j)
        for (std::size_t t = 0; t < m_m; ++t)
            out[(static_cast<std::size_t>(j) - j0) * m_m + t] = cellDistance(t, static_cast<std::size_t>(j));
}

void FrameDistanceMatrix::addWideStream(std::size_t s, std::size_t j0, std::size_t j1, std::size_t outStart,
                                        double *out) const
{
    const StreamPlan &plan = m_plans[s];
    const Stream &a = m_template[s];
    const Stream &b = m_signal[s];
    const double weight = m_weights[s];
    const int tileCols = tileColumns(m_kernel);
    for (std::size_t t0 = 0; t0 < m_m; t0 += kTemplateBlock) {
        const std::size_t tEnd = std::min(m_m, t0 + kTemplateBlock);
        for (std::size_t j = j0; j < j1; j += static_cast<std::size_t>(tileCols)) {
            const int cols = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(tileCols), j1 - j));
            const double *bRows[kMaxTileCols];
            for (int c = 0; c < cols; ++c)
                bRows[c] = b[j + static_cast<std::size_t>(c)].data();
            for (std::size_t t = t0; t < tEnd; t += kTileRows) {
                const int rows = static_cast<int>(std::min<std::size_t>(kTileRows, tEnd - t));
                const double *aRows[kTileRows];
                for (int r = 0; r < rows; ++r)
                    aRows[r] = a[t + static_cast<std::size_t>(r)].data();
                double dots[kMaxTileCols][kTileRows];
                vectorTile(m_kernel, rows, cols)(aRows, bRows, plan.dim, dots);
                for (int c = 0; c < cols; ++c) {
                    const std::size_t jj = j + static_cast<std::size_t>(c);
                    double *cells = out + (jj - outStart) * m_m + t;
                    if (rows == kTileRows) {
                        // A whole group (t is a multiple of four here): the
                        // cells that need it summed directly, all four side
                        // by side in one vector.
                        double squared[kTileRows];
                        const int needs =
                            fourSquared(plan.templateNorms.data() + t, plan.signalNorms[jj], dots[c], squared);
                        if (needs != 0) {
                            double sums[kTileRows];
                            quadSquaredSums(plan.templateQuads.data() + t * plan.dim, bRows[c], plan.dim, sums);
                            for (int r = 0; r < kTileRows; ++r)
                                if (needs & (1 << r))
                                    squared[r] = sums[r];
                        }
                        addFourSquared(squared, weight, plan.scale, cells);
                        continue;
                    }
                    double squared[kTileRows];
                    const double *direct[kTileRows];
                    int directRow[kTileRows];
                    int directCount = 0;
                    for (int r = 0; r < rows; ++r) {
                        const std::size_t tt = t + static_cast<std::size_t>(r);
                        const double norms = plan.templateNorms[tt] + plan.signalNorms[jj];
                        squared[r] = norms - 2.0 * dots[c][r];
                        if (!(squared[r] >= kCancellationShare * norms) || norms == 0.0) {
                            direct[directCount] = aRows[r];
                            directRow[directCount++] = r;
                        }
                    }
                    if (directCount > 0) {
                        double sums[kTileRows];
                        directSquaredSums(direct, directCount, bRows[c], plan.dim, sums);
                        for (int i = 0; i < directCount; ++i)
                            squared[directRow[i]] = sums[i];
                    }
                    for (int r = 0; r < rows; ++r)
                        cells[r] += weight * (std::sqrt(squared[r]) * plan.scale);
                }
            }
        }
    }
}

void FrameDistanceMatrix::addStream(std::size_t s, std::size_t j0, std::size_t j1, std::size_t outStart,
                                    double *out) const
{
    const StreamPlan &plan = m_plans[s];
    const Stream &a = m_template[s];
    const Stream &b = m_signal[s];
    const double weight = m_weights[s];
    switch (plan.kind) {
    case Kind::Scalar: {
        const double *x = plan.templateNorms.data(); // the values themselves here
        const double scale = plan.scale;
        for (std::size_t j = j0; j < j1; ++j) {
            const double y = plan.signalNorms[j];
            double *row = out + (j - outStart) * m_m;
#pragma omp simd
            for (std::size_t t = 0; t < m_m; ++t)
                row[t] += weight * (std::fabs(x[t] - y) * scale);
        }
        break;
    }
    case Kind::Wide:
        addWideStream(s, j0, j1, outStart, out);
        break;
    case Kind::Generic:
        for (std::size_t j = j0; j < j1 && j < b.size(); ++j)
            for (std::size_t t = 0; t < m_m && t < a.size(); ++t)
                out[(j - outStart) * m_m + t] += weight * frameDistance(a[t], b[j], m_dimensionScale);
        break;
    }
}

void FrameDistanceMatrix::fillRows(std::size_t j0, std::size_t j1, double *out) const
{
#pragma omp parallel if (m_threads)
    {
        const auto [first, last] = shareOf(j1 - j0);
        fillRowsSerial(j0 + first, j0 + last, out + first * m_m);
    }
}

void FrameDistanceMatrix::fillRowsSerial(std::size_t j0, std::size_t j1, double *out) const
{
    if (j0 >= j1)
        return;
    std::fill(out, out + (j1 - j0) * m_m, 0.0);
    for (std::size_t s = 0; s < m_plans.size(); ++s)
        addStream(s, j0, j1, j0, out);
}

std::vector<double> FrameDistanceMatrix::fill() const
{
    std::vector<double> matrix(m_m * m_n);
    fillRows(0, m_n, matrix.data());
    return matrix;
}

std::vector<double> FrameDistanceMatrix::fillDirect() const
{
    std::vector<double> matrix(m_m * m_n);
    fillRowsDirect(0, m_n, matrix.data());
    return matrix;
}

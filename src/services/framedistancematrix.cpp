#include "services/framedistancematrix.h"

#include "services/helpers/framedifference.h"

#include <omp.h>

#include <algorithm>
#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#define TARVIK_HAVE_AVX2_KERNEL 1
#endif

namespace {

// Below this share of |a|^2 + |b|^2 the expansion can lose more than about
// 1e-11 of the squared distance (rounding of dot products over 513 values is
// at most a few hundred ulps of the norms), so the cell is summed directly.
constexpr double kCancellationShare = 1e-3;

constexpr int kTileRows = 4;               // template frames per tile
constexpr int kTileCols = 3;               // signal frames per tile
constexpr std::size_t kTemplateBlock = 32; // template frames kept in L2 while a thread's rows pass

using TileFunction = void (*)(const double *const *, const double *const *, std::size_t, double (*)[kTileRows]);

#ifdef TARVIK_HAVE_AVX2_KERNEL

// Dot products of TJ signal rows with TI template rows. Each cell sums four
// lanes of fused multiply-adds over d = 0, 4, 8, ..., adds the lanes as
// (0 + 1) + (2 + 3), then the remaining dimensions one by one: the same
// operations for every cell whatever the tile's shape.
template<int TI, int TJ>
__attribute__((target("avx2,fma"))) void dotTile(const double *const *a, const double *const *b, std::size_t dim,
                                                  double (*out)[kTileRows])
{
    __m256d acc[TJ][TI];
    for (int jj = 0; jj < TJ; ++jj)
        for (int ii = 0; ii < TI; ++ii)
            acc[jj][ii] = _mm256_setzero_pd();
    const std::size_t whole = dim - dim % 4;
    for (std::size_t d = 0; d < whole; d += 4) {
        __m256d bv[TJ];
        for (int jj = 0; jj < TJ; ++jj)
            bv[jj] = _mm256_loadu_pd(b[jj] + d);
        for (int ii = 0; ii < TI; ++ii) {
            const __m256d av = _mm256_loadu_pd(a[ii] + d);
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

TileFunction tileFunction(int rows, int cols)
{
    static constexpr TileFunction table[kTileCols][kTileRows] = {
        {dotTile<1, 1>, dotTile<2, 1>, dotTile<3, 1>, dotTile<4, 1>},
        {dotTile<1, 2>, dotTile<2, 2>, dotTile<3, 2>, dotTile<4, 2>},
        {dotTile<1, 3>, dotTile<2, 3>, dotTile<3, 3>, dotTile<4, 3>},
    };
    return table[cols - 1][rows - 1];
}

bool haveKernel()
{
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

#else

TileFunction tileFunction(int, int)
{
    return nullptr;
}

bool haveKernel()
{
    return false;
}

#endif

double selfDot(const double *row, std::size_t dim)
{
    double out[kTileCols][kTileRows];
    tileFunction(1, 1)(&row, &row, dim, out);
    return out[0][0];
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
    : m_template(templateStreams)
    , m_signal(signalStreams)
    , m_weights(weights)
    , m_dimensionScale(dimensionScale)
    , m_parallel(parallel)
    , m_kernel(haveKernel())
    , m_m(templateStreams.empty() ? 0 : templateStreams.front().size())
    , m_n(signalStreams.empty() ? 0 : signalStreams.front().size())
{
    planStreams();
}

bool FrameDistanceMatrix::threads() const
{
    return m_parallel && m_m > 100 && m_n > 100;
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
        plan.kind = plan.dim == 1 ? Kind::Scalar : m_kernel ? Kind::Wide : Kind::Generic;
        if (plan.kind != Kind::Wide)
            continue;
        plan.templateNorms.resize(m_m);
        plan.signalNorms.resize(m_n);
#pragma omp parallel for schedule(static) if (threads())
        for (long long t = 0; t < static_cast<long long>(m_m); ++t)
            plan.templateNorms[static_cast<std::size_t>(t)] = selfDot(a[static_cast<std::size_t>(t)].data(), plan.dim);
#pragma omp parallel for schedule(static) if (threads())
        for (long long j = 0; j < static_cast<long long>(m_n); ++j)
            plan.signalNorms[static_cast<std::size_t>(j)] = selfDot(b[static_cast<std::size_t>(j)].data(), plan.dim);
    }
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
#pragma omp parallel for schedule(static) if (threads())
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
    for (std::size_t t0 = 0; t0 < m_m; t0 += kTemplateBlock) {
        const std::size_t tEnd = std::min(m_m, t0 + kTemplateBlock);
        for (std::size_t j = j0; j < j1; j += kTileCols) {
            const int cols = static_cast<int>(std::min<std::size_t>(kTileCols, j1 - j));
            const double *bRows[kTileCols];
            for (int c = 0; c < cols; ++c)
                bRows[c] = b[j + static_cast<std::size_t>(c)].data();
            for (std::size_t t = t0; t < tEnd; t += kTileRows) {
                const int rows = static_cast<int>(std::min<std::size_t>(kTileRows, tEnd - t));
                const double *aRows[kTileRows];
                for (int r = 0; r < rows; ++r)
                    aRows[r] = a[t + static_cast<std::size_t>(r)].data();
                double dots[kTileCols][kTileRows];
                tileFunction(rows, cols)(aRows, bRows, plan.dim, dots);
                for (int c = 0; c < cols; ++c) {
                    const std::size_t jj = j + static_cast<std::size_t>(c);
                    for (int r = 0; r < rows; ++r) {
                        const std::size_t tt = t + static_cast<std::size_t>(r);
                        const double norms = plan.templateNorms[tt] + plan.signalNorms[jj];
                        double squared = norms - 2.0 * dots[c][r];
                        if (!(squared >= kCancellationShare * norms) || norms == 0.0)
                            squared = framedifference::paddedSquaredSum(a[tt], b[jj]);
                        out[(jj - outStart) * m_m + tt] += weight * (std::sqrt(squared) * plan.scale);
                    }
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
    case Kind::Scalar:
        for (std::size_t j = j0; j < j1; ++j) {
            const double y = b[j][0];
            double *row = out + (j - outStart) * m_m;
            for (std::size_t t = 0; t < m_m; ++t)
                row[t] += weight * (std::fabs(a[t][0] - y) * plan.scale);
        }
        break;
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
    std::fill(out, out + (j1 - j0) * m_m, 0.0);
#pragma omp parallel if (threads())
    {
        const auto [first, last] = shareOf(j1 - j0);
        for (std::size_t s = 0; s < m_plans.size(); ++s)
            if (first < last)
                addStream(s, j0 + first, j0 + last, j0, out);
    }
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

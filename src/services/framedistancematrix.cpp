#include "services/framedistancematrix.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TARVIK_HAVE_AVX2_KERNEL 1
#endif

namespace framedistance {

namespace {

std::size_t frameCount(const Side &side)
{
    return side.empty() ? 0 : side.front().size();
}

double cellDistance(const Problem &p, std::size_t t, std::size_t j)
{
    double sum = 0.0;
    for (std::size_t s = 0; s < p.weights.size(); ++s) {
        const Stream &a = p.templateStreams[s];
        const Stream &b = p.signalStreams[s];
        if (t < a.size() && j < b.size())
            sum += p.weights[s] * frameDistance(a[t], b[j], p.dimensionScale);
    }
    return sum;
}

bool useThreads(const Problem &p)
{
    return p.parallel && frameCount(p.templateStreams) > 100 && frameCount(p.signalStreams) > 100;
}

// --- Fast fill ------------------------------------------------------------

enum class StreamKind { Missing, Scalar, Wide, Irregular };

// Dimension shared by every frame of both sides, or 0 when they differ or a
// frame is empty.
std::size_t commonDimension(const Stream &a, const Stream &b)
{
    const std::size_t dim = a.front().size();
    const auto same = [dim](const Frame &f) { return f.size() == dim; };
    if (dim == 0 || !std::all_of(a.begin(), a.end(), same) || !std::all_of(b.begin(), b.end(), same))
        return 0;
    return dim;
}

struct StreamPlan
{
    StreamKind kind = StreamKind::Missing;
    std::size_t dim = 0;
    double scale = 1.0;
    std::vector<double> templateData; // [t * dim + d], wide streams only
    std::vector<double> signalData;   // [j * dim + d]
    std::vector<double> templateNorms;
    std::vector<double> signalNorms;
};

#ifdef TARVIK_HAVE_AVX2_KERNEL

// Dot products of TJ signal rows with TI template rows. Each cell sums four
// lanes of fused multiply-adds over d = 0, 4, 8, ..., adds the lanes as
// (0 + 1) + (2 + 3), then the remaining dimensions one by one: the same
// operations for every cell whatever the tile's shape.
template<int TI, int TJ>
__attribute__((target("avx2,fma"))) void dotTile(const double *const *a, const double *const *b,
                                                  std::size_t dim, double (*out)[4])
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

using TileFunction = void (*)(const double *const *, const double *const *, std::size_t, double (*)[4]);

constexpr int kTileRows = 4;   // template frames per tile
constexpr int kTileCols = 3;   // signal frames per tile
constexpr std::size_t kTemplateBlock = 32; // template frames kept in L2
constexpr std::size_t kSignalChunk = 24;   // signal frames per parallel work item

TileFunction tileFunction(int rows, int cols)
{
    static constexpr TileFunction table[kTileCols][kTileRows] = {
        {dotTile<1, 1>, dotTile<2, 1>, dotTile<3, 1>, dotTile<4, 1>},
        {dotTile<1, 2>, dotTile<2, 2>, dotTile<3, 2>, dotTile<4, 2>},
        {dotTile<1, 3>, dotTile<2, 3>, dotTile<3, 3>, dotTile<4, 3>},
    };
    return table[cols - 1][rows - 1];
}

bool haveAvx2Kernel()
{
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

double selfDot(const double *row, std::size_t dim)
{
    double out[1][4];
    tileFunction(1, 1)(&row, &row, dim, out);
    return out[0][0];
}

// Below this share of |a|^2 + |b|^2 the expansion can lose more than about
// 1e-11 of the squared distance (rounding of dot products over 513 values is
// at most a few hundred ulps of the norms), so the cell is summed directly.
constexpr double kCancellationShare = 1e-3;

double wideDistance(const StreamPlan &plan, std::size_t t, std::size_t j, double dot)
{
    const double norms = plan.templateNorms[t] + plan.signalNorms[j];
    double squared = norms - 2.0 * dot;
    if (!(squared >= kCancellationShare * norms) || norms == 0.0) {
        const double *a = plan.templateData.data() + t * plan.dim;
        const double *b = plan.signalData.data() + j * plan.dim;
        squared = 0.0;
        for (std::size_t d = 0; d < plan.dim; ++d) {
            const double diff = a[d] - b[d];
            squared += diff * diff;
        }
    }
    return std::sqrt(squared) * plan.scale;
}

void addWideStream(const StreamPlan &plan, double weight, std::size_t m, std::size_t j0, std::size_t j1,
                   std::vector<double> &matrix)
{
    for (std::size_t t0 = 0; t0 < m; t0 += kTemplateBlock) {
        const std::size_t tEnd = std::min(m, t0 + kTemplateBlock);
        for (std::size_t j = j0; j < j1; j += kTileCols) {
            const int cols = static_cast<int>(std::min<std::size_t>(kTileCols, j1 - j));
            const double *b[kTileCols];
            for (int c = 0; c < cols; ++c)
                b[c] = plan.signalData.data() + (j + c) * plan.dim;
            for (std::size_t t = t0; t < tEnd; t += kTileRows) {
                const int rows = static_cast<int>(std::min<std::size_t>(kTileRows, tEnd - t));
                const double *a[kTileRows];
                for (int r = 0; r < rows; ++r)
                    a[r] = plan.templateData.data() + (t + r) * plan.dim;
                double dots[kTileCols][4];
                tileFunction(rows, cols)(a, b, plan.dim, dots);
                for (int c = 0; c < cols; ++c)
                    for (int r = 0; r < rows; ++r)
                        matrix[(j + c) * m + t + r] += weight * wideDistance(plan, t + r, j + c, dots[c][r]);
            }
        }
    }
}

#endif // TARVIK_HAVE_AVX2_KERNEL

StreamPlan planStream(const Stream &a, const Stream &b, std::size_t m, std::size_t n,
                      const std::vector<double> &dimensionScale)
{
    StreamPlan plan;
    if (a.size() < m || b.size() < n || a.empty() || b.empty())
        return plan; // cells whose frames exist are handled per cell
    plan.dim = commonDimension(a, b);
    if (plan.dim == 0) {
        plan.kind = StreamKind::Irregular;
        return plan;
    }
    plan.scale = scaleFor(plan.dim, dimensionScale);
    if (plan.dim == 1) {
        plan.kind = StreamKind::Scalar;
        return plan;
    }
    plan.kind = StreamKind::Wide;
    const auto flatten = [dim = plan.dim](const Stream &s, std::size_t frames) {
        std::vector<double> data(frames * dim);
        for (std::size_t f = 0; f < frames; ++f)
            std::copy(s[f].begin(), s[f].end(), data.begin() + static_cast<std::ptrdiff_t>(f * dim));
        return data;
    };
    plan.templateData = flatten(a, m);
    plan.signalData = flatten(b, n);
    return plan;
}

void addStream(const Problem &p, std::size_t s, const StreamPlan &plan, std::size_t m, std::size_t j0,
               std::size_t j1, std::vector<double> &matrix)
{
    const double weight = p.weights[s];
    const Stream &a = p.templateStreams[s];
    const Stream &b = p.signalStreams[s];
    switch (plan.kind) {
    case StreamKind::Scalar:
        for (std::size_t j = j0; j < j1; ++j) {
            const double y = b[j][0];
            double *row = matrix.data() + j * m;
            for (std::size_t t = 0; t < m; ++t)
                row[t] += weight * (std::fabs(a[t][0] - y) * plan.scale);
        }
        break;
    case StreamKind::Wide:
#ifdef TARVIK_HAVE_AVX2_KERNEL
        addWideStream(plan, weight, m, j0, j1, matrix);
        break;
#endif
    case StreamKind::Missing:
    case StreamKind::Irregular:
        for (std::size_t j = j0; j < j1 && j < b.size(); ++j)
            for (std::size_t t = 0; t < m && t < a.size(); ++t)
                matrix[j * m + t] += weight * frameDistance(a[t], b[j], p.dimensionScale);
        break;
    }
}

} // namespace

double scaleFor(std::size_t dimension, const std::vector<double> &dimensionScale)
{
    return dimension < dimensionScale.size() ? dimensionScale[dimension]
                                             : 1.0 / std::sqrt(static_cast<double>(dimension));
}

double frameDistance(const Frame &a, const Frame &b, const std::vector<double> &dimensionScale)
{
    if (a.empty() || b.empty())
        return 0.0;
    const std::size_t common = std::min(a.size(), b.size());
    double sum = 0.0;
    for (std::size_t d = 0; d < common; ++d) {
        const double diff = a[d] - b[d];
        sum += diff * diff;
    }
    const Frame &longer = a.size() > b.size() ? a : b;
    for (std::size_t d = common; d < longer.size(); ++d)
        sum += longer[d] * longer[d];
    return std::sqrt(sum) * scaleFor(longer.size(), dimensionScale);
}

std::vector<double> fillDirect(const Problem &p)
{
    const std::size_t m = frameCount(p.templateStreams);
    const std::size_t n = frameCount(p.signalStreams);
    std::vector<double> matrix(m * n, 0.0);
    const auto rows = static_cast<long long>(n);
#pragma omp parallel for schedule(static) if (useThreads(p))
    for (long long j = 0; j < rows; ++j)
        for (std::size_t t = 0; t < m; ++t)
            matrix[static_cast<std::size_t>(j) * m + t] = cellDistance(p, t, static_cast<std::size_t>(j));
    return matrix;
}

std::vector<double> fillFast(const Problem &p)
{
#ifdef TARVIK_HAVE_AVX2_KERNEL
    if (!haveAvx2Kernel())
        return fillDirect(p);
    const std::size_t m = frameCount(p.templateStreams);
    const std::size_t n = frameCount(p.signalStreams);
    std::vector<double> matrix(m * n, 0.0);
    std::vector<StreamPlan> plans;
    plans.reserve(p.weights.size());
    for (std::size_t s = 0; s < p.weights.size(); ++s)
        plans.push_back(planStream(p.templateStreams[s], p.signalStreams[s], m, n, p.dimensionScale));

    const bool threads = useThreads(p);
    for (StreamPlan &plan : plans) {
        if (plan.kind != StreamKind::Wide)
            continue;
        plan.templateNorms.resize(m);
        plan.signalNorms.resize(n);
#pragma omp parallel for schedule(static) if (threads)
        for (long long t = 0; t < static_cast<long long>(m); ++t)
            plan.templateNorms[t] = selfDot(plan.templateData.data() + t * plan.dim, plan.dim);
#pragma omp parallel for schedule(static) if (threads)
        for (long long j = 0; j < static_cast<long long>(n); ++j)
            plan.signalNorms[j] = selfDot(plan.signalData.data() + j * plan.dim, plan.dim);
    }

    const auto chunks = static_cast<long long>((n + kSignalChunk - 1) / kSignalChunk);
#pragma omp parallel for schedule(static) if (threads)
    for (long long c = 0; c < chunks; ++c) {
        const std::size_t j0 = static_cast<std::size_t>(c) * kSignalChunk;
        const std::size_t j1 = std::min(n, j0 + kSignalChunk);
        for (std::size_t s = 0; s < plans.size(); ++s)
            addStream(p, s, plans[s], m, j0, j1, matrix);
    }
    return matrix;
#else
    return fillDirect(p);
#endif
}

} // namespace framedistance

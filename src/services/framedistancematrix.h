#pragma once

#include <cstddef>
#include <vector>

// The frame-distance matrix of the multi-stream alignment: entry j * m + t is
// the weighted sum over the streams of the distance of template frame t and
// signal frame j, the distance of two frames of one stream being their
// root-mean-square difference per dimension (the shorter frame padded with
// zeros; 0 when either is empty). A stream that lacks either frame adds
// nothing. m and n are the frame counts of stream 0 of each side.
//
// Every cell is computed from its own frames alone, in the same order of
// operations whatever thread or block computes it, so the values are
// bit-identical for any thread count and any division into rows.
class FrameDistanceMatrix
{
public:
    // Vector kernel of the dot products, the best the processor offers.
    enum class DotKernel { None, Avx2, Avx512 };

    using Frame = std::vector<double>;
    using Stream = std::vector<Frame>;
    using Side = std::vector<Stream>;

    // The sides, weights (one per stream that enters) and scale table are
    // referenced, not copied: they must outlive this object. With parallel
    // false, 100 frames or fewer on either side, or only one-value streams,
    // one thread fills.
    FrameDistanceMatrix(const Side &templateStreams, const Side &signalStreams, const std::vector<double> &weights,
                        const std::vector<double> &dimensionScale, bool parallel = true);
    // The same with a given kernel (tests: every kernel the processor runs
    // must give the definition's values); one it cannot run counts as None.
    FrameDistanceMatrix(const Side &templateStreams, const Side &signalStreams, const std::vector<double> &weights,
                        const std::vector<double> &dimensionScale, bool parallel, DotKernel kernel);

    // The best kernel this processor runs.
    static DotKernel bestKernel();
    static bool supports(DotKernel kernel);

    std::size_t templateFrames() const { return m_m; }
    std::size_t signalFrames() const { return m_n; }

    // Rows j0 .. j1 - 1 (signal frames) into out, row j at (j - j0) * m.
    // Wide streams of one dimension throughout use
    // |a - b|^2 = |a|^2 + |b|^2 - 2 a.b with the dot products computed in
    // cache-sized tiles, and the direct sum for the few cells where that
    // expansion would lose digits to cancellation; one-value streams take
    // |a - b|. Within 1e-9 relative of the definition. Without AVX2 and FMA
    // (or AVX-512) every cell is computed straight from the definition.
    void fillRows(std::size_t j0, std::size_t j1, double *out) const;
    // The same on the calling thread alone (the same values).
    void fillRowsSerial(std::size_t j0, std::size_t j1, double *out) const;
    // Whether fills are worth sharing among threads (see the constructor).
    bool usesThreads() const { return m_threads; }
    // The same rows straight from the definition, cell by cell.
    void fillRowsDirect(std::size_t j0, std::size_t j1, double *out) const;

    // The whole matrix either way (tests and benchmarks).
    std::vector<double> fill() const;
    std::vector<double> fillDirect() const;

    // Distance of two frames of one stream, straight from the definition.
    static double frameDistance(const Frame &a, const Frame &b, const std::vector<double> &dimensionScale);
    // 1 / sqrt(dimension), looked up in the table when it holds the entry.
    static double scaleFor(std::size_t dimension, const std::vector<double> &dimensionScale);

private:
    enum class Kind { Generic, Scalar, Wide };
    struct StreamPlan
    {
        Kind kind = Kind::Generic;
        std::size_t dim = 0;
        double scale = 1.0;
        // Wide streams: the frames' squared norms; one-value streams: the
        // values, contiguous.
        std::vector<double> templateNorms;
        std::vector<double> signalNorms;
        // Wide streams: the template frames by fours, value d of frame
        // 4 g + r at (g * dim + d) * 4 + r.
        std::vector<double> templateQuads;
    };

    void planStreams();
    void addStream(std::size_t s, std::size_t j0, std::size_t j1, std::size_t outStart, double *out) const;
    void addWideStream(std::size_t s, std::size_t j0, std::size_t j1, std::size_t outStart, double *out) const;
    double cellDistance(std::size_t t, std::size_t j) const;

    const Side &m_template;
    const Side &m_signal;
    const std::vector<double> &m_weights;
    const std::vector<double> &m_dimensionScale;
    bool m_parallel;
    DotKernel m_kernel = DotKernel::None;
    bool m_threads = false;
    std::size_t m_m = 0;
    std::size_t m_n = 0;
    std::vector<StreamPlan> m_plans;
};

#pragma once

#include "services/cuepointdata.h"

#include <cstddef>
#include <vector>

// Subsequence dynamic time warping of a take (the signal) against its lesson
// (the template) over several weighted feature streams at once (Sakoe and
// Chiba's recurrence with a free start and end on the signal side).
//
// A frame is the values of one analysis frame of one feature; a stream is
// [frame][dimension]; a side is [stream][frame][dimension]. Stream s of the
// template and stream s of the signal are the same feature. Frame indices of
// the path and of the mapped cue points are those of stream 0 of each side.
//
// One object serves one alignment: construct (both sides are resampled to
// their stream 0's frame count and masked), compute once, then query.
class CDTWService
{
public:
    using Frame = std::vector<double>;
    using Stream = std::vector<Frame>;
    using Side = std::vector<Stream>;

    // Coefficients scale the predecessors' accumulated costs (diagonal, same
    // template frame, same signal frame); one that is not a positive finite
    // number is refused with a warning and 1.0 used. A mask holds one factor
    // per frame of its side (resampled to the side's frame count); empty
    // means no mask. Stream 0 of each side is never masked.
    CDTWService(Side templateStreams, Side signalStreams, std::vector<double> weights, double matchCoef,
                double insertionCoef, double deletionCoef, std::vector<double> templateMask,
                std::vector<double> signalMask, bool useFixedStartEnd);

    // Fills path, signalStreamDistances, the two indices and the two costs.
    // Without data, or when the matrices cannot be allocated, they keep their
    // "no alignment" values (empty, -1, +inf).
    void compute();

    // values indexed by signal frame, carried onto the template timeline and
    // resampled by index to targetLength values; empty without a path.
    std::vector<double> applyPathToVector(const std::vector<double> &values, int targetLength) const;
    // Cue points with positions and lengths in template frames, mapped to
    // signal frames; empty without a path.
    std::vector<CuePointData> applyPathToCuePoints(const std::vector<CuePointData> &cuePoints) const;

    // Brings path to other frame rates: templateFrames entries, each a signal
    // frame of a timeline of signalFrames frames. Lets callers warp contours
    // sampled at another rate than stream 0 (both counts are stream 0's when
    // they equal them, and the path is then unchanged).
    void rescalePath(int templateFrames, int signalFrames);

    // Root-mean-square difference per dimension; the shorter frame counts as
    // padded with zeros; 0 when either frame is empty.
    double calculateDistance(const Frame &a, const Frame &b) const;
    // Weighted sum over the streams of the frame distances; a stream that
    // lacks either frame adds nothing.
    double calculateDistance(int templateFrame, int signalFrame) const;

    // Durations of the phases of the last compute, in milliseconds of wall
    // time (what the log reports).
    struct Timings
    {
        double precompute = 0.0;
        double distances = 0.0; // the calling thread filling distances or waiting for them
        double init = 0.0;
        double loop = 0.0; // the recurrence without the fill
        double path = 0.0;
        double cleanup = 0.0;
        double total = 0.0;
    };
    const Timings &timings() const { return m_timings; }

    static Stream scaleStream(const Stream &stream, std::size_t targetFrames);
    static Stream applyMask(const Stream &stream, const std::vector<double> &mask);
    void normalizeData();

    Side templateStreams;
    Side signalStreams;
    std::vector<double> weights;
    double matchCoef;
    double insertionCoef;
    double deletionCoef;
    bool useFixedStartEnd;
    int bestStartIndex = -1;
    int bestEndIndex = -1;
    double minFinalCost;
    double normalizedFinalCost;
    std::vector<int> path;
    std::vector<double> signalStreamDistances;
    std::vector<double> templateMask;
    std::vector<double> signalMask;
    std::size_t streamCount = 0;
    std::vector<double> streamWeights;
    std::vector<double> dimensionScale; // entry D: 1 / sqrt(D), entry 0: 1

private:
    // Moves of the recurrence, two bits per cell, (n + 1) x (m + 1) cells.
    class MoveMatrix;
    struct CostRow;
    struct Steps
    {
        double match;
        double deletion;
        double insertion;
    };

    void prepareWeights();
    void runRecurrence(MoveMatrix &moves);
    // Signal frames first .. last - 1 over their distances (frame j's at
    // (j - first) * m in block), from the row above; returns the last row.
    CostRow *relaxRows(CostRow (&rows)[3], CostRow *above, const double *block, std::size_t first, std::size_t last,
                       const Steps &steps, MoveMatrix &moves);
    void finishRow(const CostRow &row, int j, int n, MoveMatrix &moves);
    void backtrack(const MoveMatrix &moves);

    Timings m_timings;
};

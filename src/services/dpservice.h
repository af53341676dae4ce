#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// Plain subsequence dynamic time warping of a take (the signal) against its
// lesson (the template), unweighted over all streams, keeping both the
// distance and the accumulated matrices whole. Used to carry a take contour
// onto the lesson's timeline from the spectra alone.
//
// Sides are [stream][frame][dimension]; stream s of both sides is one
// feature. One object serves one alignment: construct, compute, apply.
class DPService
{
public:
    using Frame = std::vector<double>;
    using Stream = std::vector<Frame>;
    using Side = std::vector<Stream>;

    DPService(Side templateStreams, Side signalStreams);

    void compute();
    // values indexed by signal frame; targetLength values on the template
    // timeline, or empty without a path.
    std::vector<double> applyPathToVector(const std::vector<double> &values, int targetLength) const;

    // Euclidean distance; the shorter frame counts as padded with zeros;
    // 0 when either frame is empty.
    static double calculateDistance(const Frame &a, const Frame &b);
    void computeDistanceMatrix();
    void computeIntegralTimeDistanceMatrix();
    // Signal frame of the first smallest value of the first / last row of the
    // accumulated matrix, with that value.
    std::pair<std::size_t, double> findPositionForSignalStart() const;
    std::pair<std::size_t, double> findPositionForSignalEnd() const;
    // Each template frame gets the last signal frame the path matches to it.
    std::vector<int> performBacktracking(int endIndex) const;
    // Frames repeated or dropped (never interpolated) to targetFrames.
    static Stream scaleStream(const Stream &stream, std::size_t targetFrames);
    void normalizeData();

    Side templateStreams;
    Side signalStreams;
    std::vector<std::vector<double>> distanceMatrix; // [template frame][signal frame]
    std::vector<std::vector<double>> integralMatrix;
    std::vector<int> path;
};

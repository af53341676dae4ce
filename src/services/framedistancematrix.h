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
// operations whatever thread computes it, so the matrix is bit-identical for
// any thread count.
namespace framedistance {

using Frame = std::vector<double>;
using Stream = std::vector<Frame>;
using Side = std::vector<Stream>;

struct Problem
{
    const Side &templateStreams;
    const Side &signalStreams;
    const std::vector<double> &weights;        // one per stream that enters the distance
    const std::vector<double> &dimensionScale; // entry D: 1 / sqrt(D)
    bool parallel = true;                      // false: one thread
};

// 1 / sqrt(dimension), looked up in the table when it holds the entry.
double scaleFor(std::size_t dimension, const std::vector<double> &dimensionScale);

// Distance of two frames of one stream, straight from the definition.
double frameDistance(const Frame &a, const Frame &b, const std::vector<double> &dimensionScale);

// Straight from the definition, cell by cell and dimension by dimension.
std::vector<double> fillDirect(const Problem &problem);

// The same matrix within 1e-9 relative of fillDirect: wide streams of one
// dimension throughout use |a - b|^2 = |a|^2 + |b|^2 - 2 a.b with the dot
// products computed in cache-sized tiles, and fall back to the direct sum for
// the few cells where that expansion would lose digits to cancellation;
// one-value streams take |a - b|. Without AVX2 and FMA it is fillDirect.
std::vector<double> fillFast(const Problem &problem);

} // namespace framedistance

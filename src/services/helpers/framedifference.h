#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace framedifference {

// Squared Euclidean distance of two frames of one stream, the shorter frame
// padded with zeros: both aligners measure frames of unequal length so.
inline double paddedSquaredSum(const std::vector<double> &a, const std::vector<double> &b)
{
    const std::size_t common = std::min(a.size(), b.size());
    double sum = 0.0;
    for (std::size_t d = 0; d < common; ++d) {
        const double diff = a[d] - b[d];
        sum += diff * diff;
    }
    const std::vector<double> &longer = a.size() > b.size() ? a : b;
    for (std::size_t d = common; d < longer.size(); ++d)
        sum += longer[d] * longer[d];
    return sum;
}

} // namespace framedifference

#pragma once

#include <cstddef>
#include <vector>

namespace pathwarp {

// Carries values (indexed by signal frame) along an alignment path (entry t:
// the signal frame of template frame t) onto the template timeline, then
// resamples by index to targetLength values: index floor(t * M / targetLength)
// with the ratio computed once. Path entries outside values take its first
// (negative) or last value. Empty for an empty path or values or a
// non-positive length.
inline std::vector<double> apply(const std::vector<int> &path, const std::vector<double> &values, int targetLength)
{
    if (targetLength <= 0 || path.empty() || values.empty())
        return {};
    std::vector<double> warped(path.size());
    for (std::size_t t = 0; t < path.size(); ++t) {
        const int entry = path[t];
        if (entry < 0)
            warped[t] = values.front();
        else if (static_cast<std::size_t>(entry) < values.size())
            warped[t] = values[static_cast<std::size_t>(entry)];
        else
            warped[t] = values.back();
    }
    const double ratio = static_cast<double>(warped.size()) / static_cast<double>(targetLength);
    std::vector<double> result(static_cast<std::size_t>(targetLength));
    for (int i = 0; i < targetLength; ++i) {
        const auto index = static_cast<std::size_t>(ratio * i);
        result[static_cast<std::size_t>(i)] = index < warped.size() ? warped[index] : warped.back();
    }
    return result;
}

} // namespace pathwarp

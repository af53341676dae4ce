/*
 * Aligns a signal's frames to a template's by dynamic time warping and keeps the resulting path
 * for carrying other values across. The constructor first gives the streams within a side a common
 * frame count; compute() then fills the distance matrix, accumulates it, picks the cheapest end in
 * the last row and walks back from there. Each stage reads the member the previous one wrote, so
 * the order is fixed, and applyPathToVector() needs the finished path.
 */
#include "services/dpservice.h"

#include "services/helpers/framedifference.h"
#include "services/helpers/pathwarp.h"

#include <algorithm>
#include <cmath>

namespace {

std::pair<std::size_t, double> firstMinimum(const std::vector<double> &row)
{
    if (row.empty())
        return {0, 0.0};
    std::size_t index = 0;
    // The strict comparison keeps the earliest of equal minima: {2, 1, 1} gives index 1.
    for (std::size_t k = 1; k < row.size(); ++k)
        if (row[k] < row[index])
            index = k;
    return {index, row[index]};
}

} // namespace

DPService::DPService(Side templateStreams, Side signalStreams)
    : templateStreams(std::move(templateStreams))
    , signalStreams(std::move(signalStreams))
{
    normalizeData();
}

DPService::Stream DPService::scaleStream(const Stream &stream, std::size_t targetFrames)
{
    if (stream.empty() || targetFrames == 0)
        return stream;
    const std::size_t frames = stream.size();
    const double ratio = static_cast<double>(frames) / static_cast<double>(targetFrames);
    Stream result;
    result.reserve(targetFrames);
    for (std::size_t r = 0; r < targetFrames; ++r) {
        // Truncation picks the source frame: 6 frames to 4 has ratio 1.5 and takes frames 0, 1, 3,
        // 4; 2 frames to 4 takes 0, 0, 1, 1.
        const auto index = static_cast<std::size_t>(static_cast<double>(r) * ratio);
        result.push_back(index < frames ? stream[index] : stream.back());
    }
    return result;
}

void DPService::normalizeData()
{
    for (Side *side : {&templateStreams, &signalStreams}) {
        if (side->empty())
            continue;
        // Stream 0 sets the length for its own side only; template and signal may still differ in
        // length. An empty stream stays empty, because scaleStream returns it unchanged.
        const std::size_t frames = side->front().size();
        for (std::size_t i = 1; i < side->size(); ++i)
            if ((*side)[i].size() != frames)
                (*side)[i] = scaleStream((*side)[i], frames);
    }
}

double DPService::calculateDistance(const Frame &a, const Frame &b)
{
    if (a.empty() || b.empty())
        return 0.0;
    return std::sqrt(framedifference::paddedSquaredSum(a, b));
}

void DPService::computeDistanceMatrix()
{
    const std::size_t m = templateStreams.front().size();
    const std::size_t n = signalStreams.front().size();
    const std::size_t streams = std::min(templateStreams.size(), signalStreams.size());
    distanceMatrix.assign(m, std::vector<double>(n, 0.0));
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t k = 0; k < n; ++k) {
            double sum = 0.0;
            int used = 0;
            for (std::size_t s = 0; s < streams; ++s) {
                if (i < templateStreams[s].size() && k < signalStreams[s].size()) {
                    sum += calculateDistance(templateStreams[s][i], signalStreams[s][k]);
                    ++used;
                }
            }
            // Averaging over the streams that had both frames keeps a cell with a missing stream
            // comparable with the others.
            distanceMatrix[i][k] = used > 0 ? sum / used : 0.0;
        }
    }
}

void DPService::computeIntegralTimeDistanceMatrix()
{
    // Row 0 keeps its plain distances, so a match may begin at any signal frame at no extra cost.
    integralMatrix = distanceMatrix;
    for (std::size_t i = 1; i < integralMatrix.size(); ++i) {
        std::vector<double> &row = integralMatrix[i];
        const std::vector<double> &above = integralMatrix[i - 1];
        if (row.empty())
            continue;
        row[0] += above[0];
        // Must run left to right, since row[k - 1] has to be accumulated already. Distances {1, 0,
        // 2} over {3, 1, 0} accumulate to {4, 1, 0} in the second row.
        for (std::size_t k = 1; k < row.size(); ++k)
            row[k] += std::min({above[k - 1], row[k - 1], above[k]});
    }
}

std::pair<std::size_t, double> DPService::findPositionForSignalStart() const
{
    return integralMatrix.empty() ? std::pair<std::size_t, double>{0, 0.0} : firstMinimum(integralMatrix.front());
}

std::pair<std::size_t, double> DPService::findPositionForSignalEnd() const
{
    return integralMatrix.empty() ? std::pair<std::size_t, double>{0, 0.0} : firstMinimum(integralMatrix.back());
}

std::vector<int> DPService::performBacktracking(int endIndex) const
{
    const int m = static_cast<int>(integralMatrix.size());
    std::vector<int> reversed{endIndex};
    int i = m - 1;
    int k = endIndex;
    if (i >= 0 && k >= 0) {
        const auto at = [](const std::vector<std::vector<double>> &matrix, int row, int column) {
            return matrix[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
        };
        while (i > 0) {
            const double here = at(integralMatrix, i, k);
            const double local = at(distanceMatrix, i, k);
            // Exact equality works because the accumulation added the same two doubles; changing
            // that arithmetic means changing it here too. The diagonal is tested first and so wins
            // ties.
            if (k > 0 && at(integralMatrix, i - 1, k - 1) + local == here) {
                --k;
                reversed.push_back(k);
                --i;
            } else if (local + at(integralMatrix, i - 1, k) == here) {
                reversed.push_back(k);
                --i;
            } else if (--k < 0) {
                break;
            }
        }
    }
    return {reversed.rbegin(), reversed.rend()};
}

void DPService::compute()
{
    // Without frames in stream 0 of both sides, path is left as it was.
    if (templateStreams.empty() || signalStreams.empty() || templateStreams.front().empty() ||
        signalStreams.front().empty())
        return;
    computeDistanceMatrix();
    computeIntegralTimeDistanceMatrix();
    const auto end = findPositionForSignalEnd();
    path = performBacktracking(static_cast<int>(end.first));
}

std::vector<double> DPService::applyPathToVector(const std::vector<double> &values, int targetLength) const
{
    return pathwarp::apply(path, values, targetLength);
}

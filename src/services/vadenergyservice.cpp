/*
 * Measures how strongly loudness varies, in a chain where each stage reads the one before: samples
 * become A, A gives U and D, and D gives V. processAudioSamples runs the stages in that order, and
 * m_nextUIndex and m_nextVIndex remember how far the two averaging stages have come between calls.
 * Calibration keeps its own values and count, and stores a threshold when its set is full.
 */
#include "services/vadenergyservice.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int kWindow = 2 * VADEnergyService::kHalfWindow + 1; // [frames]
constexpr int kCalibrationFrames = 50;
constexpr double kThresholdFactor = 3.0;
constexpr double kThresholdPercentile = 0.95;
constexpr double kThresholdWithoutValues = 50000.0;

// The value at ceil(p n) - 1 of the sorted values: for 20 values and 0.95
// the 19th smallest. 0 for none.
double percentileValue(std::vector<double> values, double percentile)
{
    // The list is a copy, so sorting leaves the caller's order alone; this check also keeps size()
    // - 1 below from wrapping.
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    const double position = std::ceil(percentile * static_cast<double>(values.size())) - 1.0;
    const double last = static_cast<double>(values.size() - 1);
    const auto index = static_cast<std::size_t>(std::clamp(position, 0.0, last));
    return values[index];
}

// Mean of the 31 values centred on i, summed in index order.
double centredMean(const std::vector<double> &series, int i)
{
    // The index is not checked here: callers make sure that 15 final values exist on both sides of
    // i.
    double sum = 0.0;
    for (int j = i - VADEnergyService::kHalfWindow; j <= i + VADEnergyService::kHalfWindow; ++j)
        sum += series[static_cast<std::size_t>(j)];
    return sum / kWindow;
}

} // namespace

VADEnergyService::VADEnergyService(QObject *parent)
    : QObject(parent)
{
}

std::vector<double> VADEnergyService::processAudioSamples(const int16_t *samples, int64_t count)
{
    if (samples && count > 0)
        m_sampleBuffer.insert(m_sampleBuffer.end(), samples, samples + count);
    formFrames();
    const std::size_t n = m_seriesA.size();
    // Frames whose mean is not final yet hold 0 until their stage reaches them, so the lengths
    // always match A here.
    m_seriesU.resize(n, 0.0);
    m_seriesD.resize(n, 0.0);
    m_seriesV.resize(n, 0.0);
    updateUAndD();
    return updateV();
}

void VADEnergyService::formFrames()
{
    // Consumed samples are dropped once at the end, not per frame.
    std::size_t offset = 0;
    while (m_sampleBuffer.size() - offset >= kFrameLength) {
        int64_t sum = 0;
        // Widening to 32 bits comes before the absolute value because 32768, the magnitude of the
        // lowest sample, does not fit in 16 bits.
        for (std::size_t i = offset; i < offset + kFrameLength; ++i)
            sum += std::abs(static_cast<int32_t>(m_sampleBuffer[i]));
        m_seriesA.push_back(static_cast<double>(sum) * (1.0 / kFrameLength));
        offset += kHop;
    }
    m_sampleBuffer.erase(m_sampleBuffer.begin(), m_sampleBuffer.begin() + static_cast<std::ptrdiff_t>(offset));
}

void VADEnergyService::updateUAndD()
{
    const int n = static_cast<int>(m_seriesA.size());
    bool visited = false;
    // With 40 frames, i runs to 24 and the next index becomes 25. Frames 0 .. 14 have no full
    // window and keep U and D at 0.
    for (int i = m_nextUIndex; i + kHalfWindow < n; ++i) {
        visited = true;
        if (i < kHalfWindow)
            continue;
        const double u = centredMean(m_seriesA, i);
        m_seriesU[static_cast<std::size_t>(i)] = u;
        m_seriesD[static_cast<std::size_t>(i)] = std::abs(m_seriesA[static_cast<std::size_t>(i)] - u);
    }
    // Without this condition a short series would set a negative index, for example -5 for 10
    // frames.
    if (visited)
        m_nextUIndex = n - kHalfWindow;
}

std::vector<double> VADEnergyService::updateV()
{
    std::vector<double> result;
    int i = m_nextVIndex;
    // Only D values below m_nextUIndex are final, so the window must end before it. The first V,
    // for frame 15, appears with 46 frames, when m_nextUIndex is 31. The windows of frames 15 ..
    // 29 take in some of the zeros D holds for frames 0 .. 14.
    for (; i + kHalfWindow < m_nextUIndex; ++i) {
        if (i < kHalfWindow)
            continue;
        const double v = centredMean(m_seriesD, i);
        m_seriesV[static_cast<std::size_t>(i)] = v;
        result.push_back(v);
    }
    m_nextVIndex = i;
    return result;
}

void VADEnergyService::reset()
{
    m_sampleBuffer.clear();
    m_seriesA.clear();
    m_seriesU.clear();
    m_seriesD.clear();
    m_seriesV.clear();
    // The indices count frames of the series just cleared, so they must restart with them.
    m_nextUIndex = 0;
    m_nextVIndex = 0;
    resetCalibration();
}

void VADEnergyService::prepareForCalibration()
{
    reset();
}

void VADEnergyService::resetCalibration()
{
    m_calibrationCount = 0;
    m_calibrationValues.clear();
}

void VADEnergyService::updateSavedMetrics()
{
    m_savedA = m_seriesA;
    m_savedU = m_seriesU;
    m_savedV = m_seriesV;
}

void VADEnergyService::cropSavedMetrics(int start, int end)
{
    // The owner never passes a negative start; one counts as the first frame.
    start = std::max(start, 0);
    const int n = static_cast<int>(m_savedA.size());
    if (start >= n)
        return;
    const int length = std::min(n, end) - start;
    if (length <= 0)
        return;
    const auto keep = [start, length](std::vector<double> &series) {
        // A saved series can be shorter than A, as V is after getAndClearRecentVValues; one that
        // ends before start is left unchanged.
        if (start >= static_cast<int>(series.size()))
            return;
        const auto first = series.begin() + start;
        const auto last = first + std::min<std::ptrdiff_t>(length, series.end() - first);
        series = std::vector<double>(first, last);
    };
    keep(m_savedA);
    keep(m_savedU);
    keep(m_savedV);
}

// m_nextVIndex is kept, so the next processAudioSamples refills V with zeros up to the current
// length and writes new values at their true frame numbers. Values already taken read as 0 from
// then on.
std::vector<double> VADEnergyService::getAndClearRecentVValues()
{
    std::vector<double> values = m_seriesV;
    m_seriesV.clear();
    m_savedV.clear();
    return values;
}

double VADEnergyService::calculateThresholdFromValues(const std::vector<double> &values)
{
    // V from 16-bit samples cannot exceed 32768, so it never reaches this value.
    if (values.empty())
        return kThresholdWithoutValues;
    return kThresholdFactor * percentileValue(values, kThresholdPercentile);
}

// The first 49 values return false, the 50th sets the threshold, and further ones are ignored
// until resetCalibration. The threshold uses the 48th smallest value, so the two largest do not
// affect it. It is stored before the signal is emitted, so a directly connected slot already reads
// the new one.
bool VADEnergyService::addCalibrationFrame(double value)
{
    if (m_calibrationCount >= kCalibrationFrames)
        return false;
    m_calibrationValues.push_back(value);
    ++m_calibrationCount;
    if (m_calibrationCount < kCalibrationFrames)
        return false;
    m_calibratedThreshold = kThresholdFactor * percentileValue(m_calibrationValues, kThresholdPercentile);
    emit calibrationFinished(m_calibratedThreshold);
    return true;
}

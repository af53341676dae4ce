/*
 * Cuts incoming samples into overlapping windowed frames, measures how periodic each is, and turns
 * the smoothed measure into a speech or silence decision. processAudioSamples first appends one
 * peak per frame to C, and decideNewFrames then catches up U, D and the history from m_frameCount
 * on. Samples that do not yet fill a frame wait in m_sampleBuffer, so frame positions do not
 * depend on how the input is split into calls. The saved series are copies of the live ones: they
 * have to be taken before reset, and cropping touches only them.
 */
#include "services/vadautocorrelationservice.h"

#include <QDebug>
#include <QString>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

QString stateText(bool speech)
{
    return speech ? QStringLiteral("SPEECH") : QStringLiteral("SILENCE");
}

// Zero, negative and NaN settings all fail the comparison and give the fallback, so lagRange never
// divides by an F0 of zero.
double positiveOr(double value, double fallback)
{
    return value > 0.0 ? value : fallback;
}

// A period in whole samples; far beyond any frame for absurd settings, so
// the rounding cannot overflow.
int periodSamples(double fs, double f0)
{
    return static_cast<int>(std::lround(std::min(fs / f0, 1.0e6)));
}

} // namespace

// The logged lags 40 and 100 are what lagRange gives for the default settings: 8000 / 200 and 8000
// / 80 samples.
VADAutocorrelationService::VADAutocorrelationService(QObject *parent)
    : QObject(parent)
{
    // The construction defaults, whatever is set afterwards.
    qDebug().nospace() << "VAD-ACF: Initialized" << " | FRAME=" << kFrameLength << "samples" << " HOP=" << kHop
                       << "samples" << " K=" << kMeanFrames << " LAG[" << 40 << ".." << 100 << "]" << " F0["
                       << m_minF0 << ".." << m_maxF0 << " Hz]" << " | U-thresholds[H=" << fixed(0.45, 3)
                       << " L=" << fixed(0.35, 3) << "]" << " | energyGate=" << fixed(0.0001, 6);
}

// The higher F0 has the shorter period and so gives the lower lag; taking max and min of both
// settings makes their order irrelevant. The lower bound of 1 keeps out lag 0, where the
// normalised value would be 1 for every frame.
VADAutocorrelationService::LagRange VADAutocorrelationService::lagRange() const
{
    const double fs = positiveOr(m_sampleRate, kDefaultSampleRate);
    const double a = positiveOr(m_minF0, kDefaultMinF0);
    const double b = positiveOr(m_maxF0, kDefaultMaxF0);
    LagRange range;
    range.min = std::max(1, periodSamples(fs, std::max(a, b)));
    range.max = std::max(range.min, periodSamples(fs, std::min(a, b)));
    return range;
}

std::vector<double> VADAutocorrelationService::processAudioSamples(const int16_t *samples, int64_t count)
{
    // The settings are read once per call: a changed sample rate or F0 range applies to the frames
    // formed from here on, and C values already stored are not recomputed.
    const LagRange lags = lagRange();
    if (samples && count > 0)
        m_sampleBuffer.insert(m_sampleBuffer.end(), samples, samples + count);

    std::size_t offset = 0;
    std::vector<double> frame(kFrameLength);
    // The subtraction cannot wrap, because offset moves by 64 only while 128 samples remain. With
    // 300 samples buffered, frames start at 0, 64 and 128; at 192 only 108 are left and the loop
    // ends.
    while (m_sampleBuffer.size() - offset >= kFrameLength) {
        for (int i = 0; i < kFrameLength; ++i)
            frame[static_cast<std::size_t>(i)] = m_sampleBuffer[offset + static_cast<std::size_t>(i)] / 32768.0;
        applyHammingWindow(frame);
        m_seriesC.push_back(findMaxAutocorrelation(frame, lags.min, lags.max));
        offset += kHop;
    }
    // The erase stops at the start of the next frame, so the 64 samples it shares with the last
    // one stay buffered.
    m_sampleBuffer.erase(m_sampleBuffer.begin(), m_sampleBuffer.begin() + static_cast<std::ptrdiff_t>(offset));

    // decideNewFrames writes U and D by index, so both must have the length of C before it runs.
    m_seriesU.resize(m_seriesC.size(), 0.0);
    m_seriesD.resize(m_seriesC.size(), 0.0);
    std::vector<double> result;
    decideNewFrames(result);
    return result;
}

void VADAutocorrelationService::decideNewFrames(std::vector<double> &result)
{
    const int frames = static_cast<int>(m_seriesC.size());
    // Starting at m_frameCount leaves the decisions of earlier calls as they were.
    for (int i = m_frameCount; i < frames; ++i) {
        // The mean is shorter at the start: frame 0 averages 1 value, and frame 15 is the first to
        // average the full 16.
        const int first = std::max(0, i - (kMeanFrames - 1));
        double sum = 0.0;
        for (int j = first; j <= i; ++j)
            sum += m_seriesC[static_cast<std::size_t>(j)];
        const auto index = static_cast<std::size_t>(i);
        const double u = sum / (i - first + 1);
        m_seriesU[index] = u;
        m_seriesD[index] = std::abs(m_seriesC[index] - u);

        const bool decision = isSpeech(u, m_speechState);
        m_speechHistory.push_back(decision);
        // Every tenth frame is logged as well as each change of state. The call comes before
        // m_speechState is overwritten because it needs the old state.
        if (decision != m_speechState || i % 10 == 0)
            logFrame(i, m_speechState, decision);
        m_speechState = decision;
        result.push_back(u);
        m_frameCount = i + 1;
    }
}

// H in the main line is |C - U|, the value also kept in D, whereas H in the trigger note is the
// on-threshold.
void VADAutocorrelationService::logFrame(int frame, bool previous, bool decision) const
{
    const auto index = static_cast<std::size_t>(frame);
    const double c = m_seriesC[index];
    const double u = m_seriesU[index];
    QString note;
    if (decision && !previous)
        note = QStringLiteral(" [TRIGGERED: U=%1 > H=%2]").arg(fixed(u, 4), fixed(m_onThreshold, 4));
    else if (!decision && previous)
        note = QStringLiteral(" [DROPPED: U=%1 < L=%2]").arg(fixed(u, 4), fixed(m_offThreshold, 4));
    qDebug().nospace() << "VAD-ACF[F" << frame << "]: " << stateText(previous) << " → " << stateText(decision)
                       << " | C=" << fixed(c, 3) << " U=" << fixed(u, 3) << " H=" << fixed(std::abs(c - u), 3)
                       << note;
}

// Two thresholds keep the decision from flickering: with 0.45 and 0.35, a U of 0.40 holds speech
// that is running but does not start it.
bool VADAutocorrelationService::isSpeech(double value, bool wasSpeech) const
{
    return wasSpeech ? value > m_offThreshold : value > m_onThreshold;
}

// The frame count has to return to 0 together with the series, since decideNewFrames starts from
// it and would otherwise pass over the first new frames.
void VADAutocorrelationService::reset()
{
    m_sampleBuffer.clear();
    m_seriesC.clear();
    m_seriesR0.clear();
    m_seriesU.clear();
    m_seriesD.clear();
    m_speechHistory.clear();
    m_frameCount = 0;
    m_speechState = false;
    qDebug().nospace() << "VAD-ACF: Reset — cleared all state and buffers";
}

void VADAutocorrelationService::updateSavedMetrics()
{
    m_savedC = m_seriesC;
    m_savedU.assign(m_seriesU.begin(),
                    m_seriesU.begin() + std::min<std::ptrdiff_t>(m_frameCount, static_cast<std::ptrdiff_t>(m_seriesU.size())));
    const auto speechFrames = std::count(m_speechHistory.begin(), m_speechHistory.end(), true);
    double minimum = 0.0;
    double maximum = 0.0;
    double mean = 0.0;
    // minmax_element on an empty series returns the end iterator, which must not be dereferenced;
    // the logged figures then stay 0.
    if (!m_savedC.empty()) {
        const auto [lowest, highest] = std::minmax_element(m_savedC.begin(), m_savedC.end());
        minimum = *lowest;
        maximum = *highest;
        double sum = 0.0;
        for (const double c : m_savedC)
            sum += c;
        mean = sum / static_cast<double>(m_savedC.size());
    }
    qDebug().nospace() << "VAD-ACF: Saved" << " | C=" << m_savedC.size() << " U=" << m_savedU.size()
                       << " | speech_frames=" << speechFrames << " | C[min=" << fixed(minimum, 3)
                       << " max=" << fixed(maximum, 3) << " avg=" << fixed(mean, 3) << "]";
}

// Both series are cut with the same bounds, so equal indices still mean the same frame. Of 100
// saved frames, the range 20 to 500 keeps 20 .. 99, and old frame 20 becomes frame 0 for a later
// crop.
void VADAutocorrelationService::cropSavedMetrics(int start, int end)
{
    start = std::max(start, 0);
    const auto keep = [start, end](std::vector<double> &series) {
        const int last = std::min(static_cast<int>(series.size()), end);
        if (last <= start) {
            series.clear();
            return;
        }
        series = std::vector<double>(series.begin() + start, series.begin() + last);
    };
    keep(m_savedC);
    keep(m_savedU);
}

void VADAutocorrelationService::applyHammingWindow(std::vector<double> &frame) const
{
    const std::size_t n = frame.size();
    // A single value would make the divisor n - 1 zero.
    if (n < 2)
        return;
    for (std::size_t i = 0; i < n; ++i)
        frame[i] *= 0.54 - 0.46 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n - 1));
}

// The sum is not corrected for its number of terms: in a frame of 128, lag 40 adds 88 products and
// lag 100 only 28, so long periods score lower.
double VADAutocorrelationService::calculateAutocorrelation(const std::vector<double> &frame, int lag) const
{
    const auto n = static_cast<int>(frame.size());
    if (lag < 0 || lag >= n)
        return 0.0;
    double sum = 0.0;
    for (int i = 0; i + lag < n; ++i)
        sum += frame[static_cast<std::size_t>(i)] * frame[static_cast<std::size_t>(i + lag)];
    return sum;
}

double VADAutocorrelationService::findMaxAutocorrelation(const std::vector<double> &frame, int lagMin, int lagMax)
{
    if (frame.empty()) {
        m_seriesR0.push_back(0.0);
        return 0.0;
    }
    double r0 = 0.0;
    for (const double x : frame)
        r0 += x * x;
    // R0 is stored before the gate is tested, so quiet frames also get an entry and R0 stays
    // aligned with C.
    m_seriesR0.push_back(r0);
    // The first test also catches NaN and prevents a division by zero when the gate is set to 0 or
    // below.
    if (!(r0 > 0.0) || r0 < m_energyGate || lagMin > lagMax)
        return 0.0;
    const auto n = static_cast<int>(frame.size());
    // Starting at 0 means a frame with only negative correlations gives 0.
    double best = 0.0;
    for (int lag = lagMin; lag < n && lag <= lagMax; ++lag)
        best = std::max(calculateAutocorrelation(frame, lag) / r0, best);
    return best;
}

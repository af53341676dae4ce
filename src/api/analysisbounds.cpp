#include "api/analysisbounds.h"

#include "api/wavfileapi.h"
#include "services/analysisinput.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRate = AnalysisInput::kRate; // [Hz]

// The spectral slots take the shift as a whole number of samples.
double spectralShift(double frameShift)
{
    return std::max(1.0, std::trunc(frameShift));
}

// Limits are whole tenths of a second, rounded down: what a message shows
// is the limit itself.
double tenthsBelow(double seconds)
{
    return std::floor(seconds * 10.0 + 1e-9) / 10.0;
}

// Seconds that give at most `frames` frames at `shift` samples a frame.
double secondsOfFrames(double frames, double shift)
{
    return std::floor(frames) * shift / kRate;
}

} // namespace

AnalysisBounds::AnalysisBounds(const AppSettings &s)
{
    struct Stream
    {
        bool aligned;
        double shift; // [samples]
        double width; // values a frame
    };
    const double spectral = spectralShift(s.frameShift);
    const Stream streams[] = {
        {s.dpUsePitchLog, s.frameShift, 1.0},
        {s.dpUsePitch, s.frameShift, 1.0},
        {s.dpUsePitchDerivative, s.frameShift, 1.0},
        {s.dpUseSpectrum, spectral, s.specFftLength / 2 + 1.0},
        {s.dpUseCepstrum, spectral, s.cepstrNumOrder + 1.0},
        {s.dpUseAmplitude, static_cast<double>(s.amplitudeShift), 1.0},
        {s.dpUseAmplitudeDerivative, static_cast<double>(s.amplitudeShift), 1.0},
    };
    for (const Stream &stream : streams) {
        if (!stream.aligned || !(stream.shift > 0.0))
            continue;
        m_framesPerSecond = std::max(m_framesPerSecond, kRate / stream.shift);
        m_frameWidth += stream.width;
    }
    m_fileLimit = tenthsBelow(fileLimitOf(s));
}

double AnalysisBounds::fileLimitOf(const AppSettings &s) const
{
    double limit = std::min(WavFileApi::kMaxSecondsPerFile,
                            secondsOfFrames(WavFileApi::kMaxFramesPerFile, std::max(1.0, s.frameShift)));
    const double shift = spectralShift(s.frameShift);
    const double fft = s.specFftLength;
    const auto spectralLimit = [&](double width) {
        const double frames = std::min(WavFileApi::kMaxMatrixValues / width, WavFileApi::kMaxTransformedSamples / fft);
        // A frame may start in the last samples: one frame to spare.
        return secondsOfFrames(frames - 1.0, shift);
    };
    if (s.dpUseSpectrum)
        limit = std::min(limit, spectralLimit(fft / 2 + 1.0));
    if (s.dpUseCepstrum)
        limit = std::min(limit, spectralLimit(s.cepstrNumOrder + 1.0));
    return limit;
}

double AnalysisBounds::lessonLimit() const
{
    if (!(m_framesPerSecond > 0.0))
        return m_fileLimit;
    const double pairs = std::min(WavFileApi::kMaxFramePairs, WavFileApi::kMaxPairValues / m_frameWidth);
    // Two frames to spare for the frames a stream starts in its last samples.
    return tenthsBelow(std::min(m_fileLimit, (std::floor(std::sqrt(pairs)) - 2.0) / m_framesPerSecond));
}

double AnalysisBounds::takeLimit(double lessonSeconds) const
{
    double limit = std::min(m_fileLimit, std::max(WavFileApi::kShortestTakeLimit,
                                                  WavFileApi::kTakeToLessonRatio * lessonSeconds));
    if (m_framesPerSecond > 0.0) {
        const double pairs = std::min(WavFileApi::kMaxFramePairs, WavFileApi::kMaxPairValues / m_frameWidth);
        const double lessonFrames = std::ceil(lessonSeconds * m_framesPerSecond) + 1.0;
        limit = std::min(limit, (std::floor(pairs / lessonFrames) - 1.0) / m_framesPerSecond);
    }
    return std::max(0.0, tenthsBelow(limit));
}

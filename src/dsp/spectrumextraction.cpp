#include "dsp/spectrumextraction.h"

#include "dsp/cheaptrick.h"
#include "dsp/framing.h"
#include "dsp/stonemask.h"

#include <algorithm>
#include <cmath>

namespace dsp {

namespace {

// F0 [Hz] that unvoiced frames are analysed at: a short window, so that the
// envelope of a consonant or a pause follows its own stretch of signal.
constexpr double kUnvoicedF0 = 500.0;
// Lowest F0 [Hz] the extractor must be able to analyse whatever the contour
// holds: the bottom of a bass voice.
constexpr double kRequiredF0 = 71.0;

bool isPowerOfTwo(int n)
{
    return n > 0 && (n & (n - 1)) == 0;
}

} // namespace

SpectrumExtraction::SpectrumExtraction(int fftLength, int frameShift, double sampleRate, bool f0Refinement,
                                       Algorithm algorithm)
    : m_fftLength(fftLength)
    , m_frameShift(frameShift)
    , m_sampleRate(sampleRate)
    , m_f0Refinement(f0Refinement)
{
    // Written so that a NaN sample rate fails the test.
    m_valid = isPowerOfTwo(fftLength) && fftLength > 3 && frameShift >= 1 && sampleRate >= 8000.0
        && sampleRate <= 98000.0 && algorithm == kWorld;
}

std::size_t SpectrumExtraction::frameCount(std::size_t samples) const
{
    return dsp::frameCount(samples, m_frameShift);
}

double SpectrumExtraction::lowestF0() const
{
    return cheapTrickLowestF0(m_sampleRate, m_fftLength);
}

bool SpectrumExtraction::acceptsF0(const std::vector<double> &f0) const
{
    double lowest = kRequiredF0;
    for (const double value : f0) {
        if (!(value >= 0.0 && value <= m_sampleRate / 2.0))
            return false;
        if (value > 0.0)
            lowest = std::min(lowest, value);
    }
    return lowest >= lowestF0();
}

std::vector<double> SpectrumExtraction::framesF0(const std::vector<double> &wave, const std::vector<double> &f0) const
{
    std::vector<double> fitted(f0.begin(), f0.begin() + std::min(f0.size(), frameCount(wave.size())));
    fitted.resize(frameCount(wave.size()), f0.empty() ? 0.0 : f0.back());
    if (m_f0Refinement) {
        std::vector<double> refined = stoneMask(wave, m_sampleRate, m_frameShift, fitted);
        if (refined.size() == fitted.size())
            fitted = std::move(refined);
    }
    // Refinement may move a voiced frame below what the window can resolve.
    const double lowest = lowestF0();
    for (double &value : fitted) {
        if (!(value >= lowest))
            value = kUnvoicedF0;
    }
    return fitted;
}

bool SpectrumExtraction::Run(const std::vector<double> &wave, const std::vector<double> &f0,
                             std::vector<std::vector<double>> *spectrum) const
{
    if (!m_valid || spectrum == nullptr || wave.empty())
        return false;
    if (!std::all_of(wave.begin(), wave.end(), [](double v) { return std::isfinite(v); }))
        return false;
    if (!acceptsF0(f0))
        return false;

    CheapTrickOptions options;
    options.fs = m_sampleRate;
    options.shift = m_frameShift;
    options.fftLength = m_fftLength;
    std::vector<std::vector<double>> envelopes = cheapTrick(wave, framesF0(wave, f0), options);
    if (envelopes.size() != frameCount(wave.size()))
        return false;
    // Samples near the limit of double overflow the power spectrum.
    for (const std::vector<double> &envelope : envelopes) {
        if (!std::all_of(envelope.begin(), envelope.end(), [](double v) { return std::isfinite(v); }))
            return false;
    }
    *spectrum = std::move(envelopes);
    return true;
}

} // namespace dsp

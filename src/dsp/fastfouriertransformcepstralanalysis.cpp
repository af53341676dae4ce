#include "dsp/fastfouriertransformcepstralanalysis.h"

#include <algorithm>
#include <cmath>

namespace dsp {

FastFourierTransformCepstralAnalysis::Buffer::Buffer() = default;
FastFourierTransformCepstralAnalysis::Buffer::~Buffer() = default;
FastFourierTransformCepstralAnalysis::Buffer::Buffer(Buffer &&) noexcept = default;
FastFourierTransformCepstralAnalysis::Buffer &
FastFourierTransformCepstralAnalysis::Buffer::operator=(Buffer &&) noexcept = default;

FastFourierTransformCepstralAnalysis::FastFourierTransformCepstralAnalysis(int fftLength, int numOrder,
                                                                           int numIteration,
                                                                           double accelerationFactor)
    : m_fftLength(fftLength)
    , m_numOrder(numOrder)
    , m_numIteration(numIteration)
    , m_accelerationFactor(accelerationFactor)
{
    const bool powerOfTwo = fftLength >= 2 && (fftLength & (fftLength - 1)) == 0;
    // Written so that a NaN factor fails the test.
    m_valid = powerOfTwo && numOrder >= 0 && numOrder <= fftLength / 2 && numIteration >= 0
        && accelerationFactor >= 0.0 && std::isfinite(accelerationFactor);
}

bool FastFourierTransformCepstralAnalysis::prepare(Buffer &buffer) const
{
    if (!buffer.m_fft || buffer.m_fft->size() != m_fftLength) {
        buffer.m_fft = std::make_unique<RealFft>(m_fftLength);
        const auto size = static_cast<std::size_t>(m_fftLength);
        const auto bins = static_cast<std::size_t>(m_fftLength / 2 + 1);
        buffer.m_logSpectrum.assign(bins, 0.0);
        buffer.m_quefrency.assign(size, 0.0);
        buffer.m_cepstrum.assign(size, 0.0);
        buffer.m_spectrum.assign(bins, {});
        buffer.m_order = m_numOrder;
    }
    // A buffer last used for a higher order holds quefrencies this order drops.
    if (buffer.m_order != m_numOrder) {
        std::fill(buffer.m_cepstrum.begin(), buffer.m_cepstrum.end(), 0.0);
        buffer.m_order = m_numOrder;
    }
    return buffer.m_fft->isValid();
}

bool FastFourierTransformCepstralAnalysis::acceptsFrame(const std::vector<double> &powerSpectrum) const
{
    if (powerSpectrum.size() != static_cast<std::size_t>(m_fftLength / 2 + 1))
        return false;
    return std::all_of(powerSpectrum.begin(), powerSpectrum.end(),
                       [](double p) { return p > 0.0 && std::isfinite(p); });
}

// Real cepstrum of an even log spectrum given by its non-negative bins:
// fftLength quefrency samples, even (index fftLength - q carries -q).
void FastFourierTransformCepstralAnalysis::realCepstrum(const std::vector<double> &logSpectrum, Buffer &buffer) const
{
    std::transform(logSpectrum.begin(), logSpectrum.end(), buffer.m_spectrum.begin(),
                   [](double v) { return std::complex<double>(v, 0.0); });
    buffer.m_fft->inverse(buffer.m_spectrum, buffer.m_quefrency);
}

// to(q) = keep * to(q) + gain * from(q) for the quefrencies -numOrder ..
// numOrder; the others of `to` are never written and stay 0, so the liftered
// cepstrum needs no clearing between frames or steps.
void FastFourierTransformCepstralAnalysis::addLowQuefrencies(const std::vector<double> &from, double keep,
                                                             double gain, std::vector<double> &to) const
{
    const std::size_t size = to.size();
    const auto order = static_cast<std::size_t>(m_numOrder);
    const std::size_t low = std::min(order + 1, size);
    const std::size_t high = std::max(size - order, low);
    for (std::size_t q = 0; q < low; ++q)
        to[q] = keep * to[q] + gain * from[q];
    for (std::size_t q = high; q < size; ++q)
        to[q] = keep * to[q] + gain * from[q];
}

bool FastFourierTransformCepstralAnalysis::Run(const std::vector<double> &powerSpectrum,
                                               std::vector<double> *cepstrum, Buffer *buffer) const
{
    if (!m_valid || cepstrum == nullptr || buffer == nullptr || !acceptsFrame(powerSpectrum))
        return false;
    if (!prepare(*buffer))
        return false;

    std::vector<double> &logSpectrum = buffer->m_logSpectrum;
    std::transform(powerSpectrum.begin(), powerSpectrum.end(), logSpectrum.begin(),
                   [](double p) { return std::log(p); });
    realCepstrum(logSpectrum, *buffer);
    std::vector<double> &c = buffer->m_cepstrum;
    addLowQuefrencies(buffer->m_quefrency, 0.0, 1.0, c);

    const double gain = 1.0 + m_accelerationFactor;
    for (int iteration = 0; iteration < m_numIteration; ++iteration) {
        // Where the spectrum rises above the current envelope, the next
        // envelope is fitted to the spectrum; elsewhere to the envelope itself.
        buffer->m_fft->forward(c, buffer->m_spectrum);
        for (std::size_t b = 0; b < logSpectrum.size(); ++b)
            buffer->m_spectrum[b] = std::max(0.0, logSpectrum[b] - buffer->m_spectrum[b].real());
        buffer->m_fft->inverse(buffer->m_spectrum, buffer->m_quefrency);
        addLowQuefrencies(buffer->m_quefrency, 1.0, gain, c);
    }

    // The real cepstrum of log |H|^2 holds c(m) at +-m, that is c(m) once on
    // each side, but 2 c(0) at 0 and 2 c(N/2) at N/2, which have no mirror.
    const auto order = static_cast<std::size_t>(m_numOrder);
    const auto half = static_cast<std::size_t>(m_fftLength / 2);
    std::vector<double> result(c.begin(), c.begin() + static_cast<std::ptrdiff_t>(order) + 1);
    result[0] *= 0.5;
    if (order == half)
        result[half] *= 0.5;
    *cepstrum = std::move(result);
    return true;
}

} // namespace dsp

#include "dsp/zerophasefilter.h"

#include <algorithm>
#include <cmath>

namespace dsp {

namespace {

// Smallest power of two >= n (FFTW is fastest there), at least 2.
int transformSize(std::size_t n)
{
    std::size_t size = 2;
    while (size < n)
        size *= 2;
    return static_cast<int>(size);
}

} // namespace

ZeroPhaseFilter::ZeroPhaseFilter(std::span<const double> x, double fs, std::size_t padding)
    : m_fs(fs)
    , m_length(x.size())
    , m_fft(transformSize(x.size() + padding))
    , m_smaller(0)
{
    if (!m_fft.isValid() || !(fs > 0.0))
        return;
    m_spectrum.resize(static_cast<std::size_t>(m_fft.bins()));
    if (!m_fft.forward(x, m_spectrum))
        m_spectrum.clear();
}

int ZeroPhaseFilter::decimationFor(double highest) const
{
    int factor = 1;
    while (2 * factor < m_fft.size() && m_fs / (2 * factor) > 2.0 * highest)
        factor *= 2;
    return factor;
}

RealFft &ZeroPhaseFilter::inverseOfSize(int size)
{
    if (size == m_fft.size())
        return m_fft;
    if (m_smaller.size() != size)
        m_smaller = RealFft(size);
    return m_smaller;
}

void ZeroPhaseFilter::apply(const std::function<double(double)> &gain, double lowest, double highest, int factor,
                            std::vector<double> &y)
{
    const std::size_t outputs = factor > 0 ? (m_length + static_cast<std::size_t>(factor) - 1) / static_cast<std::size_t>(factor) : 0;
    y.assign(outputs, 0.0);
    const bool powerOfTwo = factor > 0 && (factor & (factor - 1)) == 0;
    if (!isValid() || !powerOfTwo || factor >= m_fft.size() || m_fft.size() % factor != 0)
        return;
    RealFft &inverse = inverseOfSize(m_fft.size() / factor);
    if (!inverse.isValid())
        return;
    const auto bins = static_cast<std::size_t>(inverse.bins());
    m_product.assign(bins, 0.0);
    const double binWidth = m_fs / m_fft.size(); // [Hz]
    const auto first = static_cast<std::size_t>(std::clamp(std::ceil(lowest / binWidth), 0.0, static_cast<double>(bins)));
    const auto last = static_cast<std::size_t>(std::clamp(std::floor(highest / binWidth), -1.0, static_cast<double>(bins) - 1.0) + 1.0);
    for (std::size_t b = first; b < last; ++b)
        m_product[b] = m_spectrum[b] * gain(static_cast<double>(b) * binWidth);
    m_output.resize(static_cast<std::size_t>(inverse.size()));
    inverse.inverse(m_product, m_output);
    // The smaller inverse divides by its own size, not the original one.
    const double scale = 1.0 / factor;
    for (std::size_t j = 0; j < outputs; ++j)
        y[j] = m_output[j] * scale;
}

} // namespace dsp

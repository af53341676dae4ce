#include "dsp/zerophasefilter.h"

#include <algorithm>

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
{
    if (!m_fft.isValid())
        return;
    const auto bins = static_cast<std::size_t>(m_fft.bins());
    m_spectrum.resize(bins);
    m_product.resize(bins);
    m_output.resize(static_cast<std::size_t>(m_fft.size()));
    if (!m_fft.forward(x, m_spectrum))
        m_spectrum.clear();
}

std::vector<double> ZeroPhaseFilter::apply(const std::function<double(double)> &gain)
{
    if (!isValid())
        return std::vector<double>(m_length, 0.0);
    const double binWidth = m_fs / m_fft.size(); // [Hz]
    for (std::size_t b = 0; b < m_spectrum.size(); ++b)
        m_product[b] = m_spectrum[b] * gain(static_cast<double>(b) * binWidth);
    m_fft.inverse(m_product, m_output);
    return {m_output.begin(), m_output.begin() + static_cast<long>(m_length)};
}

} // namespace dsp

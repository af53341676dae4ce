/*
 * Filters a signal by overlap-add in the frequency domain. The constructor fixes the block size
 * and stores the spectrum of every zero-padded block; apply() multiplies those spectra by a
 * sampled gain, inverts them and sums the overlapping results. Decimation comes from inverting
 * only the lowest bins with a shorter transform, which works because padding and hop are multiples
 * of the largest factor. Calls to apply() share scratch buffers and one cached smaller transform,
 * so they must not overlap on the same object.
 */
#include "dsp/zerophasefilter.h"

#include <algorithm>
#include <cmath>

namespace dsp {

namespace {

// Outputs may be decimated by up to this factor; block edges fall on its multiples.
constexpr long kLargestFactor = 64;
// The transform is about this many times the padding on either side, so
// most of each block is signal rather than padding.
constexpr std::size_t kBlockOverPadding = 8;
// Smallest transform used.
constexpr std::size_t kSmallestTransform = 1024;

std::size_t powerOfTwoAtLeast(std::size_t n)
{
    std::size_t size = 1;
    while (size < n)
        size *= 2;
    return size;
}

} // namespace

ZeroPhaseFilter::ZeroPhaseFilter(std::span<const double> x, double fs, std::size_t padding)
    : m_fs(fs)
    , m_length(x.size())
    , m_fft(0)
    , m_smaller(0)
{
    if (!(fs > 0.0) || x.empty())
        return;
    // Rounded up to a multiple of 64, so that dividing by any permitted factor is exact: 100
    // becomes 128.
    m_padding = static_cast<long>((padding + kLargestFactor - 1) / kLargestFactor * kLargestFactor);
    // A signal shorter than one block needs no more than itself plus the padding.
    const std::size_t whole = powerOfTwoAtLeast(x.size() + 2 * static_cast<std::size_t>(m_padding));
    const std::size_t block = std::max(kSmallestTransform, powerOfTwoAtLeast(kBlockOverPadding * static_cast<std::size_t>(m_padding)));
    // The last term leaves room for at least 64 signal samples between the paddings. For a long
    // signal and a padding of 128 the size is 1024 and the hop 1024 - 256 = 768.
    const std::size_t size = std::max(std::min(whole, block), static_cast<std::size_t>(2 * m_padding + kLargestFactor));
    m_fft = RealFft(static_cast<int>(powerOfTwoAtLeast(size)));
    if (!m_fft.isValid())
        return;
    m_hop = m_fft.size() - 2 * m_padding;
    const auto bins = static_cast<std::size_t>(m_fft.bins());
    const std::size_t blocks = (x.size() + static_cast<std::size_t>(m_hop) - 1) / static_cast<std::size_t>(m_hop);
    m_spectra.resize(blocks * bins);
    std::vector<double> buffer(static_cast<std::size_t>(m_fft.size()), 0.0);
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::size_t start = b * static_cast<std::size_t>(m_hop);
        const std::size_t count = std::min(static_cast<std::size_t>(m_hop), x.size() - start);
        std::fill(buffer.begin(), buffer.end(), 0.0);
        // The samples sit after the leading padding because a zero-phase response spreads both
        // backwards and forwards in time.
        std::copy(x.begin() + static_cast<long>(start), x.begin() + static_cast<long>(start + count),
                  buffer.begin() + m_padding);
        if (!m_fft.forward(buffer, std::span(m_spectra).subspan(b * bins, bins)))
            return;
    }
    // Reached only when every block was transformed; after an earlier return apply() yields zeros.
    m_valid = true;
}

int ZeroPhaseFilter::decimationFor(double highest) const
{
    int factor = 1;
    // Tests the next factor before taking it. At 8000 Hz with highest = 400, factor 8 passes (1000
    // > 800) and 16 fails (500), so 8 is returned.
    while (factor < kLargestFactor && 2 * factor < m_fft.size() && m_fs / (2 * factor) > 2.0 * highest)
        factor *= 2;
    return factor;
}

RealFft &ZeroPhaseFilter::inverseOfSize(int size)
{
    if (size == m_fft.size())
        return m_fft;
    // Only one smaller size is kept, so alternating between decimation factors rebuilds the
    // transform at each change.
    if (m_smaller.size() != size)
        m_smaller = RealFft(size);
    return m_smaller;
}

void ZeroPhaseFilter::apply(const std::function<double(double)> &gain, double lowest, double highest, int factor,
                            std::vector<double> &y)
{
    // A power of two shares no bit with the number below it: 8 & 7 is 0, while 12 & 11 is 8 and is
    // refused.
    const bool allowed = factor > 0 && factor <= kLargestFactor && (factor & (factor - 1)) == 0;
    const std::size_t outputs = allowed ? (m_length + static_cast<std::size_t>(factor) - 1) / static_cast<std::size_t>(factor) : 0;
    // Sized and cleared before the remaining checks, so an early return leaves silence and the
    // blocks below can add into it.
    y.assign(outputs, 0.0);
    if (!m_valid || !allowed || factor >= m_fft.size())
        return;
    RealFft &inverse = inverseOfSize(m_fft.size() / factor);
    if (!inverse.isValid())
        return;
    const auto bins = static_cast<std::size_t>(inverse.bins());
    // Holds for the smaller inverse too, as size and sample rate shrink by the same factor; bin k
    // means the same frequency in both.
    const double binWidth = m_fs / m_fft.size(); // [Hz]
    // Rounding inwards keeps the band's limits: with bins 7.8125 Hz wide, 60 to 400 Hz becomes
    // bins 8 to 51, `last` being one past the end.
    const auto first = static_cast<std::size_t>(std::clamp(std::ceil(lowest / binWidth), 0.0, static_cast<double>(bins)));
    const auto last = static_cast<std::size_t>(std::clamp(std::floor(highest / binWidth) + 1.0, 0.0, static_cast<double>(bins)));
    m_gain.assign(bins, 0.0);
    // Sampled once per call and reused for every block, so the cost of `gain` does not grow with
    // the signal's length.
    for (std::size_t b = first; b < last; ++b)
        m_gain[b] = gain(static_cast<double>(b) * binWidth);
    m_product.resize(bins);
    m_output.resize(static_cast<std::size_t>(inverse.size()));
    // The smaller inverse divides by its own size, not the block's.
    const double scale = 1.0 / factor;
    const std::size_t blockBins = static_cast<std::size_t>(m_fft.bins());
    const std::size_t blocks = m_spectra.size() / blockBins;
    const long step = m_hop / factor;          // [output samples] between blocks
    const long lead = m_padding / factor;      // [output samples] of padding before each block
    const long count = static_cast<long>(outputs);
    for (std::size_t b = 0; b < blocks; ++b) {
        const std::complex<double> *spectrum = m_spectra.data() + b * blockBins;
        std::fill(m_product.begin(), m_product.end(), 0.0);
        for (std::size_t k = first; k < last; ++k)
            m_product[k] = spectrum[k] * m_gain[k];
        inverse.inverse(m_product, m_output);
        // Output sample k of this block stands for y[b * step - lead + k].
        const long origin = static_cast<long>(b) * step - lead;
        // Drops output that falls before the signal's first sample: a padding of 128 at factor 8
        // gives the first block an origin of -16, so k starts at 16. The upper limit likewise cuts
        // the tail past the last output.
        const long from = std::max(0L, -origin);
        const long to = std::min(static_cast<long>(m_output.size()), count - origin);
        for (long k = from; k < to; ++k)
            y[static_cast<std::size_t>(origin + k)] += m_output[static_cast<std::size_t>(k)] * scale;
    }
}

} // namespace dsp

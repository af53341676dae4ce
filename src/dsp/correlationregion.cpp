#include "dsp/correlationregion.h"

#include <algorithm>
#include <numeric>

namespace dsp {

void CorrelationRegion::load(std::span<const double> x, long start, int length, int window)
{
    // The part inside x is copied in one piece and only the rest is
    // zeroed: the fine stretch always lies inside its source, and a
    // bounds test per sample cost as much as the copy.
    m_w.resize(static_cast<std::size_t>(length));
    // Region positions [from, to) lie inside x.
    const long from = std::clamp(-start, 0L, static_cast<long>(length));
    const long to = std::clamp(static_cast<long>(x.size()) - start, from, static_cast<long>(length));
    std::fill(m_w.begin(), m_w.begin() + from, 0.0);
    std::copy(x.begin() + (start + from), x.begin() + (start + to), m_w.begin() + from);
    std::fill(m_w.begin() + to, m_w.end(), 0.0);
    m_mean = std::accumulate(m_w.begin(), m_w.begin() + window, 0.0) / window;
    m_energy.resize(static_cast<std::size_t>(length) + 1);
    m_energy[0] = 0.0;
    m_ready = 0;
}

} // namespace dsp

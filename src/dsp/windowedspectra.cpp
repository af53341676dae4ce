/*
 * Turns sample positions into Hann-windowed power spectra, transforming each window on its first
 * request and answering later ones from a cache. A position is rounded to the nearest window
 * centre, whose index selects the cache slot. Forgetting empties early slots and passes their
 * buffers to a spare list, which later computations draw on before allocating. A reference handed
 * out by nearest() therefore holds its spectrum only until forgetBefore() passes that window.
 */
#include "dsp/windowedspectra.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>

namespace dsp {

namespace {

std::size_t samplesOf(double seconds, double fs)
{
    // At least one sample, so the hop can be divided by and the window is never empty.
    return static_cast<std::size_t>(std::max(1L, std::lround(seconds * fs)));
}

} // namespace

WindowedSpectra::WindowedSpectra(std::span<const double> x, double fs, double span, double hop, Transform transform)
    : m_x(x)
    , m_hop(samplesOf(hop, fs))
    , m_window(samplesOf(span, fs))
    , m_power(x.size() / m_hop + 1)
    , m_segment(m_window.size())
    , m_size(static_cast<int>(std::bit_ceil(m_window.size())))
    , m_fft(transform == Transform::Fftw ? m_size : 0)
    , m_plannerFree(transform == Transform::PlannerFree ? m_size : 0)
{
    const auto length = static_cast<double>(m_window.size());
    // The half-sample offset makes the window symmetric, with no weight of exactly zero at either
    // end.
    for (std::size_t n = 0; n < m_window.size(); ++n)
        m_window[n] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * (static_cast<double>(n) + 0.5) / length);
}

std::size_t WindowedSpectra::nearestIndex(std::size_t centre) const
{
    // Adding half a hop rounds to the nearest centre. With 1000 samples and a hop of 256 there are
    // 4 windows; position 999 gives index 4, held to 3.
    return std::min(m_power.size() - 1, (centre + m_hop / 2) / m_hop);
}

const std::vector<double> &WindowedSpectra::nearest(std::size_t centre)
{
    const std::size_t index = nearestIndex(centre);
    std::vector<double> &power = m_power[index];
    if (power.empty()) {
        // Signed, since early windows begin before the signal: window 0 of 256 samples starts at
        // -128, so its first 128 positions are zero.
        const long start = static_cast<long>(index * m_hop) - static_cast<long>(m_window.size() / 2);
        const auto length = static_cast<long>(m_segment.size());
        // Window positions [from, to) lie inside x; the rest is zero. A
        // test per sample cost half as many instructions as the transform.
        const long from = std::clamp(-start, 0L, length);
        // The lower bound `from` keeps the range empty, not reversed, when a window misses the
        // signal.
        const long to = std::clamp(static_cast<long>(m_x.size()) - start, from, length);
        std::fill(m_segment.begin(), m_segment.begin() + from, 0.0);
        for (long n = from; n < to; ++n)
            m_segment[n] = m_window[n] * m_x[static_cast<std::size_t>(start + n)];
        std::fill(m_segment.begin() + to, m_segment.end(), 0.0);
        if (!m_spare.empty()) {
            power.swap(m_spare.back());
            m_spare.pop_back();
        }
        power.assign(static_cast<std::size_t>(m_size / 2 + 1), 0.0);
        if (m_plannerFree.isValid())
            m_plannerFree.powerSpectrum(m_segment, power);
        else
            m_fft.powerSpectrum(m_segment, power);
    }
    return power;
}

void WindowedSpectra::forgetBefore(std::size_t centre)
{
    // Rounds down: centre 600 with a hop of 256 frees windows 0 and 1 but keeps the one at 512.
    const std::size_t end = std::min(m_power.size(), centre / m_hop);
    for (; m_forgotten < end; ++m_forgotten) {
        if (!m_power[m_forgotten].empty())
            m_spare.push_back(std::move(m_power[m_forgotten]));
        m_power[m_forgotten] = {};
    }
}

} // namespace dsp

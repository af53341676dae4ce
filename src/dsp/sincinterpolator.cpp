/*
 * Reads a signal on a grid several times finer than its samples, with a Hann-windowed sinc whose
 * taps are tabulated once per phase in the constructor. A fine index splits into an input position
 * and a phase; the phase picks the row of taps, the position the stretch of input they weigh. at()
 * does this for one index, fill() for a run of them, phase by phase over blocks of positions.
 * Samples outside the input count as zero.
 */
#include "dsp/sincinterpolator.h"

#include "dsp/dot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace dsp {

namespace {

// Taps on either side of the interpolated point [input samples].
constexpr int kHalfLength = 6;
// Also sizes the padding buffer in fill(), so it must not fall below kHalfLength.
constexpr int kLowPassHalfLength = 16;

// Input positions filled per dots() call in fill(): on the stack, so that a
// call allocates nothing.
constexpr long kFillBlock = 64;

double sampleAt(std::span<const double> x, long s)
{
    return (s >= 0 && s < static_cast<long>(x.size())) ? x[s] : 0.0;
}

// The input position of fine sample `fine` (rounded down) and its phase.
std::pair<long, long> positionOf(long fine, int factor)
{
    // Plain division rounds towards zero, which would give negative phases: with factor 4, fine -1
    // must become position -1, phase 3.
    const long q = fine >= 0 ? fine / factor : -((-fine + factor - 1) / factor);
    return {q, fine - q * factor};
}

} // namespace

SincInterpolator::SincInterpolator(int factor, double cutoff)
    : m_factor(std::max(1, factor))
    , m_half(cutoff < 1.0 ? kLowPassHalfLength : kHalfLength)
    , m_keepsInput(!(cutoff < 1.0))
    , m_taps(static_cast<std::size_t>(m_factor) * 2 * static_cast<std::size_t>(m_half))
{
    const int half = m_half;
    const double c = std::clamp(cutoff, 0.0, 1.0);
    for (int r = 0; r < m_factor; ++r) {
        for (int t = 0; t < 2 * half; ++t) {
            // Distance from the interpolated point to the sample under tap t; it stays within
            // -half .. half, where the window falls to zero.
            const double d = static_cast<double>(r) / m_factor - (t - half + 1); // [input samples]
            const double sinc = d == 0.0 ? 1.0 : std::sin(std::numbers::pi * c * d) / (std::numbers::pi * c * d);
            m_taps[static_cast<std::size_t>(r * 2 * half + t)] = c * sinc * (0.5 + 0.5 * std::cos(std::numbers::pi * d / half));
        }
    }
}

double SincInterpolator::at(std::span<const double> x, long fine) const
{
    const auto [q, r] = positionOf(fine, m_factor);
    // At full bandwidth phase 0 lands on a sample, so it is returned exactly; a low-pass must
    // still filter it.
    if (r == 0 && m_keepsInput)
        return sampleAt(x, q);
    const int half = m_half;
    const double *h = m_taps.data() + r * 2 * half;
    const long from = q - half + 1;
    double acc = 0.0;
    if (from >= 0 && from + 2 * half <= static_cast<long>(x.size())) {
        const double *s = x.data() + from;
        for (int t = 0; t < 2 * half; ++t)
            acc += h[t] * s[t];
        return acc;
    }
    for (int t = 0; t < 2 * half; ++t)
        acc += h[t] * sampleAt(x, from + t);
    return acc;
}

void SincInterpolator::fill(std::span<const double> x, long start, std::span<double> out) const
{
    if (out.empty())
        return;
    const long taps = 2L * m_half;
    const long end = start + static_cast<long>(out.size()); // [fine samples], exclusive
    const long last = positionOf(end - 1, m_factor).first;   // [input samples]
    std::array<double, kFillBlock + 2 * kLowPassHalfLength> padded{};
    std::array<double, kFillBlock> values{};
    for (long block = positionOf(start, m_factor).first; block <= last; block += kFillBlock) {
        // Input positions block .. block + count - 1; fine sample
        // position * factor + r reads x from position - half + 1 on.
        const long count = std::min(kFillBlock, last - block + 1);
        // The last position needs taps - 1 samples beyond the first one's start, hence at most 64
        // + 32 - 1 = 95 values, which fit in padded.
        const long from = block - m_half + 1;
        const long length = count + taps - 1;
        const double *source = padded.data();
        if (from >= 0 && from + length <= static_cast<long>(x.size())) {
            source = x.data() + from;
        } else {
            for (long j = 0; j < length; ++j)
                padded[static_cast<std::size_t>(j)] = sampleAt(x, from + j);
        }
        for (long r = 0; r < m_factor; ++r) {
            if (r == 0 && m_keepsInput)
                std::copy(source + (m_half - 1), source + (m_half - 1 + count), values.begin());
            else
                dots(m_taps.data() + r * taps, source, static_cast<std::size_t>(taps), static_cast<std::size_t>(count),
                     values.data());
            for (long k = 0; k < count; ++k) {
                const long fine = (block + k) * m_factor + r;
                // Blocks cover whole input positions, so the ends overshoot: with factor 4, start
                // 5 and 4 outputs, positions 1 and 2 yield fine 4 .. 11, and 5 .. 8 are kept.
                if (fine >= start && fine < end)
                    out[static_cast<std::size_t>(fine - start)] = values[static_cast<std::size_t>(k)];
            }
        }
    }
}

} // namespace dsp

#pragma once

// Normalised cross-correlation (NCCF) over a stretch of a signal: the
// reference window of `n` samples at the stretch's start against the
// window `lag` samples later, each lag's inner product one dsp::dot (or a
// run of lags one dsp::dots call) over the stretch less the reference
// window's mean.

#include "dsp/dot.h"

#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

namespace dsp {

// A stretch of x copied from `start` (zeros outside x), less the mean of its
// first `window` samples (the reference window: a mean taken over the lagged
// part too would make a silent reference correlate with a note after it), and
// the running sum of squares used for window energies.
class CorrelationRegion
{
public:
    void load(std::span<const double> x, long start, int length, int window);

    int length() const { return static_cast<int>(m_w.size()); }

    // NCCF at `lag` over a window of `n` samples; 0 when either window's
    // energy is at most `energyFloor`. lag + n <= length(). Inline, as
    // prepare(): RAPT's refinement calls them for a few lags a frame.
    double nccf(int lag, int n, double energyFloor)
    {
        prepare(lag + n);
        const double e0 = m_energy[n] - m_energy[0];
        const double ek = m_energy[lag + n] - m_energy[lag];
        if (e0 <= energyFloor || ek <= energyFloor)
            return 0.0;
        return dot(m_w.data(), m_w.data() + lag, static_cast<std::size_t>(n)) / std::sqrt(e0 * ek);
    }

    // nccf() at every lag of [firstLag, lastLag], into out[firstLag ..].
    void nccfs(int firstLag, int lastLag, int n, double energyFloor, std::vector<double> &out)
    {
        prepare(lastLag + n);
        dots(m_w.data(), m_w.data() + firstLag, static_cast<std::size_t>(n),
             static_cast<std::size_t>(lastLag - firstLag + 1), out.data() + firstLag);
        const double e0 = m_energy[n] - m_energy[0];
        for (int lag = firstLag; lag <= lastLag; ++lag) {
            const double ek = m_energy[lag + n] - m_energy[lag];
            out[lag] = e0 <= energyFloor || ek <= energyFloor ? 0.0 : out[lag] / std::sqrt(e0 * ek);
        }
    }

private:
    // Removes the mean from, and extends the running energy over, samples up
    // to `end` only when a lag first reads them: the refinement visits just
    // the lags next to its candidates, often far short of the region's end.
    // The running sum is kept in a local, so it is not reloaded from memory
    // the vectors might share.
    void prepare(int end)
    {
        if (end <= m_ready)
            return;
        double energy = m_energy[m_ready];
        for (int j = m_ready; j < end; ++j) {
            m_w[j] -= m_mean;
            energy += m_w[j] * m_w[j];
            m_energy[j + 1] = energy;
        }
        m_ready = end;
    }

    std::vector<double> m_w;      // the stretch; less the mean below m_ready
    std::vector<double> m_energy; // running sum of squares, valid up to m_ready
    double m_mean = 0.0;
    int m_ready = 0;
};

} // namespace dsp

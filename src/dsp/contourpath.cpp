/*
 * Finds the cheapest path by a forward pass and a trace back. The forward pass keeps, for each
 * state of a frame, the lowest total cost of reaching it and the state it came from; the trace
 * then starts at the cheapest final state and reads the F0 values off backwards.
 * contourCostsForStep() supplies costs that suit the frame step.
 */
#include "dsp/contourpath.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace dsp {

namespace {

constexpr double kJumpCost = 5.0;      // per octave, at kCostFrameStep
constexpr double kCostFrameStep = 0.01; // [s]

} // namespace

ContourCosts contourCostsForStep(double fs, int shift)
{
    ContourCosts costs;
    // At 8000 Hz and a shift of 32 this gives 5 * 0.01 * 250 = 12.5; a rate or shift that is not
    // positive leaves the default.
    if (fs > 0.0 && shift > 0)
        costs.jumpPerOctave = kJumpCost * kCostFrameStep * fs / shift;
    return costs;
}

std::vector<double> cheapestContour(const ContourCandidates &c, const ContourCosts &costs)
{
    std::vector<double> f0(c.frames, 0.0);
    if (c.frames == 0 || c.f0.size() < c.frames * c.width || c.cost.size() < c.frames * c.width)
        return f0;
    const std::size_t states = c.width + 1; // state 0 unvoiced, state s slot s - 1
    const double infinity = std::numeric_limits<double>::infinity();
    std::vector<double> previous(states, 0.0);
    std::vector<double> current(states, 0.0);
    // log2 F0 of the previous frame's slots, so each pair costs one subtraction.
    std::vector<double> previousOctave(states, 0.0);
    std::vector<double> currentOctave(states, 0.0);
    std::vector<std::size_t> back(c.frames * states, 0);
    for (std::size_t i = 0; i < c.frames; ++i) {
        const double *f = c.f0.data() + i * c.width;
        const double *local = c.cost.data() + i * c.width;
        for (std::size_t state = 0; state < states; ++state) {
            const bool voiced = state > 0;
            // Also catches NaN. The slot's octave value goes stale here, which does no harm
            // because the next frame skips states of infinite cost.
            if (voiced && !(f[state - 1] > 0.0)) {
                current[state] = infinity;
                continue;
            }
            if (voiced)
                currentOctave[state] = std::log2(f[state - 1]);
            const double own = voiced ? local[state - 1] : costs.unvoiced;
            if (i == 0) {
                current[state] = own;
                continue;
            }
            double best = infinity;
            std::size_t from = 0;
            for (std::size_t p = 0; p < states; ++p) {
                if (!(previous[p] < infinity))
                    continue;
                double transition = 0.0;
                if (voiced != (p > 0))
                    transition = costs.voicingChange;
                else if (voiced)
                    transition = costs.jumpPerOctave * std::abs(currentOctave[state] - previousOctave[p]);
                // The strict comparison gives ties to the lowest state, so unvoiced wins over an
                // equally cheap candidate.
                if (previous[p] + transition < best) {
                    best = previous[p] + transition;
                    from = p;
                }
            }
            current[state] = own + best;
            back[i * states + state] = from;
        }
        // After the last swap `previous` holds the final frame's totals, which the trace starts
        // from.
        std::swap(previous, current);
        std::swap(previousOctave, currentOctave);
    }
    auto state = static_cast<std::size_t>(std::min_element(previous.begin(), previous.end()) - previous.begin());
    for (std::size_t i = c.frames; i-- > 0;) {
        if (state > 0)
            f0[i] = c.f0[i * c.width + state - 1];
        // Row 0 of `back` stays zero, and the state read from it is not used.
        state = back[i * states + state];
    }
    return f0;
}

} // namespace dsp

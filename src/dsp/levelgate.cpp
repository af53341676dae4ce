#include "dsp/levelgate.h"

#include "dsp/meansquare.h"

#include <algorithm>
#include <cmath>

namespace dsp {

std::vector<bool> levelGateOpen(std::span<const double> x, std::size_t frames, const LevelGateOptions &options)
{
    const long half = std::max(1L, std::lround(0.5 * options.window * options.fs));
    const std::vector<double> level = frameMeanSquare(x, options.shift, frames, half);
    std::vector<bool> open(frames, false);
    if (level.empty())
        return open;
    const double loudest = *std::max_element(level.begin(), level.end());
    if (!(loudest > 0.0))
        return open;
    const double floor = loudest * std::pow(10.0, -options.belowLoudest / 10.0);
    for (std::size_t i = 0; i < frames; ++i)
        open[i] = level[i] >= floor;
    return open;
}

void applyLevelGate(const std::vector<bool> &open, const LevelGateOptions &options, std::vector<double> &f0,
                    std::vector<double> &epochs)
{
    const std::size_t frames = std::min(open.size(), f0.size());
    for (std::size_t i = 0; i < frames; ++i) {
        if (!open[i])
            f0[i] = 0.0;
    }
    // An epoch belongs to the frame whose centre is nearest.
    std::erase_if(epochs, [&](double t) {
        const long frame = std::lround(t * options.fs / options.shift);
        return frame >= 0 && static_cast<std::size_t>(frame) < open.size() && !open[static_cast<std::size_t>(frame)];
    });
}

} // namespace dsp

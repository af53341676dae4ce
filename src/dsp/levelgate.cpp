#include "dsp/levelgate.h"

#include "dsp/meansquare.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace dsp {

namespace {

// Extreme of v over the frames within `half` of each frame (fewer at the
// ends): the minimum when `lower`, else the maximum. One pass, each frame
// entering and leaving the candidate queue once.
std::vector<double> centredExtreme(const std::vector<double> &v, std::size_t half, bool lower)
{
    const std::size_t n = v.size();
    std::vector<double> out(n);
    std::deque<std::size_t> queue; // frames whose value may still be the extreme, values monotonic
    auto beats = [&](double a, double b) { return lower ? a <= b : a >= b; };
    std::size_t next = 0; // next frame to enter the queue
    for (std::size_t i = 0; i < n; ++i) {
        for (; next < n && next <= i + half; ++next) {
            while (!queue.empty() && beats(v[next], v[queue.back()]))
                queue.pop_back();
            queue.push_back(next);
        }
        while (queue.front() + half < i)
            queue.pop_front();
        out[i] = v[queue.front()];
    }
    return out;
}

// Level with the events shorter than 2 * half + 1 frames removed (a
// morphological opening: the minimum over the span, then the maximum of that).
std::vector<double> withoutShortEvents(const std::vector<double> &level, std::size_t half)
{
    return centredExtreme(centredExtreme(level, half, true), half, false);
}

std::size_t framesIn(double seconds, const LevelGateOptions &o)
{
    return static_cast<std::size_t>(std::max(0L, std::lround(seconds * o.fs / o.shift)));
}

// Per frame, whether some span of 2 * half + 1 frames that holds it keeps
// its level within a factor of `range`.
std::vector<bool> heldLevel(const std::vector<double> &level, std::size_t half, double range)
{
    const std::vector<double> lowest = centredExtreme(level, half, true);
    const std::vector<double> highest = centredExtreme(level, half, false);
    std::vector<double> steady(level.size());
    for (std::size_t i = 0; i < level.size(); ++i)
        steady[i] = lowest[i] > 0.0 && highest[i] <= range * lowest[i] ? 1.0 : 0.0;
    // A frame is held when any span around a frame within `half` of it is steady.
    const std::vector<double> near = centredExtreme(steady, half, false);
    std::vector<bool> held(level.size());
    for (std::size_t i = 0; i < level.size(); ++i)
        held[i] = near[i] > 0.0;
    return held;
}

} // namespace

std::vector<bool> levelGateOpen(std::span<const double> x, std::size_t frames, const LevelGateOptions &options)
{
    std::vector<bool> open(frames, false);
    if (frames == 0 || options.shift <= 0 || !(options.fs > 0.0))
        return open;
    const long half = std::max(1L, std::lround(0.5 * options.window * options.fs));
    const std::vector<double> level = frameMeanSquare(x, options.shift, frames, half);
    // The level window smears an event by its own length, so a click of
    // shortEvent spans shortEvent + window of level.
    const std::size_t eventHalf = framesIn(0.5 * (options.shortEvent + options.window), options);
    std::vector<double> sustained = withoutShortEvents(level, eventHalf);
    const double loudest = *std::max_element(sustained.begin(), sustained.end());
    if (!(loudest > 0.0))
        return open;
    const double floor = loudest * std::pow(10.0, -options.belowLoudest / 10.0);
    // Near-silence counts as the floor, so that its ripples start no reference.
    for (double &v : sustained)
        v = std::max(v, floor);

    const double below = std::pow(10.0, -options.belowReference / 10.0);
    const double rise = std::pow(10.0, options.rise / 10.0);
    const std::size_t memory = framesIn(options.memory, options);
    const std::size_t riseFrames = framesIn(options.riseTime, options);
    std::deque<std::size_t> highest; // reference candidates, values decreasing
    std::deque<std::size_t> lowest;  // recent minimum candidates, values increasing
    std::size_t start = 0;           // first frame the reference may draw on
    const std::vector<bool> held =
        heldLevel(level, framesIn(0.5 * options.holdTime, options), std::pow(10.0, options.holdRange / 10.0));
    for (std::size_t i = 0; i < frames; ++i) {
        const double v = sustained[i];
        while (!lowest.empty() && sustained[lowest.back()] >= v)
            lowest.pop_back();
        lowest.push_back(i);
        while (lowest.front() + riseFrames < i)
            lowest.pop_front();
        // A rise from the recent minimum: a new note or a new passage, so
        // what came before it is no longer this frame's context.
        if (v >= rise * sustained[lowest.front()])
            start = std::max(start, lowest.front());
        start = std::max(start, i > memory ? i - memory : 0);
        while (!highest.empty() && sustained[highest.back()] <= v)
            highest.pop_back();
        highest.push_back(i);
        while (highest.front() < start)
            highest.pop_front();
        const double reference = sustained[highest.front()];
        open[i] = level[i] >= floor && (level[i] >= below * reference || held[i]);
    }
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

#include "dsp/dio.h"

#include "dsp/contourpath.h"
#include "dsp/framing.h"
#include "dsp/intervalf0.h"
#include "dsp/meansquare.h"
#include "dsp/stonemask.h"
#include "dsp/zerophasefilter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace dsp {

namespace {

// Channel outputs are decimated to no less than this multiple of f0Max (and
// to a Nyquist rate above every channel's band), which leaves several
// samples per period for locating the events.
constexpr double kRateOverF0Max = 4.5;
// A channel's candidate counts within this factor of its nominal F0 beyond
// half its share of the octave, so neighbouring channels overlap.
constexpr double kRangeMargin = 1.06;
// Below -80 dB of the signal's mean power a frame is silent (no candidate).
constexpr double kSilenceFloor = 1e-8;
// Frequencies below this fraction of f0Min are removed from every channel
// (DC offset and rumble would otherwise move the zero crossings).
constexpr double kLowCut = 0.5;

// Half-width of a channel's range [octaves].
double halfRange(const DioOptions &o)
{
    return 0.5 / o.channelsPerOctave;
}

// Gain of the channel built for F0 near `nominal` [Hz]: flat up to the top of
// its range, then a raised-cosine fall that reaches 0 at twice the bottom of
// its range, so that the second harmonic of any F0 in range is removed.
double channelGain(double f, double nominal, double lowCut, const DioOptions &o)
{
    const double spread = std::exp2(halfRange(o)) * kRangeMargin;
    const double passEdge = nominal * spread;
    const double stopEdge = 2.0 * nominal / spread;
    if (f < lowCut)
        return f < 0.5 * lowCut ? 0.0 : 0.5 - 0.5 * std::cos(std::numbers::pi * (f - 0.5 * lowCut) / (0.5 * lowCut));
    if (f <= passEdge)
        return 1.0;
    if (f >= stopEdge)
        return 0.0;
    return 0.5 + 0.5 * std::cos(std::numbers::pi * (f - passEdge) / (stopEdge - passEdge));
}

} // namespace

bool dioOptionsValid(const DioOptions &o)
{
    return o.shift > 0 && o.fs > 0.0 && o.f0Min > 0.0 && o.f0Max > o.f0Min && o.f0Max < o.fs / 2.0
        && o.allowedRange > 0.0 && o.channelsPerOctave >= 1 && o.channelsPerOctave <= 48;
}

std::vector<double> dio(std::span<const double> x, const DioOptions &options)
{
    if (!dioOptionsValid(options) || x.empty())
        return {};
    const diostage::Candidates c = diostage::candidates(x, options);
    std::vector<double> f0 = diostage::choose(c, options);
    if (options.refine)
        f0 = stoneMask(x, options.fs, options.shift, f0);
    return f0;
}

namespace diostage {

std::vector<double> channelFrequencies(const DioOptions &o)
{
    return dsp::channelFrequencies(o.f0Min, o.f0Max, o.channelsPerOctave);
}

Candidates candidates(std::span<const double> x, const DioOptions &o)
{
    Candidates result;
    result.frames = frameCount(x.size(), o.shift);
    const std::vector<double> nominal = channelFrequencies(o);
    result.channels = nominal.size();
    result.f0.assign(result.frames * result.channels, 0.0);
    result.spread.assign(result.frames * result.channels, std::numeric_limits<double>::infinity());

    // Impulse responses last a few periods of the lowest channel.
    const auto padding = static_cast<std::size_t>(std::ceil(8.0 * o.fs / o.f0Min));
    ZeroPhaseFilter filter(x, o.fs, padding);
    const double spread = std::exp2(halfRange(o)) * kRangeMargin;
    const double highestStop = 2.0 * nominal.back() / spread;
    const int factor = filter.decimationFor(std::max(highestStop, 0.5 * kRateOverF0Max * o.f0Max));
    const double rate = o.fs / factor;

    std::vector<double> positions(result.frames);
    for (std::size_t i = 0; i < result.frames; ++i)
        positions[i] = static_cast<double>(i) * o.shift / factor;
    const long half = static_cast<long>(std::ceil(o.fs / o.f0Min));
    const std::vector<double> power = frameMeanSquare(x, o.shift, result.frames, half);
    const double silence = kSilenceFloor * meanSquare(x);

    std::vector<double> y;
    for (std::size_t c = 0; c < result.channels; ++c) {
        const double f = nominal[c];
        // At the ends of the range an estimate may stray a little beyond it
        // and is taken at the end: half the frames of a note sung at f0Min
        // read a few tenths of a hertz below it and were left unvoiced.
        const double lowest = std::max(o.f0Min / kRangeMargin, f / spread);
        const double highest = std::min(o.f0Max * kRangeMargin, f * spread);
        filter.apply([&](double hz) { return channelGain(hz, f, kLowCut * o.f0Min, o); }, 0.5 * kLowCut * o.f0Min,
                     2.0 * f / spread, factor, y);
        // Intervals within a period of the lowest F0 in range count for a frame.
        const IntervalF0 estimate = intervalF0(y, rate, positions, rate / lowest);
        for (std::size_t i = 0; i < result.frames; ++i) {
            const double v = estimate.f0[i];
            if (v < lowest || v > highest || power[i] <= silence)
                continue;
            result.f0[i * result.channels + c] = std::clamp(v, o.f0Min, o.f0Max);
            result.spread[i * result.channels + c] = estimate.spread[i];
        }
    }
    return result;
}

std::vector<double> choose(const Candidates &c, const DioOptions &o)
{
    ContourCandidates path;
    path.frames = c.frames;
    path.width = c.channels;
    path.f0 = c.f0;
    path.cost.resize(c.spread.size());
    // A candidate whose spread reaches the allowed range costs more than the unvoiced state.
    std::transform(c.spread.begin(), c.spread.end(), path.cost.begin(), [&](double s) { return s / o.allowedRange; });
    return cheapestContour(path, contourCostsForStep(o.fs, o.shift));
}

} // namespace diostage

} // namespace dsp

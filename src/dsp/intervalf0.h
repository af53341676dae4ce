#pragma once

// F0 from the event intervals of a nearly sinusoidal signal, the measure DIO
// and Harvest apply to each of their filter outputs.
//
// When a filter leaves only the fundamental, its output is close to a sine:
// the intervals between upward zero crossings, downward zero crossings,
// peaks and dips all equal the period. Each of the four event series gives
// F0 = fs / interval at the middle of every interval; these are
// interpolated to the frame positions, and their agreement tells how
// sine-like the output is there: every interval whose middle lies within
// `reach` of a frame counts for it, so that a waveform whose successive
// periods differ in shape (two or more harmonics passed) scores worse than
// a sine even where the four series happen to agree.
//
// Units: positions and intervals in samples of y, F0 in Hz.

#include <span>
#include <vector>

namespace dsp {

struct IntervalF0
{
    std::vector<double> f0;     // mean of the estimates per frame [Hz]; 0 where there is none
    std::vector<double> spread; // RMS deviation of the estimates divided by their mean; +inf where f0 is 0
};

// Estimates at the given positions [samples of y, ascending] from the
// intervals whose middles lie within `reach` samples of each; a frame gets an
// estimate only when each of the four series has such an interval (a pause
// in the events is not bridged).
IntervalF0 intervalF0(std::span<const double> y, double fs, std::span<const double> positions, double reach);

// Nominal frequencies of a bank of channels [Hz]: from `lowest` to
// `highest` inclusive, evenly spaced on a log scale, at least `perOctave`
// per octave (perOctave >= 1, 0 < lowest < highest).
std::vector<double> channelFrequencies(double lowest, double highest, int perOctave);

} // namespace dsp

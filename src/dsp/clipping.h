#pragma once

// Samples cut off at the limit of a converter or an overdriven gain stage.
// Such samples lie flat at the recording's highest magnitude, two or more in
// a row, where a waveform that was not cut off meets its peak at one sample
// only.
//
// Clipping makes a note's samples repeat more closely after two periods than
// after one when its period lies near a whole number of samples and a half
// (a 262 Hz note at 8 kHz: 30.53 samples): the grid meets alternate periods
// at two phases, and what is cut off depends on that phase. A tracker that
// favours the better correlation then reads the note an octave low; where
// the samples are flat-topped the shorter period is the voice's.
//
// Glossary: x input signal [any unit], positions [samples].

#include <cstddef>
#include <span>
#include <vector>

namespace dsp {

struct FlatRun
{
    std::size_t start = 0;  // first sample of the run
    std::size_t length = 0; // samples, 2 or more
};

// Runs of equal samples at the signal's highest magnitude (within 1e-4 of
// it, so that a converter's -32768 and +32767 both count), in order of
// position; empty for a signal that is nowhere cut off.
std::vector<FlatRun> flatRuns(std::span<const double> x);

// Runs of `runs` (as flatRuns() returns them) that begin in [from, to).
std::size_t flatRunsWithin(std::span<const FlatRun> runs, std::size_t from, std::size_t to);

} // namespace dsp

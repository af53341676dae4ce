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

// True when the frame centred on sample `centre` lies among flat runs
// (`runs` as flatRuns() returns them, fs [Hz]): a 30 ms span around it holds
// two or more, the cut-off tops of two periods of any note above 67 Hz, not
// one stray pair of equal samples at the peak of a loud note.
bool amongFlatRuns(std::span<const FlatRun> runs, std::size_t centre, double fs);

// Share of the samples of the 30 ms span around sample `centre` (as in
// amongFlatRuns()) that lie in flat runs, 0 .. 1.
double flatShare(std::span<const FlatRun> runs, std::size_t centre, double fs);

// True when, among flat runs (`flat` of the frame's samples in them, see
// flatShare()), `lag` [samples] with normalised correlation peaks `atLag`
// there and `atDoubleLag` at twice it is the period although the double
// reads higher. The sample grid makes cut-off periods alike after two
// periods only when twice the lag lies nearer a whole number of samples than
// the lag itself, that is when the lag lies within a sixth of a sample of a
// whole number and a half; elsewhere a double that reads higher is the
// voice's (an open vowel whose second harmonic dominates, cut off). The lag
// must also read 0.8 or more and at most 0.12 below the double: a 262 Hz
// note cut off 20 dB over full scale reads 0.92 .. 0.96 at its period, at
// most 0.08 below twice it; where the waveform does not repeat after half a
// period, as in a cut-off note of 131 Hz, the correlation has no peak above
// 0.5 there, and half the period of a 262 Hz note cut off 6 dB over reads
// 0.8, 0.18 below the period.
// Unless twice the lag lies within 0.16 of a sample of a whole number (the
// lag more than 0.42 from one), where the grid's alternation is at its
// strongest, what it takes from the period's correlation grows with what is
// cut off, so the lag may then read below the double by at most 0.2 times
// the flat share: cut-off 262 Hz notes lose up to 0.12 times it (20 dB over,
// 80 to 95 % of the samples flat), 0.06 at 6 and 12 dB over, while half the
// period of a 260 Hz /a/ whose first formant lifts the second harmonic, cut
// off 6 dB over (a quarter of the samples flat, the lag 0.37 .. 0.4 from a
// whole number), reads 0.28 to 0.33 times it below the period. Noise
// recorded with a cut-off note breaks its flat runs, and the share
// understates what was cut off; its lag stays near the half sample.
bool flatTopPeriod(double lag, double atLag, double atDoubleLag, double flat);

// True when `lag` [samples] lies within a sixth of a sample of a whole number
// and a half: the grid condition of flatTopPeriod(), for a tracker that
// weighs the two octaves by other measures than a correlation.
bool flatTopGridDouble(double lag);

// How far the samples of the 20 ms around sample `centre` lie from one
// waveform when each is placed at its phase within `period` [samples]: the
// squared steps between samples next in phase, summed, over twice the
// span's energy (0: one waveform; about 1: noise; 1 also for a silent span).
// The period is taken where the samples lie closest, within 1.5 % of
// `period`. A cut-off note whose period lies near a whole number of
// samples and a half is one waveform at that period, sampled at two
// phases; a voice whose odd harmonics are weak is two alike waveforms a
// period, which its correlation, like the grid's alternation, reads as
// nearly the same (a 295 Hz note of a lesson cut off 20 dB over reads 0.91
// to 0.95 at half its period and 0.98 to 1.00 at its period, as a cut-off
// 590 Hz note would). Folded at twice such a period the samples lie half
// as densely, so that one waveform spreads about twice as far there.
double foldDispersion(std::span<const double> x, std::size_t centre, double period, double fs);

// True when, among flat runs, the odd harmonics of twice a lag (power `odd`)
// are too faint beside its even ones (`even`) to be a voice's (see
// dsp/oddharmonics.h): under 0.3 of their power. What clipping folds back
// next to them carries at most 0.2 of it (a 262 Hz /i/ cut off 20 dB over;
// under 0.03 on the other vowels), a note's own odd harmonics 0.46 or more
// where its half period reads nearly as high as its period (a 260 Hz note
// of a lesson cut off 6 dB over, which was read an octave high without
// this).
bool flatTopOddHarmonicsFaint(double odd, double even);

} // namespace dsp

#pragma once

// A lag that is half the true period. When a note's second harmonic is far
// stronger than its odd harmonics (an open vowel whose first formant sits on
// the second harmonic), the waveform repeats almost exactly after half a
// period, and a tracker that favours short lags reads the note an octave
// high. The odd harmonics still break that repetition a little, and only the
// full period undoes it: the correlation at twice the lag comes out clearly
// closer to 1 than the one at the lag. For a lag that is the true period the
// correlation at twice it is, if anything, lower (jitter and vibrato grow
// with the lag), and noise lowers both alike.
//
// The difference is a per cent or so, less than what reading a peak off
// correlations sampled at whole lags costs: at 16 kHz a strong harmonic near
// 3 kHz turns half a lag step into 0.6 rad, and a parabola through the three
// values next to a peak may understate it by 0.03. The peaks compared are
// therefore read off the band-limited curve through the samples.

#include <span>

namespace dsp {

// Samples a peak read by bandLimitedPeak() needs on either side of its
// highest sample.
constexpr int kBandLimitedPeakReach = 6;

// Highest value within one sample of values[kBandLimitedPeakReach] of the
// band-limited curve through `values` (2 * kBandLimitedPeakReach + 1
// correlations at consecutive lags, sampled at least twice as finely as the
// signal's band requires).
double bandLimitedPeak(std::span<const double> values);

// True when lag `other` is twice `lag`, within what separates two peaks
// refined apart (3 %).
bool isDoubleLag(double lag, double other);

// The same for `ratio` times `lag` (2: isDoubleLag).
bool isLagMultiple(double lag, double other, int ratio);

// True when peaks read off whole lags may still show a half period once read
// off the curve: the double reaches 0.95 (a half period needs it within 0.01
// or so of 1) and the two lie within 0.05 (the reading moves a peak by 0.03
// at most, and a lag far below its double loses to it anyway).
bool mayBeHalfPeriod(double atLag, double atDoubleLag);

// True when a lag next to one shown to be half the period (in time) is
// taken as half the period too: its double reads within 0.05 of it.
bool holdsWholePeriod(double atLag, double atDoubleLag);

// True when normalised correlation peaks `atLag` and `atDoubleLag` (NCCF,
// -1 .. 1) show the lag to be half the period: the double lag lacks at most
// a third of what the lag lacks of 1, and stands at least 0.005 above it.
bool isHalfPeriod(double atLag, double atDoubleLag);

} // namespace dsp

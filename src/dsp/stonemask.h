#pragma once

// StoneMask: refinement of an F0 contour by the instantaneous frequencies of
// its harmonics, after M. Morise, F. Yokomori and K. Ozawa, "WORLD: a
// vocoder-based high-quality speech synthesis system for real-time
// applications", IEICE Transactions on Information and Systems E99-D(7),
// 2016, pp. 1877-1884.
//
// Around each voiced frame a Blackman window three periods of the given F0
// long analyses the first harmonics. The instantaneous frequency at
// k * F0 comes from the spectra through the window and through its time
// derivative (IF = w - Im(X_w' conj X_w) / |X_w|^2, w in rad/sample); each
// harmonic's IF / k is an estimate of F0 and the estimates are averaged,
// weighted by their amplitudes. A second pass repeats this around the first
// pass's result. A harmonic's main lobe is about F0 wide, so a contour
// within a few per cent of the truth is pulled onto it.
//
// Units: x samples at fs [Hz]; frame i centred on sample i * shift; F0 in Hz,
// 0 for an unvoiced frame.

#include <span>
#include <vector>

namespace dsp {

// Refined F0 of one frame centred on sample `centre`, starting from `f0`
// [Hz]. Returns f0 unchanged when it is not positive, when the window holds
// no energy at the harmonics, or when the refinement would move it by more
// than a fifth (then the start was too far off for this method to help).
double stoneMaskFrame(std::span<const double> x, double fs, long centre, double f0);

// The contour `f0` (frame i centred on sample i * shift) refined frame by
// frame; unvoiced frames stay 0. Empty when fs or shift is not positive.
std::vector<double> stoneMask(std::span<const double> x, double fs, int shift, std::span<const double> f0);

} // namespace dsp

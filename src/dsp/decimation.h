#pragma once

// Low-pass filtering and decimation by an integer factor.

#include <span>
#include <vector>

namespace dsp {

// Linear-phase low-pass FIR of 2 * half + 1 taps: a sinc with its cut-off at
// `cutoff` [cycles/sample, 0 .. 0.5] under a raised-cosine window reaching
// zero one tap beyond each end, scaled to unit gain at 0 Hz. Tap t - half
// belongs to delay t - half, so the filter is centred on its middle tap.
std::vector<double> lowPassKernel(double cutoff, int half);

// x low-pass filtered a little below the new Nyquist rate (cut-off
// 0.45 / factor, 8 * factor taps either side) and kept every `factor`
// samples: sample j stands for x[j * factor], ceil(N / factor) samples.
// Samples beyond either end of x count as 0. factor <= 1 returns a copy.
std::vector<double> decimate(std::span<const double> x, int factor);

// The same with the cut-off given [cycles/sample of x, 0 .. 0.5 / factor]
// and 2 * half + 1 taps; factor 1 filters without decimating.
std::vector<double> decimate(std::span<const double> x, int factor, double cutoff, int half);

// Sample j of decimate(x, factor, cutoff, half) where h = lowPassKernel(cutoff,
// half), computed alone (the same value to the bit); 0 for j outside
// 0 .. ceil(N / factor) - 1.
double decimatedSample(std::span<const double> x, std::span<const double> h, int factor, long j);

// decimatedSample() for j = first .. first + out.size() - 1 into out, to the
// bit. Several samples are filtered side by side: each one's sum is a single
// chain of additions (its rounding is fixed), and one chain at a time left
// the processor waiting for every addition.
void decimatedSamples(std::span<const double> x, std::span<const double> h, int factor, long first,
                      std::span<double> out);

} // namespace dsp

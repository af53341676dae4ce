#pragma once

// Frame layout shared by every tracker: frame i is centred on sample
// i * shift, and a signal of N samples has ceil(N / shift) frames, so the
// last frame still covers the final samples.

#include <cstddef>

namespace dsp {

// ceil(samples / shift) [frames]; 0 when shift <= 0.
std::size_t frameCount(std::size_t samples, int shift);

} // namespace dsp

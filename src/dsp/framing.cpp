#include "dsp/framing.h"

namespace dsp {

std::size_t frameCount(std::size_t samples, int shift)
{
    if (shift <= 0)
        return 0;
    const auto step = static_cast<std::size_t>(shift);
    // Rounded up without adding first, so no count of samples can wrap around.
    return samples / step + (samples % step != 0 ? 1 : 0);
}

} // namespace dsp

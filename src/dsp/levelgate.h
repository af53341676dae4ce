#pragma once

// Level gate for pitch contours: frames far below the loudest part of the
// recording are unvoiced. A decaying note tail, room reverberation or a
// distant voice can stay periodic enough for any tracker to follow it long
// after a listener has stopped hearing a sung pitch in it.

#include <cstddef>
#include <span>
#include <vector>

namespace dsp {

struct LevelGateOptions
{
    double fs = 8000.0;       // [Hz]
    int shift = 32;           // [samples] frame i is centred on sample i * shift
    double window = 0.04;     // [s] the level of a frame is the mean square over this span around it
    // [dB] frames further below the loudest frame are gated. Chosen on the
    // benchmark's notes with long releases (22 .. 28 dB score within a point
    // of voicing error of each other); a sung tail 25 dB down is no longer
    // heard as a pitch against the phrase.
    double belowLoudest = 25.0;
};

// One flag per frame (`frames` frames): true where the frame's level is at
// least the loudest frame's level less options.belowLoudest. All false for a
// silent signal.
std::vector<bool> levelGateOpen(std::span<const double> x, std::size_t frames, const LevelGateOptions &options);

// Sets f0 to 0 in the frames the gate closes, and drops the epochs [s] that
// fall in them.
void applyLevelGate(const std::vector<bool> &open, const LevelGateOptions &options, std::vector<double> &f0,
                    std::vector<double> &epochs);

} // namespace dsp

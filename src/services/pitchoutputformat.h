#pragma once

// What a pitch contour holds per frame: PITCH and F0 the fundamental
// frequency [Hz], LOG_F0 its natural logarithm; 0 marks an unvoiced frame in
// every format.
enum class PitchOutputFormat : int {
    PITCH = 0,
    F0 = 1,
    LOG_F0 = 2,
};

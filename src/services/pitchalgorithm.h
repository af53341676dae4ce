#pragma once

// Pitch tracker, chosen by name in the settings and the interface. The
// numbers are the extractor's algorithm indices (pinned where PitchService
// hands the tracker over).
enum class PitchAlgorithm : int {
    RAPT = 0,
    SWIPE = 1,
    REAPER = 2,
    DIO = 3,
    Harvest = 4,
};

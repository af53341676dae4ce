#pragma once

#include "services/cuepointtype.h"

#include <cstdint>
#include <string>

// One marked region of a recording as the analysis uses it. Positions and
// lengths are in samples when read from a file; code that reuses the record
// for frame or contour-point positions says so.
struct CuePointData
{
    uint32_t id = 0;
    uint32_t position = 0;
    uint32_t length = 0;
    std::string label;
    CuePointType type = NUCLEUS;
};

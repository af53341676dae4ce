#pragma once

#include <cstdint>

// Role of a marked region, from the first letter of its label: "p" marks the
// stretch before a sung nucleus, "t" the stretch after it; anything else,
// the empty label included, is a nucleus.
enum CuePointType : int32_t {
    PRE_NUCLEUS = 0,
    NUCLEUS = 1,
    POST_NUCLEUS = 2,
};

#pragma once

#include <cstdint>

// Format of a captured take handed to the WAV writer.
struct AudioFormat
{
    int32_t sampleRate = 8000; // [Hz]
    int32_t channels = 1;
    int32_t bitsPerSample = 16;
};

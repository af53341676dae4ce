#pragma once

// Minimal 16-bit PCM mono WAV reading and writing for the developer tools.
// Not the application's WAV layer: no cue points, no other formats.

#include <string>
#include <vector>

namespace devwav {

struct Wave
{
    double fs = 0.0;              // [Hz]
    std::vector<double> samples;  // unscaled, -32768 .. 32767
};

// False with a message in *error when the file is missing, not RIFF/WAVE,
// not 16-bit PCM mono, or truncated.
bool read(const std::string &path, Wave *wave, std::string *error);

// Samples are rounded and clamped to 16 bits.
bool write(const std::string &path, const Wave &wave, std::string *error);

} // namespace devwav

#pragma once

// 16-bit PCM mono files for the developer tools, read and written through
// the application's own WAV layer.

#include <string>
#include <vector>

namespace monowav {

struct Wave
{
    double fs = 0.0;              // [Hz]
    std::vector<double> samples;  // unscaled, -32768 .. 32767
};

// Sends the log's warnings and errors to standard error and drops the rest,
// so a tool's standard output holds only its results. Call first in main().
void logProblemsToStderr();

// False with a message in *error when the file cannot be read or is not
// 16-bit PCM mono; the reader's own reason is logged.
bool read(const std::string &path, Wave *wave, std::string *error);

// A plain 44-byte header and the samples rounded and clamped to 16 bits.
bool write(const std::string &path, const Wave &wave, std::string *error);

} // namespace monowav

#pragma once

#include <string>

// Standard-string side of the log: code that works on standard-library types
// (WAV layer, services, contour toolkit) writes through this.
class Logger
{
public:
    enum Level { Debug = 0, Info = 1, Warning = 2, Critical = 3 };

    Logger() = delete;

    // Writes one line to standard output and to the log file. The level is
    // accepted for symmetry with the Qt side but is not part of the line.
    static void log(Level level, const std::string &file, int line, const std::string &function,
                    const std::string &message);

    // The last path component of a source file path ("" for a path ending in "/").
    static std::string baseName(const std::string &path);
};

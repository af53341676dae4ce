#pragma once

#include <string>

// Standard-string side of the log: code that works on standard-library types
// (WAV layer, services, contour toolkit) writes through this.
class Logger
{
public:
    enum Level { Debug = 0, Info = 1, Warning = 2, Critical = 3 };

    // Where finished lines go. The default writes each line to standard output
    // and to the log file; a program that must not write there (the fuzzer,
    // the developer tools) installs its own before anything is logged.
    using Sink = void (*)(Level level, const std::string &line);

    Logger() = delete;

    // Replaces the sink for the rest of the process. Null drops every entry
    // before it is formatted, so a silenced log costs next to nothing.
    static void setSink(Sink sink);

    // Formats one line (local time with milliseconds, file name, line,
    // [function], message) and hands it to the sink. The level is accepted
    // for symmetry with the Qt side but is not part of the line.
    static void log(Level level, const std::string &file, int line, const std::string &function,
                    const std::string &message);

    // The default sink: standard output and the log file.
    static void writeToConsoleAndFile(Level level, const std::string &line);

    // The last path component of a source file path ("" for a path ending in "/").
    static std::string baseName(const std::string &path);
};

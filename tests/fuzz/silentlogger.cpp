// The log sink of the fuzz build: messages are formatted by LogStream as in
// the program, then dropped, so that the fuzzer is not bound by I/O.
#include "logger.h"

void Logger::log(Level, const std::string &, int, const std::string &, const std::string &)
{
}

std::string Logger::baseName(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

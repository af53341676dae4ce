#include "log/logstream.h"

#include <cerrno>

LogStream::LogStream(Logger::Level level, const std::string &file, int line, const std::string &function)
    : m_level(level)
    , m_file(file)
    , m_line(line)
    , m_function(function)
{
}

LogStream::~LogStream()
{
    // A caller that logs a failure and then reads errno for its cause must
    // still find the failure's code there.
    const int savedErrno = errno;
    Logger::log(m_level, m_file, m_line, m_function, m_stream.str());
    errno = savedErrno;
}

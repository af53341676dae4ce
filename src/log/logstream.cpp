#include "log/logstream.h"

LogStream::LogStream(Logger::Level level, const std::string &file, int line, const std::string &function)
    : m_level(level)
    , m_file(file)
    , m_line(line)
    , m_function(function)
{
}

LogStream::~LogStream()
{
    Logger::log(m_level, m_file, m_line, m_function, m_stream.str());
}

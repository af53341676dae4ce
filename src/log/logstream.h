#pragma once

#include "log/logger.h"

#include <sstream>
#include <string>

// One standard-string log entry: collects what the caller streams into it and
// hands the message to Logger::log when the statement ends. Items follow each
// other with nothing in between.
class LogStream
{
public:
    LogStream(Logger::Level level, const std::string &file, int line, const std::string &function);
    ~LogStream();

    LogStream(const LogStream &) = delete;
    LogStream &operator=(const LogStream &) = delete;

    template<typename T>
    LogStream &operator<<(const T &value)
    {
        m_stream << value;
        return *this;
    }

private:
    Logger::Level m_level;
    std::string m_file;
    int m_line;
    std::string m_function;
    std::ostringstream m_stream;
};

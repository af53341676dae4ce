/*
 * Keeps one process-wide log file behind a mutex. The constructor and reopen() both empty it
 * through openTruncated(), which takes no lock itself because its callers already hold the
 * non-recursive mutex.
 */
#include "log/filelogger.h"

namespace {
constexpr const char *kLogFileName = "application.log";
}

FileLogger &FileLogger::getInstance()
{
    // Built on the first call, thread-safely; that call also truncates the file.
    static FileLogger instance;
    return instance;
}

FileLogger::FileLogger()
{
    const std::lock_guard lock(m_mutex);
    openTruncated();
}

FileLogger::~FileLogger()
{
    const std::lock_guard lock(m_mutex);
    if (m_file.is_open())
        m_file.close();
}

void FileLogger::openTruncated()
{
    m_file.open(kLogFileName, std::ios::out | std::ios::trunc | std::ios::binary);
    if (m_file.is_open())
        m_file.clear();
    else
        m_file.setstate(std::ios::failbit);
}

void FileLogger::reopen()
{
    const std::lock_guard lock(m_mutex);
    if (m_file.is_open())
        m_file.close();
    openTruncated();
}

void FileLogger::writeLine(const std::string &line)
{
    const std::lock_guard lock(m_mutex);
    if (!m_file.is_open())
        return;
    m_file << line << '\n';
    m_file.flush();
}

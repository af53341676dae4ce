#pragma once

#include <fstream>
#include <mutex>
#include <string>

// The one sink of the log: "application.log" in the working directory,
// truncated at start and flushed after every line so that it holds the whole
// run even after a crash. Every file operation holds the mutex.
class FileLogger
{
public:
    static FileLogger &getInstance();

    FileLogger(const FileLogger &) = delete;
    FileLogger &operator=(const FileLogger &) = delete;

    // Closes and opens the file again, truncated (start-up does this once).
    void reopen();
    // Writes the line and a newline; silently does nothing without a file.
    void writeLine(const std::string &line);

private:
    FileLogger();
    ~FileLogger();

    void openTruncated();

    std::ofstream m_file;
    std::mutex m_mutex;
};

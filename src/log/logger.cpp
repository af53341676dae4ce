#include "log/logger.h"

#include "log/filelogger.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <iomanip>
#include <iostream>
#include <sstream>

namespace {

// The one piece of process-wide state of this side of the log, atomic so that
// a sink installed at start-up is seen by every thread.
std::atomic<Logger::Sink> &currentSink()
{
    static std::atomic<Logger::Sink> sink{&Logger::writeToConsoleAndFile};
    return sink;
}

} // namespace

void Logger::setSink(Sink sink)
{
    currentSink().store(sink);
}

std::string Logger::baseName(const std::string &path)
{
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Logger::log(Level level, const std::string &file, int line, const std::string &function,
                 const std::string &message)
{
    const Sink sink = currentSink().load();
    if (sink == nullptr)
        return;

    // One clock reading gives both the seconds and the milliseconds, so the
    // stamp can never show a millisecond value from the next second.
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);

    std::ostringstream out;
    out << std::put_time(&local, "%Y-%m-%d %H:%M:%S") << '.' << std::setw(3) << std::setfill('0') << millis
        << ' ' << baseName(file) << ':' << line << " [" << function << "] " << message;
    sink(level, out.str());
}

void Logger::writeToConsoleAndFile(Level, const std::string &line)
{
    std::cout << line << '\n' << std::flush;
    FileLogger::getInstance().writeLine(line);
}

#pragma once

// A FIFO at a path, with a writer that gives every reader a little text and
// an end for two seconds, so that code which opens the FIFO when it must not
// fails its test instead of hanging it.

#include <QFile>
#include <QString>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class FifoFeeder
{
public:
    explicit FifoFeeder(const QString &path)
        : m_path(QFile::encodeName(path))
        , m_made(mkfifo(m_path.constData(), 0600) == 0)
        , m_writer([this] { feed(); })
    {
    }
    ~FifoFeeder() { m_writer.join(); }

    FifoFeeder(const FifoFeeder &) = delete;
    FifoFeeder &operator=(const FifoFeeder &) = delete;

    bool made() const { return m_made; }

    // Whether a FIFO is still what stands at the path.
    bool stillThere() const
    {
        struct stat status{};
        return lstat(m_path.constData(), &status) == 0 && S_ISFIFO(status.st_mode);
    }

private:
    void feed() const
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (m_made && std::chrono::steady_clock::now() < deadline) {
            const int fd = open(m_path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                const char text[] = "[General]\nlanguage=xx\n{";
                [[maybe_unused]] const ssize_t written = write(fd, text, sizeof text - 1);
                close(fd);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    QByteArray m_path;
    bool m_made;
    std::thread m_writer;
};

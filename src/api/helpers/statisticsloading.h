#pragma once

#include "api/helpers/statisticsfileread.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>

#include <functional>

// Whether the progress store's cache holds the file, and the one read of it
// that may be running on a worker thread meanwhile. The store owns the one
// instance of the process; every interface object listens to it.
class StatisticsLoading : public QObject
{
    Q_OBJECT

public:
    explicit StatisticsLoading(QObject *parent = nullptr);

    bool isLoaded() const { return m_loaded; }
    void setLoaded(bool loaded);

    bool isReading() const { return m_reading; }
    // Runs read(path) on a worker thread; finished runs on this object's
    // thread once it is done, unless the result was taken or dropped first.
    void start(const std::function<StatisticsFileRead()> &read, const std::function<void()> &finished);
    // The running read's result, waiting for it if need be.
    StatisticsFileRead take();
    // Waits for a running read and forgets it.
    void drop();

signals:
    void loadedChanged(bool loaded);

private:
    QFuture<StatisticsFileRead> m_future;
    QFutureWatcher<StatisticsFileRead> m_watcher;
    std::function<void()> m_finished;
    bool m_reading = false;
    bool m_loaded = false;
};

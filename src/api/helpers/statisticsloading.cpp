/*
 * Runs one file read at a time on a worker thread. m_reading guards the result: take() and drop()
 * clear it, so a completion delivered later calls nobody.
 */
#include "api/helpers/statisticsloading.h"

#include <QtConcurrent/QtConcurrentRun>

StatisticsLoading::StatisticsLoading(QObject *parent)
    : QObject(parent)
{
    // m_reading is still true when finished runs, so finished may call take().
    connect(&m_watcher, &QFutureWatcherBase::finished, this, [this] {
        // A result taken or dropped meanwhile belongs to no one any more.
        if (m_reading && m_finished)
            m_finished();
    });
}

void StatisticsLoading::setLoaded(bool loaded)
{
    if (loaded == m_loaded)
        return;
    m_loaded = loaded;
    emit loadedChanged(loaded);
}

void StatisticsLoading::start(const std::function<StatisticsFileRead()> &read, const std::function<void()> &finished)
{
    drop();
    m_finished = finished;
    m_reading = true;
    m_future = QtConcurrent::run(read);
    m_watcher.setFuture(m_future);
}

// Call only while isReading(): afterwards m_future is empty and has no result to give.
StatisticsFileRead StatisticsLoading::take()
{
    m_reading = false;
    StatisticsFileRead result = m_future.result();
    m_future = QFuture<StatisticsFileRead>();
    return result;
}

void StatisticsLoading::drop()
{
    if (!m_reading)
        return;
    m_reading = false;
    m_future.waitForFinished();
    m_future = QFuture<StatisticsFileRead>();
}

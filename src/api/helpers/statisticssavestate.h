#pragma once

#include <QObject>

// Whether what the progress store holds in memory reaches "statistics.json".
// Two causes keep it from doing so: a file that exists but cannot be read
// (never overwritten, so the user's old history survives) and a write that
// failed. The store owns the one instance of the process; every interface
// object listens to it, so all of them hear a change made through any one.
class StatisticsSaveState : public QObject
{
    Q_OBJECT

public:
    explicit StatisticsSaveState(QObject *parent = nullptr);

    bool isWriteRefused() const;
    // True while progress is kept in memory only.
    bool isProgressUnsaved() const;

    void setWriteRefused(bool refused);
    void setLastWriteFailed(bool failed);

signals:
    void progressUnsavedChanged(bool unsaved);

private:
    void update(bool &flag, bool value);

    bool m_writeRefused = false;
    bool m_lastWriteFailed = false;
};

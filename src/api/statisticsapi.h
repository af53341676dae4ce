#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <limits>

// The interface's face of the progress store: reduces paths to paths
// relative to the data directory, converts the store's records into variants
// and tells its own listeners when the store changed. Every instance works on
// the same process-wide cache.
class StatisticsApi : public QObject
{
    Q_OBJECT
    // True while results are kept in memory only: "statistics.json" exists
    // but cannot be read (and is left alone), or the last write failed.
    // Known once the store has been loaded; every instance signals a change.
    Q_PROPERTY(bool progressUnsaved READ isProgressUnsaved NOTIFY progressUnsavedChanged FINAL)
    // True while the store's cache holds the file. A screen that must show
    // at once starts a read with loadInBackground() and reads its figures
    // when this turns true; every other call waits for the file if need be.
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY loadedChanged FINAL)

public:
    explicit StatisticsApi(QObject *parent = nullptr);

    bool isProgressUnsaved() const;
    bool isLoaded() const;

signals:
    void progressUnsavedChanged();
    void loadedChanged();
    void resultRegistered(const QString &filePath, double result);
    // Emitted by every operation that changes the store or its cache.
    void statisticsUpdated();

public:
    // A missing error (NaN) stands for a take without a tonal error.
    Q_INVOKABLE void registerResult(const QString &filePath, double result,
                                    double error = std::numeric_limits<double>::quiet_NaN());
    Q_INVOKABLE double getAvgResultForFile(const QString &filePath) const;
    Q_INVOKABLE double getBestResultForFile(const QString &filePath) const;
    Q_INVOKABLE QVariantList getResultsForFile(const QString &filePath) const;
    // A NaN or infinite error arrives as an empty variant, never as a number.
    Q_INVOKABLE QVariantList getErrorsForFile(const QString &filePath) const;
    Q_INVOKABLE QVariantMap getAvgResultForFolder(const QString &folderPath) const;
    Q_INVOKABLE QVariantMap getOverallStatistics() const;
    Q_INVOKABLE void reloadStatistics();
    // Reads the file on a worker thread unless it is loaded or being read.
    Q_INVOKABLE void loadInBackground();
    // A take recorded by the user: the result and the history entry that
    // names its recording, in one rewrite of the file.
    Q_INVOKABLE void registerTake(const QString &filePath, double result, double error,
                                  const QString &userRecordPath);
    Q_INVOKABLE void registerHistoryEntry(const QString &userRecordPath, const QString &patternPath, double result);
    Q_INVOKABLE QVariantList getAllHistory() const;
    Q_INVOKABLE void clearAllStatistics();
    Q_INVOKABLE void removeHistoryEntry(const QString &userRecordPath);
    // Every entry of any of the takes, the file written once.
    Q_INVOKABLE void removeHistoryEntries(const QStringList &userRecordPaths);
};

/*
 * Carries calls from the interface to the process-wide Statistics store and turns its answers into
 * variants. Paths pass through rel() on the way in, so the store sees them relative to the data
 * directory. A call that changes the store lets that change finish first and emits
 * statisticsUpdated() after it, so a listener that reads back inside its slot gets the new
 * figures. Save-state and loading changes travel the other way, relayed from the store's own
 * objects by the constructor.
 */
#include "api/statisticsapi.h"

#include "api/helpers/datapath.h"
#include "api/helpers/settings.h"
#include "api/helpers/statistics.h"

#include <QDir>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace {

// A path inside the data directory becomes relative to it; any other path
// is handed on as the caller gave it (the store refuses what lies outside).
// The test is by path components, so a sibling folder whose name merely
// starts with the data directory's name is not taken for it.
QString removeApplicationPath(const QString &path)
{
    // A relative path counts as relative to the data directory already; it is not resolved against
    // the working directory.
    if (!QDir::isAbsolutePath(path))
        return path;
    const std::optional<QString> relative = DataPath::relativeInside(Settings::getAppDataDir(), path);
    return relative ? *relative : path;
}

std::string rel(const QString &path)
{
    return removeApplicationPath(path).toStdString();
}

QVariantMap toVariantMap(const Statistics::StatisticsMap &map)
{
    QVariantMap result;
    for (const auto &[key, value] : map)
        result.insert(QString::fromStdString(key), value);
    return result;
}

} // namespace

StatisticsApi::StatisticsApi(QObject *parent)
    : QObject(parent)
{
    // Signals are connected straight to signals. With this object as the receiver, Qt drops both
    // connections when it is destroyed, although the store's objects live on.
    connect(&Statistics::saveState(), &StatisticsSaveState::progressUnsavedChanged, this,
            &StatisticsApi::progressUnsavedChanged);
    connect(&Statistics::loading(), &StatisticsLoading::loadedChanged, this, &StatisticsApi::loadedChanged);
}

bool StatisticsApi::isLoaded() const
{
    return Statistics::loading().isLoaded();
}

void StatisticsApi::loadInBackground()
{
    Statistics::loadInBackground();
}

bool StatisticsApi::isProgressUnsaved() const
{
    return Statistics::saveState().isProgressUnsaved();
}

void StatisticsApi::registerResult(const QString &filePath, double result, double error)
{
    Statistics::registerResult(rel(filePath), result, error);
    // Listeners get the path exactly as the caller gave it, not the shortened one, so they can
    // compare it with the path they hold.
    emit resultRegistered(filePath, result);
    emit statisticsUpdated();
}

void StatisticsApi::registerTake(const QString &filePath, double result, double error, const QString &userRecordPath)
{
    // Both paths are shortened, since the result is filed under one and the history entry under
    // the other.
    Statistics::registerTake(rel(filePath), result, error, rel(userRecordPath));
    emit resultRegistered(filePath, result);
    emit statisticsUpdated();
}

double StatisticsApi::getAvgResultForFile(const QString &filePath) const
{
    return Statistics::getAvgResultForFile(rel(filePath));
}

double StatisticsApi::getBestResultForFile(const QString &filePath) const
{
    return Statistics::getBestResultForFile(rel(filePath));
}

QVariantList StatisticsApi::getResultsForFile(const QString &filePath) const
{
    QVariantList list;
    for (const double value : Statistics::getResultsForFile(rel(filePath)))
        list.append(value);
    return list;
}

QVariantList StatisticsApi::getErrorsForFile(const QString &filePath) const
{
    QVariantList list;
    // An error that is not finite still takes up its place, so index i here remains index i of the
    // store's list.
    for (const double value : Statistics::getErrorsForFile(rel(filePath)))
        list.append(std::isfinite(value) ? QVariant(value) : QVariant());
    return list;
}

QVariantMap StatisticsApi::getAvgResultForFolder(const QString &folderPath) const
{
    return toVariantMap(Statistics::getAvgResultForFolder(rel(folderPath)));
}

QVariantMap StatisticsApi::getOverallStatistics() const
{
    return toVariantMap(Statistics::getOverallStatistics());
}

void StatisticsApi::reloadStatistics()
{
    Statistics::reloadStatistics();
    emit statisticsUpdated();
}

void StatisticsApi::registerHistoryEntry(const QString &userRecordPath, const QString &patternPath, double result)
{
    Statistics::registerHistoryEntry(rel(userRecordPath), rel(patternPath), result);
    emit statisticsUpdated();
}

QVariantList StatisticsApi::getAllHistory() const
{
    QVariantList list;
    for (const HistoryEntry &entry : Statistics::getAllHistory()) {
        // The keys are what script code reads; the date goes through as the store's text, without
        // parsing.
        list.append(QVariantMap{
            {QStringLiteral("userRecordPath"), QString::fromStdString(entry.userRecordPath)},
            {QStringLiteral("patternPath"), QString::fromStdString(entry.patternPath)},
            {QStringLiteral("result"), entry.result},
            {QStringLiteral("date"), QString::fromStdString(entry.date)},
        });
    }
    return list;
}

void StatisticsApi::clearAllStatistics()
{
    Statistics::clearAllStatistics();
    emit statisticsUpdated();
}

void StatisticsApi::removeHistoryEntry(const QString &userRecordPath)
{
    Statistics::removeHistoryEntry(rel(userRecordPath));
    emit statisticsUpdated();
}

// The whole batch causes one statisticsUpdated(), so listeners refresh once however many takes are
// removed. An empty list emits it too.
void StatisticsApi::removeHistoryEntries(const QStringList &userRecordPaths)
{
    std::vector<std::string> paths;
    paths.reserve(userRecordPaths.size());
    for (const QString &path : userRecordPaths)
        paths.push_back(rel(path));
    Statistics::removeHistoryEntries(paths);
    emit statisticsUpdated();
}

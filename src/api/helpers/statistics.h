#pragma once

#include "api/helpers/historyentry.h"
#include "api/helpers/statisticsfileread.h"
#include "api/helpers/statisticsitem.h"
#include "api/helpers/statisticsloading.h"
#include "api/helpers/statisticssavestate.h"
#include "api/helpers/statisticstree.h"
#include "api/helpers/userstatistics.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

// The progress store: every practised lesson's results in a tree of folder
// and file nodes mirroring the lesson's path relative to the data directory,
// and the history of takes. One process-wide cache, read from
// "statistics.json" on first use and written back whole after each change.
//
// Paths are relative to the data directory (an absolute path inside it is
// accepted too); a path that leads outside it is refused. The GUI thread is
// the only caller, so the cache has no lock.
class Statistics
{
public:
    using StatisticsMap = StatisticsTree::StatisticsMap;

    Statistics() = delete;

    // Store and file
    static QString getStatisticsFilePath();
    static UserStatistics loadStatistics();
    static void saveStatistics(const UserStatistics &statistics);
    static void reloadStatistics();
    // Starts reading the file on a worker thread unless the cache holds it
    // or a read runs, so that the window can show before a large file is
    // read; loading() tells when the cache holds it. Every operation still
    // answers at once, waiting for that read if it has to.
    static void loadInBackground();
    static StatisticsItemPtr findOrCreateItem(const std::string &path, bool create);
    static double calculateAverage(const StatisticsItemPtr &item);
    // [%]; also refreshes the node's total_files and processed_files. The
    // lessons are counted in directory (absolute), or among the node's file
    // nodes when directory is "".
    static double calculateCompleteness(const StatisticsItemPtr &item, const std::string &directory);

    // Results, averages, completeness and history
    static void registerResult(const std::string &path, double result, double error);
    static double calculateAverageBest(const StatisticsItemPtr &item);
    static double getAvgResultForFile(const std::string &path);
    static double getBestResultForFile(const std::string &path);
    static std::vector<double> getResultsForFile(const std::string &path);
    static std::vector<double> getErrorsForFile(const std::string &path);
    static StatisticsMap getAvgResultForFolder(const std::string &path);
    static StatisticsMap getOverallStatistics();
    static std::vector<HistoryEntry> getAllHistory();
    static void registerHistoryEntry(const std::string &userRecordPath, const std::string &patternPath, double result);
    // A recorded take: its result and its history entry, stored together.
    static void registerTake(const std::string &patternPath, double result, double error,
                             const std::string &userRecordPath);
    static void removeHistoryEntry(const std::string &userRecordPath);
    // Every entry of any of the takes, with one write of the file.
    static void removeHistoryEntries(const std::vector<std::string> &userRecordPaths);
    static void clearAllStatistics();

    // Whether changes reach the file; its signal tells every listener when
    // that turns.
    static StatisticsSaveState &saveState();
    // Whether the cache holds the file; its signal tells every listener.
    static StatisticsLoading &loading();

    static constexpr int kKeptResults = StatisticsTree::kKeptResults;
    static constexpr double kMasteryThreshold = StatisticsTree::kMasteryThreshold; // [%]
    static constexpr double kPercentFactor = StatisticsTree::kPercentFactor;

private:
    static void ensureLoaded();
    // Change the cache only; false when nothing changed.
    static bool addResult(const std::string &path, double result, double error);
    static bool addHistoryEntry(const std::string &userRecordPath, const std::string &patternPath, double result);
    // Reads the file as it is, touching nothing else (safe on any thread).
    static StatisticsFileRead readFile(const QString &path);
    // What the store makes of a read: the statistics, a tree built from the
    // lessons, or the refusal to overwrite what cannot be read.
    static UserStatistics adopt(StatisticsFileRead read);
    // save is false for a file that exists but cannot be read: the tree
    // then lives in memory only, so the screens still list the lessons.
    static UserStatistics initializeFromPatterns(bool save);
    static UserStatistics keepUnreadableFile(const QString &path);
    static void rebuildFromPatterns(const QString &patternsDir);
    // Writes whatever the refusal of an unreadable file says.
    static void writeFile(const UserStatistics &statistics);
    static void refreshFolders();
    static void refreshAncestors(const std::string &path);
    static std::optional<std::string> toStorePath(const std::string &path);
    // Whether a node at storePath would still be readable from the file;
    // logs the path that is not.
    static bool fitsFile(const std::string &storePath);
    // The node of a lesson or folder path as the callers give it, without
    // creating anything; null when the path is refused or not in the tree.
    static StatisticsItemPtr lookup(const std::string &path);

    static UserStatistics cachedStatistics;
    static bool statisticsLoaded;
};

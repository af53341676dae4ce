#pragma once

#include "api/helpers/statisticsitem.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

// Arithmetic on the results tree: lookups by path, results kept per lesson,
// averages and completeness. Touches neither the disk nor the cache; what it
// needs from the disk (how many lessons a folder holds) is handed in.
class StatisticsTree
{
public:
    using StatisticsMap = std::map<std::string, double>;

    static constexpr int kKeptResults = 5;
    static constexpr double kMasteryThreshold = 90.0; // [%]
    static constexpr double kPercentFactor = 100.0;

    StatisticsTree() = delete;

    // The node at path (components separated by "/" or "\") below roots, or
    // null when it is missing and create is false or the path has no
    // component. Created nodes are folders, except the last, a file node.
    static StatisticsItemPtr find(std::vector<StatisticsItemPtr> &roots, const std::string &path, bool create);

    // How many components path has ("/" and "\" separate, empty ones do not count).
    static std::size_t depthOf(const std::string &path);

    // Visits every file node at or below item.
    static void forEachFile(const StatisticsItemPtr &item, const std::function<void(const StatisticsItem &)> &visit);

    // Appends a take's result [%] and error to a file node, keeping the last
    // kKeptResults, and updates its average and best.
    static void addResult(StatisticsItem &file, double result, double error);

    // Pads with NaN or cuts so that errors pair up with results again.
    static void fitErrors(std::vector<double> &errors, std::size_t resultCount);

    // Mean of every kept result at or below item [%]; 0 without any.
    static double average(const StatisticsItemPtr &item);
    // A file node's best; for a folder the mean of its lessons' positive bests.
    static double averageBest(const StatisticsItemPtr &item);
    // [%] of lessons with a result among totalFiles() (or, without that
    // count, among the file nodes); also refreshes the node's total_files and
    // processed_files. 0 for a file node or an empty folder, which are never
    // counted.
    static double completeness(const StatisticsItemPtr &item, const std::function<int()> &totalFiles);

    // Over all roots: average, counts of results and lessons, lessons at or
    // above the mastery threshold, and completeness [%].
    static StatisticsMap overall(const std::vector<StatisticsItemPtr> &roots);
};

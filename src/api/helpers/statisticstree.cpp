/*
 * Finds or creates nodes by path, adds takes to lessons and works out averages and completeness
 * from the tree. The figures for folders and for the whole tree come from forEachFile, which walks
 * down to the lessons, so they don't rely on averages stored in folders. Results and errors are
 * parallel lists, and addResult keeps them the same length. The functions hold no state of their
 * own and change the caller's nodes in place.
 */
#include "api/helpers/statisticstree.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

constexpr double kMissingError = std::numeric_limits<double>::quiet_NaN();

// Empty components vanish, so "/a//b/" gives "a" and "b", and "/" gives none. "." and ".." stay as
// ordinary names.
std::vector<std::string> splitComponents(const std::string &path)
{
    std::vector<std::string> components;
    std::string current;
    for (const char c : path) {
        if (c == '/') {
            if (!current.empty())
                components.push_back(std::move(current));
            // A moved-from string has unspecified content; clearing it makes the next component
            // start empty.
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        components.push_back(std::move(current));
    return components;
}

double mean(const std::vector<double> &values)
{
    if (values.empty())
        return 0.0;
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

} // namespace

// Walks one level per component. With create, each absent component becomes a node on the way;
// without it, the first absent one ends the search with null, as does a path with no components.
StatisticsItemPtr StatisticsTree::find(std::vector<StatisticsItemPtr> &roots, const std::string &path, bool create)
{
    const std::vector<std::string> components = splitComponents(path);
    if (components.empty())
        return nullptr;
    std::vector<StatisticsItemPtr> *level = &roots;
    for (std::size_t i = 0; i < components.size(); ++i) {
        const bool last = i + 1 == components.size();
        const auto found = std::find_if(level->begin(), level->end(),
                                        [&](const StatisticsItemPtr &item) { return item->name == components[i]; });
        StatisticsItemPtr item;
        if (found != level->end()) {
            item = *found;
        } else {
            if (!create)
                return nullptr;
            item = std::make_shared<StatisticsItem>();
            item->name = components[i];
            item->type = last ? StatisticsItem::File : StatisticsItem::Folder;
            level->push_back(item);
        }
        if (last)
            return item;
        // The node is owned by the tree, so this pointer outlives the local handle.
        level = &item->items;
    }
    return nullptr;
}

std::size_t StatisticsTree::depthOf(const std::string &path)
{
    return splitComponents(path).size();
}

void StatisticsTree::forEachFile(const StatisticsItemPtr &item, const std::function<void(const StatisticsItem &)> &visit)
{
    if (!item)
        return;
    if (item->isFile()) {
        visit(*item);
        return;
    }
    for (const StatisticsItemPtr &child : item->items)
        forEachFile(child, visit);
}

// Pads with NaN or cuts the tail, so that errors[i] belongs to results[i].
void StatisticsTree::fitErrors(std::vector<double> &errors, std::size_t resultCount)
{
    errors.resize(resultCount, kMissingError);
}

void StatisticsTree::addResult(StatisticsItem &file, double result, double error)
{
    // Must come before the push: with 3 results and 1 error, padding to 3 puts the new error at
    // index 3, beside its result.
    fitErrors(file.errors, file.results.size());
    file.results.push_back(result);
    file.errors.push_back(error);
    if (file.results.size() > static_cast<std::size_t>(kKeptResults)) {
        file.results.erase(file.results.begin());
        file.errors.erase(file.errors.begin());
    }
    file.avg_result = mean(file.results);
    // std::max(result, best) would return a NaN result, because comparing with NaN is false. The
    // best also outlives the take that set it, once that take is erased above.
    if (!std::isnan(result) && !std::isnan(file.best_result))
        file.best_result = std::max(result, file.best_result);
}

// Weighs every take equally, not every lesson: takes of 80 and 90 in one lesson and 40 in another
// give 70, not 62.5.
double StatisticsTree::average(const StatisticsItemPtr &item)
{
    std::vector<double> results;
    forEachFile(item, [&results](const StatisticsItem &file) {
        results.insert(results.end(), file.results.begin(), file.results.end());
    });
    return mean(results);
}

double StatisticsTree::averageBest(const StatisticsItemPtr &item)
{
    if (!item)
        return 0.0;
    if (item->isFile())
        return item->best_result;
    std::vector<double> bests;
    forEachFile(item, [&bests](const StatisticsItem &file) {
        // Lessons with no best above 0 are left out rather than pulling the mean down: 90, 0 and
        // 70 give 80.
        if (file.best_result > 0.0)
            bests.push_back(file.best_result);
    });
    return mean(bests);
}

// Also stores both counts in the node, except on the early return, which leaves the old ones
// standing.
double StatisticsTree::completeness(const StatisticsItemPtr &item, const std::function<int()> &totalFiles)
{
    if (!item || !item->isFolder() || item->items.empty())
        return 0.0;
    int processed = 0;
    int fileNodes = 0;
    forEachFile(item, [&](const StatisticsItem &file) {
        ++fileNodes;
        if (!file.results.empty())
            ++processed;
    });
    // An empty totalFiles function means counting the lesson nodes in the tree instead.
    const int total = totalFiles ? totalFiles() : fileNodes;
    item->total_files = total;
    item->processed_files = processed;
    if (total == 0)
        return 0.0;
    return static_cast<double>(processed) / static_cast<double>(total) * kPercentFactor;
}

StatisticsTree::StatisticsMap StatisticsTree::overall(const std::vector<StatisticsItemPtr> &roots)
{
    std::vector<double> results;
    int totalFiles = 0;
    int processedFiles = 0;
    int wellTrainedFiles = 0;
    for (const StatisticsItemPtr &root : roots) {
        forEachFile(root, [&](const StatisticsItem &file) {
            ++totalFiles;
            // Leaves only the lambda: the lesson counts towards the total and the walk goes on.
            if (file.results.empty())
                return;
            ++processedFiles;
            results.insert(results.end(), file.results.begin(), file.results.end());
            // Judged by the best result, so weaker takes later don't undo it.
            if (file.best_result >= kMasteryThreshold)
                ++wellTrainedFiles;
        });
    }
    const double completeness =
        totalFiles >= 1 ? static_cast<double>(processedFiles) / static_cast<double>(totalFiles) * kPercentFactor
                        : 0.0;
    return {{"avgResult", mean(results)},
            {"totalResults", static_cast<double>(results.size())},
            {"filesCount", static_cast<double>(processedFiles)},
            {"processedFiles", static_cast<double>(processedFiles)},
            {"totalFiles", static_cast<double>(totalFiles)},
            {"wellTrainedFiles", static_cast<double>(wellTrainedFiles)},
            {"completeness", completeness}};
}

#pragma once

#include <memory>
#include <string>
#include <vector>

// One node of the results tree: a lesson (file node) or a folder. Nodes are
// shared so that a handle found in the cache changes the cache itself.
class StatisticsItem
{
public:
    static constexpr int File = 0;
    static constexpr int Folder = 1;

    bool isFile() const;
    bool isFolder() const;

    int type = File;
    std::string name;           // one path component, UTF-8
    double avg_result = 0.0;    // [%]
    double best_result = 0.0;   // [%], file nodes only; folders keep what they were given
    double completeness = 0.0;  // [%], folders only
    int total_files = 0;        // folders only: WAV files on disk at the last count
    int processed_files = 0;    // folders only: lessons with a result at the last count
    std::vector<double> results; // kept results, oldest first
    std::vector<double> errors;  // one per result; NaN where a take had none
    std::vector<std::shared_ptr<StatisticsItem>> items;
};

using StatisticsItemPtr = std::shared_ptr<StatisticsItem>;

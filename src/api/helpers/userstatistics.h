#pragma once

#include "api/helpers/historyentry.h"
#include "api/helpers/statisticsitem.h"

#include <vector>

// The whole progress store: the roots of the results tree and the takes in
// order of registration.
class UserStatistics
{
public:
    void clear();

    std::vector<StatisticsItemPtr> items;
    std::vector<HistoryEntry> history;
};

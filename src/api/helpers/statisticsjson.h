#pragma once

#include "api/helpers/userstatistics.h"

#include <QByteArray>
#include <QJsonObject>

#include <cstddef>

// The progress store's file format ("statistics.json"), both ways, without
// touching the disk. A missing value reads as 0 or empty; an error that is
// not a number reads as NaN and is written as null.
class StatisticsJson
{
public:
    // The most path components a lesson may have so that the file written
    // can be read back: the reader refuses documents nested deeper than 1024
    // levels, and every folder level costs two (its node and its list).
    static constexpr std::size_t kMaxDepth = 511;

    StatisticsJson() = delete;

    static UserStatistics fromJson(const QJsonObject &root);
    // Indented UTF-8 JSON: {"items": [...], "history": [...]}.
    static QByteArray toJson(const UserStatistics &statistics);
};

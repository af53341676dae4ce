#pragma once

#include "api/helpers/userstatistics.h"

#include <QByteArray>
#include <QJsonObject>

// The progress store's file format ("statistics.json"), both ways, without
// touching the disk. A missing value reads as 0 or empty; an error that is
// not a number reads as NaN and is written as null.
class StatisticsJson
{
public:
    StatisticsJson() = delete;

    static UserStatistics fromJson(const QJsonObject &root);
    // Indented UTF-8 JSON: {"items": [...], "history": [...]}.
    static QByteArray toJson(const UserStatistics &statistics);
};

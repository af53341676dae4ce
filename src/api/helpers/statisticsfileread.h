#pragma once

#include "api/helpers/userstatistics.h"

#include <QString>

// What reading "statistics.json" found, before the store acts on it: the
// reading touches nothing but the file, so it can run away from the
// interface thread; acting on it (building a tree, moving a damaged file
// aside) happens on that thread.
struct StatisticsFileRead
{
    enum Outcome {
        Missing,    // no file: the tree is built from the lessons
        Unreadable, // a file that cannot be read (or is not a regular file)
        Invalid,    // read, but not a JSON object
        Parsed,
    };

    QString path; // absolute
    Outcome outcome = Missing;
    QString error; // why it was unreadable
    UserStatistics statistics;
};

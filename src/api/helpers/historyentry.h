#pragma once

#include <string>

// One recorded take. Paths are relative to the data directory with "/"
// separators; the date is local time, "yyyy-MM-ddTHH:mm:ss".
class HistoryEntry
{
public:
    // Stamped with the current local date and time.
    HistoryEntry();

    static std::string currentDate();

    std::string userRecordPath;
    std::string patternPath;
    double result = 0.0; // [%]
    std::string date;
};

#pragma once

#include "api/helpers/appsettings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The sane range of every numeric setting. Values outside them hang the
// analysis, exhaust memory or make every score a constant, so every reader
// of the settings file and every analysis entry point passes what it reads
// through this table. Settings are named as the settings object names its
// properties (which differ from a few file keys).
class SettingRanges
{
public:
    struct Range
    {
        double lowest;
        double highest;
        // Read as a whole number; an out-of-range value of a choice (an index)
        // falls back to the default instead of being clamped.
        bool wholeNumber = false;
        bool choice = false;
        bool powerOfTwo = false;
    };

    // What a reader uses instead of a raw value: the value itself, or its
    // replacement with the reason (for the reader's one log line).
    struct Verdict
    {
        double value;
        std::string problem; // empty when the raw value stands
    };

    SettingRanges() = delete;

    // Null for a setting without a range (switches and names).
    static const Range *find(std::string_view name);
    // Every setting with a range, in the table's order.
    static std::vector<std::string_view> names();

    // `raw` empty means the text held no number.
    static Verdict check(const Range &range, std::optional<double> raw, double fallback);

    // Pairs that must keep their order (a lowest F0 below the highest): a
    // pair out of order goes back to its defaults. Returns one message per
    // pair reset.
    static std::vector<std::string> enforceOrder(AppSettings &settings);

    // Clamps one analysis argument to its setting's range; `problem` tells
    // whether it had to.
    static double clampArgument(std::string_view name, double value, std::string &problem);
};

#pragma once

#include <QString>

#include <vector>

// Name order as people read it: runs of ASCII digits compare by their value
// ("Lesson 2" before "Lesson 10"), other runs lower-cased by the locale's
// collation. Equal runs leave the shorter name first, then the one with
// fewer leading zeros ("2" before "02"), then code units (upper case first),
// so the order is total and the same on every run. To sort many names make
// each key once and compare the keys.
class NaturalOrder
{
public:
    struct Run
    {
        bool isNumber = false;
        QString text; // a number's digits without leading zeros, else lower case
    };

    struct Key
    {
        std::vector<Run> runs;
        int zeros = 0;
        QString text;
    };

    NaturalOrder() = delete;

    static Key key(const QString &text);
    // -1, 0 or 1.
    static int compare(const Key &a, const Key &b);
    static int compare(const QString &a, const QString &b);
    // Lists shown under group headings: by group, then by name within it.
    static bool lessByGroupThenName(const Key &groupA, const Key &nameA, const Key &groupB, const Key &nameB);

private:
    static int compareRuns(const Run &a, const Run &b);
};

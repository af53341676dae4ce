/*
 * Splits a name into alternating digit and text runs, then compares two names run by run, falling
 * through to tie-breaks on run count, leading zeros and the original text. The string overload
 * builds both keys on every call.
 */
#include "api/helpers/naturalorder.h"

#include <algorithm>

namespace {

bool isAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

template<typename T>
int sign(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

// "Take 02b" gives the runs "take ", 2 and "b", with zeros = 1.
NaturalOrder::Key NaturalOrder::key(const QString &text)
{
    Key key;
    key.text = text;
    qsizetype start = 0;
    while (start < text.size()) {
        const bool number = isAsciiDigit(text.at(start));
        qsizetype end = start + 1;
        while (end < text.size() && isAsciiDigit(text.at(end)) == number)
            ++end;
        const QStringView run = QStringView(text).mid(start, end - start);
        if (number) {
            // A run of zeros alone leaves an empty text, which is shorter than any other number
            // and so sorts first.
            qsizetype zeros = 0;
            while (zeros < run.size() && run.at(zeros) == QLatin1Char('0'))
                ++zeros;
            key.zeros += static_cast<int>(zeros);
            key.runs.push_back({true, run.mid(zeros).toString()});
        } else {
            key.runs.push_back({false, run.toString().toLower()});
        }
        start = end;
    }
    return key;
}

int NaturalOrder::compareRuns(const Run &a, const Run &b)
{
    // A number goes before text, so "2a" precedes "a2".
    if (a.isNumber != b.isNumber)
        return a.isNumber ? -1 : 1;
    if (a.isNumber) {
        // Without leading zeros the longer run is the larger number, at any length.
        const int bySize = sign(a.text.size(), b.text.size());
        // At equal length, code unit order is numeric order: "19" before "20".
        return bySize != 0 ? bySize : sign(a.text, b.text);
    }
    if (a.text == b.text)
        return 0;
    const int order = QString::localeAwareCompare(a.text, b.text);
    // Collation may call different texts equal; code units decide then.
    return order != 0 ? (order < 0 ? -1 : 1) : sign(a.text, b.text);
}

int NaturalOrder::compare(const Key &a, const Key &b)
{
    const std::size_t count = std::min(a.runs.size(), b.runs.size());
    for (std::size_t i = 0; i < count; ++i) {
        const int order = compareRuns(a.runs[i], b.runs[i]);
        if (order != 0)
            return order;
    }
    // The shared runs are all equal here, so "Take" goes before "Take2".
    if (a.runs.size() != b.runs.size())
        return a.runs.size() < b.runs.size() ? -1 : 1;
    if (a.zeros != b.zeros)
        return a.zeros < b.zeros ? -1 : 1;
    // Decides between names that differ only in case or in where their zeros stand, such as
    // "a01b1" and "a1b01".
    return sign(a.text, b.text);
}

int NaturalOrder::compare(const QString &a, const QString &b)
{
    return compare(key(a), key(b));
}

bool NaturalOrder::lessByGroupThenName(const Key &groupA, const Key &nameA, const Key &groupB, const Key &nameB)
{
    const int byGroup = compare(groupA, groupB);
    // Groups tie only when their texts are identical, so "Set 1" and "Set 01" stay separate
    // blocks.
    return byGroup != 0 ? byGroup < 0 : compare(nameA, nameB) < 0;
}

#include "api/helpers/statisticsjson.h"

#include "api/helpers/statisticstree.h"
#include "log/qtlog.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

constexpr double kMissingError = std::numeric_limits<double>::quiet_NaN();
constexpr double kNoScore = std::numeric_limits<double>::quiet_NaN();
constexpr double kLowestScore = 0.0;   // [%]
constexpr double kHighestScore = 100.0; // [%]

// Scores are percentages. In a hand-edited or damaged file, a stored one
// that is no number (text, null, not finite) or is negative is no score at
// all: a 0 % put in its place would show a failure that was never sung. One
// above 100 is still a score at the top of the scale and is clamped to 100,
// which keeps the user's best take. The reader tells how many it mended.
struct ScoreRepairs
{
    int clamped = 0;
    int dropped = 0;
};

std::optional<double> readScore(const QJsonValue &value, ScoreRepairs &repairs)
{
    // Absent or null is how a figure that is no score is written: nothing to mend.
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    const double score = value.isDouble() ? value.toDouble() : kNoScore;
    if (!std::isfinite(score) || score < kLowestScore) {
        ++repairs.dropped;
        return std::nullopt;
    }
    const double kept = std::min(score, kHighestScore);
    if (kept != score)
        ++repairs.clamped;
    return kept;
}

// null in the file for a missing figure (no score, no error): the file's
// text cannot spell a number that is not finite.
QJsonValue numberOrNull(double value)
{
    return std::isfinite(value) ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

QString fromUtf8(const std::string &text)
{
    return QString::fromStdString(text);
}

QJsonObject itemToJson(const StatisticsItemPtr &item)
{
    QJsonObject object;
    object.insert(QStringLiteral("type"), item->isFile() ? QStringLiteral("file") : QStringLiteral("folder"));
    object.insert(QStringLiteral("name"), fromUtf8(item->name));
    object.insert(QStringLiteral("avg_result"), item->avg_result);
    object.insert(QStringLiteral("best_result"), item->best_result);
    if (item->isFolder()) {
        object.insert(QStringLiteral("completeness"), item->completeness);
        object.insert(QStringLiteral("total_files"), item->total_files);
        object.insert(QStringLiteral("processed_files"), item->processed_files);
        QJsonArray children;
        for (const StatisticsItemPtr &child : item->items)
            children.append(itemToJson(child));
        object.insert(QStringLiteral("items"), children);
    } else {
        QJsonArray results;
        for (const double result : item->results)
            results.append(numberOrNull(result));
        QJsonArray errors;
        for (const double error : item->errors)
            errors.append(numberOrNull(error));
        object.insert(QStringLiteral("results"), results);
        object.insert(QStringLiteral("errors"), errors);
    }
    return object;
}

// A result dropped as not finite takes its error with it, so the two lists
// stay paired.
void readResults(const QJsonObject &object, StatisticsItem &file, ScoreRepairs &repairs)
{
    const QJsonArray results = object.value(QStringLiteral("results")).toArray();
    const QJsonArray errors = object.value(QStringLiteral("errors")).toArray();
    for (qsizetype i = 0; i < results.size(); ++i) {
        const std::optional<double> result = readScore(results.at(i), repairs);
        if (!result)
            continue;
        const QJsonValue error = i < errors.size() ? errors.at(i) : QJsonValue();
        file.results.push_back(*result);
        file.errors.push_back(error.isDouble() ? error.toDouble() : kMissingError);
    }
}

StatisticsItemPtr jsonToItem(const QJsonObject &object, ScoreRepairs &repairs)
{
    auto item = std::make_shared<StatisticsItem>();
    item->type = object.value(QStringLiteral("type")).toString() == QLatin1String("file") ? StatisticsItem::File
                                                                                           : StatisticsItem::Folder;
    item->name = object.value(QStringLiteral("name")).toString().toStdString();
    item->avg_result = readScore(object.value(QStringLiteral("avg_result")), repairs).value_or(0.0);
    item->best_result = readScore(object.value(QStringLiteral("best_result")), repairs).value_or(0.0);
    if (item->isFolder()) {
        item->completeness = object.value(QStringLiteral("completeness")).toDouble(0.0);
        item->total_files = object.value(QStringLiteral("total_files")).toInt(0);
        item->processed_files = object.value(QStringLiteral("processed_files")).toInt(0);
        for (const QJsonValue &child : object.value(QStringLiteral("items")).toArray())
            item->items.push_back(jsonToItem(child.toObject(), repairs));
    } else {
        readResults(object, *item, repairs);
    }
    return item;
}

QJsonObject historyToJson(const HistoryEntry &entry)
{
    QJsonObject object;
    object.insert(QStringLiteral("userRecordPath"), fromUtf8(entry.userRecordPath));
    object.insert(QStringLiteral("patternPath"), fromUtf8(entry.patternPath));
    object.insert(QStringLiteral("result"), numberOrNull(entry.result));
    object.insert(QStringLiteral("date"), fromUtf8(entry.date));
    return object;
}

HistoryEntry jsonToHistory(const QJsonObject &object, ScoreRepairs &repairs)
{
    HistoryEntry entry;
    entry.userRecordPath = object.value(QStringLiteral("userRecordPath")).toString().toStdString();
    entry.patternPath = object.value(QStringLiteral("patternPath")).toString().toStdString();
    // A take stays listed without its score.
    entry.result = readScore(object.value(QStringLiteral("result")), repairs).value_or(kNoScore);
    entry.date = object.value(QStringLiteral("date")).toString().toStdString();
    return entry;
}

} // namespace

UserStatistics StatisticsJson::fromJson(const QJsonObject &root)
{
    UserStatistics statistics;
    ScoreRepairs repairs;
    for (const QJsonValue &item : root.value(QStringLiteral("items")).toArray())
        statistics.items.push_back(jsonToItem(item.toObject(), repairs));
    if (root.contains(QStringLiteral("history"))) {
        for (const QJsonValue &entry : root.value(QStringLiteral("history")).toArray())
            statistics.history.push_back(jsonToHistory(entry.toObject(), repairs));
    }
    if (repairs.clamped > 0 || repairs.dropped > 0)
        QLOG_WARNING << "Statistics held scores that are no percentage:" << repairs.clamped
                     << "above 100 clamped," << repairs.dropped << "negative or not a number taken as no score";
    return statistics;
}

QByteArray StatisticsJson::toJson(const UserStatistics &statistics)
{
    QJsonArray items;
    for (const StatisticsItemPtr &item : statistics.items)
        items.append(itemToJson(item));
    QJsonArray history;
    for (const HistoryEntry &entry : statistics.history)
        history.append(historyToJson(entry));
    QJsonObject root;
    root.insert(QStringLiteral("items"), items);
    root.insert(QStringLiteral("history"), history);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

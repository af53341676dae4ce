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
constexpr double kLowestScore = 0.0;   // [%]
constexpr double kHighestScore = 100.0; // [%]

// Scores are percentages. A stored one outside 0..100 (a hand-edited or
// damaged file) is clamped and one that is not a finite number is dropped,
// so no screen shows "Infinity%"; the reader tells how many it mended.
struct ScoreRepairs
{
    int clamped = 0;
    int dropped = 0;
};

std::optional<double> readScore(const QJsonValue &value, ScoreRepairs &repairs)
{
    const double score = value.toDouble(0.0);
    if (!std::isfinite(score)) {
        ++repairs.dropped;
        return std::nullopt;
    }
    const double kept = std::clamp(score, kLowestScore, kHighestScore);
    if (kept != score)
        ++repairs.clamped;
    return kept;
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
            results.append(result);
        QJsonArray errors;
        for (const double error : item->errors)
            errors.append(std::isfinite(error) ? QJsonValue(error) : QJsonValue(QJsonValue::Null));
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
    object.insert(QStringLiteral("result"), entry.result);
    object.insert(QStringLiteral("date"), fromUtf8(entry.date));
    return object;
}

HistoryEntry jsonToHistory(const QJsonObject &object, ScoreRepairs &repairs)
{
    HistoryEntry entry;
    entry.userRecordPath = object.value(QStringLiteral("userRecordPath")).toString().toStdString();
    entry.patternPath = object.value(QStringLiteral("patternPath")).toString().toStdString();
    entry.result = readScore(object.value(QStringLiteral("result")), repairs).value_or(0.0);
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
        QLOG_WARNING << "Statistics held scores outside 0..100 or not finite:" << repairs.clamped
                     << "clamped to 0..100," << repairs.dropped << "dropped";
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

#include "api/helpers/statisticsjson.h"

#include "api/helpers/datapath.h"
#include "api/helpers/statisticstree.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>
#include <limits>

namespace {

constexpr double kMissingError = std::numeric_limits<double>::quiet_NaN();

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

StatisticsItemPtr jsonToItem(const QJsonObject &object)
{
    auto item = std::make_shared<StatisticsItem>();
    item->type = object.value(QStringLiteral("type")).toString() == QLatin1String("file") ? StatisticsItem::File
                                                                                           : StatisticsItem::Folder;
    item->name = object.value(QStringLiteral("name")).toString().toStdString();
    item->avg_result = object.value(QStringLiteral("avg_result")).toDouble(0.0);
    item->best_result = object.value(QStringLiteral("best_result")).toDouble(0.0);
    if (item->isFolder()) {
        item->completeness = object.value(QStringLiteral("completeness")).toDouble(0.0);
        item->total_files = object.value(QStringLiteral("total_files")).toInt(0);
        item->processed_files = object.value(QStringLiteral("processed_files")).toInt(0);
        for (const QJsonValue &child : object.value(QStringLiteral("items")).toArray())
            item->items.push_back(jsonToItem(child.toObject()));
    } else {
        for (const QJsonValue &result : object.value(QStringLiteral("results")).toArray())
            item->results.push_back(result.toDouble(0.0));
        for (const QJsonValue &error : object.value(QStringLiteral("errors")).toArray())
            item->errors.push_back(error.isDouble() ? error.toDouble() : kMissingError);
        StatisticsTree::fitErrors(item->errors, item->results.size());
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

HistoryEntry jsonToHistory(const QJsonObject &object)
{
    HistoryEntry entry;
    entry.userRecordPath =
        DataPath::withForwardSlashes(object.value(QStringLiteral("userRecordPath")).toString().toStdString());
    entry.patternPath =
        DataPath::withForwardSlashes(object.value(QStringLiteral("patternPath")).toString().toStdString());
    entry.result = object.value(QStringLiteral("result")).toDouble(0.0);
    entry.date = object.value(QStringLiteral("date")).toString().toStdString();
    return entry;
}

} // namespace

UserStatistics StatisticsJson::fromJson(const QJsonObject &root)
{
    UserStatistics statistics;
    for (const QJsonValue &item : root.value(QStringLiteral("items")).toArray())
        statistics.items.push_back(jsonToItem(item.toObject()));
    if (root.contains(QStringLiteral("history"))) {
        for (const QJsonValue &entry : root.value(QStringLiteral("history")).toArray())
            statistics.history.push_back(jsonToHistory(entry.toObject()));
    }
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

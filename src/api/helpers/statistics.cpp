#include "api/helpers/statistics.h"

#include "api/helpers/directorywalk.h"
#include "log/qtlog.h"
#include "api/helpers/settings.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>

UserStatistics Statistics::cachedStatistics;
bool Statistics::statisticsLoaded = false;
bool Statistics::saveRefused = false;

namespace {

constexpr double kMissingError = std::numeric_limits<double>::quiet_NaN();

std::string normalizePath(const std::string &path)
{
    std::string result = path;
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

QString fromUtf8(const std::string &text)
{
    return QString::fromStdString(text);
}

std::vector<std::string> splitComponents(const std::string &path)
{
    std::vector<std::string> components;
    std::string current;
    for (const char c : path) {
        if (c == '/' || c == '\\') {
            if (!current.empty())
                components.push_back(std::move(current));
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.empty())
        components.push_back(std::move(current));
    return components;
}

// Pads with NaN or cuts so that errors pair up with results again.
void fitErrors(std::vector<double> &errors, std::size_t resultCount)
{
    errors.resize(resultCount, kMissingError);
}

bool isWavName(const QString &name)
{
    return QFileInfo(name).suffix().toLower() == QLatin1String("wav");
}

// Visits every WAV file below dir, by its path below dir.
void forEachWavFile(const QString &dir, const std::function<void(const QString &)> &visit)
{
    for (const DirectoryWalk::Entry &entry : DirectoryWalk::entries(dir)) {
        if (entry.isFile && isWavName(entry.name))
            visit(entry.relativePath);
    }
}

int countWavFiles(const QString &dir)
{
    int count = 0;
    forEachWavFile(dir, [&count](const QString &) { ++count; });
    return count;
}

void forEachFileNode(const StatisticsItemPtr &item, const std::function<void(const StatisticsItem &)> &visit)
{
    if (!item)
        return;
    if (item->isFile()) {
        visit(*item);
        return;
    }
    for (const StatisticsItemPtr &child : item->items)
        forEachFileNode(child, visit);
}

double mean(const std::vector<double> &values)
{
    if (values.empty())
        return 0.0;
    return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

QString dataDirectory()
{
    return QDir::cleanPath(Settings::getAppDataDir());
}

// dataDir is passed in: finding the data directory touches the disk, so a
// pass over many folders looks it up once.
std::string absoluteIn(const QString &dataDir, const std::string &relativePath)
{
    return (dataDir + QLatin1Char('/') + fromUtf8(relativePath)).toStdString();
}

QString patternsDirectory()
{
    return Settings::getAppDataDir() + QStringLiteral("/data/patterns");
}

// A path relative to the data directory, cleaned, or nothing when it leads
// outside. A path without any component is handed on unchanged.
std::optional<std::string> cleanStorePath(const std::string &path)
{
    const std::string normalized = normalizePath(path);
    if (splitComponents(normalized).empty())
        return path;
    const QString text = fromUtf8(normalized);
    if (QDir::isAbsolutePath(text)) {
        const std::optional<QString> relative = Statistics::relativeToDataDir(text);
        if (!relative)
            return std::nullopt;
        return relative->toStdString();
    }
    const QString cleaned = QDir::cleanPath(text);
    if (cleaned == QLatin1String("."))
        return std::string();
    if (cleaned == QLatin1String("..") || cleaned.startsWith(QLatin1String("../")))
        return std::nullopt;
    return cleaned.toStdString();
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
        fitErrors(item->errors, item->results.size());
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
    entry.userRecordPath = normalizePath(object.value(QStringLiteral("userRecordPath")).toString().toStdString());
    entry.patternPath = normalizePath(object.value(QStringLiteral("patternPath")).toString().toStdString());
    entry.result = object.value(QStringLiteral("result")).toDouble(0.0);
    entry.date = object.value(QStringLiteral("date")).toString().toStdString();
    return entry;
}

UserStatistics statisticsFromJson(const QJsonObject &root)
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

QByteArray statisticsToJson(const UserStatistics &statistics)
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

// Keeps a damaged file as "statistics.json.bad-<time>" so that a fresh tree
// can be written without destroying what the user may still want back.
bool moveAside(const QString &path)
{
    const QString base =
        path + QStringLiteral(".bad-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    for (int attempt = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++attempt)
        target = base + QLatin1Char('-') + QString::number(attempt);
    if (!QFile::rename(path, target)) {
        QLOG_WARNING << "Failed to move invalid statistics file aside, keeping it:" << path;
        return false;
    }
    QLOG_WARNING << "Moved invalid statistics file aside to:" << target;
    return true;
}

} // namespace

QString Statistics::getStatisticsFilePath()
{
    return Settings::getAppDataDir() + QStringLiteral("/statistics.json");
}

std::optional<QString> Statistics::relativeToDataDir(const QString &absolutePath)
{
    const QString dataDir = dataDirectory();
    QString path = absolutePath;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    path = QDir::cleanPath(path);
    if (path == dataDir)
        return QString();
    const QString prefix = dataDir.endsWith(QLatin1Char('/')) ? dataDir : dataDir + QLatin1Char('/');
    if (!path.startsWith(prefix))
        return std::nullopt;
    return path.mid(prefix.size());
}

UserStatistics Statistics::loadStatistics()
{
    const QString path = QFileInfo(getStatisticsFilePath()).absoluteFilePath();
    QFile file(path);
    if (!file.exists()) {
        QLOG_INFO << "Statistics file not found, initializing from disk";
        return initializeFromPatterns();
    }
    // A failed open and a failed read both leave their error on the file.
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        QLOG_WARNING << "Statistics file cannot be read, leaving it untouched:" << path << file.errorString();
        saveRefused = true;
        return {};
    }
    file.close();

    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        QLOG_WARNING << "Invalid statistics JSON format";
        if (!moveAside(path)) {
            saveRefused = true;
            return {};
        }
        return initializeFromPatterns();
    }
    UserStatistics statistics = statisticsFromJson(document.object());
    QLOG_INFO << "Loaded statistics from:" << path;
    return statistics;
}

UserStatistics Statistics::initializeFromPatterns()
{
    const QString patternsDir = patternsDirectory();
    if (!QFileInfo(patternsDir).isDir())
        return {};
    QLOG_INFO << "Initializing statistics from patterns directory:" << patternsDir;
    rebuildFromPatterns(patternsDir);
    saveStatistics(cachedStatistics);
    return cachedStatistics;
}

void Statistics::rebuildFromPatterns(const QString &patternsDir)
{
    cachedStatistics.clear();
    forEachWavFile(patternsDir, [](const QString &relative) {
        findOrCreateItem("data/patterns/" + relative.toStdString(), true);
    });
    refreshFolders();
}

void Statistics::refreshFolders()
{
    const QString dataDir = dataDirectory();
    const std::function<void(const StatisticsItemPtr &, const std::string &)> refresh =
        [&refresh, &dataDir](const StatisticsItemPtr &item, const std::string &parentPath) {
            if (!item->isFolder())
                return;
            const std::string path = parentPath.empty() ? item->name : parentPath + '/' + item->name;
            for (const StatisticsItemPtr &child : item->items)
                refresh(child, path);
            item->completeness = calculateCompleteness(item, absoluteIn(dataDir, path));
            item->avg_result = calculateAverage(item);
        };
    for (const StatisticsItemPtr &root : cachedStatistics.items)
        refresh(root, std::string());
}

void Statistics::saveStatistics(const UserStatistics &statistics)
{
    const QString path = QFileInfo(getStatisticsFilePath()).absoluteFilePath();
    if (saveRefused) {
        QLOG_WARNING << "Refusing to overwrite unreadable statistics file:" << path;
        return;
    }
    // Written to a temporary file and renamed over the old one on commit, so
    // a failure at any point leaves the previous file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        QLOG_WARNING << "Failed to open statistics file for writing:" << path;
        return;
    }
    const QByteArray bytes = statisticsToJson(statistics);
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        QLOG_WARNING << "Failed to write statistics file:" << path << file.errorString();
        return;
    }
    QLOG_INFO << "Saved statistics to:" << path;
}

void Statistics::reloadStatistics()
{
    cachedStatistics.clear();
    statisticsLoaded = false;
    saveRefused = false;
    QLOG_INFO << "Statistics cache cleared, will reload on next access";
}

void Statistics::ensureLoaded()
{
    if (statisticsLoaded)
        return;
    cachedStatistics = loadStatistics();
    statisticsLoaded = true;
}

StatisticsItemPtr Statistics::findOrCreateItem(const std::string &path, bool create)
{
    const std::vector<std::string> components = splitComponents(path);
    if (components.empty())
        return nullptr;
    std::vector<StatisticsItemPtr> *level = &cachedStatistics.items;
    for (std::size_t i = 0; i < components.size(); ++i) {
        const bool last = i + 1 == components.size();
        const auto found = std::find_if(level->begin(), level->end(),
                                        [&](const StatisticsItemPtr &item) { return item->name == components[i]; });
        StatisticsItemPtr item;
        if (found != level->end()) {
            item = *found;
        } else {
            if (!create)
                return nullptr;
            item = std::make_shared<StatisticsItem>();
            item->name = components[i];
            item->type = last ? StatisticsItem::File : StatisticsItem::Folder;
            level->push_back(item);
        }
        if (last)
            return item;
        level = &item->items;
    }
    return nullptr;
}

double Statistics::calculateAverage(const StatisticsItemPtr &item)
{
    std::vector<double> results;
    forEachFileNode(item, [&results](const StatisticsItem &file) {
        results.insert(results.end(), file.results.begin(), file.results.end());
    });
    return mean(results);
}

double Statistics::calculateCompleteness(const StatisticsItemPtr &item, const std::string &directory)
{
    if (!item || !item->isFolder() || item->items.empty())
        return 0.0;
    int processed = 0;
    int fileNodes = 0;
    forEachFileNode(item, [&](const StatisticsItem &file) {
        ++fileNodes;
        if (!file.results.empty())
            ++processed;
    });
    const int total = directory.empty() ? fileNodes : countWavFiles(fromUtf8(directory));
    item->total_files = total;
    item->processed_files = processed;
    if (total == 0)
        return 0.0;
    return static_cast<double>(processed) / static_cast<double>(total) * kPercentFactor;
}

std::optional<std::string> Statistics::toStorePath(const std::string &path)
{
    std::optional<std::string> storePath = cleanStorePath(path);
    if (!storePath)
        QLOG_WARNING << "Rejected statistics path outside data directory:" << fromUtf8(path);
    return storePath;
}

void Statistics::refreshAncestors(const std::string &path)
{
    const QString dataDir = dataDirectory();
    std::string folder = path;
    for (auto cut = folder.find_last_of("/\\"); cut != std::string::npos; cut = folder.find_last_of("/\\")) {
        folder.resize(cut);
        const StatisticsItemPtr item = findOrCreateItem(folder, false);
        if (!item)
            continue;
        item->avg_result = calculateAverage(item);
        item->completeness = calculateCompleteness(item, absoluteIn(dataDir, folder));
    }
}

void Statistics::registerResult(const std::string &path, double result, double error)
{
    ensureLoaded();
    const std::optional<std::string> storePath = toStorePath(path);
    if (!storePath)
        return;
    const StatisticsItemPtr item = findOrCreateItem(*storePath, true);
    if (!item) {
        QLOG_WARNING << "Failed to create statistics item for:" << fromUtf8(path);
        return;
    }
    fitErrors(item->errors, item->results.size());
    item->results.push_back(result);
    item->errors.push_back(error);
    if (item->results.size() > static_cast<std::size_t>(kKeptResults)) {
        item->results.erase(item->results.begin());
        item->errors.erase(item->errors.begin());
    }
    item->avg_result = calculateAverage(item);
    if (!std::isnan(result) && !std::isnan(item->best_result))
        item->best_result = std::max(result, item->best_result);
    refreshAncestors(*storePath);
    saveStatistics(cachedStatistics);
    QLOG_INFO << "Registered result for file:" << fromUtf8(path) << "Result:" << result;
}

double Statistics::calculateAverageBest(const StatisticsItemPtr &item)
{
    if (!item)
        return 0.0;
    if (item->isFile())
        return item->best_result;
    std::vector<double> bests;
    forEachFileNode(item, [&bests](const StatisticsItem &file) {
        if (file.best_result > 0.0)
            bests.push_back(file.best_result);
    });
    return mean(bests);
}

double Statistics::getAvgResultForFile(const std::string &path)
{
    ensureLoaded();
    const std::optional<std::string> storePath = toStorePath(path);
    const StatisticsItemPtr item = storePath ? findOrCreateItem(*storePath, false) : nullptr;
    return item ? item->avg_result : 0.0;
}

double Statistics::getBestResultForFile(const std::string &path)
{
    ensureLoaded();
    const std::optional<std::string> storePath = toStorePath(path);
    const StatisticsItemPtr item = storePath ? findOrCreateItem(*storePath, false) : nullptr;
    if (!item)
        return 0.0;
    if (item->best_result == 0.0 && !item->results.empty()) {
        double best = item->results.front();
        for (const double result : item->results) {
            if (result > best)
                best = result;
        }
        item->best_result = best;
    }
    return item->best_result;
}

std::vector<double> Statistics::getResultsForFile(const std::string &path)
{
    ensureLoaded();
    const std::optional<std::string> storePath = toStorePath(path);
    const StatisticsItemPtr item = storePath ? findOrCreateItem(*storePath, false) : nullptr;
    return item ? item->results : std::vector<double>();
}

std::vector<double> Statistics::getErrorsForFile(const std::string &path)
{
    ensureLoaded();
    const std::optional<std::string> storePath = toStorePath(path);
    const StatisticsItemPtr item = storePath ? findOrCreateItem(*storePath, false) : nullptr;
    if (!item)
        return {};
    std::vector<double> errors = item->errors;
    fitErrors(errors, item->results.size());
    return errors;
}

Statistics::StatisticsMap Statistics::getAvgResultForFolder(const std::string &path)
{
    ensureLoaded();
    const std::optional<std::string> storePath = toStorePath(path);
    const StatisticsItemPtr item = storePath ? findOrCreateItem(*storePath, false) : nullptr;
    if (!item) {
        return {{"avgResult", 0.0}, {"avgBestResult", 0.0}, {"completeness", 0.0}, {"totalFiles", 0.0},
                {"processedFiles", 0.0}};
    }
    item->avg_result = calculateAverage(item);
    const double avgBest = calculateAverageBest(item);
    item->completeness = calculateCompleteness(item, absoluteIn(dataDirectory(), *storePath));
    return {{"avgResult", item->avg_result},
            {"avgBestResult", avgBest},
            {"completeness", item->completeness},
            {"totalFiles", static_cast<double>(item->total_files)},
            {"processedFiles", static_cast<double>(item->processed_files)}};
}

Statistics::StatisticsMap Statistics::getOverallStatistics()
{
    ensureLoaded();
    std::vector<double> results;
    int totalFiles = 0;
    int processedFiles = 0;
    int wellTrainedFiles = 0;
    for (const StatisticsItemPtr &root : cachedStatistics.items) {
        forEachFileNode(root, [&](const StatisticsItem &file) {
            ++totalFiles;
            if (file.results.empty())
                return;
            ++processedFiles;
            results.insert(results.end(), file.results.begin(), file.results.end());
            if (file.best_result >= kMasteryThreshold)
                ++wellTrainedFiles;
        });
    }
    const double completeness =
        totalFiles >= 1 ? static_cast<double>(processedFiles) / static_cast<double>(totalFiles) * kPercentFactor
                        : 0.0;
    return {{"avgResult", mean(results)},
            {"totalResults", static_cast<double>(results.size())},
            {"filesCount", static_cast<double>(processedFiles)},
            {"processedFiles", static_cast<double>(processedFiles)},
            {"totalFiles", static_cast<double>(totalFiles)},
            {"wellTrainedFiles", static_cast<double>(wellTrainedFiles)},
            {"completeness", completeness}};
}

std::vector<HistoryEntry> Statistics::getAllHistory()
{
    ensureLoaded();
    return cachedStatistics.history;
}

void Statistics::registerHistoryEntry(const std::string &userRecordPath, const std::string &patternPath,
                                      double result)
{
    ensureLoaded();
    const std::optional<std::string> userPath = toStorePath(userRecordPath);
    const std::optional<std::string> lessonPath = toStorePath(patternPath);
    if (!userPath || !lessonPath)
        return;
    HistoryEntry entry;
    entry.userRecordPath = normalizePath(*userPath);
    entry.patternPath = normalizePath(*lessonPath);
    entry.result = result;
    cachedStatistics.history.push_back(entry);
    saveStatistics(cachedStatistics);
    QLOG_INFO << "Registered history entry for user record:" << fromUtf8(entry.userRecordPath) << "Pattern:"
              << fromUtf8(entry.patternPath) << "Result:" << result;
}

void Statistics::removeHistoryEntry(const std::string &userRecordPath)
{
    ensureLoaded();
    const std::optional<std::string> storePath = toStorePath(userRecordPath);
    if (!storePath)
        return;
    const std::string target = normalizePath(*storePath);
    std::erase_if(cachedStatistics.history, [&target](const HistoryEntry &entry) {
        return entry.userRecordPath == target || cleanStorePath(entry.userRecordPath) == target;
    });
    saveStatistics(cachedStatistics);
    QLOG_INFO << "Removed history entry for user record:" << fromUtf8(userRecordPath);
}

void Statistics::clearAllStatistics()
{
    // Clearing is the user's explicit wish to discard the old data, so it may
    // replace even a file that could not be read.
    saveRefused = false;
    const QString patternsDir = patternsDirectory();
    if (QFileInfo(patternsDir).isDir()) {
        QLOG_INFO << "Reinitializing statistics from patterns directory:" << patternsDir;
        rebuildFromPatterns(patternsDir);
        statisticsLoaded = true;
        saveStatistics(cachedStatistics);
        QLOG_INFO << "Cleared all statistics and reinitialized from patterns";
        return;
    }
    QLOG_WARNING << "Patterns directory does not exist, cannot reinitialize statistics";
    cachedStatistics.clear();
    statisticsLoaded = true;
    saveStatistics(cachedStatistics);
}

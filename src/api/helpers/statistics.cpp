/*
 * Keeps one process-wide tree of practice results, plus a history of recordings, in memory and in
 * statistics.json. Queries and changes first make sure the cache is filled, from the file or, if
 * that gives nothing usable, from the WAV files under data/patterns. Paths given by callers are
 * turned into paths relative to the data folder before the tree is searched. A new result goes to
 * its lesson, then the folders above are recomputed, then the whole file is rewritten. While the
 * existing file cannot be read, saves are refused and changes live in memory only. A background
 * load only reads the file; filling the cache stays with ensureLoaded.
 */
#include "api/helpers/statistics.h"

#include "api/helpers/datafile.h"
#include "api/helpers/datapath.h"
#include "api/helpers/directorywalk.h"
#include "api/helpers/settings.h"
#include "api/helpers/statisticsjson.h"
#include "log/qtlog.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSaveFile>

#include <algorithm>
#include <functional>
#include <unordered_set>

// Means something only while statisticsLoaded is true, or during a load that is filling it. The
// reading half of a background load does not touch it.
UserStatistics Statistics::cachedStatistics;
// A flag is needed because an empty tree is a valid loaded state. Wherever it changes,
// loading().setLoaded is called with the same value, and the two must stay in step.
bool Statistics::statisticsLoaded = false;

namespace {

QString fromUtf8(const std::string &text)
{
    return QString::fromStdString(text);
}

bool isWavName(const QString &name)
{
    // Only what follows the last dot counts, in any case: "take.1.WAV" is a match, "wav" without a
    // dot is not.
    return QFileInfo(name).suffix().toLower() == QLatin1String("wav");
}

// Visits every WAV file below dir, by its path below dir. reportUnlisted:
// see DirectoryWalk.
void forEachWavFile(const QString &dir, bool reportUnlisted, const std::function<void(const QString &)> &visit)
{
    for (const DirectoryWalk::Entry &entry : DirectoryWalk::entries(dir, reportUnlisted)) {
        // The name alone is not enough, since a folder can be called "old.wav".
        if (entry.isFile && isWavName(entry.name))
            visit(entry.relativePath);
    }
}

// Counted at every refresh of a folder's figures: what cannot be listed was
// reported when the tree was built.
int countWavFiles(const QString &dir)
{
    int count = 0;
    forEachWavFile(dir, false, [&count](const QString &) { ++count; });
    return count;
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
// outside. A path without any component is handed on unchanged. Only "/"
// separates: a backslash is a character of a file name like any other.
std::optional<std::string> cleanStorePath(const std::string &path, const QString &dataDir)
{
    // all_of also holds for an empty string, so "" takes this way just as "/" does.
    if (std::all_of(path.begin(), path.end(), [](char c) { return c == '/'; }))
        return path;
    // The cleaned form is returned rather than the input, so that different spellings of one path
    // meet in the same tree item.
    const std::optional<QString> relative = DataPath::relativeInside(dataDir, fromUtf8(path));
    if (!relative)
        return std::nullopt;
    return relative->toStdString();
}

// Keeps a damaged file as "statistics.json.bad-<time>" so that a fresh tree
// can be written without destroying what the user may still want back.
bool moveAside(const QString &path)
{
    const QString base =
        path + QStringLiteral(".bad-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = base;
    // A second damaged file within the same second would get the same name, so "-2", "-3" and so
    // on are tried. exists() follows links and is false for a dangling one, hence the extra link
    // test.
    for (int attempt = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++attempt)
        target = base + QLatin1Char('-') + QString::number(attempt);
    // After a failed rename the damaged file still has its own name; the false result makes adopt
    // refuse saves instead of writing a fresh tree over it.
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

// Does in one go what loadInBackground splits in two: reading, then adopting. The result is
// returned and not marked as loaded; that is up to ensureLoaded.
UserStatistics Statistics::loadStatistics()
{
    return adopt(readFile(QFileInfo(getStatisticsFilePath()).absoluteFilePath()));
}

// Works only on its argument and its return value, because loadInBackground hands it over to run
// on its own. Anything that touches the cache or the save state belongs in adopt.
StatisticsFileRead Statistics::readFile(const QString &path)
{
    StatisticsFileRead read;
    read.path = path;
    if (DataFile::isSpecial(path)) {
        read.outcome = StatisticsFileRead::Unreadable;
        read.error = QStringLiteral("not a regular file");
        return read;
    }
    QFile file(path);
    // A file that is not there is no error: the error text stays empty and the outcome keeps its
    // initial value.
    if (!file.exists())
        return read;
    // A failed open and a failed read both leave their error on the file.
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // Must be checked before parsing. After a failed open the bytes are empty, which would look
    // like damaged JSON, and adopt would then move aside a file that may be perfectly good.
    if (file.error() != QFileDevice::NoError) {
        read.outcome = StatisticsFileRead::Unreadable;
        read.error = file.errorString();
        return read;
    }
    file.close();
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    // The parsed document holds its own data, so the text can be freed before the tree is built,
    // which keeps the peak memory down for a long history.
    bytes.clear();
    // Valid JSON with something else at the top, such as an array, counts as invalid too.
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        read.outcome = StatisticsFileRead::Invalid;
        return read;
    }
    read.outcome = StatisticsFileRead::Parsed;
    read.statistics = StatisticsJson::fromJson(document.object());
    return read;
}

// Turns the outcome of a read into the content of the cache. A fresh tree is saved only when no
// old file stands in its place: it was missing, or it has been moved aside. In the other failing
// cases the old file stays and saving is blocked.
UserStatistics Statistics::adopt(StatisticsFileRead read)
{
    switch (read.outcome) {
    case StatisticsFileRead::Missing:
        QLOG_INFO << "Statistics file not found, initializing from disk";
        return initializeFromPatterns(true);
    case StatisticsFileRead::Unreadable:
        QLOG_WARNING << "Statistics file cannot be read, leaving it untouched:" << read.path << read.error;
        return keepUnreadableFile(read.path);
    case StatisticsFileRead::Invalid:
        QLOG_WARNING << "Invalid statistics JSON format";
        if (!moveAside(read.path))
            return keepUnreadableFile(read.path);
        return initializeFromPatterns(true);
    case StatisticsFileRead::Parsed:
        break;
    }
    QLOG_INFO << "Loaded statistics from:" << read.path;
    // A member of a parameter is not moved on return by itself; without std::move the whole tree
    // and history would be copied.
    return std::move(read.statistics);
}

// Writing would destroy whatever history the file still holds, so every save
// is refused until the store is reloaded or cleared; meanwhile the lessons
// on disk stand in, and the interface is told that progress is not saved.
UserStatistics Statistics::keepUnreadableFile(const QString &path)
{
    saveState().setWriteRefused(true);
    QLOG_WARNING << "Progress is kept in memory only; it will not be saved while this file cannot be read:" << path;
    // Passing false skips a save that would be refused anyway and would only add a second warning.
    return initializeFromPatterns(false);
}

// Without a patterns folder the result is empty and nothing is written, so a later start looks for
// lessons again. Otherwise the cache itself is rebuilt and a copy of it returned, which
// ensureLoaded assigns back.
UserStatistics Statistics::initializeFromPatterns(bool save)
{
    const QString patternsDir = patternsDirectory();
    if (!QFileInfo(patternsDir).isDir())
        return {};
    QLOG_INFO << "Initializing statistics from patterns directory:" << patternsDir;
    rebuildFromPatterns(patternsDir);
    if (save)
        saveStatistics(cachedStatistics);
    return cachedStatistics;
}

// Works in two passes: all lessons are entered first, then the folders are computed once.
// Refreshing after each lesson would walk the same folders over and over.
void Statistics::rebuildFromPatterns(const QString &patternsDir)
{
    cachedStatistics.clear();
    // The walk gives paths below the patterns folder, while the store counts from the data folder:
    // "ru/a.wav" becomes "data/patterns/ru/a.wav", the form in which toStorePath later looks it
    // up.
    forEachWavFile(patternsDir, true, [](const QString &relative) {
        const std::string path = "data/patterns/" + relative.toStdString();
        if (fitsFile(path))
            findOrCreateItem(path, true);
    });
    refreshFolders();
}

void Statistics::refreshFolders()
{
    const QString dataDir = dataDirectory();
    // A std::function, because the lambda has to call itself by name. It captures itself by
    // reference and so must not outlive this method.
    const std::function<void(const StatisticsItemPtr &, const std::string &)> refresh =
        [&refresh, &dataDir](const StatisticsItemPtr &item, const std::string &parentPath) {
            if (!item->isFolder())
                return;
            // Items know only their own names, so the path is built on the way down: the root
            // "data" has no parent and stays "data", its child "patterns" becomes "data/patterns".
            const std::string path = parentPath.empty() ? item->name : parentPath + '/' + item->name;
            // Children come before their folder, so that their figures are up to date when the
            // folder's are computed.
            for (const StatisticsItemPtr &child : item->items)
                refresh(child, path);
            item->completeness = calculateCompleteness(item, absoluteIn(dataDir, path));
            item->avg_result = calculateAverage(item);
        };
    for (const StatisticsItemPtr &root : cachedStatistics.items)
        refresh(root, std::string());
}

// The ordinary way to save, and the one that respects a refusal. Nothing is returned: a refused
// save is only logged, while the outcome of a real write is kept in saveState.
void Statistics::saveStatistics(const UserStatistics &statistics)
{
    if (saveState().isWriteRefused()) {
        QLOG_WARNING << "Refusing to overwrite unreadable statistics file:"
                     << QFileInfo(getStatisticsFilePath()).absoluteFilePath();
        return;
    }
    writeFile(statistics);
}

void Statistics::writeFile(const UserStatistics &statistics)
{
    const QString path = QFileInfo(getStatisticsFilePath()).absoluteFilePath();
    // The commit renames a new file over this path, which would replace a special entry instead of
    // writing to it.
    if (DataFile::isSpecial(path)) {
        QLOG_WARNING << "Refusing to replace statistics file that is not a regular file:" << path;
        saveState().setLastWriteFailed(true);
        return;
    }
    // Written to a temporary file and renamed over the old one on commit, so
    // a failure at any point leaves the previous file whole.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        QLOG_WARNING << "Failed to open statistics file for writing:" << path;
        saveState().setLastWriteFailed(true);
        return;
    }
    const QByteArray bytes = StatisticsJson::toJson(statistics);
    // A short write counts as a failure. The commit is then not reached, and QSaveFile throws its
    // temporary file away when it is destroyed.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        QLOG_WARNING << "Failed to write statistics file:" << path << file.errorString();
        saveState().setLastWriteFailed(true);
        return;
    }
    QLOG_INFO << "Saved statistics to:" << path;
    // Only a completed write clears the mark left by an earlier failure.
    saveState().setLastWriteFailed(false);
}

// Created on first use, so it does not depend on the order in which global objects are
// initialized.
StatisticsSaveState &Statistics::saveState()
{
    static StatisticsSaveState state;
    return state;
}

StatisticsLoading &Statistics::loading()
{
    static StatisticsLoading state;
    return state;
}

void Statistics::reloadStatistics()
{
    // Comes first, because a read begun earlier may hold the file's old content, which the next
    // access would otherwise adopt.
    loading().drop();
    // Results that were held in memory only, while saving was refused, are lost here.
    cachedStatistics.clear();
    statisticsLoaded = false;
    loading().setLoaded(false);
    // Nothing unsaved is left in memory; the next load looks at the file again.
    saveState().setWriteRefused(false);
    saveState().setLastWriteFailed(false);
    QLOG_INFO << "Statistics cache cleared, will reload on next access";
}

void Statistics::ensureLoaded()
{
    if (statisticsLoaded)
        return;
    // Takes over a read that loadInBackground has begun, so the file is not read a second time.
    cachedStatistics = loading().isReading() ? adopt(loading().take()) : loadStatistics();
    // Set only now, so everything adopt calls runs with the flag still false. Those methods must
    // not call ensureLoaded themselves, or the load would start again inside itself.
    statisticsLoaded = true;
    loading().setLoaded(true);
}

void Statistics::loadInBackground()
{
    // Repeated calls do nothing once the statistics are loaded or a read is under way.
    if (statisticsLoaded || loading().isReading())
        return;
    // The path is found here: finding the data directory may seed it.
    const QString path = QFileInfo(getStatisticsFilePath()).absoluteFilePath();
    // The path is captured by value because the reading function may run after this method has
    // returned. The second function adopts the result through ensureLoaded, the same way as an
    // ordinary access does.
    loading().start([path] { return readFile(path); }, [] { ensureLoaded(); });
}

// Searches the cache as it stands and does not load it, so callers outside the loading itself run
// ensureLoaded first. The path must already be in store form.
StatisticsItemPtr Statistics::findOrCreateItem(const std::string &path, bool create)
{
    return StatisticsTree::find(cachedStatistics.items, path, create);
}

double Statistics::calculateAverage(const StatisticsItemPtr &item)
{
    return StatisticsTree::average(item);
}

// The folder is counted through a callback, so the disk is walked only if StatisticsTree asks for
// the number. With an empty directory no callback is given and the disk is left alone.
double Statistics::calculateCompleteness(const StatisticsItemPtr &item, const std::string &directory)
{
    if (directory.empty())
        return StatisticsTree::completeness(item, {});
    return StatisticsTree::completeness(item, [&directory] { return countWavFiles(fromUtf8(directory)); });
}

double Statistics::calculateAverageBest(const StatisticsItemPtr &item)
{
    return StatisticsTree::averageBest(item);
}

// Adds the log line that cleanStorePath leaves out. removeHistoryEntries uses the silent one for
// stored entries, which would otherwise log at each removal.
std::optional<std::string> Statistics::toStorePath(const std::string &path)
{
    std::optional<std::string> storePath = cleanStorePath(path, dataDirectory());
    if (!storePath)
        QLOG_WARNING << "Rejected statistics path outside data directory:" << fromUtf8(path);
    return storePath;
}

// Asked before an item is created, so that the tree does not grow deeper than can be saved. A path
// exactly at the limit still fits.
bool Statistics::fitsFile(const std::string &storePath)
{
    if (StatisticsTree::depthOf(storePath) <= StatisticsJson::kMaxDepth)
        return true;
    QLOG_WARNING << "Skipped statistics path nested deeper than the statistics file can hold:"
                 << fromUtf8(storePath);
    return false;
}

// Never creates an item. A path outside the data folder and one that is merely unknown both give
// null, which callers answer with zero or an empty list.
StatisticsItemPtr Statistics::lookup(const std::string &path)
{
    ensureLoaded();
    const std::optional<std::string> storePath = toStorePath(path);
    return storePath ? findOrCreateItem(*storePath, false) : nullptr;
}

// Cuts the path at its last slash until none is left: "data/patterns/ru/a.wav" leads to
// "data/patterns/ru", "data/patterns" and "data". Going upwards means each folder is computed
// after the one below it; the lesson itself is not touched.
void Statistics::refreshAncestors(const std::string &path)
{
    const QString dataDir = dataDirectory();
    std::string folder = path;
    for (auto cut = folder.find_last_of('/'); cut != std::string::npos; cut = folder.find_last_of('/')) {
        folder.resize(cut);
        // The path has been shortened by now, so skipping a folder that is not in the tree still
        // moves the loop on to its parent.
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
    if (addResult(path, result, error))
        saveStatistics(cachedStatistics);
}

void Statistics::registerTake(const std::string &patternPath, double result, double error,
                              const std::string &userRecordPath)
{
    ensureLoaded();
    // Both changes reach the file in one rewrite: a process ended between
    // two writes would leave a stored take without its history entry.
    const bool resultAdded = addResult(patternPath, result, error);
    // Kept apart from the first call, so a rejected result does not stop the history entry, and
    // the other way round; one success is enough for a save.
    const bool historyAdded = addHistoryEntry(userRecordPath, patternPath, result);
    if (resultAdded || historyAdded)
        saveStatistics(cachedStatistics);
}

// Changes memory only and tells the caller whether there is something to save. Expects the
// statistics to be loaded.
bool Statistics::addResult(const std::string &path, double result, double error)
{
    const std::optional<std::string> storePath = toStorePath(path);
    // Both checks come before the item is created, so a rejected path leaves no empty lesson
    // behind.
    if (!storePath || !fitsFile(*storePath))
        return false;
    const StatisticsItemPtr item = findOrCreateItem(*storePath, true);
    if (!item) {
        QLOG_WARNING << "Failed to create statistics item for:" << fromUtf8(path);
        return false;
    }
    StatisticsTree::addResult(*item, result, error);
    // Has to follow the new result, since the figures of the folders above are drawn from it.
    refreshAncestors(*storePath);
    QLOG_INFO << "Registered result for file:" << fromUtf8(path) << "Result:" << result;
    return true;
}

// A lesson without an item gives 0.0, the same as one whose average really is zero.
double Statistics::getAvgResultForFile(const std::string &path)
{
    const StatisticsItemPtr item = lookup(path);
    return item ? item->avg_result : 0.0;
}

double Statistics::getBestResultForFile(const std::string &path)
{
    const StatisticsItemPtr item = lookup(path);
    if (!item)
        return 0.0;
    // Zero stands for "not worked out yet": with the results 40, 75 and 60 and a best of 0, the
    // best becomes 75. It is kept on the item in memory, but this call does not save it.
    if (item->best_result == 0.0 && !item->results.empty())
        item->best_result = *std::max_element(item->results.begin(), item->results.end());
    return item->best_result;
}

std::vector<double> Statistics::getResultsForFile(const std::string &path)
{
    const StatisticsItemPtr item = lookup(path);
    return item ? item->results : std::vector<double>();
}

std::vector<double> Statistics::getErrorsForFile(const std::string &path)
{
    const StatisticsItemPtr item = lookup(path);
    if (!item)
        return {};
    // fitErrors changes the list it is given, so it gets a copy and the item's own errors stay as
    // stored.
    std::vector<double> errors = item->errors;
    StatisticsTree::fitErrors(errors, item->results.size());
    return errors;
}

// Figures are worked out again at each call, because WAV files can come and go without the store
// being told. They are kept on the item but not saved here.
Statistics::StatisticsMap Statistics::getAvgResultForFolder(const std::string &path)
{
    ensureLoaded();
    const std::optional<std::string> storePath = toStorePath(path);
    const StatisticsItemPtr item = storePath ? findOrCreateItem(*storePath, false) : nullptr;
    if (!item) {
        // A folder that none of the store's lessons lies in (a category
        // added after the file was written) still has its lessons on disk:
        // none of them practised, but all of them counted.
        const double total = storePath ? countWavFiles(fromUtf8(absoluteIn(dataDirectory(), *storePath))) : 0;
        // For an unknown folder holding 12 WAV files, totalFiles is 12 and the rest 0. A path
        // outside the data folder gives 0 throughout, without a look at the disk.
        return {{"avgResult", 0.0}, {"avgBestResult", 0.0}, {"completeness", 0.0}, {"totalFiles", total},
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
    return StatisticsTree::overall(cachedStatistics.items);
}

// Returns a copy, so the caller's list does not change with later entries. New entries are added
// at the end.
std::vector<HistoryEntry> Statistics::getAllHistory()
{
    ensureLoaded();
    return cachedStatistics.history;
}

void Statistics::registerHistoryEntry(const std::string &userRecordPath, const std::string &patternPath,
                                      double result)
{
    ensureLoaded();
    if (addHistoryEntry(userRecordPath, patternPath, result))
        saveStatistics(cachedStatistics);
}

// Like addResult, changes memory only and leaves saving to the caller. Both paths must be accepted
// before anything is added. Duplicates are not looked for: a recording registered twice has two
// entries, and removing it drops both.
bool Statistics::addHistoryEntry(const std::string &userRecordPath, const std::string &patternPath, double result)
{
    const std::optional<std::string> userPath = toStorePath(userRecordPath);
    const std::optional<std::string> lessonPath = toStorePath(patternPath);
    if (!userPath || !lessonPath)
        return false;
    HistoryEntry entry;
    // Stored in cleaned form, so that a later removal can usually match it directly.
    entry.userRecordPath = *userPath;
    entry.patternPath = *lessonPath;
    entry.result = result;
    cachedStatistics.history.push_back(entry);
    QLOG_INFO << "Registered history entry for user record:" << fromUtf8(entry.userRecordPath) << "Pattern:"
              << fromUtf8(entry.patternPath) << "Result:" << result;
    return true;
}

void Statistics::removeHistoryEntry(const std::string &userRecordPath)
{
    removeHistoryEntries({userRecordPath});
    QLOG_INFO << "Removed history entry for user record:" << fromUtf8(userRecordPath);
}

void Statistics::removeHistoryEntries(const std::vector<std::string> &userRecordPaths)
{
    ensureLoaded();
    // A set, so a path named twice counts once, and checking a long history does not compare every
    // entry with every path.
    std::unordered_set<std::string> targets;
    for (const std::string &path : userRecordPaths) {
        if (std::optional<std::string> storePath = toStorePath(path))
            targets.insert(std::move(*storePath));
    }
    // When no path was accepted, the file is not rewritten.
    if (targets.empty())
        return;
    const QString dataDir = dataDirectory();
    // The direct comparison comes first because it is cheap. Only an entry that does not match is
    // cleaned and tried again, which catches a path that the file holds in another spelling.
    const auto named = [&targets, &dataDir](const HistoryEntry &entry) {
        if (targets.contains(entry.userRecordPath))
            return true;
        const std::optional<std::string> clean = cleanStorePath(entry.userRecordPath, dataDir);
        return clean && targets.contains(*clean);
    };
    // The number can be larger than that of the targets, since one recording may have several
    // entries.
    const std::size_t removed = std::erase_if(cachedStatistics.history, named);
    // One write for the whole batch: the file is rewritten whole, and a
    // write per entry made deleting hundreds of takes take many seconds.
    saveStatistics(cachedStatistics);
    QLOG_INFO << "Removed" << removed << "history entries of" << targets.size() << "user records";
}

void Statistics::clearAllStatistics()
{
    // A background read still under way would otherwise bring back the data that is being cleared.
    loading().drop();
    const QString patternsDir = patternsDirectory();
    const bool fromPatterns = QFileInfo(patternsDir).isDir();
    if (fromPatterns) {
        QLOG_INFO << "Reinitializing statistics from patterns directory:" << patternsDir;
        // The old statistics need not be loaded first, as the rebuild starts from an empty tree.
        rebuildFromPatterns(patternsDir);
    } else {
        QLOG_WARNING << "Patterns directory does not exist, cannot reinitialize statistics";
        cachedStatistics.clear();
    }
    // Set even when the tree is empty or the write below fails; otherwise the next access would
    // load the old file again and undo the clearing.
    statisticsLoaded = true;
    loading().setLoaded(true);
    // Clearing is the user's explicit wish to discard the old data, so it may
    // replace even a file that could not be read. The refusal ends only after
    // the write, so listeners see no passing "saved" when the write fails.
    writeFile(cachedStatistics);
    // Ends the refusal whether or not the write went through; a failed one is still recorded by
    // writeFile, and later results can be saved again.
    saveState().setWriteRefused(false);
    if (fromPatterns)
        QLOG_INFO << "Cleared all statistics and reinitialized from patterns";
}

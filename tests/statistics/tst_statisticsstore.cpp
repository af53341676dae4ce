/*
 * Exercises the static Statistics store from outside, comparing what its calls return with what
 * lands in statistics.json and in the log. The store keeps one cached tree for the whole process,
 * so init and cleanup drop it around every test and give each a DataDirFixture of its own. A test
 * lays out files or a hand-written JSON text first, because the first store call after a reload
 * reads the disk and later calls answer from the cache. Failure tests put an obstacle in the
 * file's place and check that it, the old content and the results in memory all survive.
 */
#include "api/helpers/statistics.h"
#include "datadirfixture.h"
#include "fifofeeder.h"
#include "logcapture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <cstdio>
#include <memory>

#include <signal.h>
#include <sys/resource.h>

namespace {

// Marks a score or error that has no value. The store writes it to JSON as null, and reading that
// null back gives NaN again for an error or a history result, while a null in a lesson's results
// is dropped.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Takes the first match and compares names with case. An entry that is no object turns into an
// empty object, whose name is empty, so it is passed over. No match gives an empty object, which
// lets nodeAt go on without a check.
QJsonObject childNamed(const QJsonArray &items, const QString &name)
{
    for (const QJsonValue &item : items) {
        if (item.toObject().value(QStringLiteral("name")).toString() == name)
            return item.toObject();
    }
    return {};
}

// Walks one "items" array per component, starting at the root, which has no name of its own. If a
// component is missing, the node and each level below it are empty, so the result is an empty
// object and not the last node that was found.
QJsonObject nodeAt(const QJsonObject &root, const QStringList &components)
{
    QJsonArray level = root.value(QStringLiteral("items")).toArray();
    QJsonObject node;
    for (const QString &component : components) {
        node = childNamed(level, component);
        level = node.value(QStringLiteral("items")).toArray();
    }
    return node;
}

// Gives bare file names relative to dir, which can be passed straight to the fixture's readFile.
// Damaged statistics files are set aside under this name pattern.
QStringList badFiles(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral("statistics.json.bad-*")}, QDir::Files);
}

// The errors of a lesson, NaN shown as -1 so lists compare with QCOMPARE.
QList<double> comparableErrors(const std::vector<double> &errors)
{
    QList<double> result;
    // NaN is unequal even to itself, so a list holding one would never match an expected list. The
    // tests use no negative errors, which leaves -1 free as the marker.
    for (const double error : errors)
        result << (std::isnan(error) ? -1.0 : error);
    return result;
}

QList<double> toList(const std::vector<double> &values)
{
    return QList<double>(values.begin(), values.end());
}

} // namespace

// Qt Test calls each private slot as a test, in the order declared. A slot ending in _data fills
// the table for the slot it is named after, which then runs once per row, with init and cleanup
// around every row.
class TestStatisticsStore : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noFileAndNoPatternsStaysEmpty();
    void buildsTreeFromPatterns();
    void readsLeniently();
    void reloadSeesHandEdit();
    void findOrCreateItemFollowsComponents();
    void aggregates();

    void registrationsKeepFiveAndBestOfAll();
    void registrationRepairsErrors();
    void nonFiniteNumbersKeepFileValid();
    void registrationWithoutComponentsWritesNothing_data();
    void registrationWithoutComponentsWritesNothing();
    void bestResultFixUp_data();
    void bestResultFixUp();
    void folderStatistics();
    void overallStatistics();
    void wellTrainedThreshold_data();
    void wellTrainedThreshold();
    void historyAddRemoveAndNormalisation();
    void historyOfManyTakesGoesInOneWrite();
    void clearAllStatistics();

    void damagedFileIsMovedAside_data();
    void damagedFileIsMovedAside();
    void unreadableFileIsNeverOverwritten();
    void saveIntoImpossiblePathKeepsCache();
    void writeCutShortKeepsOldFile();
    void pathsOutsideDataDirAreRefused_data();
    void pathsOutsideDataDirAreRefused();
    void completenessWalkSkipsSymlinkLoop();
    void fifoIsNeitherReadNorReplaced();
    void linkToDeviceIsLeftAlone();
    void tooDeepPathIsNotEntered();
    void backslashIsPartOfAName();
    void scoresAreMendedOnRead();
    void undecodableNameIsReported();

private:
    // Replaced for every test and every data row. It is empty while a _data slot runs, because Qt
    // Test calls that slot before init, so rows cannot use the fixture's paths.
    std::unique_ptr<DataDirFixture> m_dir;
};

void TestStatisticsStore::initTestCase()
{
    DataDirFixture::setUpApplication();
}

// The reload only empties the cache. Reading waits for the first store call, so a test can still
// lay out files or write statistics.json after this and have them seen.
void TestStatisticsStore::init()
{
    m_dir = std::make_unique<DataDirFixture>();
    Statistics::reloadStatistics();
}

// The cache goes first, so that no tree read from this fixture's directory outlives the fixture
// and answers calls in the next test.
void TestStatisticsStore::cleanup()
{
    Statistics::reloadStatistics();
    m_dir.reset();
}

// With nothing on disk, completeness would be 0 of 0; it has to come out as 0 and not as NaN.
// Asking for the figures must not leave an empty statistics file behind either.
void TestStatisticsStore::noFileAndNoPatternsStaysEmpty()
{
    const auto overall = Statistics::getOverallStatistics();
    QCOMPARE(overall.at("totalFiles"), 0.0);
    QCOMPARE(overall.at("completeness"), 0.0);
    QVERIFY(!QFile::exists(m_dir->statisticsFile()));
}

void TestStatisticsStore::buildsTreeFromPatterns()
{
    // Only the first two files are lessons: the suffix matches in either case, and a text file, a
    // hidden file and anything below a hidden folder are left out. The last two are WAV files
    // outside the patterns folder, which get no node in the tree.
    m_dir->writeFile(QStringLiteral("data/patterns/A/x.wav"));
    m_dir->writeFile(QStringLiteral("data/patterns/A/B/y.WAV"));
    m_dir->writeFile(QStringLiteral("data/patterns/A/notes.txt"));
    m_dir->writeFile(QStringLiteral("data/patterns/A/.hidden.wav"));
    m_dir->writeFile(QStringLiteral("data/patterns/.cache/z.wav"));
    m_dir->writeFile(QStringLiteral("data/records/take.wav"));
    m_dir->writeFile(QStringLiteral("data/test/probe.wav"));

    LogCapture log;
    // This is the first access, so it finds no file, builds the tree from the patterns folder and
    // saves it at once. The log capture has to exist before the call, or those messages would be
    // missed.
    QCOMPARE(Statistics::getOverallStatistics().at("totalFiles"), 2.0);
    QVERIFY(log.contains(QStringLiteral("Statistics file not found, initializing from disk")));
    QVERIFY(log.contains(QStringLiteral("Initializing statistics from patterns directory: \"%1\"")
                             .arg(m_dir->path(QStringLiteral("data/patterns")))));
    QVERIFY(log.contains(QStringLiteral("Saved statistics to: \"%1\"").arg(m_dir->statisticsFile())));

    const QJsonObject json = m_dir->readStatisticsJson();
    const QJsonArray roots = json.value(QStringLiteral("items")).toArray();
    QCOMPARE(roots.size(), 1);
    QCOMPARE(json.value(QStringLiteral("history")).toArray().size(), 0);
    const QJsonObject data = roots.at(0).toObject();
    QCOMPARE(data.value(QStringLiteral("name")).toString(), QStringLiteral("data"));
    QCOMPARE(data.value(QStringLiteral("items")).toArray().size(), 1); // records and test are not lessons
    // The four are x.wav, y.WAV, take.wav and probe.wav. A folder's total comes from walking its
    // directory, while its items come from the patterns tree, so the two can differ.
    QCOMPARE(data.value(QStringLiteral("total_files")).toInt(), 4);    // but they count on disk

    const QJsonObject patterns = nodeAt(json, {QStringLiteral("data"), QStringLiteral("patterns")});
    // The count covers all levels below: A/x.wav and A/B/y.WAV make 2. The folder has just one
    // child, A, since .cache is skipped.
    QCOMPARE(patterns.value(QStringLiteral("total_files")).toInt(), 2);
    QCOMPARE(patterns.value(QStringLiteral("items")).toArray().size(), 1);

    const QJsonObject a = nodeAt(json, {QStringLiteral("data"), QStringLiteral("patterns"), QStringLiteral("A")});
    QCOMPARE(a.value(QStringLiteral("type")).toString(), QStringLiteral("folder"));
    QCOMPARE(a.value(QStringLiteral("total_files")).toInt(), 2);
    QCOMPARE(a.value(QStringLiteral("items")).toArray().size(), 2);

    const QJsonObject x = childNamed(a.value(QStringLiteral("items")).toArray(), QStringLiteral("x.wav"));
    QCOMPARE(x.value(QStringLiteral("type")).toString(), QStringLiteral("file"));
    // QJsonObject returns its keys sorted, so the full list can be compared in one go. An exact
    // match also shows that a file node carries none of the folder fields, such as total_files.
    QCOMPARE(QStringList(x.keys()), QStringList({QStringLiteral("avg_result"), QStringLiteral("best_result"),
                                                 QStringLiteral("errors"), QStringLiteral("name"),
                                                 QStringLiteral("results"), QStringLiteral("type")}));

    const QJsonObject b = childNamed(a.value(QStringLiteral("items")).toArray(), QStringLiteral("B"));
    QCOMPARE(b.value(QStringLiteral("total_files")).toInt(), 1);
    const QJsonObject y = childNamed(b.value(QStringLiteral("items")).toArray(), QStringLiteral("y.WAV"));
    QCOMPARE(y.value(QStringLiteral("type")).toString(), QStringLiteral("file"));

    // Folders are the counterpart of the key check on x.wav: they carry counts and a completeness,
    // all zero before any practice, but no list of results.
    for (const QJsonObject &folder : {data, patterns, a, b}) {
        QCOMPARE(folder.value(QStringLiteral("processed_files")).toInt(), 0);
        QCOMPARE(folder.value(QStringLiteral("completeness")).toDouble(), 0.0);
        QCOMPARE(folder.value(QStringLiteral("avg_result")).toDouble(), 0.0);
        QVERIFY(!folder.contains(QStringLiteral("results")));
    }

    // The indented layout with sorted keys.
    const QByteArray text = m_dir->readFile(QStringLiteral("statistics.json"));
    QVERIFY(text.startsWith("{\n    \"history\": [\n    ],\n    \"items\": [\n"));
}

void TestStatisticsStore::readsLeniently()
{
    // Each entry breaks one expectation: a missing or miscapitalised type, a fractional count,
    // errors longer or shorter than the results, values that are no numbers, a bare number among
    // the items, and history entries with fields left out. None of them may make the store reject
    // the file.
    m_dir->writeStatisticsJson(R"({
        "items": [
            {"name": "untyped", "items": [{"type": "File", "name": "capital"}]},
            {"type": "folder", "name": "data", "total_files": 2.5, "items": [
                {"type": "file", "name": "more.wav", "results": [1, 2, 3], "errors": [1, 2, 3, 4, 5]},
                {"type": "file", "name": "fewer.wav", "results": [1, 2, 3], "errors": [7]},
                {"type": "file", "name": "odd.wav", "results": [null, "x", 4], "errors": [null, "x", true]},
                {"type": "file", "name": "seven.wav", "results": [1, 2, 3, 4, 5, 6, 7], "errors": []},
                7
            ]}
        ],
        "history": [
            {"userRecordPath": "data\\records\\a.wav", "patternPath": "data/patterns/x.wav", "result": 50},
            {"userRecordPath": "data/records/b.wav", "date": "2024-01-02T03:04:05"}
        ]
    })");
    LogCapture log;
    const auto history = Statistics::getAllHistory();
    QVERIFY(log.contains(QStringLiteral("Loaded statistics from: \"%1\"").arg(m_dir->statisticsFile())));

    QCOMPARE(history.size(), 2u);
    QCOMPARE(history[0].userRecordPath, std::string("data\\records\\a.wav"));
    QCOMPARE(history[0].result, 50.0);
    QCOMPARE(history[0].date, std::string());
    QCOMPARE(history[1].date, std::string("2024-01-02T03:04:05"));
    QCOMPARE(history[1].patternPath, std::string());
    // A missing result must not become 0, since 0 is a valid score. A missing date or pattern path
    // simply becomes an empty string.
    QVERIFY2(std::isnan(history[1].result), "a take without a result is unscored");

    // An item is a file only if its type reads exactly "file". Without a type, or with "File", it
    // is taken as a folder, whatever its name looks like.
    QCOMPARE(Statistics::findOrCreateItem("untyped", false)->type, StatisticsItem::Folder);
    QCOMPARE(Statistics::findOrCreateItem("untyped/capital", false)->type, StatisticsItem::Folder);
    // A count of 2.5 is no integer and falls back to 0. The five children are the four lessons and
    // the bare 7, which still takes up a place in the list.
    QCOMPARE(Statistics::findOrCreateItem("data", false)->total_files, 0);
    QCOMPARE(Statistics::findOrCreateItem("data", false)->items.size(), 5u);

    // Errors belong to results by position, so both lists are brought to the same length on
    // reading: more.wav loses its last two errors, and fewer.wav gets two empty ones behind the 7.
    QCOMPARE(comparableErrors(Statistics::getErrorsForFile("data/more.wav")), QList<double>({1, 2, 3}));
    QCOMPARE(comparableErrors(Statistics::getErrorsForFile("data/fewer.wav")), QList<double>({7, -1, -1}));
    // What is no number is no score, and its error goes with it.
    QCOMPARE(toList(Statistics::getResultsForFile("data/odd.wav")), QList<double>({4}));
    QCOMPARE(comparableErrors(Statistics::getErrorsForFile("data/odd.wav")), QList<double>({-1}));
    QCOMPARE(Statistics::getResultsForFile("data/seven.wav").size(), 7u);

    // One registration drops one of the seven, and missing errors go back out as null.
    Statistics::registerResult("data/seven.wav", 8, kNaN);
    // The oldest result leaves at the front as 8 joins at the end, so the list stays at seven. It
    // is not cut to the five that a lesson registered from scratch keeps, as
    // registrationsKeepFiveAndBestOfAll shows.
    QCOMPARE(toList(Statistics::getResultsForFile("data/seven.wav")), QList<double>({2, 3, 4, 5, 6, 7, 8}));
    // Registering for seven.wav saved the whole tree, so odd.wav was written too, in its mended
    // form: one result, with one null error beside it.
    const QJsonObject odd = nodeAt(m_dir->readStatisticsJson(), {QStringLiteral("data"), QStringLiteral("odd.wav")});
    QCOMPARE(odd.value(QStringLiteral("errors")).toArray(), QJsonArray({QJsonValue()}));
}

// Pins the caching rule: once loaded, the store does not notice that the file has changed. Someone
// who edits the file by hand sees the new values only after reloadStatistics, and even then not
// before the next access.
void TestStatisticsStore::reloadSeesHandEdit()
{
    m_dir->writeStatisticsJson(R"({"items": [{"type": "file", "name": "a.wav", "results": [10]}]})");
    QCOMPARE(toList(Statistics::getResultsForFile("a.wav")), QList<double>({10}));
    m_dir->writeStatisticsJson(R"({"items": [{"type": "file", "name": "a.wav", "results": [20]}]})");
    QCOMPARE(toList(Statistics::getResultsForFile("a.wav")), QList<double>({10})); // cached

    LogCapture log;
    Statistics::reloadStatistics();
    QVERIFY(log.contains(QStringLiteral("Statistics cache cleared, will reload on next access")));
    QCOMPARE(toList(Statistics::getResultsForFile("a.wav")), QList<double>({20}));
}

void TestStatisticsStore::findOrCreateItemFollowsComponents()
{
    m_dir->writeFile(QStringLiteral("data/patterns/A/x.wav"));
    Statistics::getOverallStatistics();

    // Creating an item changes the cached tree, and later lookups return the same shared object.
    // That is why the checks below compare pointers and not names.
    const StatisticsItemPtr created = Statistics::findOrCreateItem("data/patterns/x.wav", true);
    QVERIFY(created);
    // The backslash is no separator here, so this asks for a single component with that long name
    // at the root, which does not exist.
    QVERIFY(!Statistics::findOrCreateItem("data\\patterns\\x.wav", false));
    // Empty components are dropped, so leading, trailing and doubled slashes do not matter to this
    // lookup. registerResult is stricter: it treats a leading slash as an absolute path, as
    // pathsOutsideDataDirAreRefused shows.
    QCOMPARE(Statistics::findOrCreateItem("/data//patterns/x.wav/", false), created);
    QVERIFY(!Statistics::findOrCreateItem("data/patterns/X.wav", false));
    // A path without components names no item, so even with creation allowed the answer is null.
    // registerResult relies on this to report a failure and not to save.
    QVERIFY(!Statistics::findOrCreateItem("", true));
    QVERIFY(!Statistics::findOrCreateItem("///", true));

    // The missing folder is created on the way, appended behind its siblings. Only the last
    // component, z.wav, becomes a file; New in the middle becomes a folder.
    const StatisticsItemPtr z = Statistics::findOrCreateItem("data/patterns/New/z.wav", true);
    const StatisticsItemPtr patterns = Statistics::findOrCreateItem("data/patterns", false);
    QCOMPARE(patterns->items.back()->name, std::string("New"));
    QCOMPARE(patterns->items.back()->type, StatisticsItem::Folder);
    QCOMPARE(patterns->items.back()->items.front(), z);
    QCOMPARE(z->type, StatisticsItem::File);
}

void TestStatisticsStore::aggregates()
{
    m_dir->writeFile(QStringLiteral("data/patterns/A/left.wav"));
    m_dir->writeStatisticsJson(R"({"items": [{"type": "folder", "name": "data", "items": [
        {"type": "folder", "name": "patterns", "items": [
            {"type": "folder", "name": "A", "items": [
                {"type": "file", "name": "one.wav", "results": [80, 90]},
                {"type": "file", "name": "two.wav", "results": [50]}]},
            {"type": "folder", "name": "U", "items": [{"type": "file", "name": "u.wav"}]},
            {"type": "folder", "name": "Empty", "total_files": 7, "processed_files": 3}]}]}]})");
    Statistics::getOverallStatistics();

    const StatisticsItemPtr a = Statistics::findOrCreateItem("data/patterns/A", false);
    // The mean runs over single results and not over lessons: 80, 90 and 50 add up to 220, divided
    // by 3. Averaging the lessons' own means would give (85 + 50) / 2 = 67.5 instead.
    QCOMPARE(Statistics::calculateAverage(a), 220.0 / 3.0);
    // A folder without results and a null item both give 0, so callers need no check before asking
    // and no division by zero gets through.
    QCOMPARE(Statistics::calculateAverage(Statistics::findOrCreateItem("data/patterns/U", false)), 0.0);
    QCOMPARE(Statistics::calculateAverage(nullptr), 0.0);

    // Two practised lessons are no longer on disk; one other WAV file is.
    QCOMPARE(Statistics::calculateCompleteness(a, m_dir->path(QStringLiteral("data/patterns/A")).toStdString()),
             200.0);
    QCOMPARE(a->total_files, 1);
    QCOMPARE(a->processed_files, 2);
    // An empty directory string selects the tree as the source for the total: two lessons, both
    // with results, so 2 of 2.
    QCOMPARE(Statistics::calculateCompleteness(a, ""), 100.0); // counts the tree instead of the disk

    const StatisticsItemPtr u = Statistics::findOrCreateItem("data/patterns/U", false);
    QCOMPARE(Statistics::calculateCompleteness(u, ""), 0.0);

    // A folder without children returns early with 0. Its stored counts of 7 and 3 stay as read,
    // although the directory passed in does hold a WAV file.
    const StatisticsItemPtr empty = Statistics::findOrCreateItem("data/patterns/Empty", false);
    QCOMPARE(Statistics::calculateCompleteness(empty, m_dir->dataDir().toStdString()), 0.0);
    QCOMPARE(empty->total_files, 7);
    QCOMPARE(empty->processed_files, 3);
}

void TestStatisticsStore::registrationsKeepFiveAndBestOfAll()
{
    // The folder must exist with a WAV file of its own, since the registered lesson b.wav is never
    // created on disk. The folder's total is then 1, from other.wav, and its processed count 1,
    // from b.wav.
    m_dir->writeFile(QStringLiteral("data/patterns/a/other.wav"));
    const std::string lesson = "data/patterns/a/b.wav";
    // The highest score comes first, so it is the one pushed out when the sixth arrives. Left are
    // 10 to 50, with a mean of 150 / 5 = 30, while the best stays 99: it is kept apart and not
    // worked out from the remaining list.
    const QList<double> results = {99, 10, 20, 30, 40, 50};
    for (int i = 0; i < results.size(); ++i)
        Statistics::registerResult(lesson, results[i], i);

    QCOMPARE(toList(Statistics::getResultsForFile(lesson)), results.mid(1));
    QCOMPARE(toList(Statistics::getErrorsForFile(lesson)), QList<double>({1, 2, 3, 4, 5}));
    QCOMPARE(Statistics::getAvgResultForFile(lesson), 30.0);
    QCOMPARE(Statistics::getBestResultForFile(lesson), 99.0);

    // The folders above were refreshed against the disk, and everything was written.
    const QJsonObject json = m_dir->readStatisticsJson();
    const QJsonObject folder = nodeAt(json, {QStringLiteral("data"), QStringLiteral("patterns"), QStringLiteral("a")});
    QCOMPARE(folder.value(QStringLiteral("total_files")).toInt(), 1);
    QCOMPARE(folder.value(QStringLiteral("processed_files")).toInt(), 1);
    QCOMPARE(folder.value(QStringLiteral("completeness")).toDouble(), 100.0);
    QCOMPARE(folder.value(QStringLiteral("avg_result")).toDouble(), 30.0);
    const QJsonObject node = nodeAt(json, {QStringLiteral("data"), QStringLiteral("patterns"), QStringLiteral("a"),
                                           QStringLiteral("b.wav")});
    QCOMPARE(node.value(QStringLiteral("best_result")).toDouble(), 99.0);
    QCOMPARE(node.value(QStringLiteral("results")).toArray().size(), 5);
}

void TestStatisticsStore::registrationRepairsErrors()
{
    m_dir->writeStatisticsJson(R"({"items": [{"type": "file", "name": "x.wav", "results": [10, 20], "errors": []}]})");
    LogCapture log;
    Statistics::registerResult("x.wav", 30, 3);
    QVERIFY(log.contains(QStringLiteral("Registered result for file: \"x.wav\" Result: 30")));
    // The two older results have no errors on record. Without the gaps before it, the new error 3
    // would sit at position 0 and seem to belong to the result 10.
    QCOMPARE(comparableErrors(Statistics::getErrorsForFile("x.wav")), QList<double>({-1, -1, 3}));

    Statistics::registerResult("x.wav", 40, kNaN);
    QCOMPARE(comparableErrors(Statistics::getErrorsForFile("x.wav")), QList<double>({-1, -1, 3, -1}));
    const QJsonArray errors =
        nodeAt(m_dir->readStatisticsJson(), {QStringLiteral("x.wav")}).value(QStringLiteral("errors")).toArray();
    // A default QJsonValue is null. The gaps are written out as well, so positions still match
    // after the next load.
    QCOMPARE(errors, QJsonArray({QJsonValue(), QJsonValue(), 3, QJsonValue()}));
}

// A NaN written as a bare token would make the next start throw the whole
// history away as malformed.
void TestStatisticsStore::nonFiniteNumbersKeepFileValid()
{
    Statistics::registerResult("x.wav", kNaN, std::numeric_limits<double>::infinity());
    Statistics::registerHistoryEntry("data/records/a.wav", "x.wav", -std::numeric_limits<double>::infinity());
    QJsonParseError error;
    QJsonDocument::fromJson(m_dir->readFile(QStringLiteral("statistics.json")), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);

    // Without the reload the checks below would be answered from the cache and would not show
    // whether the written file can be read.
    Statistics::reloadStatistics();
    LogCapture log;
    // Written as null, read back as no score.
    QVERIFY(Statistics::getResultsForFile("x.wav").empty());
    QVERIFY(Statistics::getErrorsForFile("x.wav").empty());
    // A history entry stays when its result is null and counts as unscored, since the take itself
    // still exists. In a lesson's results a null is dropped together with its error, which leaves
    // both lists empty.
    QVERIFY(std::isnan(Statistics::getAllHistory().at(0).result));
    QVERIFY(!log.containsPart(QStringLiteral("Invalid statistics JSON format")));
}

void TestStatisticsStore::registrationWithoutComponentsWritesNothing_data()
{
    QTest::addColumn<QString>("path");
    QTest::addRow("empty") << QString();
    QTest::addRow("slashes") << QStringLiteral("//");
}

void TestStatisticsStore::registrationWithoutComponentsWritesNothing()
{
    QFETCH(QString, path);
    LogCapture log;
    Statistics::registerResult(path.toStdString(), 50, 1);
    // The log quotes the path as the caller gave it, before it is split. Nothing was added to the
    // tree, so nothing is saved either.
    QVERIFY(log.contains(QStringLiteral("Failed to create statistics item for: \"%1\"").arg(path)));
    QVERIFY(!QFile::exists(m_dir->statisticsFile()));
}

void TestStatisticsStore::bestResultFixUp_data()
{
    QTest::addColumn<QByteArray>("results");
    QTest::addColumn<double>("best");
    // The rows start from a stored best of 0 with results present, so the best has to be worked
    // out: 75 is the largest of the three, 150 is first clamped to 100, and with both scores
    // negative no result is left and the best stays 0.
    QTest::addRow("largest of kept") << QByteArray("[40, 75, 60]") << 75.0;
    // A negative score read from the file is no score.
    QTest::addRow("all negative: none") << QByteArray("[-5, -2]") << 0.0;
    QTest::addRow("above 100: clamped") << QByteArray("[40, 150]") << 100.0;
}

void TestStatisticsStore::bestResultFixUp()
{
    QFETCH(QByteArray, results);
    QFETCH(double, best);
    m_dir->writeStatisticsJson(R"({"items": [{"type": "file", "name": "x.wav", "best_result": 0, "results": )" + results
                               + "}]}");
    QCOMPARE(Statistics::getBestResultForFile("x.wav"), best);
    // The repaired value is put into the cached node, so the next save of any kind will carry it.
    // The getter itself does not save, which is why the file still shows 0.
    QCOMPARE(Statistics::findOrCreateItem("x.wav", false)->best_result, best); // kept in the cache
    QCOMPARE(nodeAt(m_dir->readStatisticsJson(), {QStringLiteral("x.wav")}).value(QStringLiteral("best_result")).toDouble(),
             0.0); // but not written yet
    QCOMPARE(Statistics::getBestResultForFile("missing.wav"), 0.0);
}

void TestStatisticsStore::folderStatistics()
{
    m_dir->writeFile(QStringLiteral("data/patterns/A/a1.wav"));
    m_dir->writeFile(QStringLiteral("data/patterns/A/a2.wav"));
    m_dir->writeFile(QStringLiteral("data/patterns/A/a3.wav"));
    m_dir->writeFile(QStringLiteral("data/patterns/B/b1.wav"));
    m_dir->writeFile(QStringLiteral("data/patterns/B/b2.wav"));
    m_dir->writeFile(QStringLiteral("data/patterns/B/b3.wav"));

    // The first store call in this test, so it also builds the tree from folders A and B. The
    // folder New is created only afterwards and therefore has no node. An unknown folder still
    // returns the full set of five keys, all 0, so callers can use at() without a check.
    const auto missing = Statistics::getAvgResultForFolder("data/patterns/Nowhere");
    QCOMPARE(missing.size(), 5u);
    for (const auto &[key, value] : missing)
        QCOMPARE(value, 0.0);

    // Lessons of a folder laid out after the store was read: counted from
    // the disk, none practised (not "0 of 0").
    m_dir->writeFile(QStringLiteral("data/patterns/New/n1.wav"));
    m_dir->writeFile(QStringLiteral("data/patterns/New/deeper/n2.WAV"));
    m_dir->writeFile(QStringLiteral("data/patterns/New/notes.txt"));
    const auto added = Statistics::getAvgResultForFolder("data/patterns/New");
    // Asking for the figures must not add the folder to the tree. The two lessons counted next
    // come from the walk over the directory, which goes into subfolders and accepts .WAV.
    QVERIFY(!Statistics::findOrCreateItem("data/patterns/New", false));
    QCOMPARE(added.at("totalFiles"), 2.0);
    for (const char *key : {"processedFiles", "completeness", "avgResult", "avgBestResult"})
        QCOMPARE(added.at(key), 0.0);

    const auto unpractised = Statistics::getAvgResultForFolder("data/patterns/A");
    QCOMPARE(unpractised.at("totalFiles"), 3.0);
    QCOMPARE(unpractised.at("processedFiles"), 0.0);
    QCOMPARE(unpractised.at("completeness"), 0.0);
    QCOMPARE(unpractised.at("avgResult"), 0.0);
    QCOMPARE(unpractised.at("avgBestResult"), 0.0);

    // Bests 90, 0 and 60: the unpractised lesson does not pull the mean down.
    Statistics::findOrCreateItem("data/patterns/B/b1.wav", false)->best_result = 90;
    Statistics::findOrCreateItem("data/patterns/B/b1.wav", false)->results = {90};
    Statistics::findOrCreateItem("data/patterns/B/b3.wav", false)->best_result = 60;
    Statistics::findOrCreateItem("data/patterns/B/b3.wav", false)->results = {30, 60};
    const auto practised = Statistics::getAvgResultForFolder("data/patterns/B");
    // Only practised lessons count for the best: (90 + 60) / 2 = 75. The average runs over single
    // results: (90 + 30 + 60) / 3 = 60. Two of three lessons are practised, so completeness is 200
    // / 3.
    QCOMPARE(practised.at("avgBestResult"), 75.0);
    QCOMPARE(practised.at("avgResult"), 60.0);
    QCOMPARE(practised.at("processedFiles"), 2.0);
    QCOMPARE(practised.at("totalFiles"), 3.0);
    QCOMPARE(practised.at("completeness"), 200.0 / 3.0);
    QCOMPARE(Statistics::findOrCreateItem("data/patterns/B", false)->avg_result, 60.0); // changed in the cache
}

void TestStatisticsStore::overallStatistics()
{
    m_dir->writeStatisticsJson(R"({"items": [{"type": "folder", "name": "data", "items": [
        {"type": "file", "name": "a.wav", "best_result": 95, "results": [95]},
        {"type": "file", "name": "b.wav", "best_result": 70, "results": [60, 70]},
        {"type": "folder", "name": "sub", "items": [{"type": "file", "name": "c.wav"}]},
        {"type": "file", "name": "d.wav"}]}]})");
    const auto overall = Statistics::getOverallStatistics();
    // The results 95, 60 and 70 add up to 225, and 225 / 3 = 75. Four lessons exist in the tree,
    // two have results, and only a.wav reaches the well-trained mark with its best of 95. The
    // total must come from the tree, since no WAV file is on disk.
    QCOMPARE(overall.at("avgResult"), 75.0);
    QCOMPARE(overall.at("totalResults"), 3.0);
    QCOMPARE(overall.at("filesCount"), 2.0);
    QCOMPARE(overall.at("processedFiles"), 2.0);
    QCOMPARE(overall.at("totalFiles"), 4.0);
    QCOMPARE(overall.at("wellTrainedFiles"), 1.0);
    QCOMPARE(overall.at("completeness"), 50.0);
}

// The mark is 90 and belongs to the trained side. A stored best alone is not enough: a lesson
// without results counts as unpractised, however high its best.
void TestStatisticsStore::wellTrainedThreshold_data()
{
    QTest::addColumn<QByteArray>("node");
    QTest::addColumn<double>("wellTrained");
    QTest::addRow("exactly 90") << QByteArray(R"("best_result": 90, "results": [90])") << 1.0;
    QTest::addRow("just below 90") << QByteArray(R"("best_result": 89.999, "results": [89.999])") << 0.0;
    QTest::addRow("best without results") << QByteArray(R"("best_result": 95)") << 0.0;
}

void TestStatisticsStore::wellTrainedThreshold()
{
    QFETCH(QByteArray, node);
    QFETCH(double, wellTrained);
    m_dir->writeStatisticsJson(R"({"items": [{"type": "file", "name": "x.wav", )" + node + "}]}");
    QCOMPARE(Statistics::getOverallStatistics().at("wellTrainedFiles"), wellTrained);
}

void TestStatisticsStore::historyAddRemoveAndNormalisation()
{
    LogCapture log;
    // Both paths are normalised before they are stored: doubled slashes and "." go, and ".." is
    // resolved. The log shows the normalised form, and removal can then match takes by their
    // cleaned path.
    Statistics::registerHistoryEntry("data//records/./a.wav", "data/patterns/../patterns/x.wav", 70);
    QVERIFY(log.contains(QStringLiteral("Registered history entry for user record: \"data/records/a.wav\" "
                                        "Pattern: \"data/patterns/x.wav\" Result: 70")));
    Statistics::registerHistoryEntry("data/records/b.wav", "data/patterns/x.wav", 80);
    Statistics::registerHistoryEntry("data/records/a.wav", "data/patterns/y.wav", 90);

    auto history = Statistics::getAllHistory();
    QCOMPARE(history.size(), 3u);
    QCOMPARE(history[0].userRecordPath, std::string("data/records/a.wav"));
    QCOMPARE(history[0].patternPath, std::string("data/patterns/x.wav"));
    QVERIFY(QDateTime::fromString(QString::fromStdString(history[0].date), QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"))
                .isValid());
    QCOMPARE(m_dir->readStatisticsJson().value(QStringLiteral("history")).toArray().size(), 3);

    // A take listed twice goes entirely, another spelling of its path matching too.
    Statistics::removeHistoryEntry("data/records//a.wav");
    history = Statistics::getAllHistory();
    QCOMPARE(history.size(), 1u);
    QCOMPARE(history[0].userRecordPath, std::string("data/records/b.wav"));

    // Nothing to remove: still written and logged.
    QFile::remove(m_dir->statisticsFile());
    LogCapture second;
    Statistics::removeHistoryEntry("data/records/none.wav");
    QVERIFY(second.contains(QStringLiteral("Removed history entry for user record: \"data/records/none.wav\"")));
    QCOMPARE(m_dir->readStatisticsJson().value(QStringLiteral("history")).toArray().size(), 1);
}

// Deleting many takes removes the history of each, whatever spelling the
// store or the caller used, and rewrites the file once, not once a take.
void TestStatisticsStore::historyOfManyTakesGoesInOneWrite()
{
    for (int i = 0; i < 40; ++i)
        Statistics::registerHistoryEntry(QStringLiteral("data/records/%1.wav").arg(i).toStdString(),
                                         "data/patterns/x.wav", i);
    Statistics::registerHistoryEntry("data/records/kept.wav", "data/patterns/x.wav", 90);
    std::vector<std::string> paths;
    // Even numbers use a longer spelling with a doubled slash and ".", odd ones the plain form, so
    // half of the paths match only after normalising. The path outside the data directory matches
    // nothing and must not stop the others from being removed.
    for (int i = 0; i < 40; ++i)
        paths.push_back(QString::fromLatin1(i % 2 ? "data/records/%1.wav" : "data//records/./%1.wav").arg(i).toStdString());
    paths.push_back("../outside.wav");
    // Created after the 41 registrations, each of which saves, so that only the saves made by the
    // removal are counted.
    LogCapture log;
    Statistics::removeHistoryEntries(paths);
    QCOMPARE(log.messages().filter(QStringLiteral("Saved statistics to:")).size(), 1);
    const auto history = Statistics::getAllHistory();
    QCOMPARE(history.size(), 1u);
    QCOMPARE(history[0].userRecordPath, std::string("data/records/kept.wav"));
    QCOMPARE(m_dir->readStatisticsJson().value(QStringLiteral("history")).toArray().size(), 1);
}

void TestStatisticsStore::clearAllStatistics()
{
    Statistics::registerHistoryEntry("data/records/a.wav", "data/patterns/A/x.wav", 70);
    Statistics::registerResult("data/patterns/A/x.wav", 70, 1);

    LogCapture withoutPatterns;
    Statistics::clearAllStatistics();
    QVERIFY(withoutPatterns.contains(QStringLiteral("Patterns directory does not exist, cannot reinitialize statistics")));
    // Without a patterns folder there is nothing to rebuild from, yet the old results and history
    // must still go. The file is written with both lists empty.
    QCOMPARE(m_dir->readStatisticsJson(),
             QJsonObject({{QStringLiteral("items"), QJsonArray()}, {QStringLiteral("history"), QJsonArray()}}));

    m_dir->writeFile(QStringLiteral("data/patterns/A/x.wav"));
    Statistics::registerResult("data/patterns/A/x.wav", 70, 1);
    Statistics::registerHistoryEntry("data/records/a.wav", "data/patterns/A/x.wav", 70);
    LogCapture withPatterns;
    Statistics::clearAllStatistics();
    QVERIFY(withPatterns.contains(QStringLiteral("Reinitializing statistics from patterns directory: \"%1\"")
                                      .arg(m_dir->path(QStringLiteral("data/patterns")))));
    QVERIFY(withPatterns.contains(QStringLiteral("Cleared all statistics and reinitialized from patterns")));
    const QJsonObject json = m_dir->readStatisticsJson();
    QCOMPARE(json.value(QStringLiteral("history")).toArray().size(), 0);
    // The lesson is back as a node because its file is on disk, but without results. The history
    // is not rebuilt, since it has no source on disk.
    const QJsonObject x = nodeAt(json, {QStringLiteral("data"), QStringLiteral("patterns"), QStringLiteral("A"),
                                        QStringLiteral("x.wav")});
    QCOMPARE(x.value(QStringLiteral("results")).toArray().size(), 0);
    QCOMPARE(nodeAt(json, {QStringLiteral("data"), QStringLiteral("patterns"), QStringLiteral("A")})
                 .value(QStringLiteral("total_files"))
                 .toInt(),
             1);

    // The cleared store stays loaded after the file is deleted.
    QFile::remove(m_dir->statisticsFile());
    // If clearing only dropped the cache, this call would find no file, rebuild the tree and save
    // it, and the check below would find a new file.
    QCOMPARE(Statistics::getResultsForFile("data/patterns/A/x.wav").size(), 0u);
    QVERIFY(!QFile::exists(m_dir->statisticsFile()));
}

// The rows cover text that does not parse, a file of zero length, a document in the store's own
// layout that breaks off in the middle, and valid JSON whose root is an array and not an object.
void TestStatisticsStore::damagedFileIsMovedAside_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addRow("not json") << QByteArray("this is not json");
    QTest::addRow("empty") << QByteArray();
    QTest::addRow("cut short") << QByteArray("{\n    \"history\": [\n    ],\n    \"items\": [\n        {\n");
    QTest::addRow("root array") << QByteArray("[1, 2, 3]");
}

// A damaged file must never be silently replaced: it may be the user's whole
// practice history, recoverable by hand.
void TestStatisticsStore::damagedFileIsMovedAside()
{
    QFETCH(QByteArray, content);
    m_dir->writeFile(QStringLiteral("data/patterns/A/x.wav"));
    m_dir->writeStatisticsJson(content);

    LogCapture log;
    // One call does all of it: it finds the file damaged, moves it aside, builds a new tree from
    // the patterns folder and saves that. The total of 1 is x.wav.
    QCOMPARE(Statistics::getOverallStatistics().at("totalFiles"), 1.0);
    QVERIFY(log.contains(QStringLiteral("Invalid statistics JSON format")));
    QVERIFY(log.containsPart(QStringLiteral("Moved invalid statistics file aside to: \"%1.bad-")
                                 .arg(m_dir->statisticsFile())));

    const QStringList bad = badFiles(m_dir->dataDir());
    QCOMPARE(bad.size(), 1);
    QVERIFY(QRegularExpression(QStringLiteral(R"(^statistics\.json\.bad-\d{8}-\d{6}$)")).match(bad.first()).hasMatch());
    // The file is renamed and not rewritten, or at least must look so: the copy has to match the
    // damaged content byte for byte.
    QCOMPARE(m_dir->readFile(bad.first()), content);

    // A fresh tree took its place.
    QVERIFY(!nodeAt(m_dir->readStatisticsJson(), {QStringLiteral("data"), QStringLiteral("patterns")}).isEmpty());

    // Moving aside twice in one second keeps both copies.
    m_dir->writeStatisticsJson(content);
    // The cache still holds the fresh tree, so without a reload the second damaged file would not
    // be read at all.
    Statistics::reloadStatistics();
    Statistics::getOverallStatistics();
    QCOMPARE(badFiles(m_dir->dataDir()).size(), 2);
}

void TestStatisticsStore::unreadableFileIsNeverOverwritten()
{
    m_dir->writeFile(QStringLiteral("data/patterns/A/x.wav"));
    m_dir->writeFile(QStringLiteral("data/patterns/A/y.wav"));
    m_dir->writeFile(QStringLiteral("data/patterns/B/z.wav"));
    // A folder in the file's place cannot be opened, even by root.
    m_dir->writeFile(QStringLiteral("statistics.json/keep.txt"), "precious");
    // Connected before the first store call, because loading alone already raises the unsaved
    // state.
    QSignalSpy unsaved(&Statistics::saveState(), &StatisticsSaveState::progressUnsavedChanged);

    LogCapture log;
    // The lessons on disk stand in for the unreadable tree, so the screens
    // still show what there is to practise.
    const auto before = Statistics::getOverallStatistics();
    QCOMPARE(before.at("totalFiles"), 3.0);
    QCOMPARE(before.at("processedFiles"), 0.0);
    QVERIFY(Statistics::saveState().isProgressUnsaved());
    // The signal reports a change of state. It is counted again after registerResult, where a
    // second failed save must not emit it once more.
    QCOMPARE(unsaved.size(), 1);
    QCOMPARE(unsaved.at(0).at(0).toBool(), true);
    QVERIFY(log.containsPart(QStringLiteral("Statistics file cannot be read, leaving it untouched: \"%1\"")
                                 .arg(m_dir->statisticsFile())));
    QVERIFY(log.containsPart(QStringLiteral("Progress is kept in memory only")));

    Statistics::registerResult("data/patterns/A/x.wav", 80, 1);
    QVERIFY(log.contains(QStringLiteral("Refusing to overwrite unreadable statistics file: \"%1\"")
                             .arg(m_dir->statisticsFile())));
    QVERIFY(!log.containsPart(QStringLiteral("Saved statistics to:")));
    QCOMPARE(m_dir->readFile(QStringLiteral("statistics.json/keep.txt")), QByteArray("precious"));
    QCOMPARE(QDir(m_dir->statisticsFile()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList({QStringLiteral("keep.txt")}));
    QVERIFY(badFiles(m_dir->dataDir()).isEmpty());

    // The result lives on in memory, among the lessons from disk.
    QCOMPARE(toList(Statistics::getResultsForFile("data/patterns/A/x.wav")), QList<double>({80}));
    const auto after = Statistics::getOverallStatistics();
    QCOMPARE(after.at("totalFiles"), 3.0);
    QCOMPARE(after.at("processedFiles"), 1.0);
    // A holds x.wav and y.wav, and only x.wav has a result, so 1 of 2. The figures in memory work
    // as usual although nothing can be saved.
    QCOMPARE(Statistics::getAvgResultForFolder("data/patterns/A").at("completeness"), 50.0);
    QCOMPARE(unsaved.size(), 1);

    // Once the obstacle is gone, a reload reads afresh and saving resumes.
    QVERIFY(QDir(m_dir->statisticsFile()).removeRecursively());
    Statistics::reloadStatistics();
    QVERIFY(!Statistics::saveState().isProgressUnsaved());
    QCOMPARE(unsaved.size(), 2);
    QCOMPARE(unsaved.at(1).at(0).toBool(), false);
    Statistics::registerResult("data/patterns/A/x.wav", 70, 1);
    QVERIFY(QFileInfo(m_dir->statisticsFile()).isFile());
    QVERIFY(!Statistics::saveState().isProgressUnsaved());
}

void TestStatisticsStore::saveIntoImpossiblePathKeepsCache()
{
    // The data directory's own name is taken by a regular file, so nothing
    // can be created below it.
    QFile::remove(m_dir->statisticsFile());
    QDir(m_dir->dataDir()).removeRecursively();
    QFile blocker(m_dir->dataDir());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
    blocker.close();

    LogCapture log;
    // Unlike an unreadable file, a missing one does not forbid saving. The store tries to write
    // and fails, and the result must still be in the cache afterwards.
    Statistics::registerResult("data/patterns/x.wav", 80, 1);
    QVERIFY(log.contains(QStringLiteral("Failed to open statistics file for writing: \"%1\"")
                             .arg(m_dir->statisticsFile())));
    QVERIFY(!log.containsPart(QStringLiteral("Saved statistics to:")));
    QCOMPARE(toList(Statistics::getResultsForFile("data/patterns/x.wav")), QList<double>({80}));
    QVERIFY(QFileInfo(m_dir->dataDir()).isFile());
    QVERIFY(Statistics::saveState().isProgressUnsaved());

    // The next write that succeeds carries the kept result and ends the warning.
    QVERIFY(QFile::remove(m_dir->dataDir()));
    QVERIFY(QDir().mkpath(m_dir->dataDir()));
    Statistics::registerResult("data/patterns/x.wav", 90, 1);
    // No reload is needed here: a successful save ends the unsaved state on its own, and the cache
    // still holds the 80 that never reached the disk, so the file gets both results in order.
    QVERIFY(!Statistics::saveState().isProgressUnsaved());
    const QJsonObject x = nodeAt(m_dir->readStatisticsJson(), {QStringLiteral("data"), QStringLiteral("patterns"),
                                                               QStringLiteral("x.wav")});
    QCOMPARE(x.value(QStringLiteral("results")).toArray(), QJsonArray({80, 90}));
}

// With a file-size limit the write fails half-way, as on a full disk: the
// old file must survive whole, and the next good save must carry the change.
void TestStatisticsStore::writeCutShortKeepsOldFile()
{
    Statistics::registerResult("data/patterns/x.wav", 80, 1);
    const QByteArray before = m_dir->readFile(QStringLiteral("statistics.json"));
    QVERIFY(!before.isEmpty());

    UserStatistics large;
    HistoryEntry entry;
    entry.userRecordPath = std::string(200, 'r');
    // Ten thousand paths of 200 characters are 2 million bytes before any other field, well above
    // the limit of 1 << 20 = 1048576 bytes. The write is thus sure to break off partway and not at
    // the start.
    for (int i = 0; i < 10000; ++i)
        large.history.push_back(entry);

    constexpr rlim_t kLimit = 1 << 20; // [bytes]; the document is about 3 MB, the log far smaller
    struct rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default. With the signal
    // ignored, the write call returns an error instead, and the store can handle it like a full
    // disk.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without special rights.
    limited.rlim_cur = kLimit;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    LogCapture log;
    Statistics::saveStatistics(large);
    // Limit and handler are put back before the first check, because a failing QVERIFY or QCOMPARE
    // returns from the function at once and would leave the limit in force for the tests that
    // follow.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previousHandler);

    QVERIFY(log.containsPart(QStringLiteral("Failed to write statistics file: \"%1\"").arg(m_dir->statisticsFile())));
    QCOMPARE(m_dir->readFile(QStringLiteral("statistics.json")), before);
    // The old file must be the only one in the directory: a half-written file left beside it would
    // show up here.
    QCOMPARE(QDir(m_dir->dataDir()).entryList(QDir::Files), QStringList({QStringLiteral("statistics.json")}));

    // saveStatistics was given a separate tree, so the cached one still holds the 80. The next
    // registration adds 90 and saves both, without any of the large history.
    Statistics::registerResult("data/patterns/x.wav", 90, 2);
    const QJsonObject x = nodeAt(m_dir->readStatisticsJson(), {QStringLiteral("data"), QStringLiteral("patterns"),
                                                               QStringLiteral("x.wav")});
    QCOMPARE(x.value(QStringLiteral("results")).toArray(), QJsonArray({80, 90}));
}

void TestStatisticsStore::pathsOutsideDataDirAreRefused_data()
{
    QTest::addColumn<QString>("path");
    QTest::addRow("parent") << QStringLiteral("../x.wav");
    // Starts inside but resolves to ../x.wav, so a look at the first component is not enough; the
    // path must be normalised before it is judged.
    QTest::addRow("parent inside") << QStringLiteral("data/../../x.wav");
    QTest::addRow("absolute elsewhere") << QStringLiteral("/tmp/elsewhere/x.wav");
    // The mark <D> is replaced by the data directory in the test itself, since no fixture exists
    // while rows are made. The path then begins with the same characters as the data directory but
    // lies beside it, which a plain prefix comparison would let through.
    QTest::addRow("sibling with same prefix") << QStringLiteral("<D>2/x.wav");
    QTest::addRow("leading slash") << QStringLiteral("/data/patterns/x.wav");
}

void TestStatisticsStore::pathsOutsideDataDirAreRefused()
{
    QFETCH(QString, path);
    path.replace(QStringLiteral("<D>"), m_dir->dataDir());
    const std::string storePath = path.toStdString();

    LogCapture log;
    Statistics::registerResult(storePath, 80, 1);
    Statistics::registerHistoryEntry(storePath, "data/patterns/x.wav", 80);
    Statistics::registerHistoryEntry("data/records/a.wav", storePath, 80);
    // One rejection comes from each of the three calls: the lesson, the record path and the
    // pattern path. A history entry is refused as a whole if either path is outside. Backslashes
    // are doubled because the log quotes strings in escaped form.
    QCOMPARE(log.messages().count(QStringLiteral("Rejected statistics path outside data directory: \"%1\"")
                                      .arg(QString(path).replace('\\', QStringLiteral("\\\\")))),
             3);
    QVERIFY(!QFile::exists(m_dir->statisticsFile()));
    QVERIFY(Statistics::getAllHistory().empty());
    QCOMPARE(Statistics::getOverallStatistics().at("totalFiles"), 0.0);
}

void TestStatisticsStore::completenessWalkSkipsSymlinkLoop()
{
    m_dir->writeFile(QStringLiteral("data/patterns/A/x.wav"));
    // The link points to the parent of A, so following it would lead to A/loop/A/loop and so on
    // without end. A link to a file is different: it counts as a lesson of its own.
    QVERIFY(QFile::link(m_dir->path(QStringLiteral("data/patterns")), m_dir->path(QStringLiteral("data/patterns/A/loop"))));
    QVERIFY(QFile::link(m_dir->path(QStringLiteral("data/patterns/A/x.wav")),
                        m_dir->path(QStringLiteral("data/patterns/A/alias.wav"))));

    const auto folder = Statistics::getAvgResultForFolder("data/patterns/A");
    QCOMPARE(folder.at("totalFiles"), 2.0); // x.wav and the link to it, never the loop
    QVERIFY(!Statistics::findOrCreateItem("data/patterns/A/loop", false));

    // An absolute path inside the data directory reaches the same lesson.
    Statistics::registerResult(m_dir->path(QStringLiteral("data/patterns/A/x.wav")).toStdString(), 60, 1);
    QCOMPARE(toList(Statistics::getResultsForFile("data/patterns/A/x.wav")), QList<double>({60}));
    QCOMPARE(Statistics::getAvgResultForFolder("data/patterns/A").at("completeness"), 50.0);
}

// A FIFO in the file's place: start-up must not wait on it, and no save may
// move it aside or put a regular file in its place.
void TestStatisticsStore::fifoIsNeitherReadNorReplaced()
{
    QFile::remove(m_dir->statisticsFile());
    // Opening a FIFO for reading normally waits until some process opens it for writing. The
    // registration below triggers the first load and would hang there if the store opened the file
    // without looking at its type.
    const FifoFeeder fifo(m_dir->statisticsFile());
    QVERIFY(fifo.made());

    LogCapture log;
    Statistics::registerResult("data/patterns/x.wav", 80, 1);
    QVERIFY(fifo.stillThere());
    QVERIFY(log.containsPart(QStringLiteral("Statistics file cannot be read, leaving it untouched: \"%1\"")
                                 .arg(m_dir->statisticsFile())));
    QVERIFY(badFiles(m_dir->dataDir()).isEmpty());
    // As for an unreadable file: the result lives on in memory only.
    QCOMPARE(toList(Statistics::getResultsForFile("data/patterns/x.wav")), QList<double>({80}));

    // Clearing may replace an unreadable file, but never a FIFO.
    Statistics::clearAllStatistics();
    QVERIFY(fifo.stillThere());
    QVERIFY(log.contains(QStringLiteral("Refusing to replace statistics file that is not a regular file: \"%1\"")
                             .arg(m_dir->statisticsFile())));
}

// A link to a device is refused like a FIFO: the link stays where it is.
void TestStatisticsStore::linkToDeviceIsLeftAlone()
{
    QFile::remove(m_dir->statisticsFile());
    // The device accepts every write and keeps nothing, so a save through the link would look like
    // a success. The check below therefore reads the link's target to see that it was not
    // replaced.
    QVERIFY(QFile::link(QStringLiteral("/dev/null"), m_dir->statisticsFile()));

    LogCapture log;
    Statistics::registerResult("data/patterns/x.wav", 80, 1);
    QCOMPARE(QFileInfo(m_dir->statisticsFile()).symLinkTarget(), QStringLiteral("/dev/null"));
    QVERIFY(badFiles(m_dir->dataDir()).isEmpty());
    QVERIFY(log.containsPart(QStringLiteral("Statistics file cannot be read, leaving it untouched: \"%1\"")
                                 .arg(m_dir->statisticsFile())));
}

// What the store writes it must be able to read back: a lesson nested deeper
// than the reader accepts is skipped, one level less is kept.
void TestStatisticsStore::tooDeepPathIsNotEntered()
{
    // Builds a relative path of the given number of components: all are "d" except the last,
    // x.wav. The lesson needs no file on disk, since registering creates the nodes in the tree.
    const auto pathOf = [](int components) {
        QStringList parts(components - 1, QStringLiteral("d"));
        parts << QStringLiteral("x.wav");
        return parts.join(QLatin1Char('/')).toStdString();
    };
    // Each component adds an array and an object, and the root object and the results array add
    // one level each: 2 * 511 + 2 = 1024, which is as deep as Qt's JSON parser goes. One more
    // component makes 1026.
    const std::string deepest = pathOf(511);
    const std::string tooDeep = pathOf(512);

    LogCapture log;
    Statistics::registerResult(deepest, 70, 1);
    Statistics::registerResult(tooDeep, 80, 1);
    QVERIFY(log.containsPart(QStringLiteral("Skipped statistics path nested deeper than the statistics file can hold:")));
    QVERIFY(!Statistics::findOrCreateItem(tooDeep, false));

    // Reading back from the file is the point here. Had the document been too deep, it would have
    // been taken as damaged and moved aside, so the empty list of bad files matters as much as the
    // result.
    Statistics::reloadStatistics();
    QCOMPARE(toList(Statistics::getResultsForFile(deepest)), QList<double>({70}));
    QVERIFY(Statistics::getResultsForFile(tooDeep).empty());
    QVERIFY(badFiles(m_dir->dataDir()).isEmpty());
}

// A lesson whose name holds a backslash is a lesson of its own, not the one
// at the path that the backslash would spell with slashes.
void TestStatisticsStore::backslashIsPartOfAName()
{
    // The first name holds one real backslash, the second a folder b with c.wav inside. A store
    // that turned backslashes into slashes would merge the two and count one lesson.
    m_dir->writeFile(QStringLiteral("data/patterns/A/b\\c.wav"));
    m_dir->writeFile(QStringLiteral("data/patterns/A/b/c.wav"));
    QCOMPARE(Statistics::getOverallStatistics().at("totalFiles"), 2.0);

    Statistics::registerResult(m_dir->path(QStringLiteral("data/patterns/A/b\\c.wav")).toStdString(), 80, 1);
    Statistics::registerHistoryEntry("data/records/t.wav", "data/patterns/A/b\\c.wav", 80);
    QCOMPARE(toList(Statistics::getResultsForFile("data/patterns/A/b\\c.wav")), QList<double>({80}));
    QVERIFY(Statistics::getResultsForFile("data/patterns/A/b/c.wav").empty());
    QCOMPARE(Statistics::getAllHistory().front().patternPath, std::string("data/patterns/A/b\\c.wav"));
    const auto folder = Statistics::getAvgResultForFolder("data/patterns/A");
    // The folder holds both lessons, one directly and one inside b, and only the one with the
    // backslash was practised.
    QCOMPARE(folder.at("totalFiles"), 2.0);
    QCOMPARE(folder.at("processedFiles"), 1.0);

    // And so it stays in the file.
    const QJsonObject a = nodeAt(m_dir->readStatisticsJson(), {QStringLiteral("data"), QStringLiteral("patterns"),
                                                               QStringLiteral("A")});
    const QJsonObject named = childNamed(a.value(QStringLiteral("items")).toArray(), QStringLiteral("b\\c.wav"));
    QCOMPARE(named.value(QStringLiteral("results")).toArray(), QJsonArray({80}));
    Statistics::reloadStatistics();
    QCOMPARE(toList(Statistics::getResultsForFile("data/patterns/A/b\\c.wav")), QList<double>({80}));
    QVERIFY(Statistics::getResultsForFile("data/patterns/A/b/c.wav").empty());
}

// Scores are percentages: what a damaged or hand-edited file holds above 100
// is clamped, a negative one is no score, and one warning says so; no average
// can then overflow into "Infinity%".
void TestStatisticsStore::scoresAreMendedOnRead()
{
    // Three results of 1e308 add up to more than a double can hold, so an average of the raw
    // values would be infinite. The entry low.wav has a negative score and a negative best, and
    // fine.wav holds both ends of the valid range, which must pass unchanged.
    m_dir->writeStatisticsJson(R"({
        "items": [{"type": "folder", "name": "data", "items": [
            {"type": "file", "name": "huge.wav", "results": [1e308, 1e308, 1e308], "avg_result": 1e308,
             "best_result": 1e308, "errors": [1, 2, 3]},
            {"type": "file", "name": "low.wav", "results": [-5, 50], "errors": [4, 5],
             "best_result": -1e308},
            {"type": "file", "name": "fine.wav", "results": [0, 100, 42.5], "best_result": 100}
        ]}],
        "history": [{"userRecordPath": "data/records/a.wav", "patternPath": "data/huge.wav", "result": 1e308},
                    {"userRecordPath": "data/records/b.wav", "patternPath": "data/low.wav", "result": -3}]
    })");
    LogCapture log;
    const auto overall = Statistics::getOverallStatistics();
    QVERIFY(log.containsPart(QStringLiteral("Statistics held scores that are no percentage:")));
    QCOMPARE(toList(Statistics::getResultsForFile("data/huge.wav")), QList<double>({100, 100, 100}));
    QCOMPARE(Statistics::getBestResultForFile("data/huge.wav"), 100.0);
    QCOMPARE(Statistics::getAvgResultForFile("data/huge.wav"), 100.0);
    QCOMPARE(toList(Statistics::getResultsForFile("data/fine.wav")), QList<double>({0, 100, 42.5}));
    // The stored best is negative and counts as none, so it is worked out again from what is left
    // of the results: 50.
    QCOMPARE(Statistics::getBestResultForFile("data/low.wav"), 50.0);
    QCOMPARE(toList(Statistics::getResultsForFile("data/low.wav")), QList<double>({50}));
    // The score -5 is dropped together with its error 4. Dropping the score alone would leave the
    // 4 paired with the result 50.
    QCOMPARE(comparableErrors(Statistics::getErrorsForFile("data/low.wav")), QList<double>({5}));
    QCOMPARE(Statistics::getAllHistory().at(0).result, 100.0);
    // The history entry stays without a score, just as when its result is missing; only the value
    // above 100 is clamped.
    QVERIFY(std::isnan(Statistics::getAllHistory().at(1).result));
    for (const auto &[key, value] : overall)
        QVERIFY2(std::isfinite(value), key.c_str());
    // After mending, the seven results are three times 100, then 50, 0, 100 and 42.5, together
    // 492.5, so the mean is about 70.4.
    QVERIFY(overall.at("avgResult") >= 0.0 && overall.at("avgResult") <= 100.0);
    const auto folder = Statistics::getAvgResultForFolder("data");
    QVERIFY(folder.at("avgResult") <= 100.0 && folder.at("avgBestResult") <= 100.0);
}

// A lesson whose name is not valid UTF-8 cannot be listed or opened through
// Qt: building the tree names it in the log instead of dropping it silently.
void TestStatisticsStore::undecodableNameIsReported()
{
    m_dir->writeFile(QStringLiteral("data/patterns/A/ok.wav"));
    // The byte 0xFF never occurs in valid UTF-8. A QString cannot carry it into a file name, so
    // the path is put together as raw bytes and the file is created with fopen, not through the
    // fixture.
    const std::string raw = QFile::encodeName(m_dir->path(QStringLiteral("data/patterns/A"))).toStdString() + "/b\xff.wav";
    std::FILE *file = std::fopen(raw.c_str(), "wb");
    QVERIFY(file);
    std::fclose(file);
    LogCapture log;
    QCOMPARE(Statistics::getOverallStatistics().at("totalFiles"), 1.0);
    // The log shows the name with the replacement character U+FFFD where the undecodable byte
    // stood, so the user can find the file in its folder. Only ok.wav is counted as a lesson.
    const QString shown = m_dir->path(QStringLiteral("data/patterns/A/b")) + QChar(0xFFFD) + QStringLiteral(".wav");
    QVERIFY2(log.contains(QStringLiteral("Left out an entry whose name is not valid UTF-8; rename it to use it: \"%1\"")
                              .arg(shown)),
             qPrintable(log.messages().join(QLatin1Char('\n'))));
    // Qt cannot remove what it cannot list.
    QCOMPARE(std::remove(raw.c_str()), 0);
}

// Runs the tests with a core application and no window system. The class is declared in this
// source file and not in a header, so the generated moc code has to be included below it.
QTEST_GUILESS_MAIN(TestStatisticsStore)
#include "tst_statisticsstore.moc"

/*
 * Drives StatisticsApi objects and checks the values, signals and progress file that come of it.
 * Behind them stands the Statistics store, reached by static calls and shared by the instances, so
 * what one object changes another one reads. Because that state outlives a single test, it is
 * reloaded both before and after each one, while the fixture's data directory is in place. Lessons
 * and takes may be named by absolute or relative paths, and both forms must lead to the same
 * entry.
 */
#include "api/helpers/statistics.h"
#include "api/statisticsapi.h"
#include "datadirfixture.h"
#include "logcapture.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <memory>

class TestStatisticsApi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void pathRule_data();
    void pathRule();
    void registerResultWithoutError();
    void queriesOfUnknownLessons();
    void historyMaps();
    void changingOperationsSignal();
    void everyInstanceHearsThatProgressIsUnsaved();

private:
    // Has to outlive the reload in cleanup, so it is released there explicitly and last.
    std::unique_ptr<DataDirFixture> m_dir;
};

void TestStatisticsApi::initTestCase()
{
    DataDirFixture::setUpApplication();
}

// The fixture comes first, so that the store turns to the new directory. Reloading only drops the
// old state; the reading waits for the first query, which lets a test still write files
// beforehand.
void TestStatisticsApi::init()
{
    m_dir = std::make_unique<DataDirFixture>();
    Statistics::reloadStatistics();
}

// The reverse order of init: the store lets go of this test's data while its directory still
// exists.
void TestStatisticsApi::cleanup()
{
    Statistics::reloadStatistics();
    m_dir.reset();
}

void TestStatisticsApi::pathRule_data()
{
    // <D> stands for the data directory; an empty store path means the
    // result must be refused and no node made.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("storePath");
    QTest::addRow("absolute inside") << QStringLiteral("<D>/data/patterns/a/b.wav")
                                     << QStringLiteral("data/patterns/a/b.wav");
    QTest::addRow("relative") << QStringLiteral("data/patterns/a/b.wav") << QStringLiteral("data/patterns/a/b.wav");
    // The doubled slash must not leave an empty component or a leading slash in the stored path.
    QTest::addRow("doubled separator") << QStringLiteral("<D>//x.wav") << QStringLiteral("x.wav");
    // The single dot is dropped and "records/.." cancels out, which leaves data/patterns/c.wav.
    // Dot segments are no reason for refusal as long as the path ends up inside.
    QTest::addRow("dot segments inside") << QStringLiteral("<D>/data/./records/../patterns/c.wav")
                                         << QStringLiteral("data/patterns/c.wav");
    // Textually D is a prefix of the sibling folder, by components it is not.
    QTest::addRow("sibling folder") << QStringLiteral("<D>X/y.wav") << QString();
    // The data directory in capitals is a different directory here: components are compared with
    // their letter case.
    QTest::addRow("other letter case") << QStringLiteral("<DUPPER>/x.wav") << QString();
    QTest::addRow("outside") << QStringLiteral("<ROOT>/x.wav") << QString();
    // Nothing is left once the directory is taken off, so there is no lesson to name.
    QTest::addRow("data directory itself") << QStringLiteral("<D>") << QString();
}

void TestStatisticsApi::pathRule()
{
    QFETCH(QString, path);
    QFETCH(QString, storePath);
    // Done here and not in the table, which is filled before init has made the fixture.
    path.replace(QStringLiteral("<DUPPER>"), m_dir->dataDir().toUpper());
    path.replace(QStringLiteral("<D>"), m_dir->dataDir());
    path.replace(QStringLiteral("<ROOT>"), m_dir->root());

    StatisticsApi api;
    LogCapture log;
    api.registerResult(path, 80, 5);
    const auto overall = Statistics::getOverallStatistics();
    if (storePath.isEmpty()) {
        // Zero files means that the refused path left no node behind in the tree.
        QCOMPARE(overall.at("totalFiles"), 0.0);
        // Either message will do: a path may be turned away as lying outside, or fail when its
        // item is to be made.
        QVERIFY(log.containsPart(QStringLiteral("Rejected statistics path outside data directory:"))
                || log.containsPart(QStringLiteral("Failed to create statistics item for:")));
        // A refused result must not cause a save either, so no progress file appears.
        QVERIFY(!QFile::exists(m_dir->statisticsFile()));
        QVERIFY(api.getResultsForFile(path).isEmpty());
        return;
    }
    QCOMPARE(overall.at("totalFiles"), 1.0);
    // Whatever spelling was registered, the item is found under its relative path.
    const StatisticsItemPtr item = Statistics::findOrCreateItem(storePath.toStdString(), false);
    QVERIFY(item);
    QCOMPARE(item->results, std::vector<double>({80}));
    // The given spelling and the stored one must reach the same results.
    QCOMPARE(api.getResultsForFile(path), QVariantList({80.0}));
    QCOMPARE(api.getResultsForFile(storePath), QVariantList({80.0}));
}

void TestStatisticsApi::registerResultWithoutError()
{
    StatisticsApi api;
    QSignalSpy registered(&api, &StatisticsApi::resultRegistered);
    QSignalSpy updated(&api, &StatisticsApi::statisticsUpdated);
    const QString absolute = m_dir->path(QStringLiteral("data/patterns/a/b.wav"));

    // Calls by name with the error left out, which works because moc also registers the shorter
    // form of a method with a default argument. A false return would mean that no such form was
    // found.
    QVERIFY(QMetaObject::invokeMethod(&api, "registerResult", Q_ARG(QString, absolute), Q_ARG(double, 80.0)));
    api.registerResult(QStringLiteral("data/patterns/a/b.wav"), 70, 12.5);

    QCOMPARE(registered.size(), 2);
    // The signal carries the path as the caller spelled it, not the relative form used in the
    // store.
    QCOMPARE(registered.at(0), QVariantList({absolute, 80.0}));
    QCOMPARE(updated.size(), 2);
    const QVariantList errors = api.getErrorsForFile(absolute);
    // One error for each result, even where none was given, so equal indexes belong to the same
    // take.
    QCOMPARE(errors.size(), 2);
    QVERIFY(!errors.at(0).isValid()); // NaN never crosses as a number
    QCOMPARE(errors.at(1), QVariant(12.5));
    QCOMPARE(api.getResultsForFile(absolute), api.getResultsForFile(QStringLiteral("data/patterns/a/b.wav")));
    // The results are 80 and 70, so the average is 75 and the best is 80.
    QCOMPARE(api.getAvgResultForFile(absolute), 75.0);
    QCOMPARE(api.getBestResultForFile(absolute), 80.0);

    const QVariantMap folder = api.getAvgResultForFolder(m_dir->path(QStringLiteral("data/patterns/a")));
    QCOMPARE(folder.value(QStringLiteral("avgResult")), QVariant(75.0));
    // Even a count of files arrives as a double, like the averages beside it.
    QCOMPARE(folder.value(QStringLiteral("processedFiles")).typeId(), QMetaType::Double);
}

// Asking about an unknown lesson is no failure: numbers come back as 0 and lists empty. A 0 alone
// therefore does not tell an unknown lesson from one scored 0; the empty result list does.
void TestStatisticsApi::queriesOfUnknownLessons()
{
    const StatisticsApi api;
    QCOMPARE(api.getAvgResultForFile(QStringLiteral("data/patterns/none.wav")), 0.0);
    QCOMPARE(api.getBestResultForFile(QStringLiteral("data/patterns/none.wav")), 0.0);
    QVERIFY(api.getResultsForFile(QStringLiteral("data/patterns/none.wav")).isEmpty());
    QVERIFY(api.getErrorsForFile(QStringLiteral("data/patterns/none.wav")).isEmpty());
    QVERIFY(api.getAllHistory().isEmpty());

    const QVariantMap folder = api.getAvgResultForFolder(QStringLiteral("data/patterns/none"));
    // QVariantMap returns its keys sorted, hence the alphabetical list. The five keys are present
    // even for an unknown folder, so callers need not test for them.
    QCOMPARE(folder.keys(), QStringList({QStringLiteral("avgBestResult"), QStringLiteral("avgResult"),
                                         QStringLiteral("completeness"), QStringLiteral("processedFiles"),
                                         QStringLiteral("totalFiles")}));
    for (const QVariant &value : folder)
        QCOMPARE(value, QVariant(0.0));

    const QVariantMap overall = api.getOverallStatistics();
    QCOMPARE(overall.size(), 7);
    QCOMPARE(overall.value(QStringLiteral("wellTrainedFiles")), QVariant(0.0));
}

void TestStatisticsApi::historyMaps()
{
    StatisticsApi api;
    // The take comes first and the lesson second. Both are passed as absolute paths and come back
    // relative to the data directory.
    api.registerHistoryEntry(m_dir->path(QStringLiteral("data/records/take.wav")),
                             m_dir->path(QStringLiteral("data/patterns/a/b.wav")), 64.5);
    const QVariantList history = api.getAllHistory();
    QCOMPARE(history.size(), 1);
    const QVariantMap entry = history.first().toMap();
    QCOMPARE(entry.value(QStringLiteral("userRecordPath")), QVariant(QStringLiteral("data/records/take.wav")));
    QCOMPARE(entry.value(QStringLiteral("patternPath")), QVariant(QStringLiteral("data/patterns/a/b.wav")));
    QCOMPARE(entry.value(QStringLiteral("result")), QVariant(64.5));
    // Four digits for the year, five fields of two digits and five separators make 19 characters,
    // which fits a date and time to the second. The moment itself cannot be foreseen, so only the
    // length is checked.
    QCOMPARE(entry.value(QStringLiteral("date")).toString().size(), 19);

    // The entry was registered with an absolute path and is removed by the relative one.
    api.removeHistoryEntry(QStringLiteral("data/records/take.wav"));
    QVERIFY(api.getAllHistory().isEmpty());
}

void TestStatisticsApi::changingOperationsSignal()
{
    StatisticsApi api;
    StatisticsApi other;
    QSignalSpy updated(&api, &StatisticsApi::statisticsUpdated);
    QSignalSpy otherUpdated(&other, &StatisticsApi::statisticsUpdated);

    // There is no such entry, yet the signal is still sent: it is one of the four counted below.
    api.removeHistoryEntry(QStringLiteral("data/records/never.wav"));
    api.registerHistoryEntry(QStringLiteral("data/records/a.wav"), QStringLiteral("data/patterns/x.wav"), 1);
    api.reloadStatistics();
    api.clearAllStatistics();
    QCOMPARE(updated.size(), 4);
    QCOMPARE(otherUpdated.size(), 0); // other instances are not told
    // The other object sees the cleared store when asked, although no signal told it to look
    // again.
    QVERIFY(other.getAllHistory().isEmpty());
}

void TestStatisticsApi::everyInstanceHearsThatProgressIsUnsaved()
{
    m_dir->writeFile(QStringLiteral("data/patterns/A/x.wav"));
    // Writing below statistics.json turns that name into a folder, so progress can be neither read
    // from it nor saved to it.
    m_dir->writeFile(QStringLiteral("statistics.json/keep.txt"), "precious");
    StatisticsApi reader;
    StatisticsApi other;
    QSignalSpy readerChanged(&reader, &StatisticsApi::progressUnsavedChanged);
    QSignalSpy otherChanged(&other, &StatisticsApi::progressUnsavedChanged);
    QVERIFY(!other.isProgressUnsaved()); // nothing is known before the first load
    QCOMPARE(other.property("progressUnsaved").toBool(), false);

    // This query causes the first load. The lesson is counted from disk, and the blocked progress
    // file switches the state, which both objects are told.
    QCOMPARE(reader.getOverallStatistics().value(QStringLiteral("totalFiles")).toDouble(), 1.0);
    QCOMPARE(readerChanged.size(), 1);
    QCOMPARE(otherChanged.size(), 1);
    QVERIFY(other.property("progressUnsaved").toBool());

    // Registering keeps the state: no repeated signal.
    reader.registerResult(QStringLiteral("data/patterns/A/x.wav"), 75);
    QCOMPARE(otherChanged.size(), 1);
    // The attempt to save must leave the folder and its content untouched.
    QCOMPARE(m_dir->readFile(QStringLiteral("statistics.json/keep.txt")), QByteArray("precious"));

    // Clearing is the user's wish to start afresh, yet a folder still cannot
    // be replaced by a file: the state holds.
    other.clearAllStatistics();
    QVERIFY(reader.isProgressUnsaved());
    QVERIFY(QDir(m_dir->statisticsFile()).exists());

    // With the obstacle gone the next clearing can write the file, and that ends the unsaved
    // state.
    QVERIFY(QDir(m_dir->statisticsFile()).removeRecursively());
    other.clearAllStatistics();
    QVERIFY(!reader.isProgressUnsaved());
    // Two signals in all, one when the state began and one when it ended; the clearing that failed
    // added none.
    QCOMPARE(readerChanged.size(), 2);
    QCOMPARE(otherChanged.size(), 2);
    QVERIFY(QFileInfo(m_dir->statisticsFile()).isFile());
}

QTEST_GUILESS_MAIN(TestStatisticsApi)
#include "tst_statisticsapi.moc"

/*
 * Runs FileApi against a temporary data directory and checks listings, folder trees, bundled
 * texts, URL helpers and the deletion of takes. A test first lays out files through the fixture,
 * then calls FileApi and compares the answer, the log lines and what is left on disk. The fixture
 * is made anew before each test and each table row, so no file carries over from one to the next.
 * A LogCapture has to be alive before the call whose messages are checked. Deletion gets the
 * closest look: refusals, links, and a folder exchanged while removals run.
 */
#include "api/fileapi.h"
#include "datadirfixture.h"
#include "logcapture.h"

#include <QTest>

#include <atomic>
#include <cstdio>
#include <memory>
#include <thread>

#include <fcntl.h>

namespace {

// Builds the map getFilesList should give for one file. The directory is the folder part of
// filePath without a trailing slash, and an empty string for a file lying directly in the listed
// folder: "sub/b.wav" goes with "b.wav" and "sub". Maps are compared whole, so a further key in
// the result would fail the test too.
QVariantMap listEntry(const QString &fileName, const QString &filePath, const QString &directory)
{
    return {{QStringLiteral("fileName"), fileName},
            {QStringLiteral("filePath"), filePath},
            {QStringLiteral("directory"), directory}};
}

// Keeps the order and the count of the entries: one without a filePath becomes an empty string
// instead of vanishing, so it still shows up in a comparison.
QStringList filePaths(const QVariantList &entries)
{
    QStringList paths;
    for (const QVariant &entry : entries)
        paths << entry.toMap().value(QStringLiteral("filePath")).toString();
    return paths;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared. A
// slot whose name ends in _data fills the table for the slot of the same name and is not run as a
// test itself.
class TestFileApi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listsRecordsSortedWithFolderPart();
    void filterCaseAndOrder_data();
    void filterCaseAndOrder();
    void absolutePathListsRelativeToIt();
    void missingFolder();
    void foldersIgnoreCaseAndHidden();
    void fileTree();
    void directoryExists();
    void readTextResource_data();
    void readTextResource();
    void urlHelpers();
    void deleteFile_data();
    void deleteFile();
    void deleteFiles();
    void swappedFolderNeverRedirectsRemoval();

private:
    // Filled by init and emptied by cleanup, so it is null while initTestCase and the _data slots
    // run; those must not touch it.
    std::unique_ptr<DataDirFixture> m_dir;
};

// Runs once, before there is a fixture, which is why the setup is a static call.
void TestFileApi::initTestCase()
{
    DataDirFixture::setUpApplication();
}

// Cleanup has already emptied the pointer, so two fixtures do not exist side by side.
void TestFileApi::init()
{
    m_dir = std::make_unique<DataDirFixture>();
}

// Qt Test calls this after a failed check as well, because the check macros only return from the
// test function. The fixture therefore goes in either case.
void TestFileApi::cleanup()
{
    m_dir.reset();
}

void TestFileApi::listsRecordsSortedWithFolderPart()
{
    // The file in the subfolder is written first, so that the expected order cannot come from the
    // order of creation.
    m_dir->writeFile(QStringLiteral("data/records/sub/b.wav"));
    m_dir->writeFile(QStringLiteral("data/records/a.wav"));
    const FileApi api;
    LogCapture log;
    const QVariantList entries = api.getFilesList(QStringLiteral("data/records"), {QStringLiteral("*.wav")});
    QCOMPARE(entries, QVariantList({listEntry(QStringLiteral("a.wav"), QStringLiteral("a.wav"), QString()),
                                    listEntry(QStringLiteral("b.wav"), QStringLiteral("sub/b.wav"),
                                              QStringLiteral("sub"))}));
    // The texts follow QDebug's formatting: strings in quotes and a blank between streamed parts,
    // hence the blank before the comma. Changing how a message is streamed breaks these checks.
    QVERIFY(log.contains(QStringLiteral("Start: getFilesList - path= \"data/records\" , nameFilters= QList(\"*.wav\")")));
    QVERIFY(log.contains(QStringLiteral("Finish: getFilesList - fileCount= 2")));
}

void TestFileApi::filterCaseAndOrder_data()
{
    // Files to create, filters to pass, and the paths expected back in exactly this order.
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("filters");
    QTest::addColumn<QStringList>("listed");
    // The three names differ only in letter case, so the row needs a file system that keeps them
    // apart.
    QTest::addRow("suffix case matters")
        << QStringList{"Lesson.WAV", "lesson.wav", "lesson.Wav"} << QStringList{"*.wav"} << QStringList{"lesson.wav"};
    // Folder parts compare by character code: B is 66 and a is 97, so B/x.wav leads.
    QTest::addRow("upper-case folder first")
        << QStringList{"a/x.wav", "B/x.wav"} << QStringList{"*.wav"} << QStringList{"B/x.wav", "a/x.wav"};
    // Sorted by folder part first and by name second: the empty part, then "a", then "a/b".
    // Comparing whole paths would instead put a/b/c.wav first and top.wav last.
    QTest::addRow("deeper folder part") << QStringList{"a/b/c.wav", "a/z.wav", "top.wav"} << QStringList{"*.wav"}
                                        << QStringList{"top.wav", "a/z.wav", "a/b/c.wav"};
    // An empty filter list lets everything through rather than nothing. README leads because
    // capitals have the lower codes.
    QTest::addRow("no filter lists all") << QStringList{"notes.txt", "x.wav", "README"} << QStringList{}
                                         << QStringList{"README", "notes.txt", "x.wav"};
    // One matching filter is enough. The question mark stands for a single character, so "?.wav"
    // takes x.wav, while y.mp3 meets neither filter.
    QTest::addRow("any filter passes") << QStringList{"notes.txt", "x.wav", "y.mp3"}
                                       << QStringList{"*.txt", "?.wav"} << QStringList{"notes.txt", "x.wav"};
    // A pattern has to cover the name from end to end; "*.wav" found somewhere inside x.wav.bak or
    // ax.wavx does not count.
    QTest::addRow("whole name only") << QStringList{"x.wav.bak", "ax.wavx", "x.wav"} << QStringList{"*.wav"}
                                     << QStringList{"x.wav"};
    // The brackets hold single characters to choose from, 1 or 3, and neither the number 13 nor a
    // range, so a2.wav is left out.
    QTest::addRow("bracket set") << QStringList{"a1.wav", "a2.wav", "a3.wav"} << QStringList{"a[13].wav"}
                                 << QStringList{"a1.wav", "a3.wav"};
    // A hidden folder hides what lies below it: .hid/x.wav is left out although its own name has
    // no leading dot.
    QTest::addRow("hidden left out") << QStringList{".h.wav", ".hid/x.wav", "v.wav"} << QStringList{"*.wav"}
                                     << QStringList{"v.wav"};
}

void TestFileApi::filterCaseAndOrder()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, filters);
    QFETCH(QStringList, listed);
    // Nothing makes the folders beforehand; writeFile is relied on to create missing parents such
    // as a/b.
    for (const QString &file : files)
        m_dir->writeFile(QStringLiteral("data/patterns/cat/") + file);
    const FileApi api;
    QCOMPARE(filePaths(api.getFilesList(QStringLiteral("data/patterns/cat"), filters)), listed);
}

// An absolute folder is listed as given even though it lies outside the data directory, and the
// paths in the answer start at that folder.
void TestFileApi::absolutePathListsRelativeToIt()
{
    const QString folder = m_dir->root() + QStringLiteral("/elsewhere");
    // QFile::open does not create folders, so the parent has to be there before the file is
    // opened.
    QDir().mkpath(folder + QStringLiteral("/g"));
    QFile file(folder + QStringLiteral("/g/lesson.wav"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const FileApi api;
    QCOMPARE(api.getFilesList(folder, {}),
             QVariantList({listEntry(QStringLiteral("lesson.wav"), QStringLiteral("g/lesson.wav"), QStringLiteral("g"))}));
    // A trailing slash on the folder must leave the relative paths as they are, with no letter
    // lost and no slash in front.
    QCOMPARE(filePaths(api.getFilesList(folder + QLatin1Char('/'), {})), QStringList({QStringLiteral("g/lesson.wav")}));
}

// A folder that is not there gives empty answers, just as an empty one would; of these calls only
// directoryExists tells the two apart.
void TestFileApi::missingFolder()
{
    const FileApi api;
    QVERIFY(api.getFilesList(QStringLiteral("data/nowhere"), {}).isEmpty());
    QVERIFY(api.getFolders(QStringLiteral("data/nowhere")).isEmpty());
    QVERIFY(api.getFiles(QStringLiteral("data/nowhere"), {}).isEmpty());
    QVERIFY(!api.directoryExists(QStringLiteral("data/nowhere")));
}

void TestFileApi::foldersIgnoreCaseAndHidden()
{
    // Made out of order, so that the sorted answer has to come from getFolders.
    for (const char *name : {"beta", "Alpha", "gamma", ".hidden"})
        QDir().mkpath(m_dir->path(QStringLiteral("data/patterns/") + QLatin1String(name)));
    m_dir->writeFile(QStringLiteral("data/patterns/file.wav"));
    // A link to a folder counts as a folder. Of the six entries, .hidden and file.wav drop out,
    // which leaves the four names and the logged count of 4.
    QVERIFY(QFile::link(m_dir->root(), m_dir->path(QStringLiteral("data/patterns/delta"))));
    const FileApi api;
    LogCapture log;
    QCOMPARE(api.getFolders(QStringLiteral("data/patterns")),
             QVariantList({QStringLiteral("Alpha"), QStringLiteral("beta"), QStringLiteral("delta"),
                           QStringLiteral("gamma")}));
    QVERIFY(log.contains(QStringLiteral("Start: getFolders - path= \"data/patterns\"")));
    QVERIFY(log.contains(QStringLiteral("Finish: getFolders - folderCount= 4")));
}

// The tree is a map from name to value: a file holds an invalid QVariant and a folder holds a map
// of its own, so an empty folder stays distinct from a file.
void TestFileApi::fileTree()
{
    m_dir->writeFile(QStringLiteral("data/test/a.wav"));
    m_dir->writeFile(QStringLiteral("data/test/skip.txt"));
    m_dir->writeFile(QStringLiteral("data/test/deep/er/b.wav"));
    // Filters apply to files only: s has no match in it and still appears, as an empty map.
    QDir().mkpath(m_dir->path(QStringLiteral("data/test/s")));
    // A link to a folder is reported but not entered: no endless tree.
    QVERIFY(QFile::link(m_dir->path(QStringLiteral("data/test")), m_dir->path(QStringLiteral("data/test/loop"))));
    const FileApi api;
    LogCapture log;
    const QVariantMap tree = api.getFiles(QStringLiteral("data/test"), {QStringLiteral("*.wav")});
    const QVariantMap expected = {
        {QStringLiteral("a.wav"), QVariant()},
        {QStringLiteral("s"), QVariantMap()},
        {QStringLiteral("loop"), QVariantMap()},
        {QStringLiteral("deep"),
         QVariantMap{{QStringLiteral("er"), QVariantMap{{QStringLiteral("b.wav"), QVariant()}}}}},
    };
    QCOMPARE(tree, expected);
    // The 4 equals the entries at the top level, a.wav, s, loop and deep. The files in the tree
    // are only two.
    QVERIFY(log.contains(QStringLiteral("Finish: getFiles - fileCount= 4")));
    // The flat list does not enter the link either, otherwise loop/a.wav would turn up as well.
    QCOMPARE(filePaths(api.getFilesList(QStringLiteral("data/test"), {QStringLiteral("*.wav")})),
             QStringList({QStringLiteral("a.wav"), QStringLiteral("deep/er/b.wav")}));
}

void TestFileApi::directoryExists()
{
    // Also brings the folder data/test into being, which the first check below needs.
    m_dir->writeFile(QStringLiteral("data/test/plain.wav"));
    const FileApi api;
    LogCapture log;
    QVERIFY(api.directoryExists(QStringLiteral("data/test")));
    QVERIFY(!api.directoryExists(QStringLiteral("data/test/plain.wav")));
    // An empty path is answered with true and not refused.
    QVERIFY(api.directoryExists(QString()));
    QVERIFY(log.contains(QStringLiteral("Start: directoryExists - path= \"data/test\"")));
    // The start line repeats the argument as given, while the finish line shows the absolute path
    // it was resolved to.
    QVERIFY(log.contains(QStringLiteral("Finish: directoryExists - exists= true , path= \"%1\"")
                             .arg(m_dir->path(QStringLiteral("data/test")))));
}

void TestFileApi::readTextResource_data()
{
    QTest::addColumn<QUrl>("url");
    // The complete text of the one message expected; empty means that the text must be read
    // without any message.
    QTest::addColumn<QString>("warning");
    QTest::addRow("web") << QUrl(QStringLiteral("https://example.org/guide.md"))
                         << QStringLiteral("Rejected non-resource text URL: QUrl(\"https://example.org/guide.md\")");
    QTest::addRow("local file") << QUrl::fromLocalFile(QStringLiteral("/etc/hostname"))
                                << QStringLiteral("Rejected non-resource text URL: QUrl(\"file:///etc/hostname\")");
    // Four steps up from ui pass tarvik, qml and qt and end at the root, leaving /etc/x.md. The
    // message shows the path already resolved, so the module check has to work on that form.
    QTest::addRow("out through ..") << QUrl(QStringLiteral("qrc:/qt/qml/tarvik/ui/../../../../etc/x.md"))
                                    << QStringLiteral("Rejected text resource outside application module: \":/etc/x.md\"");
    // %2E is an encoded dot. The URL must be decoded before the dot segments are resolved, or this
    // path would seem to stay inside tarvik.
    QTest::addRow("encoded ..") << QUrl(QStringLiteral("qrc:/qt/qml/tarvik/%2E%2E/other/x.md"))
                                << QStringLiteral("Rejected text resource outside application module: "
                                                  "\":/qt/qml/other/x.md\"");
    // The text "tarvik" also begins "tarvikx", so a plain prefix comparison without the separator
    // would let this row through.
    QTest::addRow("sibling module") << QUrl(QStringLiteral("qrc:/qt/qml/tarvikx/x.md"))
                                    << QStringLiteral("Rejected text resource outside application module: "
                                                      "\":/qt/qml/tarvikx/x.md\"");
    // The path lies inside the module and passes the check, so the failure comes from opening it
    // and carries another message.
    QTest::addRow("missing") << QUrl(QStringLiteral("qrc:/qt/qml/tarvik/docs/missing.md"))
                             << QStringLiteral("Failed to open text resource: \":/qt/qml/tarvik/docs/missing.md\"");
    // %41 is an encoded A: the name becomes AppWindow.qml, and an encoded letter alone is no
    // ground for refusal.
    QTest::addRow("module document") << QUrl(QStringLiteral("qrc:/qt/qml/tarvik/ui/%41ppWindow.qml")) << QString();
}

void TestFileApi::readTextResource()
{
    QFETCH(QUrl, url);
    QFETCH(QString, warning);
    const FileApi api;
    LogCapture log;
    const QString text = api.readTextResource(url);
    if (warning.isEmpty()) {
        QVERIFY(text.contains(QStringLiteral("ApplicationWindow")));
        QVERIFY(log.messages().isEmpty());
        return;
    }
    QVERIFY(text.isEmpty());
    // Comparing the whole list also catches a second message or one logged twice.
    QCOMPARE(log.messages(), QStringList({warning}));
}

void TestFileApi::urlHelpers()
{
    const FileApi api;
    QCOMPARE(api.getApplicationDirPath(), m_dir->dataDir());
    // A URL that is not a local file has no path, so the answer is empty instead of the URL's own
    // path part.
    QCOMPARE(api.getPathFromUrl(QUrl(QStringLiteral("https://example.org/a.wav"))), QString());
    QCOMPARE(api.getPathFromUrl(QUrl(QStringLiteral("file:///tmp/a%20b.wav"))), QStringLiteral("/tmp/a b.wav"));
    // A relative path stays relative inside the file URL; it is not resolved against the data
    // directory.
    const QUrl relative = api.getUrlFromPath(QStringLiteral("data/test"));
    QVERIFY(relative.isLocalFile());
    QCOMPARE(relative.toLocalFile(), QStringLiteral("data/test"));
    QCOMPARE(api.getUrlFromPath(m_dir->dataDir()), QUrl::fromLocalFile(m_dir->dataDir()));
}

void TestFileApi::deleteFile_data()
{
    // <D> is the data directory, <ROOT> the temporary folder above it.
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("target"); // what must be gone, or must survive
    QTest::addColumn<bool>("removed");
    // Only the beginning of the message is given here, so it is looked up with containsPart.
    QTest::addColumn<QString>("warning");
    QTest::addRow("relative take") << "data/records/a.wav" << "<D>/data/records/a.wav" << true << QString();
    QTest::addRow("absolute take") << "<D>/data/records/sub/b.wav" << "<D>/data/records/sub/b.wav" << true
                                   << QString();
    // The target does not exist before the call either, so the test expects it to be absent
    // afterwards although nothing was removed.
    QTest::addRow("missing") << "data/records/none.wav" << "<D>/data/records/none.wav" << false
                             << "Refused to delete missing file:";
    QTest::addRow("folder") << "data/records/sub" << "<D>/data/records/sub" << false
                            << "Refused to delete non-regular file:";
    QTest::addRow("link to a lesson") << "data/records/link.wav" << "<D>/data/records/link.wav" << true
                                      << QString();
    // The text starts with the records folder, but the path resolves to a lesson; the decision has
    // to follow the resolved place.
    QTest::addRow("out through ..") << "data/records/../patterns/x.wav" << "<D>/data/patterns/x.wav" << false
                                    << "Refused to delete file outside records folder:";
    QTest::addRow("lesson") << "data/patterns/x.wav" << "<D>/data/patterns/x.wav" << false
                            << "Refused to delete file outside records folder:";
    // The name records2 begins with records, so comparing bare text would take it for part of the
    // records folder.
    QTest::addRow("sibling folder") << "data/records2/c.wav" << "<D>/data/records2/c.wav" << false
                                    << "Refused to delete file outside records folder:";
    QTest::addRow("absolute outside") << "<ROOT>/outside.wav" << "<ROOT>/outside.wav" << false
                                      << "Refused to delete file outside records folder:";
    QTest::addRow("settings file") << "settings.ini" << "<D>/settings.ini" << false
                                   << "Refused to delete file outside records folder:";
}

// Deletion is irreversible: only the user's takes may ever go.
void TestFileApi::deleteFile()
{
    QFETCH(QString, argument);
    QFETCH(QString, target);
    QFETCH(bool, removed);
    QFETCH(QString, warning);
    // Every row gets all of these files, so that a removal gone astray has something real to hit.
    for (const char *file : {"data/records/a.wav", "data/records/sub/b.wav", "data/patterns/x.wav",
                                "data/records2/c.wav", "settings.ini"})
        m_dir->writeFile(QLatin1String(file));
    // Paths given to writeFile start at the data directory, which lies two levels below the root,
    // so this file becomes <ROOT>/outside.wav.
    m_dir->writeFile(QStringLiteral("../../outside.wav"));
    QVERIFY(QFile::link(m_dir->path(QStringLiteral("data/patterns/x.wav")),
                        m_dir->path(QStringLiteral("data/records/link.wav"))));
    // The placeholders are filled in here because the table is built before init has made the
    // fixture, when the paths are not yet known.
    for (QString *text : {&argument, &target}) {
        text->replace(QStringLiteral("<D>"), m_dir->dataDir());
        text->replace(QStringLiteral("<ROOT>"), m_dir->root());
    }
    // Has to be read before the call. For the lesson row it is true and removed is false, so the
    // target must remain; for a.wav both are true, so it must be gone.
    const bool existed = QFileInfo::exists(target);

    const FileApi api;
    LogCapture log;
    QCOMPARE(api.deleteFile(argument), removed);
    // QFileInfo::exists follows a link, so a link left behind after its target was deleted would
    // look absent. isSymLink looks at the link itself and closes that gap.
    QCOMPARE(QFileInfo::exists(target) || QFileInfo(target).isSymLink(), existed && !removed);
    // A link among the takes goes itself: what it leads to never does.
    QVERIFY(QFileInfo::exists(m_dir->path(QStringLiteral("data/patterns/x.wav"))));
    QVERIFY(log.contains(QStringLiteral("Start: deleteFile - file= \"%1\"").arg(argument)));
    QVERIFY(log.contains(QStringLiteral("Finish: deleteFile")));
    if (!warning.isEmpty())
        QVERIFY(log.containsPart(warning));
}

// Many takes at once: each is deleted as deleteFile would, and the answer
// lists those no longer there, a take missing before included, so that
// their history may go; what stays is left out.
void TestFileApi::deleteFiles()
{
    for (const char *file : {"data/records/a.wav", "data/records/sub/b.wav", "data/patterns/x.wav"})
        m_dir->writeFile(QLatin1String(file));
    QVERIFY(QFile::link(m_dir->path(QStringLiteral("data/patterns/x.wav")),
                        m_dir->path(QStringLiteral("data/records/link.wav"))));
    const QString a = m_dir->path(QStringLiteral("data/records/a.wav"));
    // The order matters: the first four are gone after the call and form the expected answer, the
    // last two are refused. A new entry of the first kind belongs before the folder.
    const QStringList files{a,
                            QStringLiteral("data/records/sub/b.wav"),
                            m_dir->path(QStringLiteral("data/records/link.wav")),
                            m_dir->path(QStringLiteral("data/records/missing.wav")),
                            m_dir->path(QStringLiteral("data/records/sub")),
                            m_dir->path(QStringLiteral("data/records/../patterns/x.wav"))};
    const FileApi api;
    QVERIFY(api.fileExists(a));
    LogCapture log;
    // The paths come back spelled as they were passed in: the second one stays relative.
    QCOMPARE(api.deleteFiles(files), files.mid(0, 4));
    QVERIFY(!api.fileExists(a));
    QVERIFY(!QFileInfo(m_dir->path(QStringLiteral("data/records/link.wav"))).isSymLink());
    // fileExists answers true for a folder too, so this shows that the refused folder is still
    // there.
    QVERIFY(api.fileExists(QStringLiteral("data/records/sub")));
    QVERIFY(QFileInfo::exists(m_dir->path(QStringLiteral("data/patterns/x.wav"))));
    QVERIFY(log.containsPart(QStringLiteral("Refused to delete file outside records folder:")));
    QVERIFY(log.containsPart(QStringLiteral("Refused to delete non-regular file:")));
    QCOMPARE(api.deleteFiles({}), QStringList());
}

// A folder below the records swapped for a link to an outside folder while
// takes are deleted: the file checked is the file removed, so the outside
// file of the same name never goes.
void TestFileApi::swappedFolderNeverRedirectsRemoval()
{
    // Bears the same name as the take written below, so a removal led astray through the link
    // would hit exactly this file.
    m_dir->writeFile(QStringLiteral("../../outside/x.wav"), "precious");
    const QString outside = m_dir->root() + QStringLiteral("/outside");
    const QString sub = m_dir->path(QStringLiteral("data/records/sub"));
    const QString swap = m_dir->path(QStringLiteral("data/records/swap"));
    // Both names must exist before the thread starts, because an exchange fails when either one is
    // missing.
    QVERIFY(QDir().mkpath(sub));
    QVERIFY(QFile::link(outside, swap));

    // Written here and read by the other thread; a plain bool would be a data race.
    std::atomic<bool> stop = false;
    // The thread uses locals by reference, so it has to be joined before they go. No check macro
    // may stand between here and the join: a failing one returns at once, and destroying a thread
    // still joinable ends the program.
    std::thread swapper([&] {
        const QByteArray a = QFile::encodeName(sub);
        const QByteArray b = QFile::encodeName(swap);
        // The exchange is atomic: the name sub is there at every moment, now as the real folder,
        // now as the link. Two plain renames would leave gaps in which it is missing.
        while (!stop)
            renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE);
    });
    const FileApi api;
    int removed = 0;
    bool outsideSurvived = true;
    // Many attempts are needed because an exchange has to fall in the middle of a removal to
    // matter. The loop ends at the first loss.
    for (int attempt = 0; attempt < 2000 && outsideSurvived; ++attempt) {
        // When sub is the link at this moment, the outside file is opened and emptied instead.
        // That is why its existence is checked later and not its content.
        QFile take(sub + QStringLiteral("/x.wav"));
        if (take.open(QIODevice::WriteOnly))
            take.close();
        removed += api.deleteFile(QStringLiteral("data/records/sub/x.wav")) ? 1 : 0;
        // Must be asked within the same attempt: the next open could create the outside file again
        // through the link and hide the loss.
        outsideSurvived = QFileInfo::exists(outside + QStringLiteral("/x.wav"));
    }
    stop = true;
    swapper.join();
    QVERIFY(outsideSurvived);
    QVERIFY(removed > 0); // the real folder's take did go while it stood there
}

// Provides a QCoreApplication without any GUI. The moc output is included below because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestFileApi)
#include "tst_fileapi.moc"

/*
 * Checks where the application keeps its data and how missing files get there from the copies
 * beside the executable. init() lays out a fresh bundle and temporary folder, a test sets or
 * clears APPIMAGE, and Settings then derives the data directory from that variable and copies into
 * it. The bundle folder and the environment variable are shared by the whole process, so cleanup()
 * resets both. APPIMAGE has to be set before Settings is asked for a path, since the answer
 * depends on it.
 */
#include "api/helpers/settings.h"
#include "fifofeeder.h"
#include "logcapture.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

// Seeding copies from the executable's folder; this test's executable lives
// in a folder of its own, where each test function lays out the bundle.
class TestDataDir : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void withoutAppImage_data();
    void withoutAppImage();
    void writableAppImageFolderIsSeeded();
    void existingFilesAreNeverOverwritten();
    void deletedLessonComesBackOnLoad();
    void copyFailureIsLoggedAndSeedingGoesOn();
    void unwritableAppImageFolderUsesPlatformLocation();
    void linksAndSpecialFilesAreNotSeeded();

private:
    QString bundlePath(const QString &relative) const;
    void writeBundleFile(const QString &relative, const QByteArray &content) const;
    void removeBundle() const;

    // Replaced in init(); letting go of the former QTemporaryDir deletes its folder, so nothing
    // seeded there reaches the next test.
    std::unique_ptr<QTemporaryDir> m_dir;
};

// QFile's destructor closes the file on return, so the content is complete for whatever the caller
// runs next. A failed QVERIFY leaves only this helper: the test is marked as failed, but the
// caller carries on.
static void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// A missing file and an empty one both read as an empty array, so the tests compare against
// content that is not empty.
static QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestDataDir::initTestCase()
{
    // Test mode moves the standard locations away from the user's own, which matters because one
    // test deletes AppDataLocation recursively. On Linux that location ends in the organization
    // and application names set below.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("by.morvath"));
    QCoreApplication::setApplicationName(QStringLiteral("Solvane"));
}

void TestDataDir::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    removeBundle();
    // INI files reserve [General] for keys without a group, so QSettings writes a group that is
    // really called General as [%General].
    writeBundleFile(QStringLiteral("settings.ini"), "[%General]\nlanguage=en\n");
    writeBundleFile(QStringLiteral("data/patterns/Scales/do-re-mi.wav"), "lesson");
    writeBundleFile(QStringLiteral("data/patterns/Scales/Group/nested.wav"), "nested");
    // Dot files, dot folders and the empty folder below are laid out to be left behind: the
    // seeding test expects none of them in the data directory.
    writeBundleFile(QStringLiteral("data/patterns/.hidden.wav"), "hidden");
    writeBundleFile(QStringLiteral("data/patterns/.git/config"), "hidden tree");
    writeBundleFile(QStringLiteral("data/test/take.wav"), "test take");
    QDir().mkpath(bundlePath(QStringLiteral("data/patterns/Empty")));
}

void TestDataDir::cleanup()
{
    removeBundle();
    qunsetenv("APPIMAGE");
}

QString TestDataDir::bundlePath(const QString &relative) const
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + relative;
}

void TestDataDir::writeBundleFile(const QString &relative, const QByteArray &content) const
{
    writeFile(bundlePath(relative), content);
}

// Ignores the results, as a part that does not exist needs no removal. The by.morvath folder is
// included because without APPIMAGE the data directory is created beside the executable.
// removeRecursively() deletes a symbolic link itself and does not follow it.
void TestDataDir::removeBundle() const
{
    QFile::remove(bundlePath(QStringLiteral("settings.ini")));
    QDir(bundlePath(QStringLiteral("data"))).removeRecursively();
    QDir(bundlePath(QStringLiteral("by.morvath"))).removeRecursively();
}

void TestDataDir::withoutAppImage_data()
{
    QTest::addColumn<bool>("setEmpty");
    QTest::addRow("unset") << false;
    QTest::addRow("empty value") << true;
}

// An empty APPIMAGE must act like an unset one: the data directory lies beside the executable and
// seeding copies nothing.
void TestDataDir::withoutAppImage()
{
    QFETCH(bool, setEmpty);
    if (setEmpty)
        qputenv("APPIMAGE", "");
    else
        qunsetenv("APPIMAGE");

    const QString expected = QCoreApplication::applicationDirPath() + QStringLiteral("/by.morvath/Solvane");
    QCOMPARE(Settings::getAppDataDir(), expected);
    QVERIFY(QFileInfo(expected).isDir());
    QCOMPARE(Settings::getSettingsFilePath(), expected + QStringLiteral("/settings.ini"));

    Settings::seedBundledAppImageFiles();
    // The bundle does hold a settings.ini, so its absence here shows that seeding held back rather
    // than found nothing.
    QVERIFY(!QFileInfo::exists(expected + QStringLiteral("/settings.ini")));
    QVERIFY(!QFileInfo::exists(expected + QStringLiteral("/data/records")));
}

void TestDataDir::writableAppImageFolderIsSeeded()
{
    // A read-only bundled file must become writable for its owner once copied.
    QFile::setPermissions(bundlePath(QStringLiteral("data/test/take.wav")), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
    // Only the folder part counts and the file need not exist: with m_dir at /tmp/t,
    // /tmp/t/Solvane-x86_64.AppImage gives /tmp/t/by.morvath/Solvane.
    qputenv("APPIMAGE", m_dir->filePath(QStringLiteral("Solvane-x86_64.AppImage")).toLocal8Bit());
    const QString dataDir = m_dir->filePath(QStringLiteral("by.morvath/Solvane"));
    QCOMPARE(Settings::getAppDataDir(), dataDir);

    const LogCapture capture;
    Settings::seedBundledAppImageFiles();
    QVERIFY(capture.messages().isEmpty());

    QCOMPARE(readFile(dataDir + QStringLiteral("/settings.ini")), QByteArray("[%General]\nlanguage=en\n"));
    QCOMPARE(readFile(dataDir + QStringLiteral("/data/patterns/Scales/do-re-mi.wav")), QByteArray("lesson"));
    QCOMPARE(readFile(dataDir + QStringLiteral("/data/patterns/Scales/Group/nested.wav")), QByteArray("nested"));
    QCOMPARE(readFile(dataDir + QStringLiteral("/data/test/take.wav")), QByteArray("test take"));
    QVERIFY(QFileInfo(dataDir + QStringLiteral("/data/records")).isDir());
    QVERIFY(!QFileInfo::exists(dataDir + QStringLiteral("/data/patterns/.hidden.wav")));
    QVERIFY(!QFileInfo::exists(dataDir + QStringLiteral("/data/patterns/.git")));
    QVERIFY(!QFileInfo::exists(dataDir + QStringLiteral("/data/patterns/Empty")));
    // The source was stripped of its write permission above, so this bit can only come from the
    // seeding.
    QVERIFY(QFileInfo(dataDir + QStringLiteral("/data/test/take.wav")).permissions() & QFileDevice::WriteOwner);

    // The seeded settings file is what the next load reads.
    QCOMPARE(Settings::loadSettings().language, std::string("en"));
}

// Both files are written with content that differs from the bundle, so an overwrite would show.
// The nested lesson proves that a folder which already exists still receives the files it lacks.
void TestDataDir::existingFilesAreNeverOverwritten()
{
    qputenv("APPIMAGE", m_dir->filePath(QStringLiteral("Solvane.AppImage")).toLocal8Bit());
    const QString dataDir = Settings::getAppDataDir();
    writeFile(dataDir + QStringLiteral("/settings.ini"), "mine");
    writeFile(dataDir + QStringLiteral("/data/patterns/Scales/do-re-mi.wav"), "edited lesson");

    Settings::seedBundledAppImageFiles();
    QCOMPARE(readFile(dataDir + QStringLiteral("/settings.ini")), QByteArray("mine"));
    QCOMPARE(readFile(dataDir + QStringLiteral("/data/patterns/Scales/do-re-mi.wav")), QByteArray("edited lesson"));
    QCOMPARE(readFile(dataDir + QStringLiteral("/data/patterns/Scales/Group/nested.wav")), QByteArray("nested"));
}

// loadSettings() seeds as well, so a bundled lesson that is deleted returns with the next load,
// without another call to seedBundledAppImageFiles().
void TestDataDir::deletedLessonComesBackOnLoad()
{
    qputenv("APPIMAGE", m_dir->filePath(QStringLiteral("Solvane.AppImage")).toLocal8Bit());
    const QString lesson = Settings::getAppDataDir() + QStringLiteral("/data/patterns/Scales/do-re-mi.wav");
    Settings::seedBundledAppImageFiles();
    QVERIFY(QFile::remove(lesson));
    Settings::loadSettings();
    QCOMPARE(readFile(lesson), QByteArray("lesson"));
}

void TestDataDir::copyFailureIsLoggedAndSeedingGoesOn()
{
    qputenv("APPIMAGE", m_dir->filePath(QStringLiteral("Solvane.AppImage")).toLocal8Bit());
    const QString dataDir = Settings::getAppDataDir();
    // A regular file where the category folder should be: its lessons cannot be copied.
    writeFile(dataDir + QStringLiteral("/data/patterns/Scales"), "not a folder");

    const LogCapture capture;
    Settings::seedBundledAppImageFiles();
    const QString source = bundlePath(QStringLiteral("data/patterns/Scales/Group/nested.wav"));
    const QString target = dataDir + QStringLiteral("/data/patterns/Scales/Group/nested.wav");
    QVERIFY2(capture.contains(QStringLiteral("Failed to copy \"%1\" to \"%2\"").arg(source, target)),
             qPrintable(capture.messages().join(QLatin1Char('\n'))));
    // The first captured line must name copyMissingFile as its function, so renaming that function
    // breaks this test.
    QVERIFY(capture.lines().first().contains(QStringLiteral(" [copyMissingFile] ")));
    // Lies outside the blocked folder and so must still arrive.
    QCOMPARE(readFile(dataDir + QStringLiteral("/data/test/take.wav")), QByteArray("test take"));
}

void TestDataDir::unwritableAppImageFolderUsesPlatformLocation()
{
    // Running as root, a read-only folder is still writable: a folder below a
    // regular file is one that can never be written.
    const QString blocker = m_dir->filePath(QStringLiteral("blocker"));
    writeFile(blocker, "x");
    qputenv("APPIMAGE", (blocker + QStringLiteral("/sub/Solvane.AppImage")).toLocal8Bit());

    const QString expected = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // A failed check returns from the test early; the guard removes the seeded folder on that path
    // too. It must come after expected, which it captures by reference.
    const auto removeSeeded = qScopeGuard([&] { QDir(expected).removeRecursively(); });
    // Files left from an earlier run would not be overwritten and could pass for seeded ones.
    QDir(expected).removeRecursively();
    QCOMPARE(Settings::getAppDataDir(), expected);
    QVERIFY(QFileInfo(expected).isDir());

    Settings::seedBundledAppImageFiles();
    QCOMPARE(readFile(expected + QStringLiteral("/data/patterns/Scales/do-re-mi.wav")), QByteArray("lesson"));
    QVERIFY(QFileInfo(expected + QStringLiteral("/data/records")).isDir());
}

// Seeding copies the bundle's regular files and real folders only: a linked
// folder (a loop back into the bundle, or a folder elsewhere) is never
// entered, a link to a file outside the bundle is skipped with a warning,
// and a FIFO (here as the bundled settings file) is never opened. A link to a
// bundled file is copied.
void TestDataDir::linksAndSpecialFilesAreNotSeeded()
{
    const QString outside = m_dir->filePath(QStringLiteral("outside"));
    writeFile(outside + QStringLiteral("/secret.wav"), "secret");
    const QString patterns = bundlePath(QStringLiteral("data/patterns"));
    // The target is relative to the link's own folder, so Scales/loop leads back to patterns;
    // entering it would go on as Scales/loop/Scales/loop and so forth.
    QVERIFY(QFile::link(QStringLiteral(".."), patterns + QStringLiteral("/Scales/loop")));
    QVERIFY(QFile::link(outside, patterns + QStringLiteral("/elsewhere")));
    QVERIFY(QFile::link(outside + QStringLiteral("/secret.wav"), patterns + QStringLiteral("/stolen.wav")));
    QVERIFY(QFile::link(patterns + QStringLiteral("/Scales/do-re-mi.wav"), patterns + QStringLiteral("/alias.wav")));
    // Frees the name for the FIFO. Opening a FIFO for reading can block until a writer appears, so
    // a reader that did not check the file type could hang here.
    QVERIFY(QFile::remove(bundlePath(QStringLiteral("settings.ini"))));
    const FifoFeeder pipe(bundlePath(QStringLiteral("settings.ini")));
    QVERIFY(pipe.made());
    qputenv("APPIMAGE", m_dir->filePath(QStringLiteral("Solvane.AppImage")).toLocal8Bit());
    const QString seeded = Settings::getAppDataDir() + QStringLiteral("/data/patterns");

    const LogCapture capture;
    Settings::seedBundledAppImageFiles();

    QCOMPARE(readFile(seeded + QStringLiteral("/Scales/do-re-mi.wav")), QByteArray("lesson"));
    QCOMPARE(readFile(seeded + QStringLiteral("/alias.wav")), QByteArray("lesson"));
    // readFile() follows links, so equal content alone would not tell a copy from a link.
    QVERIFY(!QFileInfo(seeded + QStringLiteral("/alias.wav")).isSymLink());
    for (const char *name : {"/Scales/loop", "/elsewhere", "/stolen.wav"})
        QVERIFY2(!QFileInfo::exists(seeded + QLatin1String(name)), name);
    QVERIFY(!QFileInfo::exists(Settings::getSettingsFilePath()));
    const QStringList messages = capture.messages();
    QVERIFY2(capture.contains(QStringLiteral("Skipped linked folder in the bundle: \"%1\"")
                                  .arg(patterns + QStringLiteral("/Scales/loop"))),
             qPrintable(messages.join(QLatin1Char('\n'))));
    QVERIFY(capture.contains(QStringLiteral("Skipped linked folder in the bundle: \"%1\"")
                                 .arg(patterns + QStringLiteral("/elsewhere"))));
    QVERIFY(capture.contains(QStringLiteral("Skipped link to a file outside the bundle: \"%1\"")
                                 .arg(patterns + QStringLiteral("/stolen.wav"))));
    QVERIFY(capture.contains(QStringLiteral("Skipped bundled entry that is not a regular file: \"%1\"")
                                 .arg(bundlePath(QStringLiteral("settings.ini")))));
}

QTEST_GUILESS_MAIN(TestDataDir)
#include "tst_datadir.moc"

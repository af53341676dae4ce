/*
 * Runs the real StartUp functions and checks the application's identity and fonts, the exit codes
 * of runEngine, and what becomes of saves that hit the file-size limit or were cut short.
 * initTestCase comes first and configures the application once for the tests after it. The window
 * tests block inside runEngine's event loop and judge its return value, so whatever ends that loop
 * is set up beforehand.
 */
#include "datadirfixture.h"
#include "logcapture.h"
#include "services/audioformat.h"
#include "services/wavfileservice.h"
#include "startup.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QTemporaryDir>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <chrono>
#include <csignal>
#include <filesystem>

#include <sys/resource.h>

class TestStartUp : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void identityAndFonts();
    void mainWindowOpens();
    void brokenMainExitsWithMinusOne_data();
    void brokenMainExitsWithMinusOne();
    void workingWindowQuitsWithZero();
    void writePastFileSizeLimitFailsCleanly();
    void interruptedSavesAreRemoved();

private:
    QUrl writeQml(const QByteArray &content);

    QTemporaryDir m_dir;
};

void TestStartUp::initTestCase()
{
    QVERIFY(m_dir.isValid());
    StartUp::configureApplication();
}

QUrl TestStartUp::writeQml(const QByteArray &content)
{
    static int counter = 0;
    // The counter outlives the call, so the files are Main1.qml, Main2.qml and so on, and no URL
    // ever stands for two contents.
    const QString path = m_dir.filePath(QStringLiteral("Main%1.qml").arg(++counter));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    // Returning destroys the QFile, which flushes and closes it, so the content is written out
    // before the caller loads the URL.
    file.write(content);
    return QUrl::fromLocalFile(path);
}

void TestStartUp::identityAndFonts()
{
    QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("by.morvath"));
    QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Solvane"));
    QCOMPARE(QCoreApplication::applicationVersion(), QStringLiteral("0.1.0"));
    QVERIFY(!QGuiApplication::windowIcon().isNull());
    const QStringList families = QFontDatabase::families();
    QVERIFY2(families.contains(QStringLiteral("Font Awesome 7 Free")), qPrintable(families.join(QLatin1Char(','))));
    QVERIFY(families.contains(QStringLiteral("Font Awesome 7 Brands")));
    // The application's controls look as in every test and picture.
    QCOMPARE(QQuickStyle::name(), QStringLiteral("Material"));
}

// The module's own window comes up, titled, and its first start-up line reaches the file.
void TestStartUp::mainWindowOpens()
{
    const LogCapture capture;
    QString title;
    // Fires inside the loop that runEngine starts. With no visible window the title stays empty
    // and its comparison fails, while the quit still ends the loop.
    QTimer::singleShot(300, [&title] {
        for (QWindow *window : QGuiApplication::topLevelWindows())
            if (window->isVisible())
                title = window->title();
        QCoreApplication::quit();
    });
    QCOMPARE(StartUp::runEngine(StartUp::mainWindowUrl()), 0);
    QCOMPARE(title, QStringLiteral("Solvane"));
    QVERIFY(capture.contains(QStringLiteral("\"Main window initialized\"")));
}

void TestStartUp::brokenMainExitsWithMinusOne_data()
{
    // The rows break in different ways: a missing closing brace, a type nobody defines, an import
    // that cannot be resolved.
    QTest::addColumn<QByteArray>("qml");
    QTest::addRow("syntax error") << QByteArray("import QtQuick\nWindow { visible: true\n");
    QTest::addRow("unknown type") << QByteArray("import QtQuick\nNoSuchWindow { }\n");
    QTest::addRow("missing module") << QByteArray("import no.such.module\nItem { }\n");
}

void TestStartUp::brokenMainExitsWithMinusOne()
{
    QFETCH(QByteArray, qml);
    // Accepts one warning of any text and also demands it: the row fails if loading reports
    // nothing.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".*")));
    // A stray quit would make a hang look like success: fail loudly instead.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(42); });
    QCOMPARE(StartUp::runEngine(writeQml(qml)), -1);
}

void TestStartUp::workingWindowQuitsWithZero()
{
    // Qt.callLater puts the quit off until control is back in the event loop; a quit during
    // loading would come before there is a loop to end.
    const QUrl url = writeQml("import QtQuick\nWindow { Component.onCompleted: Qt.callLater(Qt.quit) }\n");
    QCOMPARE(StartUp::runEngine(url), 0);
}

// Past the file-size limit a write must fail like any other (the take is
// refused and its temporary file removed) instead of killing the process.
void TestStartUp::writePastFileSizeLimitFailsCleanly()
{
    StartUp::ignoreFileSizeSignal();
    struct sigaction current{};
    QCOMPARE(sigaction(SIGXFSZ, nullptr, &current), 0);
    // Checked before the oversized write: under the default action SIGXFSZ would end the whole
    // test process instead of failing one test.
    QVERIFY(current.sa_handler == SIG_IGN);

    const QString root = m_dir.filePath(QStringLiteral("limited"));
    const WavFileService service(root.toStdString());
    constexpr rlim_t kLimit = 1 << 20; // [bytes]; far above the log, far below the take
    const std::vector<char> take(2 * kLimit, 'x');
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limited = saved;
    // Only the soft limit drops; the untouched hard limit lets the process raise it again without
    // privileges.
    limited.rlim_cur = kLimit;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const std::string path = service.writeWaveFile("take", take, AudioFormat{});
    // Restored before the checks, because a failing QCOMPARE returns at once and would leave the
    // limit on for later tests.
    setrlimit(RLIMIT_FSIZE, &saved);

    QCOMPARE(path, std::string());
    QCOMPARE(QDir(root + QStringLiteral("/data/records")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

// What a killed save left in the recordings folder goes at start-up; the
// takes stay.
void TestStartUp::interruptedSavesAreRemoved()
{
    const DataDirFixture dir;
    const QString part = dir.path(QStringLiteral("data/records/.wav-00000000deadbeef.part"));
    dir.writeFile(QStringLiteral("data/records/.wav-00000000deadbeef.part"));
    dir.writeFile(QStringLiteral("data/records/take.wav"));
    // Dated an hour back, so the file stands for one left by an earlier run, not one being written
    // now.
    std::filesystem::last_write_time(part.toStdString(),
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    StartUp::removeInterruptedSaves();
    QVERIFY(!QFileInfo::exists(part));
    QVERIFY(QFileInfo::exists(dir.path(QStringLiteral("data/records/take.wav"))));
}

QTEST_MAIN(TestStartUp)
#include "tst_startup.moc"

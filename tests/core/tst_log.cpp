/*
 * Pins down the text of log lines from the Qt stream, the standard stream and QmlLogger. Each test
 * opens a LogCapture first, writes, and then reads back whole lines or just the messages. The two
 * streams share the line layout but not the item format: the Qt one puts blanks between items and
 * quotes QString values, the standard one joins items as they are. A change to the layout affects
 * the fixed offsets used here, such as mid(24).
 */
#include "log/qtlog.h"
#include "logcapture.h"
#include "log/qmllogger.h"

#include <QRegularExpression>
#include <QtTest>

class TestLog : public QObject
{
    Q_OBJECT

private slots:
    void lineLayout();
    void qtItems_data();
    void qtItems();
    void stdItems();
    void fileNames_data();
    void fileNames();
    void qmlLoggerWritesQuotedMessage();
};

// The whole line: local time with milliseconds, file name, line, [function], message.
void TestLog::lineLayout()
{
    const LogCapture capture;
    QLOG_DEBUG << "Start: setTheme - theme=" << QStringLiteral("dark");
    LOG_DEBUG << "Start: getPitch - inputWaveData.size=" << 8000 << ", algorithm=" << 0;

    const QStringList lines = capture.lines();
    QCOMPARE(lines.size(), 2);
    // Group 8 is the source line and group 9 the message; the function name is fixed to
    // lineLayout, the enclosing function.
    const QRegularExpression layout(QStringLiteral(
        R"(^(\d{4})-(\d\d)-(\d\d) (\d\d):(\d\d):(\d\d)\.(\d{3}) tst_log\.cpp:(\d+) \[lineLayout\] (.*)$)"));
    const auto qtLine = layout.match(lines.at(0));
    QVERIFY2(qtLine.hasMatch(), qPrintable(lines.at(0)));
    QCOMPARE(qtLine.captured(9), QStringLiteral("Start: setTheme - theme= \"dark\""));
    const auto stdLine = layout.match(lines.at(1));
    QVERIFY2(stdLine.hasMatch(), qPrintable(lines.at(1)));
    QCOMPARE(stdLine.captured(9), QStringLiteral("Start: getPitch - inputWaveData.size=8000, algorithm=0"));
    // The two log statements above have to stay on neighbouring lines for this to hold.
    QCOMPARE(stdLine.captured(8).toInt(), qtLine.captured(8).toInt() + 1);

    // The stamp is the local time of writing.
    const QDateTime stamp = QDateTime::fromString(lines.at(0).left(23), QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    QVERIFY(stamp.isValid());
    QVERIFY(qAbs(stamp.secsTo(QDateTime::currentDateTime())) < 60);
}

// Names the statement a row runs. The streamed items cannot be table data, because their C++ types
// decide how they are written.
enum class Items { None, EmptyFirst, Quote, Backslash, Cyrillic, EmptyString, Bools, Numbers, Control };

void TestLog::qtItems_data()
{
    QTest::addColumn<Items>("items");
    QTest::addColumn<QString>("message");
    QTest::addRow("no item") << Items::None << QString();
    QTest::addRow("empty literal first: no blank") << Items::EmptyFirst << QStringLiteral("after");
    QTest::addRow("quote escaped") << Items::Quote << QStringLiteral("name= \"say \\\"hi\\\"\"");
    QTest::addRow("backslash escaped") << Items::Backslash << QStringLiteral("\"a\\\\b\"");
    QTest::addRow("cyrillic kept") << Items::Cyrillic << QStringLiteral("language= \"Русский\"");
    QTest::addRow("empty string") << Items::EmptyString << QStringLiteral("value= \"\"");
    QTest::addRow("bools") << Items::Bools << QStringLiteral("flag= true false");
    // Floating-point numbers keep six significant digits: 1.0 / 3.0 becomes 0.333333 and 1e7
    // becomes 1e+07, while integers are written in full.
    QTest::addRow("numbers") << Items::Numbers
                             << QStringLiteral("Finish: fontSizeMultiplier - result= 1.5 -7 123456789012 4294967295 0.333333 1e+07");
    QTest::addRow("control characters") << Items::Control << QStringLiteral("\"tab\\there\\n\"");
}

void TestLog::qtItems()
{
    QFETCH(Items, items);
    QFETCH(QString, message);
    const LogCapture capture;
    switch (items) {
    case Items::None:
        // A stream without items still writes its line. The unnamed object lives until the
        // semicolon, so the line is there when the captured lines are read.
        QtLogStream(QtLogger::Info, QStringLiteral("x.cpp"), 1, QStringLiteral("f"));
        break;
    case Items::EmptyFirst:
        QLOG_INFO << "" << "after";
        break;
    case Items::Quote:
        QLOG_INFO << "name=" << QStringLiteral("say \"hi\"");
        break;
    case Items::Backslash:
        QLOG_INFO << QStringLiteral("a\\b");
        break;
    case Items::Cyrillic:
        QLOG_WARNING << "language=" << QStringLiteral("Русский");
        break;
    case Items::EmptyString:
        QLOG_INFO << "value=" << QString();
        break;
    case Items::Bools:
        QLOG_INFO << "flag=" << true << false;
        break;
    case Items::Numbers:
        QLOG_CRITICAL << "Finish: fontSizeMultiplier - result=" << 1.5 << -7 << 123456789012LL << 4294967295U
                      << 1.0 / 3.0 << 1e7;
        break;
    case Items::Control:
        QLOG_INFO << QStringLiteral("tab\there\n");
        break;
    }
    const QStringList lines = capture.lines();
    QCOMPARE(lines.size(), 1);
    // The blank after the bracket stays even when no message follows.
    if (items == Items::None)
        QVERIFY2(lines.at(0).endsWith(QStringLiteral("x.cpp:1 [f] ")), qPrintable(lines.at(0)));
    QCOMPARE(capture.messages().at(0), message);
}

void TestLog::stdItems()
{
    const LogCapture capture;
    // Standard stream defaults apply: booleans as 1 and 0, six significant digits, so 1234567.0
    // becomes 1.23457e+06, and no quotes around text.
    LOG_INFO << "ok=" << true << ",no=" << false << ",x=" << 0.1 << ",big=" << 1234567.0 << ",text=" << std::string("Русский");
    QCOMPARE(capture.messages(), QStringList{QStringLiteral("ok=1,no=0,x=0.1,big=1.23457e+06,text=Русский")});
}

void TestLog::fileNames_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("written");
    QTest::addRow("folders dropped") << QStringLiteral("/a/b/settings.cpp") << QStringLiteral("settings.cpp");
    QTest::addRow("no folder") << QStringLiteral("main.cpp") << QStringLiteral("main.cpp");
    // Nothing follows the last slash, so the name is empty and the line goes on with :7 right
    // after the stamp and its blank.
    QTest::addRow("trailing slash") << QStringLiteral("src/") << QString();
}

void TestLog::fileNames()
{
    QFETCH(QString, path);
    QFETCH(QString, written);
    const LogCapture capture;
    QtLogStream(QtLogger::Debug, path, 7, QStringLiteral("fn")) << "q";
    LogStream(Logger::Debug, path.toStdString(), 8, "fn") << "s";
    const QStringList lines = capture.lines();
    QCOMPARE(lines.size(), 2);
    // Skips the 23 characters of the stamp and the blank behind it.
    QCOMPARE(lines.at(0).mid(24), QStringLiteral("%1:7 [fn] q").arg(written));
    QCOMPARE(lines.at(1).mid(24), QStringLiteral("%1:8 [fn] s").arg(written));
}

void TestLog::qmlLoggerWritesQuotedMessage()
{
    const LogCapture capture;
    QmlLogger logger;
    logger.info(QStringLiteral("Saved"), QStringLiteral("TrainingPage.qml"), 42, QStringLiteral("saveTake"));
    // File, line and function come from the caller and are written unchanged, even 0 and a
    // question mark; only the message is quoted and escaped.
    logger.critical(QStringLiteral("a \"b\""), QStringLiteral("Unknown"), 0, QStringLiteral("?"));
    const QStringList lines = capture.lines();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0).mid(24), QStringLiteral("TrainingPage.qml:42 [saveTake] \"Saved\""));
    QCOMPARE(lines.at(1).mid(24), QStringLiteral("Unknown:0 [?] \"a \\\"b\\\"\""));
}

QTEST_GUILESS_MAIN(TestLog)
#include "tst_log.moc"

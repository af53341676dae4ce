// The practice page end to end on the real device path: the application's
// own window (Main.qml, as the program loads it) opens a shipped lesson on
// the practice page, and a faithful take of it, synthesised by the voice the
// lessons are made with, is played into the private PulseAudio server's
// microphone (scripts/test.sh starts it and sets TARVIK_PULSE_TEST). The
// take must be recorded, end by itself, be saved, scored fairly and stored
// once, in automatic mode and in a guided attempt started by its button.
// The server is also killed mid-take and started again: the page says that
// no microphone is available, "Try again" then records on the new server,
// and a cough before the take is no part of it. "Play Reference" whose
// stream the server drops, or whose sink stops rendering, ends and is said.

#include "api/helpers/statistics.h"
#include "audiotestsupport.h"
#include "faulttakes.h"
#include "lessonwriter.h"
#include "startup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include <cmath>
#include <csignal>
#include <functional>
#include <memory>
#include <numbers>
#include <optional>

#include <sys/types.h>

namespace {

// Generous: a loaded machine analyses slowly, and nothing here waits for a
// fixed time, only for a state to be reached.
constexpr int kStateTimeoutMs = 60000;

const std::string kLessonTitle = "2 Five-note scale, baritone";

bool waitForState(const std::function<bool()> &condition)
{
    return waitFor(condition, kStateTimeoutMs);
}

// The number of result entries of every lesson in the statistics file.
int storedResults(const QJsonArray &items)
{
    int count = 0;
    for (const QJsonValue &value : items) {
        const QJsonObject item = value.toObject();
        count += static_cast<int>(item.value(QStringLiteral("results")).toArray().size());
        count += storedResults(item.value(QStringLiteral("items")).toArray());
    }
    return count;
}

// Warnings and errors that the interface's QML printed.
class QmlWarnings
{
public:
    QmlWarnings() { s_previous = qInstallMessageHandler(&QmlWarnings::handle); }
    ~QmlWarnings() { qInstallMessageHandler(s_previous); }
    QmlWarnings(const QmlWarnings &) = delete;
    QmlWarnings &operator=(const QmlWarnings &) = delete;
    static QStringList messages() { return s_messages; }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        const bool fromQml = (context.file && QByteArray(context.file).endsWith(".qml")) || message.contains(u".qml:");
        if (type != QtDebugMsg && type != QtInfoMsg && fromQml)
            s_messages << message;
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_messages;
};

} // namespace

class TestPracticePulse : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void automaticTakeIsRecordedScoredAndStored();
    void guidedAttemptIsRecordedScoredAndStored();
    void restartedServerIsUsedAfterTryAgain();
    void failedSaveIsHeldUntilSavedAgain_data();
    void failedSaveIsHeldUntilSavedAgain();
    void lostOutputEndsThePlayback_data();
    void lostOutputEndsThePlayback();

private:
    // Presses the guided start button and returns once the listen window is open.
    void startGuidedAttempt();
    void click(QQuickItem *item);
    // Writes the settings, the lesson and the take, loads the window and
    // opens the lesson on the practice page.
    void openLesson(bool guided);
    void playTake();
    void play(const QString &path);
    void verifyOneScoredTake();

    QObject *page() const;
    QObject *pageChild(const char *name) const;

    std::unique_ptr<AudioDataDir> m_dir;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    std::unique_ptr<QProcess> m_player;
    QQuickWindow *m_window = nullptr;
    QString m_lessonPath;
    QString m_takePath;
};

void TestPracticePulse::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("TARVIK_PULSE_TEST"))
        QSKIP("Needs the private PulseAudio server that scripts/test.sh starts (it could not start, or the test "
              "runs outside the script)");
    AudioDataDir::setUpApplication();
    StartUp::configureApplication();
}

void TestPracticePulse::init()
{
    m_dir = std::make_unique<AudioDataDir>();
    // The store is one per process: it must forget the last test's folder.
    Statistics::reloadStatistics();
}

void TestPracticePulse::cleanup()
{
    if (m_player) {
        m_player->kill();
        m_player->waitForFinished(5000);
        m_player.reset();
    }
    // The page ends with the window: its running recording is discarded.
    m_engine.reset();
    m_window = nullptr;
    m_dir.reset();
}

void TestPracticePulse::openLesson(bool guided)
{
    // What this test relies on, whatever the defaults become: a take half
    // the lesson's length may end, a fixed voice threshold instead of the
    // room's calibration (which would open its dialog), and a listen window
    // long enough for a loaded machine to start the player in.
    AudioDataDir::writeSettings([guided](AppSettings &s) {
        s.language = "en";
        s.languageTitle = "English";
        s.autoCalibrate = false;
        s.autoStopRecording = true;
        s.guidedModeEnabled = guided;
        s.vadMethod = 0;
        s.vadThreshold = 20.0;
        s.autoStopSilenceDuration = 1500;
        s.minimumRecordLengthPercent = 0.5;
        s.playSignalBeforeRecording = true;
        s.playSignalAfterRecording = true;
        s.guidedListenTimeoutMs = 30000;
    });

    const std::vector<lessons::Lesson> set = lessons::lessonSet();
    std::size_t index = 0;
    while (index < set.size() && set[index].title != kLessonTitle)
        ++index;
    QVERIFY(index < set.size());
    const lessons::Lesson &lesson = set[index];
    const voice::SungLine line = lessons::LessonWriter::renderLesson(lesson);
    m_lessonPath = m_dir->path(QString::fromStdString(lesson.path()));
    QVERIFY(lessons::LessonWriter::writeLesson(lesson, line, m_lessonPath.toStdString()));

    // A faithful take, as the synthesiser sings it, then a second of
    // silence so the player never ends on a cut.
    const double lessonSeconds = static_cast<double>(line.samples.size()) / voice::SungLine::kSampleRate;
    voice::SungLine take = lessons::FaultTakes::render(set, index, lessons::Fault::Faithful, lessonSeconds);
    take.samples.resize(take.samples.size() + static_cast<std::size_t>(voice::SungLine::kSampleRate), 0);
    m_takePath = m_dir->path(QStringLiteral("played/take.wav"));
    QVERIFY(lessons::LessonWriter::writeTake(take, m_takePath.toStdString()));

    m_engine = std::make_unique<QQmlApplicationEngine>();
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    m_engine->load(StartUp::mainWindowUrl());
    QCOMPARE(m_engine->rootObjects().size(), 1);
    m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().constFirst());
    QVERIFY(m_window);
    QVERIFY(QTest::qWaitForWindowExposed(m_window));

    // As the library opens a lesson: pushed onto the window's page stack.
    QQmlExpression push(qmlContext(m_window), m_window,
                        QStringLiteral("pageArea.push(Qt.resolvedUrl(\"pages/TrainingPage.qml\"), "
                                       "{ referenceFilePath: %1 })")
                            .arg(QString::fromUtf8(QJsonDocument(QJsonArray{m_lessonPath}).toJson(QJsonDocument::Compact))
                                     .chopped(1)
                                     .mid(1)));
    push.evaluate();
    QVERIFY2(!push.hasError(), qPrintable(push.error().toString()));
    // The push has slid the page into place.
    QVERIFY(waitForState([this] {
        QObject *stack = m_window->property("pageArea").value<QObject *>();
        return page() != nullptr && page()->property("isTrainingPage").toBool() && !stack->property("busy").toBool();
    }));
    QCOMPARE(page()->property("trainingMode").toInt(), guided ? 1 : 0);
}

QObject *TestPracticePulse::page() const
{
    QObject *stack = m_window ? m_window->property("pageArea").value<QObject *>() : nullptr;
    return stack ? stack->property("currentItem").value<QObject *>() : nullptr;
}

QObject *TestPracticePulse::pageChild(const char *name) const
{
    QObject *current = page();
    return current ? current->findChild<QObject *>(QString::fromLatin1(name)) : nullptr;
}

void TestPracticePulse::playTake()
{
    play(m_takePath);
}

void TestPracticePulse::play(const QString &path)
{
    if (m_player)
        m_player->waitForFinished(kStateTimeoutMs);
    m_player = std::make_unique<QProcess>();
    m_player->start(QStringLiteral("paplay"), {path});
    QVERIFY2(m_player->waitForStarted(10000), "paplay did not start");
}

void TestPracticePulse::verifyOneScoredTake()
{
    QObject *current = page();
    QVERIFY2(waitForState([current] { return !current->property("userFilePath").toString().isEmpty(); }),
             "the take did not end by itself");
    QVERIFY2(current->property("hasSimilarityScore").toBool(), "the take was not scored");
    QVERIFY(waitForState([this] { return m_player->state() == QProcess::NotRunning; }));
    QCOMPARE(m_player->exitStatus(), QProcess::NormalExit);
    QCOMPARE(m_player->exitCode(), 0);

    // Saved among the recordings.
    const QString takePath = current->property("userFilePath").toString();
    QCOMPARE(QFileInfo(takePath).absolutePath(), QFileInfo(m_dir->records()).absoluteFilePath());
    QVERIFY(QFileInfo(takePath).size() > 44);

    // Both scores shown; a faithful take scores high.
    const double similarity = current->property("shapeSimilarity").toDouble();
    const double tonalError = current->property("tonalErrorPercent").toDouble();
    qInfo("take %s: similarity %.1f %%, tonal error %.1f %%", qPrintable(QFileInfo(takePath).fileName()), similarity,
          tonalError);
    QVERIFY(current->property("hasTonalError").toBool());
    for (const char *metric : {"similarityMetric", "tonalErrorMetric"}) {
        QObject *value = pageChild(metric)->findChild<QObject *>(QStringLiteral("valueText"));
        QVERIFY(value);
        QVERIFY2(value->property("text").toString().endsWith(QLatin1Char('%')),
                 qPrintable(value->property("text").toString()));
    }
    QVERIFY2(similarity > 80.0, qPrintable(QString::number(similarity)));

    // Stored once, with one history entry that names the take.
    const QJsonObject statistics = m_dir->readStatisticsJson();
    QCOMPARE(storedResults(statistics.value(QStringLiteral("items")).toArray()), 1);
    const QJsonArray history = statistics.value(QStringLiteral("history")).toArray();
    QCOMPARE(history.size(), 1);
    QCOMPARE(history.at(0).toObject().value(QStringLiteral("userRecordPath")).toString(),
             QDir(m_dir->dataDir()).relativeFilePath(takePath));
    QCOMPARE(QDir(m_dir->records()).entryList({QStringLiteral("*.wav")}, QDir::Files).size(), 1);
}

// Recording starts by itself when the page opens (after its before-beep);
// the take played into the microphone ends by the detector.
void TestPracticePulse::automaticTakeIsRecordedScoredAndStored()
{
    openLesson(false);
    QObject *audio = pageChild("trainingAudioApi");
    QVERIFY(audio);
    QVERIFY2(waitForState([audio] { return audio->property("isRecording").toBool(); }),
             "the page did not start recording by itself");
    QObject *hint = pageChild("hintLabel");
    QCOMPARE(hint->property("text").toString(), QStringLiteral("Listening..."));
    playTake();
    verifyOneScoredTake();
}

// The start button plays the lesson (heard in the microphone too, but not
// recorded: nothing records while it plays); the take is played once the
// listen window has opened.
void TestPracticePulse::guidedAttemptIsRecordedScoredAndStored()
{
    openLesson(true);
    startGuidedAttempt();
    playTake();
    verifyOneScoredTake();
    QCOMPARE(page()->property("guidedState").toInt(), page()->property("gsIdle").toInt());
    QVERIFY(!page()->property("guidedTimedOut").toBool());
}

void TestPracticePulse::click(QQuickItem *item)
{
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
}

void TestPracticePulse::startGuidedAttempt()
{
    QObject *current = page();
    QObject *audio = pageChild("trainingAudioApi");
    auto *button = qobject_cast<QQuickItem *>(pageChild("guidedPlayBtn"));
    QVERIFY(audio && button);
    QVERIFY(waitForState([button] { return button->isVisible() && button->width() > 0; }));
    QVERIFY(!audio->property("isRecording").toBool());
    const QPointF centre = button->mapToScene(QPointF(button->width() / 2, button->height() / 2));
    QVERIFY2(QRectF(0, 0, m_window->width(), m_window->height()).contains(centre),
             qPrintable(QStringLiteral("the start button's centre (%1, %2) lies outside the %3 x %4 window")
                            .arg(centre.x())
                            .arg(centre.y())
                            .arg(m_window->width())
                            .arg(m_window->height())));
    QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());

    const int gsPlaying = current->property("gsPlaying").toInt();
    const int gsListening = current->property("gsListening").toInt();
    QVERIFY2(waitForState([current, gsPlaying] { return current->property("guidedState").toInt() == gsPlaying; }),
             "the lesson did not start playing");
    QVERIFY2(waitForState([current, gsListening] { return current->property("guidedState").toInt() == gsListening; }),
             "the listen window did not open after the lesson");
    QVERIFY(audio->property("isRecording").toBool());
}

// The recordings folder cannot be written (a regular file stands in its
// place, as a full disk refuses the file): the take that ends is held, the
// page says why and waits, recording nothing; once the folder is back,
// "Save again" stores and scores that very take.
void TestPracticePulse::failedSaveIsHeldUntilSavedAgain_data()
{
    QTest::addColumn<bool>("guided");
    QTest::addRow("automatic") << false;
    QTest::addRow("guided") << true;
}

void TestPracticePulse::failedSaveIsHeldUntilSavedAgain()
{
    QFETCH(bool, guided);
    openLesson(guided);
    QObject *current = page();
    QObject *audio = pageChild("trainingAudioApi");
    if (guided)
        startGuidedAttempt();
    QVERIFY(waitForState([audio] { return audio->property("isRecording").toBool(); }));
    QVERIFY(QDir(m_dir->records()).removeRecursively());
    QFile blocker(m_dir->records());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    playTake();
    auto *saveAgain = qobject_cast<QQuickItem *>(pageChild("saveAgainButton"));
    QVERIFY(saveAgain);
    QVERIFY2(waitForState([saveAgain] { return saveAgain->isVisible(); }), "the failed save offered no way on");
    QVERIFY(pageChild("takeNotice")->property("text").toString().startsWith(QStringLiteral("The take could not be saved: ")));
    QVERIFY(!current->property("hasSimilarityScore").toBool());
    QTest::qWait(1500);
    QVERIFY2(!audio->property("isRecording").toBool(), "a new recording started over the unsaved take");

    QVERIFY(QFile::remove(m_dir->records()));
    QVERIFY(QDir().mkpath(m_dir->records()));
    click(saveAgain);
    verifyOneScoredTake();
    QVERIFY(!saveAgain->isVisible());
    QCOMPARE(pageChild("takeNotice")->property("text").toString(), QString());
    if (guided)
        QVERIFY(qobject_cast<QQuickItem *>(pageChild("guidedPlayBtn"))->isVisible());
    else
        QVERIFY2(waitForState([audio] { return audio->property("isRecording").toBool(); }),
                 "recording did not go on after the take was saved");
}

// The server dies mid-take and comes back at once (as when the user's sound
// system restarts): the take ends and the page records again on the new
// server without restarting the application, by itself or, when its
// automatic restart came before the toolkit had reconnected, through "Try
// again", which it then offers instead of idling. A cough is rejected and
// dropped, and the take that follows is scored alone. No QML warning from
// the moment the server dies.
void TestPracticePulse::restartedServerIsUsedAfterTryAgain()
{
    const QString pulseDir = qEnvironmentVariable("TARVIK_PULSE_DIR");
    if (pulseDir.isEmpty())
        QSKIP("Needs scripts/test.sh's private server folder (TARVIK_PULSE_DIR) to restart the server");
    openLesson(false);
    QObject *current = page();
    QObject *audio = pageChild("trainingAudioApi");
    QVERIFY(waitForState([audio] { return audio->property("isRecording").toBool(); }));
    // From here on: what the page says about the lost server must come
    // without a warning (the opening itself is another matter).
    const QmlWarnings warnings;

    QFile pidFile(pulseDir + QStringLiteral("/run/pid"));
    QVERIFY(pidFile.open(QIODevice::ReadOnly));
    const pid_t server = static_cast<pid_t>(pidFile.readAll().trimmed().toLongLong());
    QVERIFY(server > 0);
    QCOMPARE(::kill(server, SIGKILL), 0);
    // The toolkit reconnects once, a few seconds after losing the server, and
    // gives up for good when it is not back by then; the page tells the user
    // so after a second failed try (see the practice cycle's tests).
    QProcess restart;
    restart.start(QStringLiteral(TARVIK_PULSE_SCRIPT), {QStringLiteral("start"), pulseDir});
    QVERIFY(restart.waitForFinished(30000));
    QCOMPARE(restart.exitCode(), 0);
    QVERIFY2(waitForState([audio] { return audio->property("microphoneLost").toBool(); }),
             "the take did not end when the server died");
    auto *retry = qobject_cast<QQuickItem *>(pageChild("retryMicrophoneButton"));
    QVERIFY(retry);
    QVERIFY2(waitForState([audio, retry] { return audio->property("isRecording").toBool() || retry->isVisible(); }),
             "the page neither recorded again nor offered a way on");
    if (retry->isVisible()) {
        QCOMPARE(pageChild("takeNotice")->property("text").toString(),
                 QStringLiteral("No microphone is available. Check that one is connected, then try again."));
        QCOMPARE(pageChild("hintLabel")->property("text").toString(), QStringLiteral("No microphone"));
    }
    // The toolkit connects to the new server on its own time: as a user
    // would, press again while the page still offers it.
    for (int attempt = 0; attempt < 5 && !audio->property("isRecording").toBool(); ++attempt) {
        QVERIFY(waitForState([retry] { return retry->isVisible() && retry->width() > 0; }));
        const QPointF centre = retry->mapToScene(QPointF(retry->width() / 2, retry->height() / 2));
        QTest::mouseClick(m_window, Qt::LeftButton, Qt::NoModifier, centre.toPoint());
        waitFor([audio] { return audio->property("isRecording").toBool(); }, 5000);
    }
    QVERIFY2(audio->property("isRecording").toBool(), "the page did not record on the new server");
    QVERIFY(!retry->isVisible());
    // Said until a take succeeds.
    QVERIFY(audio->property("microphoneLost").toBool());

    // A cough, shorter than the shortest take: heard, rejected, dropped.
    voice::SungLine cough;
    for (int n = 0; n < 2400; ++n)
        cough.samples.push_back(static_cast<int16_t>(6000.0 * std::sin(2.0 * std::numbers::pi * 180.0 * n / 8000.0)));
    cough.samples.resize(cough.samples.size() + 8000, 0);
    const QString coughPath = m_dir->path(QStringLiteral("played/cough.wav"));
    QVERIFY(lessons::LessonWriter::writeTake(cough, coughPath.toStdString()));
    play(coughPath);
    QVERIFY2(waitForState([audio] { return audio->property("isVoiceDetected").toBool(); }), "the cough was not heard");
    QVERIFY(waitForState([audio] { return !audio->property("isVoiceDetected").toBool(); }));
    QVERIFY2(audio->property("isRecording").toBool(), "the cough ended the take");

    const QString lostTake = current->property("userFilePath").toString();
    playTake();
    QVERIFY2(waitForState([current, lostTake] {
                 const QString path = current->property("userFilePath").toString();
                 return !path.isEmpty() && path != lostTake;
             }),
             "the take did not end by itself");
    QVERIFY2(current->property("hasSimilarityScore").toBool(), "the take was not scored");
    QVERIFY2(current->property("shapeSimilarity").toDouble() > 80.0,
             qPrintable(QString::number(current->property("shapeSimilarity").toDouble())));
    QVERIFY(!audio->property("microphoneLost").toBool());
    QCOMPARE(pageChild("takeNotice")->property("text").toString(), QString());

    // The take holds its own span and its margins, nothing of the cough 1 s
    // before it.
    QFile saved(current->property("userFilePath").toString());
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const double savedSeconds = static_cast<double>(saved.size() - 44) / 2.0 / 8000.0;
    QFile played(m_takePath);
    QVERIFY(played.open(QIODevice::ReadOnly));
    const double playedSeconds = static_cast<double>(played.size() - 44) / 2.0 / 8000.0;
    qInfo("saved take %.2f s of a played take of %.2f s", savedSeconds, playedSeconds);
    QVERIFY2(savedSeconds < playedSeconds + 0.5, qPrintable(QString::number(savedSeconds)));

    const QJsonArray history = m_dir->readStatisticsJson().value(QStringLiteral("history")).toArray();
    QCOMPARE(history.size(), 1);
    QCOMPARE(history.at(0).toObject().value(QStringLiteral("userRecordPath")).toString(),
             QDir(m_dir->dataDir()).relativeFilePath(saved.fileName()));
    QVERIFY2(QmlWarnings::messages().isEmpty(), qPrintable(QmlWarnings::messages().join(u'\n')));
}

namespace {

// Runs pactl on the private server; its output, trimmed, or nothing when it
// failed.
std::optional<QString> pactl(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    if (!process.waitForFinished(10000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        qWarning("pactl %s: %s", qPrintable(arguments.join(u' ')), process.readAllStandardError().constData());
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// A sink of its own that the player's stream is moved to, so that what is
// done to it leaves the microphone (the other sink's monitor) alone.
class OutputSink
{
public:
    OutputSink()
        : m_module(pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                          QStringLiteral("sink_name=vout")})
                       .value_or(QString()))
        // pacmd's way in: pactl cannot end a stream.
        , m_commandLine(pactl({QStringLiteral("load-module"), QStringLiteral("module-cli-protocol-unix")})
                            .value_or(QString()))
    {
    }
    ~OutputSink()
    {
        for (const QString &module : {m_module, m_commandLine})
            if (!module.isEmpty())
                pactl({QStringLiteral("unload-module"), module});
    }
    OutputSink(const OutputSink &) = delete;
    OutputSink &operator=(const OutputSink &) = delete;

    bool isLoaded() const { return !m_module.isEmpty() && !m_commandLine.isEmpty(); }
    // Every stream playing into any sink.
    static QStringList streams()
    {
        QStringList found;
        for (const QString &line :
             pactl({QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")})
                 .value_or(QString())
                 .split(u'\n')) {
            const QStringList fields = line.split(u'\t');
            if (fields.size() > 1)
                found << fields.at(0);
        }
        return found;
    }
    static bool take(const QString &stream)
    {
        return pactl({QStringLiteral("move-sink-input"), stream, QStringLiteral("vout")}).has_value();
    }
    // Ends a stream as the server does when it drops a client's stream.
    static bool kill(const QString &stream)
    {
        QProcess process;
        process.start(QStringLiteral("pacmd"), {QStringLiteral("kill-sink-input"), stream});
        return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }
    static bool suspend()
    {
        return pactl({QStringLiteral("suspend-sink"), QStringLiteral("vout"), QStringLiteral("1")}).has_value();
    }

private:
    QString m_module;
    QString m_commandLine;
};

} // namespace

// "Play Reference" in automatic mode, on a sink of its own: half a second
// into the lesson the server drops the player's stream, or the sink is
// suspended (the player stays "playing" with its position standing still),
// or nothing happens. A lost output ends the playback well before the lesson
// would have, the page says so, and the recording goes on; a playback that
// ends by itself says nothing.
void TestPracticePulse::lostOutputEndsThePlayback_data()
{
    QTest::addColumn<QString>("loss");
    QTest::addRow("stream killed") << "kill";
    QTest::addRow("sink suspended") << "suspend";
    QTest::addRow("played to the end") << "";
}

void TestPracticePulse::lostOutputEndsThePlayback()
{
    QFETCH(QString, loss);
    OutputSink sink;
    QVERIFY2(sink.isLoaded(), "pactl could not load a sink");
    openLesson(false);
    QObject *current = page();
    QObject *audio = pageChild("trainingAudioApi");
    QVERIFY(waitForState([audio] { return audio->property("isRecording").toBool(); }));
    const QmlWarnings warnings;

    auto *play = qobject_cast<QQuickItem *>(pageChild("playReferenceBtn"));
    QVERIFY(play);
    auto *button = play->findChild<QQuickItem *>(QStringLiteral("button"));
    QVERIFY(button);
    const QStringList before = OutputSink::streams();
    click(button);
    QElapsedTimer clock;
    clock.start();
    QVERIFY2(waitForState([current] { return current->property("isAnyPlaybackActive").toBool(); }),
             "the lesson did not start playing");
    QVERIFY(!audio->property("isRecording").toBool());
    const qint64 started = clock.elapsed();
    QStringList player;
    QVERIFY(waitForState([&player, &before] {
        player = OutputSink::streams();
        for (const QString &stream : before)
            player.removeAll(stream);
        return player.size() == 1;
    }));
    QVERIFY(OutputSink::take(player.constFirst()));
    QTest::qWait(500);
    QVERIFY2(current->property("isAnyPlaybackActive").toBool(), "the playback ended at once");
    if (loss == QLatin1String("kill"))
        QVERIFY(OutputSink::kill(player.constFirst()));
    else if (loss == QLatin1String("suspend"))
        QVERIFY(OutputSink::suspend());
    QVERIFY2(waitForState([current] { return !current->property("isAnyPlaybackActive").toBool(); }),
             "the playback never ended");
    const qint64 played = clock.elapsed() - started;
    const double lessonMs = 1000.0 * static_cast<double>(QFileInfo(m_lessonPath).size() - 44) / 2.0 / 8000.0;
    qInfo("played for %lld ms of a %.0f ms lesson", static_cast<long long>(played), lessonMs);
    QObject *notice = pageChild("takeNotice");
    if (!loss.isEmpty()) {
        QVERIFY2(played < lessonMs - 1000.0, qPrintable(QString::number(played)));
        QCOMPARE(notice->property("text").toString(),
                 QStringLiteral("The sound output was lost, so the playback ended."));
    } else {
        QVERIFY2(played > lessonMs - 500.0, qPrintable(QString::number(played)));
        QCOMPARE(notice->property("text").toString(), QString());
    }
    QVERIFY2(waitForState([audio] { return audio->property("isRecording").toBool(); }),
             "recording did not go on after the playback");
    QVERIFY2(QmlWarnings::messages().isEmpty(), qPrintable(QmlWarnings::messages().join(u'\n')));
}

QTEST_MAIN(TestPracticePulse)
#include "tst_practicepulse.moc"

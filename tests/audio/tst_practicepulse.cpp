// The practice page end to end on the real device path: the application's
// own window (Main.qml, as the program loads it) opens a shipped lesson on
// the practice page, and a faithful take of it, synthesised by the voice the
// lessons are made with, is played into the private PulseAudio server's
// microphone (scripts/test.sh starts it and sets TARVIK_PULSE_TEST). The
// take must be recorded, end by itself, be saved, scored fairly and stored
// once, in automatic mode and in a guided attempt started by its button.

#include "api/helpers/statistics.h"
#include "audiotestsupport.h"
#include "faulttakes.h"
#include "lessonwriter.h"
#include "startup.h"

#include <QDir>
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

#include <functional>
#include <memory>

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

private:
    // Writes the settings, the lesson and the take, loads the window and
    // opens the lesson on the practice page.
    void openLesson(bool guided);
    void playTake();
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
    m_player = std::make_unique<QProcess>();
    m_player->start(QStringLiteral("paplay"), {m_takePath});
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
    playTake();
    verifyOneScoredTake();
    QCOMPARE(current->property("guidedState").toInt(), current->property("gsIdle").toInt());
    QVERIFY(!current->property("guidedTimedOut").toBool());
}

QTEST_MAIN(TestPracticePulse)
#include "tst_practicepulse.moc"

// The default settings decide what a singer gets: whether a take ends by
// itself, whether it is scored at all, and how a wrong melody scores. These
// tests sing generated takes of shipped lessons through the audio object's
// automatic stop and the practice page's own scoring objects with the
// defaults, so
// a change of a default, of the detector or of the alignment that treats a
// singer unfairly shows here. bench/README.md has the measurements over the
// whole lesson set that chose the defaults.

#include "api/helpers/settings.h"
#include "datadirfixture.h"
#include "faulttakes.h"
#include "lessonwriter.h"
#include "pageroad.h"
#include "voicedspans.h"
#include "voicesynth.h"

#include <QDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

using lessons::Fault;
using lessons::FaultTakes;

Q_DECLARE_METATYPE(Fault)

namespace {

// Index of a lesson of the shipped set by its title.
std::size_t lessonIndex(const std::vector<lessons::Lesson> &set, const std::string &title)
{
    for (std::size_t i = 0; i < set.size(); ++i)
        if (set[i].title == title)
            return i;
    return set.size();
}

} // namespace

class TestScoringDefaults : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void automaticStop_data();
    void automaticStop();
    void distanceLimit_data();
    void distanceLimit();
    void wrongMelodyScoresLow_data();
    void wrongMelodyScoresLow();
    void silenceAroundTake_data();
    void silenceAroundTake();
    void clippedTakeUnderHarvest();
    void effectTakesAreRepeatable_data();
    void effectTakesAreRepeatable();

private:
    struct Analysed
    {
        std::size_t index = 0;
        int samples = 0;
        QString path;
    };

    const Analysed &lesson(const std::string &title);
    voice::SungLine take(const Analysed &lesson, Fault fault) const;
    scoring::Score score(const std::string &title, Fault fault);
    scoring::Score score(const std::string &title, const voice::SungLine &line);

    std::vector<lessons::Lesson> m_set;
    std::unique_ptr<DataDirFixture> m_dataDir;
    std::map<std::string, Analysed> m_lessons;
    int m_takes = 0;
};

void TestScoringDefaults::initTestCase()
{
    DataDirFixture::setUpApplication();
    m_dataDir = std::make_unique<DataDirFixture>();
    QDir().mkpath(m_dataDir->path(QStringLiteral("takes")));
    m_set = lessons::lessonSet();
}

void TestScoringDefaults::init()
{
    Settings::saveSettings(Settings::getDefaultSettings());
}

const TestScoringDefaults::Analysed &TestScoringDefaults::lesson(const std::string &title)
{
    const auto found = m_lessons.find(title);
    if (found != m_lessons.end())
        return found->second;
    Analysed analysed;
    analysed.index = lessonIndex(m_set, title);
    if (analysed.index >= m_set.size())
        qFatal("no shipped lesson is titled %s", title.c_str());
    const lessons::Lesson &l = m_set[analysed.index];
    analysed.path = m_dataDir->path(QStringLiteral("takes/lesson%1.wav").arg(analysed.index));
    const voice::SungLine line = lessons::LessonWriter::renderLesson(l);
    lessons::LessonWriter::writeLesson(l, line, analysed.path.toStdString());
    analysed.samples = static_cast<int>(line.samples.size());
    return m_lessons.emplace(title, std::move(analysed)).first->second;
}

voice::SungLine TestScoringDefaults::take(const Analysed &lesson, Fault fault) const
{
    return FaultTakes::render(m_set, lesson.index, fault, lesson.samples / voice::SungLine::kSampleRate);
}

scoring::Score TestScoringDefaults::score(const std::string &title, Fault fault)
{
    return score(title, take(lesson(title), fault));
}

scoring::Score TestScoringDefaults::score(const std::string &title, const voice::SungLine &line)
{
    const Analysed &l = lesson(title);
    const QString path = m_dataDir->path(QStringLiteral("takes/take%1.wav").arg(m_takes++));
    lessons::LessonWriter::writeTake(line, path.toStdString());
    scoring::PageRoad road;
    if (!road.openLesson(l.path))
        qFatal("%s", qPrintable(road.error()));
    return road.score(path);
}

// A faithful take ends by itself with every detector, calibrated on the
// room or not (an uncalibrated first take must start and stop too); half of
// the phrase is too short where the detector's span allows telling it apart.
void TestScoringDefaults::automaticStop_data()
{
    QTest::addColumn<std::string>("title");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("calibrated");
    QTest::addColumn<bool>("stops");

    const std::string scale = "2 Five-note scale, baritone";
    const std::string swell = "6 Slow swell on two notes";
    for (int method = 0; method <= 3; ++method) {
        QTest::addRow("faithful, method %d", method) << scale << Fault::Faithful << method << true << true;
        QTest::addRow("15 %% faster, method %d", method) << scale << Fault::FaithfulFaster << method << true << true;
    }
    QTest::newRow("faithful, energy, uncalibrated") << scale << Fault::Faithful << 0 << false << true;
    QTest::newRow("faster, energy, uncalibrated") << swell << Fault::FaithfulFaster << 0 << false << true;
    // The energy detector's span reaches further into onsets and releases
    // (a faithful take spans about 93 % of the lesson, against 84 % for the
    // autocorrelation detector), which takes half of the phrase just past
    // half of the lesson; with the autocorrelation detector it stays short.
    QTest::newRow("half the phrase, autocorrelation") << scale << Fault::HalfPhrase << 1 << true << false;
    QTest::newRow("half the phrase, autocorrelation, swell") << swell << Fault::HalfPhrase << 1 << true << false;
}

void TestScoringDefaults::automaticStop()
{
    QFETCH(std::string, title);
    QFETCH(Fault, fault);
    QFETCH(int, method);
    QFETCH(bool, calibrated);
    QFETCH(bool, stops);

    const Analysed &l = lesson(title);
    if (calibrated)
        scoring::calibrateDetectors(scoring::pcmBytes(voice::VoiceSynth::silence(3.0, 7).samples));
    AppSettings settings = Settings::loadSettings();
    settings.vadMethod = method;
    Settings::saveSettings(settings);

    // As a microphone hears it: the room before the take and after it.
    std::vector<int16_t> audio = voice::VoiceSynth::silence(0.5, 11).samples;
    const std::vector<int16_t> sung = take(l, fault).samples;
    audio.insert(audio.end(), sung.begin(), sung.end());
    const std::vector<int16_t> after = voice::VoiceSynth::silence(2.5, 13).samples;
    audio.insert(audio.end(), after.begin(), after.end());

    // The practice page's minimum length.
    const int minimum = static_cast<int>(std::floor(l.samples * settings.minimumRecordLengthPercent));
    const scoring::Recording recording = scoring::record(scoring::pcmBytes(audio), minimum);
    QCOMPARE(recording.stoppedItself, stops);
}

// Silence and noise from the microphone are dropped, never stored as a 0 %
// result: as holding no sung note (the alignment never runs) or by the
// distance limit; a faithful take is kept.
void TestScoringDefaults::distanceLimit_data()
{
    QTest::addColumn<std::string>("title");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<bool>("dropped");

    const std::string scale = "2 Five-note scale, baritone";
    const std::string song = "2 Scale with a turn";
    QTest::newRow("faithful") << scale << Fault::Faithful << false;
    QTest::newRow("another voice") << song << Fault::OtherVoice << false;
    QTest::newRow("15 % slower") << song << Fault::FaithfulSlower << false;
    QTest::newRow("silence") << scale << Fault::Silence << true;
    QTest::newRow("white noise") << scale << Fault::WhiteNoise << true;
    QTest::newRow("white noise, another lesson") << song << Fault::WhiteNoise << true;
}

void TestScoringDefaults::distanceLimit()
{
    QFETCH(std::string, title);
    QFETCH(Fault, fault);
    QFETCH(bool, dropped);

    const scoring::Score s = score(title, fault);
    QVERIFY2(s.kept != dropped, qPrintable(QStringLiteral("cost %1").arg(s.cost)));
    QCOMPARE(std::isnan(s.cost) || s.cost >= Settings::getDefaultSettings().dtwDistanceLimit, dropped);
}

// The alignment must not squeeze a wrong melody into the lesson's shape: an
// inverted melody scores low while the faithful take of the same lesson
// scores high.
void TestScoringDefaults::wrongMelodyScoresLow_data()
{
    QTest::addColumn<std::string>("title");
    QTest::addColumn<Fault>("fault");
    QTest::addColumn<double>("atLeast");
    QTest::addColumn<double>("atMost");

    const std::string scale = "2 Five-note scale, baritone";
    const std::string swell = "6 Slow swell on two notes";
    QTest::newRow("scale, faithful") << scale << Fault::Faithful << 95.0 << 100.0;
    QTest::newRow("scale, inverted") << scale << Fault::Inverted << 0.0 << 10.0;
    QTest::newRow("swell, faithful") << swell << Fault::Faithful << 95.0 << 100.0;
    QTest::newRow("swell, inverted") << swell << Fault::Inverted << 0.0 << 10.0;
    // Deletions must stay cheap enough for a quicker singer: another voice
    // 15 % faster (time-stretched, pitch kept) lost the song's shape when
    // each deletion cost 0.5 % of the cost so far.
    const std::string ode = "3 Ode to Joy, alto";
    QTest::newRow("song, another singer 15 % faster") << ode << Fault::SecondVoiceFaster15 << 95.0 << 100.0;
    QTest::newRow("song, room reverb") << ode << Fault::RoomReverb << 95.0 << 100.0;
    QTest::newRow("song, inverted") << ode << Fault::Inverted << 0.0 << 10.0;
}

void TestScoringDefaults::wrongMelodyScoresLow()
{
    QFETCH(std::string, title);
    QFETCH(Fault, fault);
    QFETCH(double, atLeast);
    QFETCH(double, atMost);

    const scoring::Score s = score(title, fault);
    QVERIFY2(s.cost < Settings::getDefaultSettings().dtwDistanceLimit, qPrintable(QStringLiteral("cost %1").arg(s.cost)));
    const double similarity = s.kept ? s.similarity : 0.0;
    QVERIFY2(similarity >= atLeast && similarity <= atMost, qPrintable(QStringLiteral("similarity %1").arg(similarity)));
}

// A take stopped by hand long after the last note, or started long before
// the first, scores as the same take stopped at once, also when the quiet
// around it is digital silence (exact zeros, as from a muted or suspended
// source).
void TestScoringDefaults::silenceAroundTake_data()
{
    QTest::addColumn<std::string>("title");
    QTest::addColumn<double>("before");
    QTest::addColumn<double>("after");

    const std::string scale = "2 Five-note scale, baritone";
    const std::string song = "2 Scale with a turn";
    QTest::newRow("20 s after") << scale << 0.0 << 20.0;
    QTest::newRow("20 s before") << scale << 20.0 << 0.0;
    QTest::newRow("10 s on both sides") << scale << 10.0 << 10.0;
    QTest::newRow("20 s after, another lesson") << song << 0.0 << 20.0;
}

void TestScoringDefaults::silenceAroundTake()
{
    QFETCH(std::string, title);
    QFETCH(double, before);
    QFETCH(double, after);

    const voice::SungLine sung = take(lesson(title), Fault::Faithful);
    const scoring::Score atOnce = score(title, sung);
    QVERIFY(atOnce.kept);

    voice::SungLine padded = sung;
    padded.samples.assign(static_cast<std::size_t>(before * voice::SungLine::kSampleRate), 0);
    padded.samples.insert(padded.samples.end(), sung.samples.begin(), sung.samples.end());
    padded.samples.resize(padded.samples.size() + static_cast<std::size_t>(after * voice::SungLine::kSampleRate), 0);
    const scoring::Score late = score(title, padded);
    QVERIFY2(late.kept, qPrintable(QStringLiteral("cost %1").arg(late.cost)));
    QVERIFY2(std::fabs(late.similarity - atOnce.similarity) < 0.5 && std::fabs(late.tonalError - atOnce.tonalError) < 0.5,
             qPrintable(QStringLiteral("%1 / %2 % against %3 / %4 %")
                            .arg(late.similarity)
                            .arg(late.tonalError)
                            .arg(atOnce.similarity)
                            .arg(atOnce.tonalError)));
}

// Not a default, but the same road: a take clipped 20 dB over full scale,
// scored with Harvest chosen. The lesson's 262 Hz note, whose half period is
// the cheaper in every frame among the flat tops, kept to its period only by
// what leaving it costs the path; charging its subharmonic there as well
// (the odd harmonics' check below 320 Hz) sent it to 525 Hz, 63 % similar.
void TestScoringDefaults::clippedTakeUnderHarvest()
{
    AppSettings harvest = Settings::getDefaultSettings();
    harvest.algorithm = "Harvest";
    Settings::saveSettings(harvest);
    const scoring::Score s = score("4 Triad with octave, alto", Fault::Clipped20);
    QVERIFY2(s.kept && s.similarity > 95.0,
             qPrintable(QStringLiteral("%1 / %2 %, cost %3").arg(s.similarity).arg(s.tonalError).arg(s.cost)));
}

void TestScoringDefaults::effectTakesAreRepeatable_data()
{
    QTest::addColumn<Fault>("fault");
    QTest::newRow("room reverb") << Fault::RoomReverb;
    QTest::newRow("hall reverb") << Fault::HallReverb;
    QTest::newRow("time-stretched") << Fault::SecondVoiceFaster15;
}

// A take made through an outside effect is the same take every time: the
// scores these tests and the benchmarks compare must not move from one run
// to the next by themselves (a dither seeded afresh moved a reverberant
// take's similarity by up to 3 points).
void TestScoringDefaults::effectTakesAreRepeatable()
{
    QFETCH(Fault, fault);
    const Analysed &l = lesson("3 Ode to Joy, alto");
    const voice::SungLine first = take(l, fault);
    const voice::SungLine second = take(l, fault);
    QVERIFY(!first.samples.empty());
    QCOMPARE(second.samples.size(), first.samples.size());
    const auto differ = std::mismatch(first.samples.begin(), first.samples.end(), second.samples.begin());
    QVERIFY2(differ.first == first.samples.end(),
             qPrintable(QStringLiteral("first difference at sample %1")
                            .arg(std::distance(first.samples.begin(), differ.first))));
}

QTEST_MAIN(TestScoringDefaults)
#include "tst_scoringdefaults.moc"

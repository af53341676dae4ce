// The built-in lesson set as the program meets it: written to disk by the
// generator, opened through the WAV layer, titled and captioned from the file
// names as the practice page does, pitch-tracked with the default tracker,
// and test takes scored against their lessons through the UMP contours.

#include "dsp/pitchextraction.h"
#include "lessonset.h"
#include "lessonwriter.h"
#include "services/helpers/wavebyteorder.h"
#include "services/helpers/wavereader.h"
#include "services/umpservice.h"
#include "services/wavfileservice.h"

#include <QDirIterator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <map>

using lessons::Lesson;
using lessons::LessonWriter;
using lessons::TakeKind;
using lessons::TestTake;

namespace {

// The program's defaults: RAPT at 8000 Hz, 32-sample frames, 80 to 1000 Hz.
constexpr int kShift = 32;      // [samples]
// With kShift this makes one pitch frame 4 ms long: frame i stands at sample i * 32, so frame 250
// is one second into the wave.
constexpr double kFs = 8000.0;  // [Hz]
constexpr double kMinF0 = 80.0; // [Hz]
constexpr double kMaxF0 = 1000.0;

// What the tests need from one WAV file, copied out so that the open file can be dropped. The zero
// and empty defaults double as the failure value of open().
struct Recording
{
    std::vector<double> wave;
    std::vector<CuePointData> cuePoints;
    uint32_t sampleRate = 0;
    uint16_t channels = 0;
    uint16_t bits = 0;
};

// A file that can't be opened, or has no format chunk, yields a default Recording instead of an
// error. Callers must therefore check a field, such as a non-empty wave, before trusting the
// result.
Recording open(const QString &path)
{
    const WaveFilePtr file = waveOpenFile(path.toStdString());
    if (!file || !file->formatChunk)
        return {};
    Recording recording{WavFileService::readWaveData(file.get()), WavFileService::readCuePoints(file.get())};
    // The format chunk holds its numbers as little-endian bytes, so each one is converted before
    // it can be compared with a plain integer.
    recording.sampleRate = littleEndianBytesToUInt32(file->formatChunk->sampleRate);
    recording.channels = littleEndianBytesToUInt16(file->formatChunk->numberOfChannels);
    recording.bits = littleEndianBytesToUInt16(file->formatChunk->significantBitsPerSample);
    return recording;
}

// Gives one F0 value in Hz per kShift samples, with 0 or less read as unvoiced by the tests below.
// A failed run is returned as an empty vector, which callers have to tell apart from a contour
// that is merely unvoiced.
std::vector<double> track(const std::vector<double> &wave)
{
    const dsp::PitchExtraction rapt(kShift, kFs, kMinF0, kMaxF0, 0.0, dsp::PitchExtraction::kRapt);
    std::vector<double> f0;
    return rapt.Run(wave, &f0, nullptr, nullptr) ? f0 : std::vector<double>{};
}

// The practice page's title and nucleus captions of a lesson file name.
QString titleOf(const QString &fileName)
{
    // Cuts the first ".wav" by position, so the name passed in must contain that suffix.
    const QString name = QString(fileName).replace(fileName.indexOf(".wav"), 4, QString());
    const qsizetype open = name.indexOf('(');
    const qsizetype close = open < 0 ? -1 : name.indexOf(')', open);
    // One comparison covers three cases. Without parentheses both positions are -1 and -1 > 0
    // fails; with no closing one, close is -1; with "()" close equals open + 1. In each of them
    // inside stays empty and the whole name becomes the title.
    const QString inside = close > open + 1 ? name.mid(open + 1, close - open - 1) : QString();
    return inside.isEmpty() ? name : inside;
}

// Reduces a file name to its comma-separated captions. For example "03 Scale - la, le (Up,
// down).wav" loses its suffix, then "(Up, down)", then "03 Scale - ", and gives "la" and "le".
QStringList captionsOf(const QString &fileName)
{
    QString name = QString(fileName).replace(fileName.indexOf(".wav"), 4, QString());
    // The bracketed title has to go first: a comma inside it would otherwise split into extra
    // captions, and a dash inside it could be taken for the end of the prefix.
    name.remove(QRegularExpression(QStringLiteral("\\([^)]*\\)")));
    // Drops a prefix that ends in a dash with white space before it. The dash must come before the
    // first comma, and a hyphen inside a syllable, as in "la-la", is kept.
    name.replace(QRegularExpression(QStringLiteral("^[^,]*?\\s-\\s*")), QString());
    // Handles names with a number but no dash: "12 la, le" becomes "la, le".
    name.replace(QRegularExpression(QStringLiteral("^\\s*\\d+\\s*")), QString());
    QStringList captions = name.split(',');
    for (QString &caption : captions)
        caption = caption.trimmed();
    return captions;
}

// Keeps the cue points in file order, which the tests rely on when they match nucleus i to label
// n1, n2 and so on.
std::vector<CuePointData> nucleiOf(const std::vector<CuePointData> &cuePoints)
{
    std::vector<CuePointData> nuclei;
    std::copy_if(cuePoints.begin(), cuePoints.end(), std::back_inserter(nuclei),
                 [](const CuePointData &cue) { return cue.type == NUCLEUS; });
    return nuclei;
}

// Cents above 55 Hz, so that a transposition is an offset.
std::vector<double> toCents(std::vector<double> f0)
{
    // Zero stays the mark for an unvoiced frame. A voiced value can't collide with it as long as
    // it respects the tracker's 80 Hz floor, which is already about 649 cents; 110 Hz gives 1200.
    for (double &value : f0)
        value = value > 0.0 ? 1200.0 * std::log2(value / 55.0) : 0.0;
    return f0;
}

// Nucleus points of a scoring UMP contour (50 per pre-, 100 per nucleus, 50
// per post-nucleus segment), as the comparison keeps them by default.
std::vector<double> nucleusPoints(const std::vector<double> &ump, const std::vector<CuePointData> &cuePoints)
{
    std::vector<double> kept;
    std::size_t at = 0;
    // The offset advances for each cue, kept or not, so the cue list must be the one the contour
    // was made from. With one pre-nucleus, two nuclei and one post-nucleus the contour has 300
    // points, and points 50 to 249 are kept.
    for (const CuePointData &cue : cuePoints) {
        const std::size_t length = cue.type == NUCLEUS ? 100 : 50;
        // A nucleus that does not fit wholly inside the contour is left out, not cut short. The
        // result is then shorter than expected, which the size comparisons in the scoring test
        // catch.
        if (cue.type == NUCLEUS && at + length <= ump.size())
            kept.insert(kept.end(), ump.begin() + static_cast<std::ptrdiff_t>(at),
                        ump.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    }
    return kept;
}

// Builds the contour and keeps its nucleus part. The 50, 100 and 50 passed here must agree with
// the segment lengths in nucleusPoints(), or the wrong points are cut out. waveSize is the length
// in samples of the recording the cue points were placed on.
std::vector<double> scoringUmp(const std::vector<double> &cents, const std::vector<CuePointData> &cuePoints,
                               std::size_t waveSize)
{
    const UMPResult result = UMPService::getUMP("Linear", cents, cuePoints, 50, 100, 50, static_cast<int>(waveSize),
                                                "None", 5, 1.0, 1.0);
    return nucleusPoints(result.ump, cuePoints);
}

// The take's own nuclei, where an ideal alignment would put the lesson's.
std::vector<CuePointData> cuesAt(const voice::SungLine &line, const std::vector<CuePointData> &lessonCues)
{
    // Starting from a copy keeps the number, order, labels and types of the cues, so the contour
    // made from them has as many points as the lesson's and can be compared point by point.
    std::vector<CuePointData> cues = lessonCues;
    std::size_t n = 0;
    for (CuePointData &cue : cues) {
        if (cue.type != NUCLEUS)
            continue;
        // If the sung line has fewer nuclei than the lesson, the remaining cues keep the lesson's
        // position and length.
        if (n < line.nuclei.size()) {
            cue.position = line.nuclei[n].start;
            cue.length = line.nuclei[n].length;
        }
        ++n;
    }
    // The onset and release regions follow the first and last nucleus.
    for (CuePointData &cue : cues) {
        // Only the position and length change; the id, label and type are carried over from the
        // cue being replaced.
        if (cue.type == PRE_NUCLEUS)
            cue = {cue.id, line.lead.start, line.lead.length, cue.label, cue.type};
        else if (cue.type == POST_NUCLEUS)
            cue = {cue.id, line.release.start, line.release.length, cue.label, cue.type};
    }
    return cues;
}

} // namespace

// Checks the whole lesson set on one shared folder of generated files. Qt Test runs initTestCase()
// first, which fills m_dir and m_lessons for the other tests; each data row then carries only an
// index into the lessons or takes. The pitch test adds its figures to m_pitch row by row, and
// cleanupTestCase() reports them after the last test.
class TestLessonSet : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void folderStructure();
    void everyLessonOpensWithItsCues_data();
    void everyLessonOpensWithItsCues();
    void trackerFollowsTheWrittenPitch_data();
    void trackerFollowsTheWrittenPitch();
    void generationIsRepeatable();
    void takesScoreAgainstTheirLessons_data();
    void takesScoreAgainstTheirLessons();
    void defaultMinimumTakeLength();
    void cleanupTestCase();

private:
    // Figures over every nucleus of the set, reported at the end.
    struct PitchFigures
    {
        // Sums over all nuclei that passed the voicing check: close counts part of the voiced
        // frames, and voiced part of all frames.
        std::size_t frames = 0;
        std::size_t voiced = 0;
        std::size_t close = 0;
        // The three minima are shares from 0 to 1. They start at 1.0 so that the first lower share
        // replaces them.
        double leastVoiced = 1.0; // the least voiced nucleus
        double leastClose = 1.0;  // the nucleus with the fewest frames within 20 cents
        double leastLesson = 1.0; // the lesson with the fewest frames within 20 cents
    };

    QString lessonFile(const Lesson &lesson) const { return m_dir.filePath(QString::fromStdString(lesson.path())); }

    // Owns the generated files: the folder is removed from disk when the test object is destroyed,
    // so paths into it are valid only until then.
    QTemporaryDir m_dir;
    // Indexed by the rows of the data functions, which count over a fresh lessonSet() call, so
    // both must give the same lessons in the same order.
    std::vector<Lesson> m_lessons;
    PitchFigures m_pitch;
};

void TestLessonSet::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_lessons = lessons::lessonSet();
    const int written = LessonWriter::writeAll(m_dir.path().toStdString());
    // The writer puts the lessons and the test takes into the same root, so its count has to be
    // the sum of both.
    QCOMPARE(written, static_cast<int>(m_lessons.size() + lessons::testTakes().size()));
}

void TestLessonSet::folderStructure()
{
    const QDir patterns(m_dir.filePath(QStringLiteral("data/patterns")));
    // The explicit sort order matters because the next line compares the lists element by element.
    const QStringList categories = patterns.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    QCOMPARE(categories, QStringList({"1 Useful singing examples", "2 Singing exercises", "3 Song examples"}));

    std::map<QString, int> perCategory;
    std::map<QString, std::map<QString, int>> perGroup;
    // The iterator returns files in no fixed order, so the results are only counted into maps and
    // never compared as a sequence.
    QDirIterator it(patterns.path(), {"*.wav"}, QDir::Files, QDirIterator::Subdirectories);
    int total = 0;
    while (it.hasNext()) {
        const QString relative = patterns.relativeFilePath(it.next());
        const QString category = relative.section('/', 0, 0);
        const QString inCategory = relative.section('/', 1);
        // The group is the folder path between category and file name: "Musical singing/Alt/x.wav"
        // gives "Musical singing/Alt". A file lying directly in its category is counted under
        // "Root".
        const QString group = inCategory.contains('/') ? inCategory.section('/', 0, -2) : QStringLiteral("Root");
        ++perCategory[category];
        ++perGroup[category][group];
        ++total;
    }
    QCOMPARE(total, 50);
    QCOMPARE(perCategory["1 Useful singing examples"], 17);
    QCOMPARE(perCategory["2 Singing exercises"], 30);
    QCOMPARE(perCategory["3 Song examples"], 3);
    // The lesson list opens the first group in name order.
    const auto &groups = perGroup["1 Useful singing examples"];
    // std::map keeps its keys sorted, so begin() is the first group by name. The count of 17
    // checked above guarantees that this category has at least one group.
    QCOMPARE(groups.begin()->first, QStringLiteral("Musical singing/Alt"));
    QCOMPARE(groups.begin()->second, 6);

    const QDir test(m_dir.filePath(QStringLiteral("data/test")));
    QCOMPARE(test.entryList({"*.wav"}, QDir::Files).size(), static_cast<qsizetype>(lessons::testTakes().size()));
}

void TestLessonSet::everyLessonOpensWithItsCues_data()
{
    QTest::addColumn<int>("index");
    // Rows are named by path so that a failure shows which lesson it concerns. The path goes
    // through "%s" because addRow() takes a printf format, and a percent sign in a name would
    // otherwise be interpreted.
    for (std::size_t i = 0; i < lessons::lessonSet().size(); ++i)
        QTest::addRow("%s", lessons::lessonSet()[i].path().c_str()) << static_cast<int>(i);
}

void TestLessonSet::everyLessonOpensWithItsCues()
{
    QFETCH(int, index);
    const Lesson &lesson = m_lessons[static_cast<std::size_t>(index)];
    const Recording recording = open(lessonFile(lesson));
    // A lesson that could not be opened stops here, since open() then leaves the rate at 0.
    QCOMPARE(recording.sampleRate, 8000u);
    QCOMPARE(recording.channels, uint16_t(1));
    QCOMPARE(recording.bits, uint16_t(16));
    QVERIFY(!recording.wave.empty());

    const QString fileName = QString::fromStdString(lesson.fileName());
    QCOMPARE(titleOf(fileName), QString::fromStdString(lesson.title));
    const QStringList captions = captionsOf(fileName);
    // Two commas in a row, or one at the end of the list, would leave an empty caption; a null
    // QString compares equal to an empty one.
    QVERIFY(!captions.contains(QString()));

    const std::vector<CuePointData> nuclei = nucleiOf(recording.cuePoints);
    // Captions belong to nuclei by position alone, so a missing or surplus one would shift the
    // text under the notes.
    QCOMPARE(nuclei.size(), static_cast<std::size_t>(captions.size()));
    for (std::size_t i = 0; i < nuclei.size(); ++i) {
        QCOMPARE(nuclei[i].label, "n" + std::to_string(i + 1));
        QVERIFY(nuclei[i].length >= 800); // at least 100 ms of vowel
        QVERIFY(nuclei[i].position + nuclei[i].length <= recording.wave.size());
        // Neighbouring nuclei may touch but not overlap: one ending at sample 4000 allows the next
        // to start at 4000.
        if (i > 0)
            QVERIFY(nuclei[i].position >= nuclei[i - 1].position + nuclei[i - 1].length);
    }
    // Whatever is not a nucleus must be the lead-in and release pair: both are present or neither
    // is, with the lead-in as the first cue and the release as the last.
    const std::size_t regions = recording.cuePoints.size() - nuclei.size();
    QCOMPARE(regions, std::size_t(lesson.leadAndRelease ? 2 : 0));
    if (lesson.leadAndRelease) {
        QCOMPARE(recording.cuePoints.front().label, std::string("p1"));
        QCOMPARE(recording.cuePoints.back().label, std::string("t1"));
        QVERIFY(recording.cuePoints.front().length > 0 && recording.cuePoints.back().length > 0);
    }
}

void TestLessonSet::trackerFollowsTheWrittenPitch_data()
{
    // Uses the same rows, one per lesson, so an index means the same lesson in both tests.
    everyLessonOpensWithItsCues_data();
}

void TestLessonSet::trackerFollowsTheWrittenPitch()
{
    QFETCH(int, index);
    const Lesson &lesson = m_lessons[static_cast<std::size_t>(index)];
    const Recording recording = open(lessonFile(lesson));
    // The lesson is rendered again because the WAV file holds only samples and cues, while the
    // rendered line also knows the pitch written at each sample. This relies on rendering being
    // repeatable, which generationIsRepeatable() checks for one lesson.
    const voice::SungLine written = LessonWriter::renderLesson(lesson);
    const std::vector<double> f0 = track(recording.wave);
    QVERIFY(!f0.empty());

    // Every nucleus must be voiced; the pitch is held to the written line
    // over all voiced nucleus frames of the lesson, so that one tracker
    // transient at a consonant does not fail a short staccato note.
    std::size_t lessonVoiced = 0;
    std::size_t lessonClose = 0;
    for (const CuePointData &nucleus : nucleiOf(recording.cuePoints)) {
        std::size_t frames = 0;
        std::size_t voiced = 0;
        std::size_t close = 0;
        double worst = 0.0;
        // Rounds up to the first frame at or after the nucleus start: position 1000 gives (1000 +
        // 31) / 32 = 32, which is sample 1024, whereas frame 31 at 992 would lie before the vowel.
        // The second limit stops the loop if the tracker returned fewer frames.
        for (std::size_t i = (nucleus.position + kShift - 1) / kShift;
             i * kShift < nucleus.position + nucleus.length && i < f0.size(); ++i) {
            ++frames;
            const double target = written.f0At(static_cast<double>(i * kShift));
            QVERIFY2(target > 0.0, "the generator wrote no pitch inside a nucleus");
            // An unvoiced frame counts in frames but not in voiced, and must be skipped before the
            // logarithm, which has no finite value for 0.
            if (f0[i] <= 0.0)
                continue;
            ++voiced;
            // The distance is taken as a ratio, so it is equally strict for low and high voices:
            // 20 cents is about 2.6 Hz at 220 Hz.
            const double cents = std::abs(1200.0 * std::log2(f0[i] / target));
            worst = std::max(worst, cents);
            close += cents <= 20.0 ? 1 : 0;
        }
        const QString where = QStringLiteral("%1 at sample %2: %3 of %4 frames voiced, %5 within 20 cents, worst %6")
                                  .arg(QString::fromStdString(nucleus.label))
                                  .arg(nucleus.position)
                                  .arg(voiced)
                                  .arg(frames)
                                  .arg(close)
                                  .arg(worst, 0, 'f', 1);
        // A nucleus of the minimum 800 samples spans 25 frames, so at least 23 of them must be
        // voiced. Passing this with any frames at all also means that voiced is above zero when it
        // serves as a divisor below.
        QVERIFY2(voiced >= 0.9 * static_cast<double>(frames), qPrintable(where));
        // Added only after the check, because a failed QVERIFY2 leaves the function: a nucleus
        // that fails is not part of the final report.
        lessonVoiced += voiced;
        lessonClose += close;
        m_pitch.frames += frames;
        m_pitch.voiced += voiced;
        m_pitch.close += close;
        m_pitch.leastVoiced = std::min(m_pitch.leastVoiced, static_cast<double>(voiced) / static_cast<double>(frames));
        m_pitch.leastClose = std::min(m_pitch.leastClose, static_cast<double>(close) / static_cast<double>(voiced));
    }
    // Judged once per lesson, after the loop: with 200 voiced frames, 190 must be close, and it
    // does not matter how the other ten are spread over the nuclei.
    QVERIFY2(lessonClose >= 0.95 * static_cast<double>(lessonVoiced),
             qPrintable(QStringLiteral("%1 of %2 voiced frames within 20 cents").arg(lessonClose).arg(lessonVoiced)));
    m_pitch.leastLesson = std::min(m_pitch.leastLesson,
                                   static_cast<double>(lessonClose) / static_cast<double>(lessonVoiced));
}

void TestLessonSet::generationIsRepeatable()
{
    // Same score, same samples: the build must not change the lessons a
    // user has practised on.
    const Lesson &lesson = m_lessons.back();
    const Recording recording = open(lessonFile(lesson));
    const voice::SungLine again = LessonWriter::renderLesson(lesson);
    // The sizes must be compared first: std::equal below takes its length from the first range
    // alone and would read past the end of a shorter recording.
    QCOMPARE(again.samples.size(), recording.wave.size());
    // Exact equality is sound here because a double represents each 16-bit value without rounding.
    // It also requires readWaveData() to deliver the sample values unscaled.
    QVERIFY(std::equal(again.samples.begin(), again.samples.end(), recording.wave.begin(),
                       [](int16_t a, double b) { return static_cast<double>(a) == b; }));
}

void TestLessonSet::takesScoreAgainstTheirLessons_data()
{
    QTest::addColumn<int>("index");
    const std::vector<TestTake> takes = lessons::testTakes();
    // The index refers to testTakes(), not to m_lessons; each take names its lesson by path.
    for (std::size_t i = 0; i < takes.size(); ++i)
        QTest::addRow("%s", takes[i].fileName.c_str()) << static_cast<int>(i);
}

void TestLessonSet::takesScoreAgainstTheirLessons()
{
    QFETCH(int, index);
    const TestTake take = lessons::testTakes()[static_cast<std::size_t>(index)];
    const Recording lesson = open(m_dir.filePath(QString::fromStdString(take.lessonPath)));
    const Recording recording = open(m_dir.filePath(QStringLiteral("data/test/") + QString::fromStdString(take.fileName)));
    QVERIFY(!lesson.cuePoints.empty());
    QVERIFY(!recording.wave.empty());
    QVERIFY(recording.cuePoints.empty()); // a take carries no cue points, like a recording

    // The lesson is tracked and scored in the same way as the take, so tracker errors common to
    // both don't count as differences.
    const std::vector<double> reference = scoringUmp(toCents(track(lesson.wave)), lesson.cuePoints, lesson.wave.size());
    const std::vector<double> takeCents = toCents(track(recording.wave));
    if (take.kind == TakeKind::Silent) {
        // toCents() leaves unvoiced frames at 0, so this requires that the tracker finds no voice
        // anywhere in the take.
        QVERIFY(std::all_of(takeCents.begin(), takeCents.end(), [](double c) { return c == 0.0; }));
        return;
    }
    if (take.kind == TakeKind::VeryShort) {
        // Only the length is checked for this kind: with a lesson of 40000 samples the take must
        // stay below 10000. No contour is scored.
        QVERIFY(recording.wave.size() < lesson.wave.size() / 4);
        return;
    }
    // As sung, on the lesson's cue points (no alignment), and on the take's
    // own nuclei (what an ideal alignment would give).
    const voice::SungLine sung = LessonWriter::renderTake(take);
    // The take's pitch is read at the lesson's positions, so any difference in timing lowers the
    // score. The next line moves the cues to where the take was sung and leaves mainly the
    // difference in pitch.
    const std::vector<double> unaligned = scoringUmp(takeCents, lesson.cuePoints, lesson.wave.size());
    const std::vector<double> aligned = scoringUmp(takeCents, cuesAt(sung, lesson.cuePoints), recording.wave.size());
    // Both contours must hold 100 points for each nucleus of the lesson, so that point i means the
    // same place in both.
    QCOMPARE(unaligned.size(), reference.size());
    QCOMPARE(aligned.size(), reference.size());
    const UMPComparison raw = UMPService::compareUMP(reference, unaligned, 0.0, 4800.0, 3.0);
    const UMPComparison ideal = UMPService::compareUMP(reference, aligned, 0.0, 4800.0, 3.0);
    QVERIFY(raw.valid && ideal.valid);
    // Printed before the limits are checked, so the figures are in the log even when one of them
    // fails.
    qInfo("%-50s unaligned: similarity %5.1f %%, tonal error %6.1f cents; aligned: similarity %5.1f %%, tonal error "
          "%6.1f cents",
          take.fileName.c_str(), raw.shapeSimilarity, raw.meanTonalError, ideal.shapeSimilarity, ideal.meanTonalError);

    switch (take.kind) {
    case TakeKind::NearCopy:
        QVERIFY2(ideal.shapeSimilarity >= 90.0, qPrintable(QString::number(ideal.shapeSimilarity)));
        QVERIFY2(ideal.meanTonalError <= 60.0, qPrintable(QString::number(ideal.meanTonalError)));
        break;
    // A constant offset in cents leaves the shape of the contour as it was but shows up in full as
    // tonal error. Hence the similarity limit is high, while the error must fall within a band
    // from both sides.
    case TakeKind::Transposed:
        QVERIFY2(ideal.shapeSimilarity >= 95.0, qPrintable(QString::number(ideal.shapeSimilarity)));
        QVERIFY2(ideal.meanTonalError >= 80.0 && ideal.meanTonalError <= 130.0,
                 qPrintable(QString::number(ideal.meanTonalError)));
        break;
    // The unaligned score is checked too: a contour turned upside down must not look similar
    // merely because its timing is off.
    case TakeKind::Inverted:
        QVERIFY2(ideal.shapeSimilarity <= 10.0, qPrintable(QString::number(ideal.shapeSimilarity)));
        QVERIFY2(raw.shapeSimilarity <= 10.0, qPrintable(QString::number(raw.shapeSimilarity)));
        break;
    // Both kinds have returned before the switch; their labels keep each kind used in this test
    // listed here.
    case TakeKind::Silent:
    case TakeKind::VeryShort:
        break;
    }
}

void TestLessonSet::defaultMinimumTakeLength()
{
    // The practice page asks the voice detector for a voiced span of at least
    // the lesson's whole length by default (minimumRecordLengthPercent 1.0).
    // A take sung at the lesson's tempo is shorter than that, because the
    // lesson also holds the lead-in with its breath and the silent tail.
    for (const TestTake &take : lessons::testTakes()) {
        // These two kinds are not full performances of a lesson, so their length says nothing
        // about the default.
        if (take.kind == TakeKind::Silent || take.kind == TakeKind::VeryShort)
            continue;
        const Recording lesson = open(m_dir.filePath(QString::fromStdString(take.lessonPath)));
        const voice::SungLine sung = LessonWriter::renderTake(take);
        // A sung span of 12000 samples in a lesson of 16000 gives 0.75, so a detector that asks
        // for 1.0 would wait for more voice than the take contains.
        const double share = static_cast<double>(sung.singing.length) / static_cast<double>(lesson.wave.size());
        qInfo("%-50s sung span %5.2f s of a %5.2f s lesson: %3.0f %%", take.fileName.c_str(),
              sung.singing.length / kFs, static_cast<double>(lesson.wave.size()) / kFs, 100.0 * share);
        QVERIFY(share < 1.0);
    }
}

void TestLessonSet::cleanupTestCase()
{
    // With no voiced frames, for instance when only other tests were selected, there is nothing to
    // report and the shares below would divide by zero. Since voiced never exceeds frames, this
    // one check covers both divisors.
    if (m_pitch.voiced == 0)
        return;
    qInfo("RAPT over every nucleus: %zu frames, %.2f %% voiced, %.2f %% of the voiced within 20 cents of the written "
          "pitch; least voiced nucleus %.1f %%, least accurate lesson %.1f %%, least accurate nucleus %.1f %%",
          m_pitch.frames, 100.0 * static_cast<double>(m_pitch.voiced) / static_cast<double>(m_pitch.frames),
          100.0 * static_cast<double>(m_pitch.close) / static_cast<double>(m_pitch.voiced), 100.0 * m_pitch.leastVoiced,
          100.0 * m_pitch.leastLesson, 100.0 * m_pitch.leastClose);
}

// Runs with a core application object but no GUI, so the tests need no display.
QTEST_GUILESS_MAIN(TestLessonSet)
#include "tst_lessonset.moc"

// A lesson and takes go the whole way the practice screen takes them, short
// of the alignment: synthesised, written as WAV files with cue points, read
// back, pitch-tracked, turned into UMP contours on the lesson's cue points
// and compared. Each stage is tested alone elsewhere; this guards the seams
// (sample versus frame units, cue order, contour lengths) between them.

#include "dsp/pitchextraction.h"
#include "services/helpers/wavereader.h"
#include "services/helpers/wavewriter.h"
#include "services/umpservice.h"
#include "services/wavfileservice.h"
#include "signals.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>

namespace {

// The rate in samples per second turns every time below into whole samples: a note of 0.4 s is
// 3200 samples and a gap of 0.15 s is 1200.
constexpr double kFs = 8000.0;      // [Hz]
// One pitch frame covers 32 samples, 4 ms at this rate, so a note spans 100 frames. Cue points
// count samples and pitch contours count frames, and a mix-up is off by this factor.
constexpr int kShift = 32;          // [samples]
constexpr double kNote = 0.4;       // [s]
constexpr double kGap = 0.15;       // [s]

// What a WAV file gives back, for the lesson and for a take alike. The cue positions and lengths
// index into wave, in samples.
struct Lesson
{
    std::vector<double> wave;
    std::vector<CuePointData> cuePoints;
};

// Three sung nuclei separated by silence, each marked by a cue point "n<i>".
std::string writeLesson(const QString &folder, const QString &name, const std::vector<double> &notes)
{
    std::vector<synth::Segment> segments{{kGap, 0.0}};
    std::vector<uint32_t> positions;
    std::vector<uint32_t> lengths;
    std::vector<std::string> labels;
    // The first note starts after the leading gap, so its cue point is at sample 1200, and the
    // next two are at 5600 and 10000.
    double time = kGap;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        segments.push_back({kNote, notes[i], notes[i], 0.0, 5.5, synth::Vowel::A});
        segments.push_back({kGap, 0.0});
        // Adding up 0.4 and 0.15 leaves small rounding errors in time. Rounding keeps the position
        // exact where truncation could land one sample early.
        positions.push_back(static_cast<uint32_t>(std::lround(time * kFs)));
        lengths.push_back(static_cast<uint32_t>(std::lround(kNote * kFs)));
        labels.push_back("n" + std::to_string(i + 1));
        time += kNote + kGap;
    }
    const synth::Signal signal = synth::render(segments, kFs);

    std::vector<char> bytes;
    for (const double x : signal.x) {
        // Converting a double outside the 16-bit range to int16_t is undefined, so the clamp has
        // to come first.
        const auto sample = static_cast<int16_t>(std::clamp(x, -32768.0, 32767.0));
        // 16-bit WAV samples are little-endian: the low byte goes first.
        bytes.push_back(static_cast<char>(sample & 0xFF));
        bytes.push_back(static_cast<char>((sample >> 8) & 0xFF));
    }
    WaveFilePtr file = makeWaveFileFromRawData(bytes, 1, static_cast<uint32_t>(kFs), 16, positions, lengths, labels);
    const std::string path = QDir(folder).filePath(name).toStdString();
    // An empty string reports failure, either of building the file or of saving it, and the
    // callers check for it.
    return file && saveWaveFile(file.get(), path) ? path : std::string();
}

// A file that can't be opened gives an empty lesson, which the cue point count in
// lessonSurvivesTheFile then catches.
Lesson readLesson(const std::string &path)
{
    const WaveFilePtr file = waveOpenFile(path);
    if (!file)
        return {};
    return {WavFileService::readWaveData(file.get()), WavFileService::readCuePoints(file.get())};
}

// Gives one f0 value in Hz per frame, 0 where unvoiced, or an empty vector if the tracker fails.
// The epochs and the polarity are required outputs that nothing here uses.
std::vector<double> track(const std::vector<double> &wave)
{
    const dsp::PitchExtraction rapt(kShift, kFs, 80.0, 500.0, 0.0, dsp::PitchExtraction::kRapt);
    std::vector<double> f0;
    std::vector<double> epochs;
    int polarity = 0;
    return rapt.Run(wave, &f0, &epochs, &polarity) ? f0 : std::vector<double>{};
}

// In cents above 55 Hz, so that a transposition is an offset.
std::vector<double> toCents(std::vector<double> f0)
{
    // An unvoiced 0 stays 0, since its logarithm would be minus infinity. The melody's notes lie
    // far above 55 Hz (262 Hz becomes about 2703 cents), so a voiced value isn't mistaken for an
    // unvoiced one.
    for (double &value : f0)
        value = value > 0.0 ? 1200.0 * std::log2(value / 55.0) : 0.0;
    return f0;
}

// The pitch is in frames, while the cue points and the total length are in samples. Both of the
// latter come from the lesson even when the pitch is a take's, which works because takes are
// written with the same timing.
std::vector<double> umpOf(const std::vector<double> &pitch, const Lesson &lesson)
{
    return UMPService::getUMP("Linear", pitch, lesson.cuePoints, 50, 100, 50, static_cast<int>(lesson.wave.size()),
                              "None", 5, 1.0, 1.0)
        .ump;
}

} // namespace

// The lesson is written, read and tracked once in initTestCase, and both tests then only read the
// shared members.
class TestLessonPipeline : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void lessonSurvivesTheFile();
    void takesAreScored_data();
    void takesAreScored();

private:
    QTemporaryDir m_dir;
    Lesson m_lesson;
    std::vector<double> m_referenceUmp;
};

void TestLessonPipeline::initTestCase()
{
    // If a check fails here, Qt Test skips the test functions, so none of them runs on an empty
    // lesson.
    QVERIFY(m_dir.isValid());
    const std::string path = writeLesson(m_dir.path(), QStringLiteral("do-mi-sol.wav"), {262.0, 330.0, 392.0});
    QVERIFY(!path.empty());
    m_lesson = readLesson(path);
    m_referenceUmp = umpOf(toCents(track(m_lesson.wave)), m_lesson);
}

void TestLessonPipeline::lessonSurvivesTheFile()
{
    QCOMPARE(m_lesson.cuePoints.size(), std::size_t(3));
    for (std::size_t i = 0; i < m_lesson.cuePoints.size(); ++i) {
        const CuePointData &cue = m_lesson.cuePoints[i];
        QCOMPARE(cue.label, "n" + std::to_string(i + 1));
        QCOMPARE(cue.type, NUCLEUS);
        QCOMPARE(cue.length, uint32_t(kNote * kFs));
    }
    QVERIFY(m_lesson.cuePoints[0].position < m_lesson.cuePoints[1].position);

    const std::vector<double> f0 = track(m_lesson.wave);
    // A started frame counts as a whole one, hence the division rounding up. The lesson's 14400
    // samples give 450 frames.
    QCOMPARE(f0.size(), (m_lesson.wave.size() + kShift - 1) / kShift);
    // The middle of the second nucleus, as a frame index.
    const std::size_t middle = (m_lesson.cuePoints[1].position + m_lesson.cuePoints[1].length / 2) / kShift;
    // The middle is frame (5600 + 1600) / 32 = 225. The tolerance is 1 % of the note, about 17
    // cents.
    QVERIFY2(std::abs(f0[middle] - 330.0) < 3.3, qPrintable(QString::number(f0[middle])));

    // Three notes give 100 contour points each; the silent gaps add none.
    QCOMPARE(m_referenceUmp.size(), std::size_t(300));
    // Zero is the unvoiced mark of toCents, so a zero here would mean that silence had got into a
    // note.
    QVERIFY(std::none_of(m_referenceUmp.begin(), m_referenceUmp.end(), [](double v) { return v == 0.0; }));
}

void TestLessonPipeline::takesAreScored_data()
{
    QTest::addColumn<std::vector<double>>("notes");
    QTest::addColumn<double>("minShape");
    QTest::addColumn<double>("maxShape");
    QTest::addColumn<double>("minError"); // [cents]
    QTest::addColumn<double>("maxError"); // [cents]
    // The frequency ratio of 30 cents, about 1.0175. Multiplying each note by it moves the contour
    // up evenly, so the shape stays and only the tonal error grows.
    const double sharp = std::pow(2.0, 30.0 / 1200.0);
    QTest::addRow("same melody") << std::vector<double>{262.0, 330.0, 392.0} << 99.0 << 100.0 << 0.0 << 10.0;
    QTest::addRow("same shape, 30 cents sharp")
        << std::vector<double>{262.0 * sharp, 330.0 * sharp, 392.0 * sharp} << 99.0 << 100.0 << 25.0 << 35.0;
    // The outer notes are each about 698 cents off and the middle one matches, which averages to
    // about 465 cents. The opposite contour must score exactly 0 for shape.
    QTest::addRow("melody upside down") << std::vector<double>{392.0, 330.0, 262.0} << 0.0 << 0.0 << 300.0 << 900.0;
}

void TestLessonPipeline::takesAreScored()
{
    QFETCH(std::vector<double>, notes);
    QFETCH(double, minShape);
    QFETCH(double, maxShape);
    QFETCH(double, minError);
    QFETCH(double, maxError);

    // Each row overwrites the same file, which is read back before the next row starts.
    const std::string path = writeLesson(m_dir.path(), QStringLiteral("take.wav"), notes);
    const Lesson take = readLesson(path);
    // Takes are scored on the lesson's cue points, as after the alignment.
    const std::vector<double> takeUmp = umpOf(toCents(track(take.wave)), m_lesson);
    QCOMPARE(takeUmp.size(), m_referenceUmp.size());

    const UMPComparison result = UMPService::compareUMP(m_referenceUmp, takeUmp, 0.0, 4800.0, 3.0);
    QVERIFY2(result.shapeSimilarity >= minShape && result.shapeSimilarity <= maxShape,
             qPrintable(QString::number(result.shapeSimilarity)));
    QVERIFY2(result.meanTonalError >= minError && result.meanTonalError <= maxError,
             qPrintable(QString::number(result.meanTonalError)));
}

QTEST_GUILESS_MAIN(TestLessonPipeline)
#include "tst_lessonpipeline.moc"

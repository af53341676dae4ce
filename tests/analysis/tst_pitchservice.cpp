// Pitch service: refusals and their messages, output formats, the frame
// shift's two readings, the derivative and the cue-region mask.

#include "contourcompare.h"
#include "log/filelogger.h"
#include "logcapture.h"
#include "services/pitchservice.h"
#include "signals.h"

#include <QtTest>

#include <cmath>
#include <limits>

using Contour = std::vector<double>;
using CueList = std::vector<CuePointData>;

// addColumn and QFETCH pass values through the meta-type system, which has to know these enums.
// The macro must stand outside any namespace.
Q_DECLARE_METATYPE(PitchAlgorithm)
Q_DECLARE_METATYPE(PitchOutputFormat)

namespace {

// At 8000 samples per second, each one-second test signal holds the 8000 samples quoted in the
// expected log lines.
constexpr double kFs = 8000.0;

synth::Segment segment(double seconds, double f0)
{
    synth::Segment s;
    s.duration = seconds;
    s.f0Start = f0;
    return s;
}

// 0.125 s of silence, 0.25 s at 200 Hz, 0.25 s at 210 Hz, 0.375 s of silence:
// with a shift of 2000 samples the four frames land on silence, 200 Hz,
// 210 Hz and silence.
Contour phrase()
{
    // The segments change at samples 1000, 3000 and 5000, and the frames fall on 0, 2000, 4000 and
    // 6000. Each voiced frame is thus 1000 samples away from the nearest change, so changing a
    // duration can move a frame onto a boundary.
    return synth::render({segment(0.125, 0.0), segment(0.25, 200.0), segment(0.25, 210.0), segment(0.375, 0.0)}, kFs)
        .x;
}

// Silence, then a note, so that a contour holds both unvoiced and voiced frames.
Contour silenceThenNote()
{
    // The note starts at sample 3000. With a shift of 32 the first frame is in silence and the
    // last, at 7968, is in the note.
    return synth::render({segment(0.375, 0.0), segment(0.625, 220.0)}, kFs).x;
}

// Position and length are in samples, the same unit as the frame shift.
CuePointData cue(uint32_t position, uint32_t length)
{
    CuePointData c;
    c.position = position;
    c.length = length;
    return c;
}

} // namespace

class TestPitchService : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the other slots, so getInstance() has been called before any
    // LogCapture is created.
    void initTestCase() { FileLogger::getInstance(); }
    void constructionLogs();
    void refusals_data();
    void refusals();
    void unknownFormatAfterExtraction();
    void formats();
    void wholeSamplesForTheExtractor();
    void derivative();
    void derivativeOfFailedExtraction();
    void keepCuePointSectors_data();
    void keepCuePointSectors();
};

void TestPitchService::constructionLogs()
{
    // The capture must exist before the service, or the constructor's lines would be missed. The
    // inner block ends the service's life so that the destructor's lines are in before the
    // comparison.
    LogCapture cap;
    {
        PitchService service;
    }
    QCOMPARE(cap.messages(), (QStringList{"Start: PitchService constructor", "Finish: PitchService constructor",
                                          "Start: PitchService destructor", "Finish: PitchService destructor"}));
    // lines() keeps the bracketed function tag, which the texts from messages() do not have.
    QVERIFY(cap.lines().at(0).contains(QStringLiteral("[PitchService]")));
    QVERIFY(cap.lines().at(2).contains(QStringLiteral("[~PitchService]")));
}

// Each row carries the full start line as well as the refusal, which pins down that the arguments
// are logged as they were passed in, even when they are unusable.
void TestPitchService::refusals_data()
{
    QTest::addColumn<Contour>("wave");
    QTest::addColumn<PitchAlgorithm>("algorithm");
    QTest::addColumn<double>("frameShift");
    QTest::addColumn<double>("minF0");
    QTest::addColumn<double>("maxF0");
    QTest::addColumn<QString>("startLine");
    QTest::addColumn<QString>("message");

    const Contour wave = silenceThenNote();
    QTest::addRow("algorithm 5") << wave << static_cast<PitchAlgorithm>(5) << 32.0 << 80.0 << 500.0
                                 << "Start: getPitch - inputWaveData.size=8000, algorithm=5, frameShift=32, "
                                    "sampleRate=8000, minF0=80, maxF0=500, voicingThreshold=0, outputFormat=0"
                                 << "Unknown algorithm";
    // A negative value checks the lower end too; a test against an upper bound alone would let it
    // through.
    QTest::addRow("algorithm -1") << wave << static_cast<PitchAlgorithm>(-1) << 32.0 << 80.0 << 500.0
                                  << "Start: getPitch - inputWaveData.size=8000, algorithm=-1, frameShift=32, "
                                     "sampleRate=8000, minF0=80, maxF0=500, voicingThreshold=0, outputFormat=0"
                                  << "Unknown algorithm";
    // The algorithm is a valid one here, so the refusal comes from the setup step and has a
    // different message.
    QTest::addRow("minF0 above maxF0") << wave << PitchAlgorithm::RAPT << 32.0 << 500.0 << 80.0
                                       << "Start: getPitch - inputWaveData.size=8000, algorithm=0, frameShift=32, "
                                          "sampleRate=8000, minF0=500, maxF0=80, voicingThreshold=0, outputFormat=0"
                                       << "PitchExtraction initialization failed";
    // The extractor uses the whole part of the shift, and for 0.9 that is 0: the frames would
    // never advance.
    QTest::addRow("shift below one sample") << wave << PitchAlgorithm::RAPT << 0.9 << 80.0 << 500.0
                                            << "Start: getPitch - inputWaveData.size=8000, algorithm=0, "
                                               "frameShift=0.9, sampleRate=8000, minF0=80, maxF0=500, "
                                               "voicingThreshold=0, outputFormat=0"
                                            << "PitchExtraction initialization failed";
    // NaN makes every ordered comparison false, so a check written as "shift < 1" would not catch
    // it. Converting NaN to an integer is undefined behaviour, so the refusal must come before any
    // such conversion.
    QTest::addRow("NaN shift") << wave << PitchAlgorithm::RAPT << std::numeric_limits<double>::quiet_NaN() << 80.0
                               << 500.0
                               << "Start: getPitch - inputWaveData.size=8000, algorithm=0, frameShift=nan, "
                                  "sampleRate=8000, minF0=80, maxF0=500, voicingThreshold=0, outputFormat=0"
                               << "PitchExtraction initialization failed";
    // 1e12 is far above 2147483647, the largest 32-bit int, and converting an out-of-range double
    // to int is undefined. The value has to be checked while it is still a double.
    QTest::addRow("shift beyond int") << wave << PitchAlgorithm::RAPT << 1e12 << 80.0 << 500.0
                                      << "Start: getPitch - inputWaveData.size=8000, algorithm=0, frameShift=1e+12, "
                                         "sampleRate=8000, minF0=80, maxF0=500, voicingThreshold=0, outputFormat=0"
                                      << "PitchExtraction initialization failed";
    // The parameters themselves are valid, so setup passes and the extraction step reports the
    // failure, with its own message.
    QTest::addRow("empty wave") << Contour{} << PitchAlgorithm::SWIPE << 32.0 << 80.0 << 500.0
                                << "Start: getPitch - inputWaveData.size=0, algorithm=1, frameShift=32, "
                                   "sampleRate=8000, minF0=80, maxF0=500, voicingThreshold=0, outputFormat=0"
                                << "Pitch extraction failed";
}

void TestPitchService::refusals()
{
    QFETCH(Contour, wave);
    QFETCH(PitchAlgorithm, algorithm);
    QFETCH(double, frameShift);
    QFETCH(double, minF0);
    QFETCH(double, maxF0);
    QFETCH(QString, startLine);
    QFETCH(QString, message);

    // The service is built before the capture starts, which keeps the constructor's lines out of
    // the list compared below.
    PitchService service;
    LogCapture cap;
    QVERIFY(service.getPitch(wave, algorithm, frameShift, kFs, minF0, maxF0, 0.0, PitchOutputFormat::PITCH).empty());
    // The whole list is compared, so a refused call must log exactly these two lines and no
    // "Finish" line.
    QCOMPARE(cap.messages(), (QStringList{startLine, message}));
}

void TestPitchService::unknownFormatAfterExtraction()
{
    PitchService service;
    LogCapture cap;
    // Algorithm, range and shift are the ones that succeed in formats(), so the unknown format
    // alone causes the empty result.
    QVERIFY(service
                .getPitch(silenceThenNote(), PitchAlgorithm::RAPT, 32.0, kFs, 80.0, 500.0, 0.0,
                          static_cast<PitchOutputFormat>(3))
                .empty());
    QCOMPARE(cap.messages(),
             (QStringList{"Start: getPitch - inputWaveData.size=8000, algorithm=0, frameShift=32, sampleRate=8000, "
                          "minF0=80, maxF0=500, voicingThreshold=0, outputFormat=3",
                          "Unknown output format"}));
}

void TestPitchService::formats()
{
    const Contour wave = silenceThenNote();
    PitchService service;
    // Only the format varies between calls, so any difference between the contours comes from the
    // output conversion.
    const auto extract = [&](PitchOutputFormat format) {
        return service.getPitch(wave, PitchAlgorithm::RAPT, 32.0, kFs, 80.0, 500.0, 0.0, format);
    };
    LogCapture cap;
    const Contour pitch = extract(PitchOutputFormat::PITCH);
    // Read before the next extraction, which would add its own lines to the same capture. The size
    // is 8000 / 32 = 250 frames.
    QCOMPARE(cap.messages().constLast(), QStringLiteral("Finish: getPitch - result.size=250"));
    QCOMPARE(pitch.size(), std::size_t(250));
    QCOMPARE(extract(PitchOutputFormat::F0), pitch);

    const Contour logF0 = extract(PitchOutputFormat::LOG_F0);
    QCOMPARE(logF0.size(), pitch.size());
    // These two checks make sure the contour has an unvoiced and a voiced frame; without both, the
    // loop below would leave one side of its condition untested.
    QCOMPARE(pitch.front(), 0.0);
    QVERIFY(std::fabs(pitch.back() - 220.0) < 2.0);
    // Unvoiced frames stay 0 in LOG_F0, since log(0) would be minus infinity. A voiced frame at
    // 220 Hz becomes about 5.39.
    for (std::size_t i = 0; i < pitch.size(); ++i)
        QCOMPARE(logF0[i], pitch[i] > 0.0 ? std::log(pitch[i]) : 0.0);
}

// The extractor takes the whole part of the shift; the cue mask (below) uses
// it unrounded.
void TestPitchService::wholeSamplesForTheExtractor()
{
    const Contour wave = silenceThenNote();
    PitchService service;
    const Contour truncated =
        service.getPitch(wave, PitchAlgorithm::RAPT, 32.9, kFs, 80.0, 500.0, 0.0, PitchOutputFormat::PITCH);
    // An unrounded shift would give about 8000 / 32.9 = 243 frames, so 250 shows that 32 was used.
    QCOMPARE(truncated.size(), std::size_t(250));
    QCOMPARE(truncated,
             service.getPitch(wave, PitchAlgorithm::RAPT, 32.0, kFs, 80.0, 500.0, 0.0, PitchOutputFormat::PITCH));
}

void TestPitchService::derivative()
{
    PitchService service;
    const Contour wave = phrase();
    const Contour pitch =
        service.getPitch(wave, PitchAlgorithm::RAPT, 2000.0, kFs, 80.0, 500.0, 0.0, PitchOutputFormat::PITCH);
    // Confirms that the four frames land where phrase() intends; the derivative checks below rely
    // on frames 1 and 2 being voiced and the outer ones being 0.
    COMPARE_CONTOUR(pitch, (Contour{0.0, 200.0, 210.0, 0.0}), 0.1);

    LogCapture cap;
    const Contour derivative = service.getPitchDerivative(wave, PitchAlgorithm::RAPT, 2000.0, kFs, 80.0, 500.0, 0.0,
                                                          PitchOutputFormat::PITCH);
    // The first frame has no predecessor and gives 0. Every later one is its value minus the
    // previous: 200 - 0, 210 - 200, 0 - 210.
    COMPARE_CONTOUR(derivative, (Contour{0.0, 200.0, 10.0, -210.0}), 0.1);
    // Built from the measured pitch instead of the nominal 200 and 210, so the extractor's small
    // error drops out and the tolerance can be far tighter.
    COMPARE_CONTOUR(derivative, (Contour{0.0, pitch[1], pitch[2] - pitch[1], -pitch[2]}), 1e-12);
    const QStringList messages = cap.messages();
    // Only the outermost lines are checked; what is logged between them is left open.
    QCOMPARE(messages.constFirst(), QStringLiteral("Start: getPitchDerivative - inputWaveData.size=8000"));
    QCOMPARE(messages.constLast(), QStringLiteral("Finish: getPitchDerivative - result.size=4"));

    // In LOG_F0 the step into and out of a note is the logarithm itself.
    const Contour logDerivative = service.getPitchDerivative(wave, PitchAlgorithm::RAPT, 2000.0, kFs, 80.0, 500.0,
                                                             0.0, PitchOutputFormat::LOG_F0);
    // Unvoiced frames count as 0, so the steps are about 5.30 into the note, log(210 / 200) =
    // 0.049 between the notes and -5.35 out of it.
    COMPARE_CONTOUR(logDerivative,
                    (Contour{0.0, std::log(pitch[1]), std::log(pitch[2] / pitch[1]), -std::log(pitch[2])}), 1e-12);
}

void TestPitchService::derivativeOfFailedExtraction()
{
    PitchService service;
    LogCapture cap;
    // The empty wave makes the extraction fail. The derivative of the resulting empty contour is
    // empty too, with no first frame set to 0.
    QVERIFY(service
                .getPitchDerivative(Contour{}, PitchAlgorithm::RAPT, 32.0, kFs, 80.0, 500.0, 0.0,
                                    PitchOutputFormat::PITCH)
                .empty());
    // Unlike a refused getPitch, the derivative still logs its "Finish" line, with size 0. The
    // extraction's own message must also be in the log.
    QCOMPARE(cap.messages().constLast(), QStringLiteral("Finish: getPitchDerivative - result.size=0"));
    QVERIFY(cap.contains(QStringLiteral("Pitch extraction failed")));
}

// The last column lists the indices of the frames that keep their value; all others must become 0.
// Frame i is placed at round(i * frameShift) and kept if that sample lies in a cue region.
void TestPitchService::keepCuePointSectors_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<double>("frameShift");
    QTest::addColumn<CueList>("cues");
    QTest::addColumn<QList<int>>("kept");

    // Without cue points nothing is kept; an empty list does not mean that the contour passes
    // through unchanged.
    QTest::addRow("no cue points") << 6 << 32.0 << CueList{} << QList<int>{};
    // Frame 2 sits exactly on sample 64, but a region of length 0 contains no sample, not even its
    // own position.
    QTest::addRow("cue of length 0") << 6 << 32.0 << CueList{cue(64, 0)} << QList<int>{};
    // The region covers samples 64 to 127. Frames 2 and 3, at 64 and 96, are inside, while frame 4
    // at 128 is the first one past the end.
    QTest::addRow("end excluded") << 6 << 32.0 << CueList{cue(64, 64)} << QList<int>{2, 3};
    // round(i * 32.9): 0, 33, 66, 99, 132; a truncated shift would test 64 and 96.
    QTest::addRow("shift 32.9 rounded, not truncated") << 5 << 32.9 << CueList{cue(66, 33)} << QList<int>{2};
    // round(i * 0.5): 0, 1, 1, 2, 2: halves round away from zero.
    QTest::addRow("halves away from zero") << 5 << 0.5 << CueList{cue(1, 1)} << QList<int>{1, 2};
    // The regions 50 to 69, 10 to 24 and 20 to 59 join into 10 to 69. That keeps frames 1 to 6 and
    // drops frame 0 at 0 and frame 7 at 70. Cue points need not be sorted, and a frame in two
    // regions is kept once.
    QTest::addRow("unordered, overlapping") << 8 << 10.0 << CueList{cue(50, 20), cue(10, 15), cue(20, 40)}
                                            << QList<int>{1, 2, 3, 4, 5, 6};
    // position + length passes 2^32: the region must not wrap round to 0..104.
    QTest::addRow("region beyond 32 bits") << 2 << 4294967250.0 << CueList{cue(4294967200u, 200u)} << QList<int>{1};
    // Even frame 0 is lost, because 0 * NaN is NaN and no comparison with the region's bounds
    // holds. With any finite shift it would lie at sample 0, inside the region.
    QTest::addRow("NaN shift keeps nothing") << 3 << std::numeric_limits<double>::quiet_NaN() << CueList{cue(0, 100)}
                                             << QList<int>{};
}

void TestPitchService::keepCuePointSectors()
{
    QFETCH(int, frames);
    QFETCH(double, frameShift);
    QFETCH(CueList, cues);
    QFETCH(QList<int>, kept);

    Contour pitch;
    // The values are all different and none is 0, so a wrongly cleared frame or one that moved to
    // another index shows up.
    for (int i = 0; i < frames; ++i)
        pitch.push_back(100.0 + i);
    // Masking sets frames to 0 and does not remove them, so the result keeps the length and
    // indices of the input.
    Contour expected(pitch.size(), 0.0);
    for (const int i : kept)
        expected[static_cast<std::size_t>(i)] = pitch[static_cast<std::size_t>(i)];

    PitchService service;
    LogCapture cap;
    QCOMPARE(service.keepCuePointSectors(pitch, cues, frameShift, kFs), expected);
    // Both sizes in the log equal the frame count, also when every frame was cleared.
    QCOMPARE(cap.messages(),
             (QStringList{QStringLiteral("Start: keepCuePointSectors - pitch.size=%1, cuePoints.size=%2")
                              .arg(frames)
                              .arg(cues.size()),
                          QStringLiteral("Finish: keepCuePointSectors - result.size=%1").arg(frames)}));
}

// The macro supplies main() and runs the slots. The moc output is included after it because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestPitchService)
#include "tst_pitchservice.moc"

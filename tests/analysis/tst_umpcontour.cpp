// The UMP contour: cue rebuilding, per-segment resampling, bridging and
// smoothing.

#include "contourcompare.h"
#include "log/filelogger.h"
#include "logcapture.h"
#include "services/umpservice.h"

#include <QtTest>

#include <cmath>
#include <limits>

using Contour = std::vector<double>;
using CueList = std::vector<CuePointData>;

namespace {

constexpr int kWaveSize = 8000; // [samples]
// Must stay kWaveSize / 32. The contour builder maps sample positions to frames by the ratio of
// pitch size to wave size, so another value would shift every frame number given below.
constexpr int kFrames = 250;    // [frames], frame shift 32 samples

CuePointType typeOf(QChar letter)
{
    if (letter == QLatin1Char('p'))
        return PRE_NUCLEUS;
    if (letter == QLatin1Char('t'))
        return POST_NUCLEUS;
    if (letter == QLatin1Char('n'))
        return NUCLEUS;
    // Deliberately none of the three known types, for the tests of unknown cue points.
    return static_cast<CuePointType>(7);
}

// Cue points from a layout such as "p,n,t": equal stretches covering the
// wave, ids from 1, each labelled with its letter (x for an unknown type).
CueList cuesFromLayout(const QString &layout)
{
    // The layout must not be empty: splitting an empty string gives one empty part, which has no
    // first letter to read.
    const QStringList letters = layout.split(QLatin1Char(','));
    CueList cues;
    // Integer division, so three parts get 2666 samples each and the last two samples of the wave
    // belong to none.
    const auto length = static_cast<uint32_t>(kWaveSize / letters.size());
    for (int i = 0; i < letters.size(); ++i) {
        const QChar letter = letters[i].at(0);
        cues.push_back({static_cast<uint32_t>(i + 1), static_cast<uint32_t>(i) * length, length,
                        letters[i].toStdString(), typeOf(letter)});
    }
    return cues;
}

// A voiced contour that rises slowly: 200 Hz plus 0.2 Hz per frame.
Contour risingPitch()
{
    Contour pitch;
    // The values run from 200 to 249.8 and contain no 0, which stands for an unvoiced frame.
    // Because they rise throughout, a segment taken from the wrong place shows up in the result.
    for (int i = 0; i < kFrames; ++i)
        pitch.push_back(200.0 + 0.2 * i);
    return pitch;
}

UMPResult buildUmp(const Contour &pitch, const CueList &cues, const std::string &smoothing = "None",
                   int windowSize = 5, double sigma = 1.0, double penalty = 1.0)
{
    // Target lengths are 50 points for a pre-nucleus, 100 for a nucleus and 50 for a post-nucleus.
    // The expected sizes in this file are sums of these. Smoothing is off by default, so the tests
    // see the resampled values themselves.
    return UMPService::getUMP("Linear", pitch, cues, 50, 100, 50, kWaveSize, smoothing, windowSize, sigma, penalty);
}

// Qt lists compare in one step with QCOMPARE, which also reports where two of them differ.
QStringList labelsOf(const CueList &cues)
{
    QStringList labels;
    for (const CuePointData &cue : cues)
        labels << QString::fromStdString(cue.label);
    return labels;
}

QList<int> typesOf(const CueList &cues)
{
    QList<int> types;
    for (const CuePointData &cue : cues)
        types << cue.type;
    return types;
}

// Messages written by getUMP itself, without those of the toolkit it calls.
QStringList umpMessages(const LogCapture &cap)
{
    QStringList messages;
    // Both lists have one entry per logged line in the same order, so an index found in the full
    // lines also selects the bare text.
    const QStringList lines = cap.lines();
    const QStringList all = cap.messages();
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].contains(QStringLiteral(" [getUMP] ")))
            messages << all[i];
    return messages;
}

bool allZero(const Contour &values)
{
    // The comparison is exact: a smoother that leaves a tiny remainder in place of 0 fails. An
    // empty contour passes, so its size has to be checked separately.
    return std::all_of(values.begin(), values.end(), [](double x) { return x == 0.0; });
}

} // namespace

class TestUmpContour : public QObject
{
    Q_OBJECT

private slots:
    // The log file is truncated when first opened; open it before any capture.
    void initTestCase() { FileLogger::getInstance(); }
    void shapes_data();
    void shapes();
    void splitStretchBecomesStraightLine();
    void splitOddStretch();
    void unknownType_data();
    void unknownType();
    void emptyStretchIsBridged_data();
    void emptyStretchIsBridged();
    void zeroPitchStaysZero_data();
    void zeroPitchStaysZero();
    void refusedInput_data();
    void refusedInput();
    void smoothing_data();
    void smoothing();
    void generatedLabelFromLesson();
    void failedResamplingKeepsLength();
    void logLines();
    void nucleiOnlyFillsAroundAndBetweenNuclei();
    void nucleiOnlyEdges_data();
    void nucleiOnlyEdges();
};

void TestUmpContour::shapes_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QList<int>>("types");

    QTest::addRow("n") << "n" << 100 << QStringList{"n"} << QList<int>{1};
    QTest::addRow("p,n,t") << "p,n,t" << 200 << QStringList{"p", "n", "t"} << QList<int>{0, 1, 2};
    // A lone stretch between two nuclei serves as the end of one and the approach to the next, so
    // it becomes a t and a p with a segment each: 100 + 50 + 50 + 100 = 300.
    QTest::addRow("n,p,n splits p") << "n,p,n" << 300 << QStringList{"n", "t", "p", "n"} << QList<int>{1, 2, 0, 1};
    QTest::addRow("n,t,n splits t") << "n,t,n" << 300 << QStringList{"n", "t", "p", "n"} << QList<int>{1, 2, 0, 1};
    // Here both a t and a p already lie between the nuclei, so the cues stay as they are: 50 + 100
    // + 50 + 50 + 100 = 350.
    QTest::addRow("p,n,t,p,n splits nothing")
        << "p,n,t,p,n" << 350 << QStringList{"p", "n", "t", "p", "n"} << QList<int>{0, 1, 2, 0, 1};
    // A stretch is split only when it has a nucleus on both sides, which the first and last cue
    // cannot have, whatever their type.
    QTest::addRow("first and last never split") << "t,n,p" << 200 << QStringList{"t", "n", "p"}
                                                 << QList<int>{2, 1, 0};
}

void TestUmpContour::shapes()
{
    QFETCH(QString, layout);
    QFETCH(int, length);
    QFETCH(QStringList, labels);
    QFETCH(QList<int>, types);

    const UMPResult result = buildUmp(risingPitch(), cuesFromLayout(layout));
    QCOMPARE(result.ump.size(), std::size_t(length));
    QCOMPARE(labelsOf(result.cuePoints), labels);
    QCOMPARE(typesOf(result.cuePoints), types);
    // Every point is voiced and within the pitch range: nothing left unbridged.
    for (const double value : result.ump)
        QVERIFY(value >= 200.0 && value <= 250.0);
}

void TestUmpContour::splitStretchBecomesStraightLine()
{
    // Whatever the pitch does inside the shared stretch, it is not used.
    Contour pitch = risingPitch();
    // The middle cue covers samples 2666 to 5332, that is frames 83.3 to 166.6. Frames 84 to 165
    // lie fully inside it, so the wild values do not touch either nucleus.
    for (int i = 84; i < 166; ++i)
        pitch[i] = (i % 2) ? 999.0 : 0.0;
    const CueList cues = cuesFromLayout(QStringLiteral("n,p,n"));

    const UMPResult result = buildUmp(pitch, cues);
    QCOMPARE(result.ump.size(), std::size_t(300));
    // Both halves keep the id of the cue they came from, so ids in the result are not unique.
    QCOMPARE(result.cuePoints[1].id, cues[1].id);
    QCOMPARE(result.cuePoints[2].id, cues[1].id);
    // Points 99 and 200 are the nucleus points on either side of the 100 points that belong to the
    // two halves.
    const double left = result.ump[99];
    const double right = result.ump[200];
    QVERIFY(left > 0.0 && right > left);
    // From point 99 to point 200 there are 101 steps, so the first bridged point lies 1/101 of the
    // way up and the last one 100/101.
    for (int j = 0; j < 100; ++j)
        QVERIFY(qAbs(result.ump[100 + j] - (left + (j + 1) / 101.0 * (right - left))) < 1e-9);
}

void TestUmpContour::splitOddStretch()
{
    // The middle stretch has an odd length: 101 / 2 is 50 in integers, so the halves start at 1000
    // and 1050 and sample 1100 is in neither.
    const CueList cues{{1, 0, 1000, "n", NUCLEUS}, {2, 1000, 101, "p", PRE_NUCLEUS}, {3, 1101, 6899, "n", NUCLEUS}};
    LogCapture cap;
    const UMPResult result = buildUmp(risingPitch(), cues);

    QCOMPARE(result.cuePoints.size(), std::size_t(4));
    QCOMPARE(result.cuePoints[1].position, 1000u);
    QCOMPARE(result.cuePoints[1].length, 50u);
    QCOMPARE(result.cuePoints[2].position, 1050u);
    QCOMPARE(result.cuePoints[2].length, 50u);
    const QStringList messages = umpMessages(cap);
    // The split is found by its heading and the next three lines are compared, so the test does
    // not depend on what is logged before it.
    const int split = messages.indexOf(QStringLiteral("  Splitting cue point ID 2 into POST_NUCLEUS and PRE_NUCLEUS"));
    QVERIFY(split >= 0);
    QCOMPARE(messages.mid(split + 1, 3), (QStringList{"    Original: position=1000, length=101",
                                                      "    POST_NUCLEUS: position=1000, length=50",
                                                      "    PRE_NUCLEUS: position=1050, length=50"}));
}

void TestUmpContour::unknownType_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("length");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<bool>("warning");

    // Between other cues an unknown type adds neither a segment nor a cue to the result, leaving
    // 100 + 100 points. At the first or last place it is kept and takes the nucleus length of 100.
    QTest::addRow("inner: left out") << "n,x,n" << 200 << QStringList{"n", "n"} << true;
    QTest::addRow("first: kept as nucleus length") << "x,n" << 200 << QStringList{"x", "n"} << false;
    QTest::addRow("last: kept as nucleus length") << "p,n,x" << 250 << QStringList{"p", "n", "x"} << false;
}

void TestUmpContour::unknownType()
{
    QFETCH(QString, layout);
    QFETCH(int, length);
    QFETCH(QStringList, labels);
    QFETCH(bool, warning);

    LogCapture cap;
    const UMPResult result = buildUmp(risingPitch(), cuesFromLayout(layout));
    QCOMPARE(result.ump.size(), std::size_t(length));
    QCOMPARE(labelsOf(result.cuePoints), labels);
    QCOMPARE(cap.contains(QStringLiteral("  Unknown cue point type for ID 2, label: x")), warning);
}

void TestUmpContour::emptyStretchIsBridged_data()
{
    QTest::addColumn<uint>("position");
    QTest::addColumn<uint>("length");

    // Three ways to have no pitch frames. Sample 8000 maps to frame 250, one past the last frame,
    // and sample 9000 lies further out still.
    QTest::addRow("length 0") << 4000u << 0u;
    QTest::addRow("at the end of the wave") << 8000u << 500u;
    QTest::addRow("beyond the wave") << 9000u << 500u;
}

void TestUmpContour::emptyStretchIsBridged()
{
    QFETCH(uint, position);
    QFETCH(uint, length);
    // Two nuclei in a row leave nothing to split, so the second always fills points 100 to 199.
    const CueList cues{{1, 0, 4000, "n", NUCLEUS}, {2, position, length, "n", NUCLEUS}};

    LogCapture cap;
    const UMPResult result = buildUmp(risingPitch(), cues);
    QCOMPARE(result.ump.size(), std::size_t(200));
    QVERIFY(cap.contains(QStringLiteral("    No data for this segment, filling with zeros")));
    // Trailing zeros take the last voiced value.
    for (int i = 100; i < 200; ++i)
        QCOMPARE(result.ump[i], result.ump[99]);
}

void TestUmpContour::zeroPitchStaysZero_data()
{
    QTest::addColumn<QString>("smoothing");
    // With no voiced point anywhere there is nothing to bridge from, and no smoother may turn
    // silence into pitch.
    QTest::addRow("None") << "None";
    QTest::addRow("MovingAverage") << "MovingAverage";
    QTest::addRow("Gaussian") << "Gaussian";
    QTest::addRow("Spline") << "Spline";
}

void TestUmpContour::zeroPitchStaysZero()
{
    QFETCH(QString, smoothing);
    const UMPResult result = buildUmp(Contour(kFrames, 0.0), cuesFromLayout(QStringLiteral("p,n,t")),
                                      smoothing.toStdString());
    QCOMPARE(result.ump.size(), std::size_t(200));
    QVERIFY(allZero(result.ump));
}

void TestUmpContour::refusedInput_data()
{
    QTest::addColumn<Contour>("pitch");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("tLength");
    QTest::addColumn<int>("waveDataSize");

    // Each row breaks a single precondition and keeps the other arguments valid, so each check is
    // tested on its own.
    QTest::addRow("empty pitch") << Contour{} << "n" << 50 << kWaveSize;
    QTest::addRow("no cue points") << risingPitch() << "" << 50 << kWaveSize;
    QTest::addRow("waveDataSize 0") << risingPitch() << "n" << 50 << 0;
    QTest::addRow("tLength 0") << risingPitch() << "n" << 0 << kWaveSize;
}

void TestUmpContour::refusedInput()
{
    QFETCH(Contour, pitch);
    QFETCH(QString, layout);
    QFETCH(int, tLength);
    QFETCH(int, waveDataSize);

    // An empty layout stands for a list without cues, which cuesFromLayout cannot build.
    const CueList cues = layout.isEmpty() ? CueList{} : cuesFromLayout(layout);
    LogCapture cap;
    const UMPResult result = UMPService::getUMP("Linear", pitch, cues, 50, 100, tLength, waveDataSize, "None", 5,
                                                1.0, 1.0);
    QVERIFY(result.ump.empty());
    QVERIFY(result.cuePoints.empty());
    const QStringList messages = cap.messages();
    // Exactly two messages means the input is refused before any cue is processed.
    QCOMPARE(messages.size(), 2);
    QVERIFY(messages[0].startsWith(QStringLiteral("Start: getUMP - ")));
    QCOMPARE(messages[1], QStringLiteral("  Early return due to invalid input"));
}

void TestUmpContour::smoothing_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("smootherStart");

    // An empty start line marks the row in which no smoother may run. Only the exact spelling None
    // switches smoothing off; the next row shows that another case falls through to the moving
    // average.
    QTest::addRow("None: not smoothed") << "None" << QString();
    QTest::addRow("lower-case none is a moving average")
        << "none" << "Start: smoothMovingAverage - data.size=100, windowSize=5";
    QTest::addRow("Median") << "Median" << "Start: smoothMedian - data.size=100, windowSize=5";
    // Sigma 2.5 and penalty 0.7 differ from each other and from the defaults of 1.0, so the logged
    // call shows which of the two each smoother receives.
    QTest::addRow("Gaussian takes sigma") << "Gaussian"
                                          << "Start: smoothGaussian - data.size=100, windowSize=5, sigma=2.5, skipZeros=1";
    QTest::addRow("Spline takes the penalty") << "Spline" << "Start: smoothSpline - data.size=100, penalty=0.7";
}

void TestUmpContour::smoothing()
{
    QFETCH(QString, type);
    QFETCH(QString, smootherStart);

    LogCapture cap;
    // A single nucleus gives 100 points, the data size in all expected smoother lines.
    const UMPResult result = buildUmp(risingPitch(), cuesFromLayout(QStringLiteral("n")), type.toStdString(), 5,
                                      2.5, 0.7);
    QCOMPARE(result.ump.size(), std::size_t(100));
    const QString applied = QStringLiteral("Applied UMP smoothing: type=%1, result.size=100").arg(type);
    if (smootherStart.isEmpty()) {
        QVERIFY(!cap.containsPart(QStringLiteral("Applied UMP smoothing")));
        return;
    }
    QVERIFY(cap.contains(smootherStart));
    QVERIFY(cap.contains(applied));
}

void TestUmpContour::generatedLabelFromLesson()
{
    // A leading underscore marks a generated cue. The returned label loses the underscore, and the
    // pitch of the stretch is not used although its frames hold valid values.
    const CueList cues{{1, 0, 2000, "_p", PRE_NUCLEUS}, {2, 2000, 6000, "n", NUCLEUS}};
    LogCapture cap;
    const UMPResult result = buildUmp(risingPitch(), cues);
    QCOMPARE(labelsOf(result.cuePoints), (QStringList{"p", "n"}));
    QVERIFY(cap.contains(QStringLiteral("    Autogenerated cue point, filling segment with zeros")));
    QCOMPARE(result.ump.size(), std::size_t(150));
    // The zero segment comes first, so it has no voiced point before it and takes the first voiced
    // value after it, at point 50.
    for (int i = 0; i < 50; ++i)
        QCOMPARE(result.ump[i], result.ump[50]);
}

// A segment whose resampling fails still takes its target length, so the
// contour keeps the length its cue grouping promises.
void TestUmpContour::failedResamplingKeepsLength()
{
    Contour pitch = risingPitch();
    // Frame 120 lies in the nucleus, which covers frames 83.3 to 166.6. The infinite value makes
    // the interpolation fail for that segment alone.
    pitch[120] = std::numeric_limits<double>::infinity();
    LogCapture cap;
    const UMPResult result = buildUmp(pitch, cuesFromLayout(QStringLiteral("p,n,t")));

    QCOMPARE(result.ump.size(), std::size_t(200));
    QVERIFY(cap.contains(QStringLiteral("Alglib error in interpolationSplineLinear")));
    QVERIFY(cap.contains(QStringLiteral("    Interpolation failed, filling segment with zeros")));
    // The failed segment is bridged like any other gap: from point 49, the last of the
    // pre-nucleus, to point 150, the first of the post-nucleus, in 101 steps.
    const double left = result.ump[49];
    const double right = result.ump[150];
    for (int j = 0; j < 100; ++j)
        QVERIFY(qAbs(result.ump[50 + j] - (left + (j + 1) / 101.0 * (right - left))) < 1e-9);
}

void TestUmpContour::logLines()
{
    LogCapture cap;
    // The cue runs past the end of the wave on purpose. Its end maps to 12000 * 250 / 8000 = frame
    // 375 and is then cut to the 250 frames that exist.
    buildUmp(risingPitch(), CueList{{1, 0, 12000, "n", NUCLEUS}});
    QCOMPARE(umpMessages(cap),
             (QStringList{"Start: getUMP - pitch.size=250, cuePoints.size=1, pLength=50, nLength=100, tLength=50, "
                          "waveDataSize=8000, smoothingType=None, smoothingWindowSize=5",
                          "  Processing cue point 0 (ID 1, label: n)",
                          "    Position: 0, Length: 12000",
                          "    Calculated startFrame: 0, endFrame: 375",
                          "    Clamped startFrame: 0, endFrame: 250",
                          "    Segment size: 250 frames",
                          "    Interpolated segment size: 100 samples",
                          "Finish: getUMP - result.size=100"}));
}

// Segments of 40 points for p,n,t,p,n,t: nucleus values 3 and 7, every
// other segment 100, which must not show.
void TestUmpContour::nucleiOnlyFillsAroundAndBetweenNuclei()
{
    Contour ump(240, 100.0);
    // The nuclei are segments 1 and 4 of 40 points each, so they occupy points 40 to 79 and 160 to
    // 199.
    std::fill(ump.begin() + 40, ump.begin() + 80, 3.0);
    std::fill(ump.begin() + 160, ump.begin() + 200, 7.0);
    const CueList cues = cuesFromLayout(QStringLiteral("p,n,t,p,n,t"));

    const Contour result = UMPService::nucleiOnly(ump, cues, 40, 40, 40, "Linear", false);

    QCOMPARE(result.size(), ump.size());
    // The moving average over 33 points reaches 16 points into the ramp.
    for (std::size_t i = 0; i <= 63; ++i)
        QCOMPARE(result[i], 3.0);
    // The same on the other side: the window of point 176 begins at 160, the first point of the
    // second nucleus, and the value 7 is held from there to the end.
    for (std::size_t i = 176; i < 240; ++i)
        QCOMPARE(result[i], 7.0);
    // Between the nuclei a straight line from (79, 3) to (160, 7), which the
    // average keeps.
    for (std::size_t i = 96; i <= 143; ++i)
        QVERIFY2(std::fabs(result[i] - (3.0 + 4.0 * (static_cast<double>(i) - 79.0) / 81.0)) < 1e-9,
                 qPrintable(QStringLiteral("point %1 is %2").arg(i).arg(result[i])));
}

void TestUmpContour::nucleiOnlyEdges_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<Contour>("ump");
    QTest::addColumn<bool>("normalized");
    QTest::addColumn<Contour>("expected");

    // Without a nucleus there is no value to hold or to bridge from. The result is still as long
    // as the input.
    QTest::addRow("no nucleus gives zeros") << QStringLiteral("p,t") << Contour(80, 5.0) << false << Contour(80, 0.0);
    // Two nuclei would need 80 points but only 60 are given. The second segment ends with the
    // contour, and nothing is added to the result.
    QTest::addRow("contour shorter than its segments") << QStringLiteral("n,n") << Contour(60, 5.0) << false
                                                       << Contour(60, 5.0);
    // Scaling needs a range to divide by. A constant contour has none, so it becomes 0 throughout.
    QTest::addRow("constant nucleus scaled gives zeros") << QStringLiteral("p,n,t") << Contour(120, 5.0) << true
                                                         << Contour(120, 0.0);
    QTest::addRow("empty") << QStringLiteral("n") << Contour{} << true << Contour{};
}

void TestUmpContour::nucleiOnlyEdges()
{
    QFETCH(QString, layout);
    QFETCH(Contour, ump);
    QFETCH(bool, normalized);
    QFETCH(Contour, expected);

    // The three lengths of 40 have to match the way the rows count their points, since the
    // segments are located by these lengths and not by the cue positions.
    COMPARE_CONTOUR(UMPService::nucleiOnly(ump, cuesFromLayout(layout), 40, 40, 40, "Linear", normalized), expected,
                    1e-12);
}

QTEST_GUILESS_MAIN(TestUmpContour)
#include "tst_umpcontour.moc"

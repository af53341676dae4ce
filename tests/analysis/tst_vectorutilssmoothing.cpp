// Smoothing of contours: window smoothers, spline fit and the dispatcher.

#include "contourcompare.h"
#include "log/filelogger.h"
#include "logcapture.h"
#include "services/helpers/vectorutils.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <optional>

using Contour = std::vector<double>;

namespace {

const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Any name other than Median and Gaussian falls through to the moving average, so a mistyped row
// would test the wrong smoother without failing to compile. Only the Gaussian receives sigma; for
// the other two the column is filler.
Contour smoothWith(const QString &smoother, const Contour &data, int windowSize, double sigma, bool skipZeros)
{
    if (smoother == QLatin1String("Median"))
        return VectorUtils::smoothMedian(data, windowSize, skipZeros);
    if (smoother == QLatin1String("Gaussian"))
        return VectorUtils::smoothGaussian(data, windowSize, sigma, skipZeros);
    return VectorUtils::smoothMovingAverage(data, windowSize, skipZeros);
}

// A smooth voiced curve with unvoiced ends and an inner gap.
Contour voicedCurve()
{
    // Frames 5 to 14 and 19 to 34 are known, 26 in total, with values between 90 and 110. Zeros
    // remain at 0 to 4, 15 to 18 and 35 to 39, so a test can tell the outer ends from the inner
    // gap.
    Contour values(40, 0.0);
    for (int i = 5; i < 35; ++i)
        if (i < 15 || i > 18)
            values[i] = 100.0 + 10.0 * std::sin(i / 5.0);
    return values;
}

} // namespace

// Qt Test runs the private slots by itself and pairs a test with its rows through the name plus
// "_data". Renaming one of the two alone would leave the test without its rows. The tests make
// their LogCapture before the call they examine, since the log lines are part of the expected
// result.
class TestVectorUtilsSmoothing : public QObject
{
    Q_OBJECT

private slots:
    // The log file is truncated when first opened; open it before any capture.
    void initTestCase() { FileLogger::getInstance(); }
    void windowSmoothers_data();
    void windowSmoothers();
    void evenGaussianWindowGrowsByOne();
    void medianWithNaNDoesNotCrash();
    void splineWithTooFewKnownFrames_data();
    void splineWithTooFewKnownFrames();
    void splineFitsKnownFrames();
    void splineWithManyKnownFrames();
    void smoothDispatch_data();
    void smoothDispatch();
    void smoothWithChoosesTheParameter_data();
    void smoothWithChoosesTheParameter();
    void logPitchMask_data();
    void logPitchMask();
};

// The values of a row must follow the order of the columns, and the column names must match the
// QFETCH names in windowSmoothers. A false finishLine marks the rows where the smoother returns
// its input at once and logs nothing but its start line.
void TestVectorUtilsSmoothing::windowSmoothers_data()
{
    QTest::addColumn<QString>("smoother");
    QTest::addColumn<Contour>("input");
    QTest::addColumn<int>("windowSize");
    QTest::addColumn<double>("sigma");
    QTest::addColumn<bool>("skipZeros");
    QTest::addColumn<Contour>("expected");
    QTest::addColumn<bool>("finishLine");

    const Contour ramp{1, 2, 3, 4, 5};
    // The window shrinks at the ends instead of being padded: the first frame is (1 + 2) / 2 = 1.5
    // and the last (4 + 5) / 2 = 4.5. Inside, a straight line is its own average.
    QTest::addRow("average: edges cut off") << "MovingAverage" << ramp << 3 << 0.0 << false
                                            << Contour{1.5, 2, 3, 4, 4.5} << true;
    // A window of 2 still reaches one frame to each side, so the result equals that of window 3.
    QTest::addRow("average: even window spans one more") << "MovingAverage" << ramp << 2 << 0.0 << false
                                                         << Contour{1.5, 2, 3, 4, 4.5} << true;
    QTest::addRow("average: window 1 unchanged") << "MovingAverage" << ramp << 1 << 0.0 << false << ramp << false;
    QTest::addRow("average: window 0 unchanged") << "MovingAverage" << ramp << 0 << 0.0 << false << ramp << false;
    QTest::addRow("average: window -4 unchanged") << "MovingAverage" << ramp << -4 << 0.0 << false << ramp
                                                  << false;
    // A zero frame stays 0 and is also left out of its neighbours' sums and counts: the third
    // frame is (4 + 6) / 2 = 5, not 10 / 3.
    QTest::addRow("average: zeros skipped") << "MovingAverage" << Contour{2, 0, 4, 6} << 3 << 0.0 << true
                                            << Contour{2, 0, 5, 5} << true;
    // Here the same zero is an ordinary value: 2 / 2 = 1, 6 / 3 = 2, 10 / 3 and 10 / 2 = 5.
    QTest::addRow("average: zeros taken") << "MovingAverage" << Contour{2, 0, 4, 6} << 3 << 0.0 << false
                                          << Contour{1, 2, 10.0 / 3.0, 5} << true;
    // 1e-17 lies below the double epsilon of about 2.2e-16, so the frame counts as zero and comes
    // back as 0 itself. Its neighbours keep 2 and 4 because nothing else known is in reach.
    QTest::addRow("average: 1e-17 is a zero frame") << "MovingAverage" << Contour{2, 1e-17, 4} << 3 << 0.0
                                                    << true << Contour{2, 0, 4} << true;
    QTest::addRow("average: empty") << "MovingAverage" << Contour{} << 3 << 0.0 << false << Contour{} << false;
    // With an even count the larger of the two middle values is taken: the first frame sees 1 and
    // 9 and gives 9, the last sees 8 and 3 and gives 8.
    QTest::addRow("median: upper middle at edges") << "Median" << Contour{1, 9, 2, 8, 3} << 3 << 0.0 << false
                                                   << Contour{9, 2, 8, 3, 8} << true;
    QTest::addRow("median: zeros skipped") << "Median" << Contour{5, 0, 7} << 3 << 0.0 << true
                                           << Contour{5, 0, 7} << true;
    // The middle frame sees 5, 0 and 7 and becomes 5, so taking zeros into account also fills a
    // gap.
    QTest::addRow("median: zeros taken") << "Median" << Contour{5, 0, 7} << 3 << 0.0 << false
                                         << Contour{5, 5, 7} << true;
    QTest::addRow("median: window 1 unchanged") << "Median" << Contour{1, 9, 2} << 1 << 0.0 << false
                                                << Contour{1, 9, 2} << false;
    // With sigma 1 a neighbour weighs exp(-0.5) = 0.6065 against 1 in the centre. The weights are
    // divided by the sum of those inside the contour: 3 * 0.6065 / 1.6065 = 1.1326 at the edge,
    // and 3 / 2.2131 = 1.3556 in the middle.
    QTest::addRow("gaussian: renormalised at edges") << "Gaussian" << Contour{0, 3, 0} << 3 << 1.0 << false
                                                     << Contour{1.1326, 1.3556, 1.1326} << true;
    QTest::addRow("gaussian: zeros skipped") << "Gaussian" << Contour{0, 3, 0} << 3 << 1.0 << true
                                             << Contour{0, 3, 0} << true;
    // Symmetric weights leave a straight line unchanged, so only the cut-off ends move: (1 + 2 *
    // 0.6065) / 1.6065 = 1.3775.
    QTest::addRow("gaussian: ramp keeps interior") << "Gaussian" << ramp << 3 << 1.0 << false
                                                   << Contour{1.3775, 2, 3, 4, 4.6225} << true;
    QTest::addRow("gaussian: sigma 0 unchanged") << "Gaussian" << ramp << 3 << 0.0 << false << ramp << false;
    QTest::addRow("gaussian: negative sigma unchanged") << "Gaussian" << ramp << 3 << -1.0 << false << ramp
                                                        << false;
    // The window reaches far past both ends of three frames. A constant contour must still come
    // out as 2, which holds only if the weights are renormalised over the frames that exist.
    QTest::addRow("gaussian: window larger than contour") << "Gaussian" << Contour{2, 2, 2} << 1000001 << 3.0
                                                          << false << Contour{2, 2, 2} << true;
}

void TestVectorUtilsSmoothing::windowSmoothers()
{
    QFETCH(QString, smoother);
    QFETCH(Contour, input);
    QFETCH(int, windowSize);
    QFETCH(double, sigma);
    QFETCH(bool, skipZeros);
    QFETCH(Contour, expected);
    QFETCH(bool, finishLine);

    LogCapture cap;
    const Contour result = smoothWith(smoother, input, windowSize, sigma, skipZeros);
    COMPARE_CONTOUR(result, expected, 1e-4);
    // The tolerance above would let 1e-17 pass as 0. QCOMPARE on doubles is relative, so against
    // 0.0 it accepts nothing but zero, which proves that a skipped frame is really reset.
    for (std::size_t i = 0; i < input.size(); ++i)
        if (skipZeros && std::fabs(input[i]) <= std::numeric_limits<double>::epsilon())
            QCOMPARE(result[i], 0.0);

    // The column text doubles as the end of the logged function name, for example "smooth" +
    // "Median".
    const QString function = QStringLiteral("smooth") + smoother;
    QString start = QStringLiteral("Start: %1 - data.size=%2, windowSize=%3").arg(function).arg(input.size()).arg(windowSize);
    // The Gaussian start line alone carries sigma and skipZeros, the flag written as 1 or 0.
    if (smoother == QLatin1String("Gaussian"))
        start += QStringLiteral(", sigma=%1, skipZeros=%2").arg(sigma).arg(skipZeros ? 1 : 0);
    QStringList expectedLines{start};
    if (finishLine)
        expectedLines << QStringLiteral("Finish: %1 - result.size=%2").arg(function).arg(expected.size());
    // The whole list is compared, so an additional log line fails the row as surely as an absent
    // one.
    QCOMPARE(cap.messages(), expectedLines);
}

// A window of 4 has no centre frame, so it is computed as 5. The tolerance of 0.0 demands the very
// same numbers from both calls, not merely close ones.
void TestVectorUtilsSmoothing::evenGaussianWindowGrowsByOne()
{
    const Contour data{1, 7, 2, 9, 4, 4, 8, 1};
    LogCapture cap;
    COMPARE_CONTOUR(VectorUtils::smoothGaussian(data, 4, 1.5, false), VectorUtils::smoothGaussian(data, 5, 1.5, false),
                    0.0);
    // The even size is logged as received.
    QVERIFY(cap.contains(QStringLiteral("Start: smoothGaussian - data.size=8, windowSize=4, sigma=1.5, skipZeros=0")));
}

// NaN values must not break the selection of the median; with skipZeros a
// NaN frame is neither zero nor known and takes its known neighbours' median.
void TestVectorUtilsSmoothing::medianWithNaNDoesNotCrash()
{
    const Contour data{3, kNaN, 1, kNaN, 2, 5, kNaN};
    // With zeros taken the NaN values enter the selection, where they have no order, so no
    // particular median can be expected and only the length is checked.
    const Contour result = VectorUtils::smoothMedian(data, 5, false);
    QCOMPARE(result.size(), data.size());
    // Window 5, NaN left out, upper middle for even counts. Frame 0 sees 3 and 1 and gives 3;
    // frame 2 sees 3, 1 and 2 and gives 2; frame 3, itself NaN, sees 1, 2 and 5 and gives 2; the
    // last frame sees 2 and 5 and gives 5.
    COMPARE_CONTOUR(VectorUtils::smoothMedian(data, 5, true), (Contour{3, 3, 2, 2, 2, 5, 5}), 0.0);
}

// All of these inputs come back unchanged; what differs is the log. With no or one known frame the
// call ends quietly after its start line, while two or three known frames, or a number that is not
// finite, add the Alglib error line.
void TestVectorUtilsSmoothing::splineWithTooFewKnownFrames_data()
{
    QTest::addColumn<Contour>("input");
    QTest::addColumn<double>("penalty");
    QTest::addColumn<bool>("errorLine");

    QTest::addRow("no known frame") << Contour{0, 0, 0} << 1.0 << false;
    QTest::addRow("one known frame") << Contour{0, 4, 0} << 1.0 << false;
    QTest::addRow("two known frames") << Contour{0, 4, 0, 5} << 1.0 << true;
    QTest::addRow("three known frames") << Contour{3, 4, 0, 5, 0} << 1.0 << true;
    QTest::addRow("penalty not finite") << Contour{1, 2, 3, 4, 5} << kNaN << true;
    QTest::addRow("value not finite") << Contour{1, 2, kInf, 4, 5} << 1.0 << true;
}

void TestVectorUtilsSmoothing::splineWithTooFewKnownFrames()
{
    QFETCH(Contour, input);
    QFETCH(double, penalty);
    QFETCH(bool, errorLine);

    LogCapture cap;
    COMPARE_CONTOUR(VectorUtils::smoothSpline(input, penalty), input, 0.0);
    // The expected line goes through the same QString formatting for each row, the NaN penalty
    // included.
    QStringList expectedLines{
        QStringLiteral("Start: smoothSpline - data.size=%1, penalty=%2").arg(input.size()).arg(penalty)};
    if (errorLine)
        expectedLines << QStringLiteral("Alglib error in smoothSpline");
    QCOMPARE(cap.messages(), expectedLines);
}

void TestVectorUtilsSmoothing::splineFitsKnownFrames()
{
    const Contour data = voicedCurve();
    LogCapture cap;
    // The fit spans from the first known frame to the last. Zeros outside that span stay 0,
    // whereas the inner gap at 15 to 18 is bridged, which is why the last loop checks those frames
    // against the sine as well.
    const Contour result = VectorUtils::smoothSpline(data, 1.0);
    QCOMPARE(result.size(), data.size());
    // Frames 0 to 4 come before the first known frame; a spline drawn out beyond its data would
    // give them a pitch.
    for (int i = 0; i < 5; ++i)
        QCOMPARE(result[i], 0.0);
    for (int i = 35; i < 40; ++i)
        QCOMPARE(result[i], 0.0);
    // Inside the voiced span, gaps included, the fit stays near the curve.
    for (int i = 5; i < 35; ++i)
        QVERIFY2(std::fabs(result[i] - (100.0 + 10.0 * std::sin(i / 5.0))) < 1.0, qPrintable(QString::number(i)));
    QCOMPARE(cap.messages(), (QStringList{QStringLiteral("Start: smoothSpline - data.size=40, penalty=1"),
                                          QStringLiteral("Finish: smoothSpline - result.size=40")}));
}

void TestVectorUtilsSmoothing::splineWithManyKnownFrames()
{
    Contour data;
    // The curve is a slow sine, one period in about 251 frames, with 3 added on odd frames and
    // subtracted on even ones. No value is zero, so all 400 frames are known.
    for (int i = 0; i < 400; ++i)
        data.push_back(200.0 + 20.0 * std::sin(i / 40.0) + ((i % 2) ? 3.0 : -3.0));
    // A penalty of 0 takes away the smoothing term, so the limited number of basis functions must
    // do the smoothing. Following the data would leave an error near 3, twice the allowed 1.5. Ten
    // frames at each end are not checked, as a fit is least constrained there.
    const Contour result = VectorUtils::smoothSpline(data, 0.0);
    QCOMPARE(result.size(), data.size());
    // Fifty basis functions cannot follow the frame-to-frame jitter.
    for (std::size_t i = 10; i < 390; ++i)
        QVERIFY(std::fabs(result[i] - (200.0 + 20.0 * std::sin(i / 40.0))) < 1.5);
}

// The Gaussian and spline rows take their expected contour from a direct call, so they test the
// choice of function and arguments rather than the arithmetic. The median and average rows give
// worked numbers.
void TestVectorUtilsSmoothing::smoothDispatch_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<double>("windowSizeOrPenalty");
    QTest::addColumn<double>("sigma");
    QTest::addColumn<bool>("skipZeros");
    QTest::addColumn<QString>("expectedStart");
    QTest::addColumn<Contour>("expected");

    // Zeros inside the contour make skipZeros visible in every result.
    const Contour data{0, 4, 9, 0, 5, 6};
    // Three rules in one row: 5.9 is cut to 5, a sigma of 0 becomes 1, and zeros are skipped
    // although the row passes false.
    QTest::addRow("Gaussian truncates, defaults sigma, skips zeros")
        << "Gaussian" << 5.9 << 0.0 << false << "Start: smoothGaussian - data.size=6, windowSize=5, sigma=1, skipZeros=1"
        << VectorUtils::smoothGaussian(data, 5, 1.0, true);
    QTest::addRow("Gaussian keeps a positive sigma")
        << "Gaussian" << 3.0 << 2.5 << false << "Start: smoothGaussian - data.size=6, windowSize=3, sigma=2.5, skipZeros=1"
        << VectorUtils::smoothGaussian(data, 3, 2.5, true);
    // For the spline the shared number is the penalty, kept as 2.5 without truncation. The sigma
    // of 7 and the flag leave no trace.
    QTest::addRow("Spline takes the penalty") << "Spline" << 2.5 << 7.0 << true
                                              << "Start: smoothSpline - data.size=6, penalty=2.5"
                                              << VectorUtils::smoothSpline(data, 2.5);
    // Frames 1 and 2 both see 4 and 9, frames 4 and 5 both see 5 and 6; the upper value wins each
    // time.
    QTest::addRow("Median skipping zeros") << "Median" << 3.0 << 0.0 << true
                                           << "Start: smoothMedian - data.size=6, windowSize=3"
                                           << Contour{0, 9, 9, 0, 6, 6};
    QTest::addRow("Median with zeros") << "Median" << 3.0 << 0.0 << false
                                       << "Start: smoothMedian - data.size=6, windowSize=3"
                                       << Contour{4, 4, 4, 5, 5, 6};
    QTest::addRow("MovingAverage skipping zeros") << "MovingAverage" << 3.0 << 0.0 << true
                                                  << "Start: smoothMovingAverage - data.size=6, windowSize=3"
                                                  << Contour{0, 6.5, 6.5, 0, 5.5, 5.5};
    // A name that is not recognised does not switch smoothing off: the first frame becomes (0 + 4)
    // / 2 = 2 and the fourth (9 + 0 + 5) / 3 = 14 / 3.
    QTest::addRow("None is a moving average") << "None" << 3.0 << 0.0 << false
                                              << "Start: smoothMovingAverage - data.size=6, windowSize=3"
                                              << Contour{2, 13.0 / 3, 13.0 / 3, 14.0 / 3, 11.0 / 3, 5.5};
    QTest::addRow("names are case-sensitive") << "median" << 3.0 << 0.0 << false
                                              << "Start: smoothMovingAverage - data.size=6, windowSize=3"
                                              << Contour{2, 13.0 / 3, 13.0 / 3, 14.0 / 3, 11.0 / 3, 5.5};
    // NaN has no integer value, so it becomes window 0, which returns the contour unchanged.
    QTest::addRow("NaN window is no window") << "Median" << kNaN << 0.0 << false
                                             << "Start: smoothMedian - data.size=6, windowSize=0" << data;
    // 1e20 does not fit an int and is pinned to the largest one. Each frame then sees the whole
    // contour: 24 / 6 = 4. A window that size also overflows if it is added to a frame index as an
    // int.
    QTest::addRow("huge window pinned") << "MovingAverage" << 1e20 << 0.0 << false
                                        << "Start: smoothMovingAverage - data.size=6, windowSize=2147483647"
                                        << Contour(6, 4.0);
}

void TestVectorUtilsSmoothing::smoothDispatch()
{
    QFETCH(QString, type);
    QFETCH(double, windowSizeOrPenalty);
    QFETCH(double, sigma);
    QFETCH(bool, skipZeros);
    QFETCH(QString, expectedStart);
    QFETCH(Contour, expected);
    // This must stay equal to the contour in smoothDispatch_data, from which the expected values
    // were worked out.
    const Contour data{0, 4, 9, 0, 5, 6};

    LogCapture cap;
    COMPARE_CONTOUR(VectorUtils::smooth(type.toStdString(), data, windowSizeOrPenalty, sigma, skipZeros), expected,
                    1e-12);
    const QStringList messages = cap.messages();
    // Calling first() on an empty list is not allowed, so the emptiness check has to come before
    // it.
    QVERIFY(!messages.isEmpty());
    QCOMPARE(messages.first(), expectedStart);
}

void TestVectorUtilsSmoothing::smoothWithChoosesTheParameter_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("expectedStart");

    QTest::addRow("Spline takes the penalty") << "Spline" << "Start: smoothSpline - data.size=6, penalty=7";
    QTest::addRow("Gaussian takes window and sigma")
        << "Gaussian" << "Start: smoothGaussian - data.size=6, windowSize=3, sigma=2.5, skipZeros=1";
    QTest::addRow("Median takes the window") << "Median" << "Start: smoothMedian - data.size=6, windowSize=3";
    QTest::addRow("unknown name averages over the window")
        << "spline" << "Start: smoothMovingAverage - data.size=6, windowSize=3";
}

void TestVectorUtilsSmoothing::smoothWithChoosesTheParameter()
{
    QFETCH(QString, type);
    QFETCH(QString, expectedStart);

    LogCapture cap;
    // Window 3, sigma 2.5 and penalty 7 are all different, so the start line shows which of them
    // reached the smoother. The returned contour is ignored.
    VectorUtils::smoothWith(type.toStdString(), Contour{0, 4, 9, 0, 5, 6}, 3, 2.5, 7.0, true);
    const QStringList messages = cap.messages();
    QVERIFY(!messages.isEmpty());
    QCOMPARE(messages.first(), expectedStart);
}

void TestVectorUtilsSmoothing::logPitchMask_data()
{
    QTest::addColumn<double>("threshold"); // NaN: no threshold
    QTest::addColumn<Contour>("expected");

    // Median 5 then moving average 3 over a log pitch of 4 in frames 10..49
    // with a two-frame gap at 30 and a one-frame blip at 55: the median
    // closes the gap and removes the blip, the average ramps the edges.
    Contour smoothed(60, 0.0);
    for (int i = 10; i < 50; ++i)
        smoothed[i] = 4.0;
    // Frame 9 averages 0, 0 and 4 to 4 / 3, and frame 10 averages 0, 4 and 4 to 8 / 3; frames 50
    // and 49 mirror them.
    smoothed[9] = smoothed[50] = 4.0 / 3.0;
    smoothed[10] = smoothed[49] = 8.0 / 3.0;
    Contour binary(60, 0.0);
    for (int i = 10; i < 50; ++i)
        binary[i] = 1.0;

    QTest::addRow("smoothed") << kNaN << smoothed;
    // The threshold of 2 falls between 4 / 3 and 8 / 3, so frames 9 and 50 drop out and the mask
    // is exactly 10 to 49.
    QTest::addRow("binary above the threshold") << 2.0 << binary;
    // The plateau is 4.0 itself, so this row fails if the comparison ever becomes "at least"
    // instead of "above".
    QTest::addRow("value equal to the threshold gives 0") << 4.0 << Contour(60, 0.0);
}

void TestVectorUtilsSmoothing::logPitchMask()
{
    QFETCH(double, threshold);
    QFETCH(Contour, expected);

    Contour logPitch(60, 0.0);
    for (int i = 10; i < 50; ++i)
        logPitch[i] = 4.0;
    // Around frame 30 the median sees 4, 4, 0, 0, 4 and gives 4. Two frames is the longest gap a
    // window of 5 closes.
    logPitch[30] = logPitch[31] = 0.0;
    logPitch[55] = 4.0;
    // The column is a plain double, so NaN stands for an absent threshold. It has to be found with
    // isnan, because NaN never equals itself.
    const std::optional<double> binaryThreshold = std::isnan(threshold) ? std::nullopt : std::optional(threshold);
    COMPARE_CONTOUR(VectorUtils::smoothLogPitch(logPitch, 5, 3, binaryThreshold), expected, 1e-12);
}

QTEST_GUILESS_MAIN(TestVectorUtilsSmoothing)
#include "tst_vectorutilssmoothing.moc"

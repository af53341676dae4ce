// Normalisation and correlation of contours.

#include "contourcompare.h"
#include "log/filelogger.h"
#include "logcapture.h"
#include "services/helpers/vectorutils.h"

#include <QtTest>

#include <limits>
#include <optional>

using Contour = std::vector<double>;
using Matrix = std::vector<std::vector<double>>;

namespace {
// Pins down how VectorUtils rescales and centres contours and how it correlates two of them. Each
// test reads its rows from the matching _data slot and compares numbers within 1e-12. Most also
// open a LogCapture before the call, because the presence or absence of a finish line tells the
// normal path from an early return. The centring functions are tested alone first and then through
// normalizePitch, which combines a centring mode with optional scaling. Much of the table deals
// with input that has no spread, no voiced frame or no finite result, where a plain division would
// give NaN or infinity.
constexpr double kEps = std::numeric_limits<double>::epsilon();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();
} // namespace

// The order of the slots goes from the basic scaling functions to normalizePitch. When several
// tests fail together, the earliest one is the best place to start, since the later expected
// values build on the same scaling and centring rules.
class TestVectorUtilsNormalization : public QObject
{
    Q_OBJECT

private slots:
    // The log file is truncated when first opened; open it before any capture.
    void initTestCase() { FileLogger::getInstance(); }
    void normalizeFromTo_data();
    void normalizeFromTo();
    void normalizeFromTo2D_data();
    void normalizeFromTo2D();
    void normalizeTo_data();
    void normalizeTo();
    void centring_data();
    void centring();
    void normalizePitch_data();
    void normalizePitch();
    void pearsonCorrelation_data();
    void pearsonCorrelation();
    void logLines_data();
    void logLines();
};

void TestVectorUtilsNormalization::normalizeFromTo_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<Contour>("input");
    QTest::addColumn<Contour>("expected");
    QTest::addColumn<bool>("finishLine");

    QTest::addRow("empty") << 0.0 << 1.0 << Contour{} << Contour{} << true;
    // The minimum goes to from and the maximum to to: 4 lies at (4 - 2) / (6 - 2) = 0.5 of the
    // way.
    QTest::addRow("scales onto 0..1") << 0.0 << 1.0 << Contour{2, 4, 6} << Contour{0, 0.5, 1} << true;
    // from may be larger than to. The smallest input still maps to from, so 0 becomes 10 and the
    // order is reversed.
    QTest::addRow("from above to reverses") << 10.0 << 0.0 << Contour{0, 5, 10} << Contour{10, 5, 0} << true;
    // With one value the maximum equals the minimum and there is no range to divide by. The result
    // is filled with from, and the function returns without a finish line; the next three rows
    // take the same path.
    QTest::addRow("single value gives from") << 0.0 << 1.0 << Contour{5} << Contour{0} << false;
    QTest::addRow("constant gives from") << 0.0 << 1.0 << Contour{3, 3, 3} << Contour{0, 0, 0} << false;
    QTest::addRow("constant gives negative from") << -1.0 << 1.0 << Contour{3, 3} << Contour{-1, -1} << false;
    // The range is 1e-20, smaller than the machine epsilon, so the values count as constant
    // although they differ.
    QTest::addRow("range below epsilon") << 0.0 << 1.0 << Contour{1e-20, 2e-20} << Contour{0, 0} << false;
    // The extremes are taken from 0 and 2 alone. The NaN stays in its place and must not spread to
    // its neighbours.
    QTest::addRow("NaN never an extreme") << 0.0 << 1.0 << Contour{0, kNaN, 2} << Contour{0, kNaN, 1} << true;
}

void TestVectorUtilsNormalization::normalizeFromTo()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(Contour, input);
    QFETCH(Contour, expected);
    QFETCH(bool, finishLine);

    LogCapture cap;
    COMPARE_CONTOUR(VectorUtils::normalizeFromTo(from, to, input), expected, 1e-12);
    // A substring test, so it covers both the normal finish line and the one for empty input; the
    // exact texts are checked in logLines.
    QCOMPARE(cap.containsPart(QStringLiteral("Finish: normalizeFromTo")), finishLine);
}

void TestVectorUtilsNormalization::normalizeFromTo2D_data()
{
    QTest::addColumn<Matrix>("input");
    QTest::addColumn<Matrix>("expected");

    QTest::addRow("no rows") << Matrix{} << Matrix{};
    // The minimum 0 and maximum 4 are taken over the whole matrix, so 2 becomes 0.5. Scaling each
    // row by itself would turn the first row into 0 and 1.
    QTest::addRow("one range, empty row kept") << Matrix{{0, 2}, {}, {4}} << Matrix{{0, 0.5}, {}, {1}};
    // Also differs from the 1-D function, which would fill a constant input with from, here 0.
    QTest::addRow("constant matrix unchanged") << Matrix{{3, 3}, {3}} << Matrix{{3, 3}, {3}};
    // Unlike the 1-D function, no epsilon test: tiny ranges are still scaled.
    QTest::addRow("tiny range scaled") << Matrix{{1e-20, 2e-20}} << Matrix{{0, 1}};
    // No value at all means no minimum or maximum to start from; the rows must survive with their
    // count unchanged.
    QTest::addRow("only empty rows") << Matrix{{}, {}} << Matrix{{}, {}};
}

void TestVectorUtilsNormalization::normalizeFromTo2D()
{
    QFETCH(Matrix, input);
    QFETCH(Matrix, expected);

    LogCapture cap;
    const Matrix result = VectorUtils::normalizeFromTo2D(0.0, 1.0, input);
    // Has to come first: the loop indexes expected with the row numbers of result, and QCOMPARE
    // leaves the test when the counts differ.
    QCOMPARE(result.size(), expected.size());
    for (std::size_t row = 0; row < result.size(); ++row)
        COMPARE_CONTOUR(result[row], expected[row], 1e-12);
    // The 2-D function logs nothing, in contrast to the 1-D one.
    QVERIFY(cap.messages().isEmpty());
}

void TestVectorUtilsNormalization::normalizeTo_data()
{
    QTest::addColumn<Contour>("input");
    QTest::addColumn<Contour>("expected");
    QTest::addColumn<bool>("finishLine");

    // Only the maximum matters and the minimum is not shifted to 0: 1 / 4 = 0.25.
    QTest::addRow("divides by maximum") << Contour{1, 2, 4} << Contour{0.25, 0.5, 1} << true;
    // The maximum is the largest value, not the largest magnitude. Here it is -2, so -4 becomes 2,
    // which is above the target of 1.
    QTest::addRow("negative maximum flips signs") << Contour{-2, -4} << Contour{1, 2} << true;
    // A maximum of 0 cannot be divided by, so the function returns early without a finish line.
    QTest::addRow("zero maximum") << Contour{0, 0} << Contour{0, 0} << false;
    QTest::addRow("empty") << Contour{} << Contour{} << true;
}

void TestVectorUtilsNormalization::normalizeTo()
{
    QFETCH(Contour, input);
    QFETCH(Contour, expected);
    QFETCH(bool, finishLine);

    LogCapture cap;
    COMPARE_CONTOUR(VectorUtils::normalizeTo(1.0, input), expected, 1e-12);
    QCOMPARE(cap.containsPart(QStringLiteral("Finish: normalizeTo")), finishLine);
}

// The three centring modes of pitch normalisation, with and without
// unvoiced frames taking part.
void TestVectorUtilsNormalization::centring_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<Contour>("input");
    QTest::addColumn<bool>("skipZeros");
    QTest::addColumn<Contour>("expected");
    QTest::addColumn<bool>("finishLine");

    // Skipping zeros does two things: the mean is (2 + 4) / 2 = 3, and the unvoiced frame stays 0
    // instead of becoming -3. The next row counts the zero, which gives a mean of 2 and shifts
    // every frame.
    QTest::addRow("mean skipping zeros") << "mean" << Contour{0, 2, 4} << true << Contour{0, -1, 1} << true;
    QTest::addRow("mean with zeros") << "mean" << Contour{0, 2, 4} << false << Contour{-2, 0, 2} << true;
    // Without a voiced frame the result is zeros, yet the finish line is still logged. The
    // deviation mode below ends early in the same situation, so the two must not be treated alike.
    QTest::addRow("mean of zeros only") << "mean" << Contour{0, 0} << true << Contour{0, 0} << true;
    // This row and the next fix the limit for voiced frames. A value equal to epsilon takes part,
    // so the mean is about 0.5 and the results are about -0.5 and 0.5.
    QTest::addRow("mean: epsilon is voiced") << "mean" << Contour{kEps, 1} << true
                                             << Contour{kEps - (kEps + 1) / 2, 1 - (kEps + 1) / 2} << true;
    // Below epsilon the frame drops out, the mean is 1 and both results are 0. If it were counted,
    // the results would again be about -0.5 and 0.5.
    QTest::addRow("mean: half epsilon is unvoiced") << "mean" << Contour{kEps / 2, 1} << true << Contour{0, 0}
                                                    << true;
    // The voiced mean is 2 and the mean distance from it is 1, so 1 and 3 become -1 and 1.
    QTest::addRow("deviation skipping zeros") << "mean_deviation" << Contour{0, 1, 3} << true
                                              << Contour{0, -1, 1} << true;
    // The deviation is 0 and cannot be divided by. Zeros are returned, which is also what centring
    // alone would give, and no finish line follows.
    QTest::addRow("deviation of constant") << "mean_deviation" << Contour{5, 5, 5} << false << Contour{0, 0, 0}
                                           << false;
    QTest::addRow("deviation without voiced frame") << "mean_deviation" << Contour{1e-17, 0} << true
                                                    << Contour{0, 0} << false;
    // Despite the mode's name there is no division by the range: the voiced minimum 3 is
    // subtracted and 5 becomes 2. Scaling onto 0..1 is a separate step in normalizePitch.
    QTest::addRow("min-max skipping zeros") << "min_max" << Contour{0, 3, 5} << true << Contour{0, 0, 2} << true;
    QTest::addRow("min-max with zeros") << "min_max" << Contour{0, 3, 5} << false << Contour{0, 3, 5} << true;
    // A constant contour returns early, whereas the next row, with no voiced frame at all, still
    // reaches the finish line.
    QTest::addRow("min-max of constant") << "min_max" << Contour{7, 7} << false << Contour{0, 0} << false;
    QTest::addRow("min-max of zeros only") << "min_max" << Contour{0, 0} << true << Contour{0, 0} << true;
    QTest::addRow("empty") << "mean" << Contour{} << true << Contour{} << true;
}

void TestVectorUtilsNormalization::centring()
{
    QFETCH(QString, mode);
    QFETCH(Contour, input);
    QFETCH(bool, skipZeros);
    QFETCH(Contour, expected);
    QFETCH(bool, finishLine);

    LogCapture cap;
    Contour result;
    QString function;
    if (mode == QLatin1String("mean")) {
        result = VectorUtils::normalizeByMean(input, skipZeros);
        function = QStringLiteral("normalizeByMean");
    } else if (mode == QLatin1String("mean_deviation")) {
        result = VectorUtils::normalizeByMeanDeviation(input, skipZeros);
        function = QStringLiteral("normalizeByMeanDeviation");
    } else {
        // Any mode other than the two above ends here, so a misspelled name in the table would be
        // tested as min_max.
        result = VectorUtils::normalizeByMinMax(input, skipZeros);
        function = QStringLiteral("normalizeByMinMax");
    }
    COMPARE_CONTOUR(result, expected, 1e-12);
    const QStringList messages = cap.messages();
    QVERIFY(!messages.isEmpty());
    QCOMPARE(messages.first(), QStringLiteral("Start: %1 - data.size=%2, skipZeros=%3")
                                   .arg(function)
                                   .arg(input.size())
                                   .arg(skipZeros ? 1 : 0));
    // The text after the function name matters: without it, a line from normalizeByMeanDeviation
    // would also match a search for normalizeByMean.
    QCOMPARE(cap.containsPart(QStringLiteral("Finish: ") + function + QStringLiteral(" - result.size=")),
             finishLine);
}

void TestVectorUtilsNormalization::normalizePitch_data()
{
    QTest::addColumn<int>("mode"); // -1: no mode
    QTest::addColumn<bool>("scaled");
    QTest::addColumn<Contour>("input");
    QTest::addColumn<Contour>("expected");

    // Voiced mean 4, voiced minimum 2 and a leading unvoiced frame; the expected values below
    // follow from these.
    const Contour voiced{0, 2, 4, 6};
    const int none = -1;
    // Stores the enum as int so that -1 can stand for no mode in the same column. This relies on
    // the enumerators not being negative.
    const auto mode = [](PitchNormalization m) { return static_cast<int>(m); };
    // Dividing by the maximum keeps the ratio, so 2 becomes 0.5. The row with no mode has the same
    // input but maps the minimum to 0, which tells the two kinds of scaling apart.
    QTest::addRow("max scaled divides by the maximum") << mode(PitchNormalization::Max) << true << Contour{2, 4} << Contour{0.5, 1};
    QTest::addRow("max unscaled is a no-op") << mode(PitchNormalization::Max) << false << voiced << voiced;
    QTest::addRow("min_max unscaled still shifts") << mode(PitchNormalization::MinMax) << false << voiced << Contour{0, 0, 2, 4};
    // Shifting gives 0, 0, 2, 4, and scaling then divides by the range of 4. The unvoiced frame
    // and the lowest voiced frame both end at 0.
    QTest::addRow("min_max scaled") << mode(PitchNormalization::MinMax) << true << voiced << Contour{0, 0, 0.5, 1};
    QTest::addRow("mean unscaled centres voiced frames") << mode(PitchNormalization::Mean) << false << voiced << Contour{0, -2, 0, 2};
    // Centring gives 0, -2, 0, 2 and the range -2..2 is then mapped onto 0..1. The scaling step
    // does not skip zeros, so the unvoiced frame moves to 0.5.
    QTest::addRow("mean scaled") << mode(PitchNormalization::Mean) << true << voiced << Contour{0.5, 0, 0.5, 1};
    // The divisor is the mean absolute deviation, (2 + 0 + 2) / 3 = 4 / 3, so -2 becomes -1.5. A
    // standard deviation would give about -1.22.
    QTest::addRow("mean_deviation unscaled") << mode(PitchNormalization::MeanDeviation) << false << voiced << Contour{0, -1.5, 0, 1.5};
    // Dividing by the deviation changes only the size of the centred values, and mapping onto 0..1
    // removes that again. The result therefore equals the scaled mean row.
    QTest::addRow("mean_deviation scaled") << mode(PitchNormalization::MeanDeviation) << true << voiced << Contour{0.5, 0, 0.5, 1};
    QTest::addRow("no mode unscaled is unchanged") << none << false << voiced << voiced;
    QTest::addRow("no mode scaled maps onto 0..1") << none << true << Contour{2, 4} << Contour{0, 1};
    QTest::addRow("empty") << mode(PitchNormalization::MinMax) << true << Contour{} << Contour{};
}

void TestVectorUtilsNormalization::normalizePitch()
{
    QFETCH(int, mode);
    QFETCH(bool, scaled);
    QFETCH(Contour, input);
    QFETCH(Contour, expected);

    // Turns the -1 back into an empty optional before the cast, so that no invalid enum value is
    // ever made.
    const std::optional<PitchNormalization> chosen =
        mode < 0 ? std::nullopt : std::optional(static_cast<PitchNormalization>(mode));
    COMPARE_CONTOUR(VectorUtils::normalizePitch(input, chosen, scaled), expected, 1e-12);
}

void TestVectorUtilsNormalization::pearsonCorrelation_data()
{
    QTest::addColumn<Contour>("vec1");
    QTest::addColumn<Contour>("vec2");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("invalid");

    QTest::addRow("same shape") << Contour{1, 2, 3} << Contour{2, 4, 6} << 1.0 << false;
    QTest::addRow("opposite shape") << Contour{1, 2, 3} << Contour{3, 2, 1} << -1.0 << false;
    // A side without variance has no defined correlation; the agreed answer is 0. It is not an
    // input error, so the normal finish line is expected.
    QTest::addRow("constant side") << Contour{1, 2, 3} << Contour{5, 5, 5} << 0.0 << false;
    QTest::addRow("single pair") << Contour{7} << Contour{9} << 0.0 << false;
    // Constants that are not powers of two leave rounding residues around
    // their mean; they must still count as without variance.
    QTest::addRow("identical constants 0.7") << Contour(200, 0.7) << Contour(200, 0.7) << 0.0 << false;
    QTest::addRow("identical constants 0.1") << Contour(3, 0.1) << Contour(3, 0.1) << 0.0 << false;
    QTest::addRow("constant third against ramp") << Contour(7, 1.0 / 3) << Contour{1, 2, 3, 4, 5, 6, 7} << 0.0
                                                 << false;
    // The counterpart without residues: 0.5 and its sums are exact in binary, so the variance is
    // exactly 0.
    QTest::addRow("constant 0.5") << Contour(200, 0.5) << Contour(200, 0.5) << 0.0 << false;
    // Both means are 2.5. The products of the deviations add up to 2.25 - 0.25 - 0.25 + 2.25 = 4
    // and each sum of squares is 5, so r = 4 / 5.
    QTest::addRow("partial") << Contour{1, 2, 3, 4} << Contour{1, 3, 2, 4} << 0.8 << false;
    QTest::addRow("NaN") << Contour{1, kNaN, 3} << Contour{1, 2, 3} << 0.0 << false;
    QTest::addRow("infinity") << Contour{1, 2, 3} << Contour{1, kInf, 3} << 0.0 << false;
    // Products that overflow or underflow leave 0/0 or inf/inf; clamping that
    // NaN must not report a perfect match.
    QTest::addRow("overflowing products") << Contour{1e200, -1e200} << Contour{-1e200, 1e200} << 0.0 << false;
    // Each sum of squares is about 2e-320, just above zero, but their product underflows to 0. The
    // covariance is 0 as well, which leaves 0 / 0.
    QTest::addRow("underflowing spread product")
        << Contour{1e-160, -1e-160, 0, 0} << Contour{0, 0, 1e-160, -1e-160} << 0.0 << false;
    // Contours of different length, or both empty, are refused: the result is 0 and the last line
    // reports the sizes instead of a correlation.
    QTest::addRow("unequal lengths") << Contour{1, 2} << Contour{1, 2, 3} << 0.0 << true;
    QTest::addRow("both empty") << Contour{} << Contour{} << 0.0 << true;
}

void TestVectorUtilsNormalization::pearsonCorrelation()
{
    QFETCH(Contour, vec1);
    QFETCH(Contour, vec2);
    QFETCH(double, expected);
    QFETCH(bool, invalid);

    LogCapture cap;
    const double r = VectorUtils::pearsonCorrelation(vec1, vec2);
    // A NaN fails this check too, because any comparison with NaN is false.
    QVERIFY2(qAbs(r - expected) < 1e-12, qPrintable(QString::number(r)));

    QStringList expectedLines{QStringLiteral("Start: pearsonCorrelation - vec1.size=%1, vec2.size=%2")
                                  .arg(vec1.size())
                                  .arg(vec2.size())};
    // The number in the text comes from the expected value, not from r. QString::arg prints few
    // digits by default, giving 1 or 0.8, so tiny rounding errors in r need not break the
    // comparison.
    if (invalid)
        expectedLines << QStringLiteral("pearsonCorrelation: Invalid input - vec1 size=%1, vec2 size=%2")
                             .arg(vec1.size())
                             .arg(vec2.size());
    else
        expectedLines << QStringLiteral("Finish: pearsonCorrelation - correlation=%1").arg(expected);
    QCOMPARE(cap.messages(), expectedLines);
}

// Exact texts and order of the lines around a call.
void TestVectorUtilsNormalization::logLines_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QStringList>("expected");

    QTest::addRow("fromTo empty") << "fromTo-empty"
                                  << QStringList{"Start: normalizeFromTo - from=0, to=1, data.size=0",
                                                 "Finish: normalizeFromTo - result.size=0 (empty input)"};
    // The bounds 0.5 and 2.25 show that fractions appear in the text without trailing zeros, while
    // the row above shows 0 and 1 printed without a decimal point.
    QTest::addRow("fromTo scaled") << "fromTo"
                                   << QStringList{"Start: normalizeFromTo - from=0.5, to=2.25, data.size=3",
                                                  "Finish: normalizeFromTo - result.size=3"};
    QTest::addRow("normalizeTo empty") << "to-empty"
                                       << QStringList{"Start: normalizeTo - to=1, data.size=0",
                                                      "Finish: normalizeTo - result.size=0 (empty input)"};
    QTest::addRow("mean deviation empty")
        << "deviation-empty"
        << QStringList{"Start: normalizeByMeanDeviation - data.size=0, skipZeros=1",
                       "Finish: normalizeByMeanDeviation - result.size=0 (empty input)"};
    QTest::addRow("min-max empty") << "minmax-empty"
                                   << QStringList{"Start: normalizeByMinMax - data.size=0, skipZeros=0",
                                                  "Finish: normalizeByMinMax - result.size=0 (empty input)"};
    QTest::addRow("mean empty") << "mean-empty"
                                << QStringList{"Start: normalizeByMean - data.size=0, skipZeros=1",
                                               "Finish: normalizeByMean - result.size=0 (empty input)"};
}

void TestVectorUtilsNormalization::logLines()
{
    QFETCH(QString, call);
    QFETCH(QStringList, expected);

    LogCapture cap;
    // The results are dropped, since only the lines matter here. The last branch serves mean-empty
    // and would also take any unknown name, in which case the comparison of the texts would fail
    // unless that row expected the same lines.
    if (call == QLatin1String("fromTo-empty"))
        VectorUtils::normalizeFromTo(0.0, 1.0, {});
    else if (call == QLatin1String("fromTo"))
        VectorUtils::normalizeFromTo(0.5, 2.25, {1, 2, 3});
    else if (call == QLatin1String("to-empty"))
        VectorUtils::normalizeTo(1.0, {});
    else if (call == QLatin1String("deviation-empty"))
        VectorUtils::normalizeByMeanDeviation({}, true);
    else if (call == QLatin1String("minmax-empty"))
        VectorUtils::normalizeByMinMax({}, false);
    else
        VectorUtils::normalizeByMean({}, true);
    QCOMPARE(cap.messages(), expected);
}

QTEST_GUILESS_MAIN(TestVectorUtilsNormalization)
#include "tst_vectorutilsnormalization.moc"

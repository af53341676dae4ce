// Resampling of contours and filling of unvoiced gaps.

#include "contourcompare.h"
#include "log/filelogger.h"
#include "logcapture.h"
#include "services/helpers/vectorutils.h"

#include <QtTest>

#include <limits>

using Contour = std::vector<double>;

namespace {

// Pins down how VectorUtils brings a contour to a new length and how it fills frames whose value
// is zero. Tests with a table get their rows from the matching _data slot, open a LogCapture
// before the call, and then compare both the numbers and the logged lines, so the log texts and
// their order belong to the tested behaviour. The helpers in the unnamed namespace pick a
// resampler by name and build ramps whose resampled values are known in closed form. A value of
// zero stands for an unvoiced frame in the spline tests, while plain linearInterpolation treats it
// as an ordinary number.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// Lets one test body run all four spline resamplers. The names are the endings of the function
// names, so callers can build the expected log text from the same string. Any name not matched
// here ends in the linear resampler.
Contour resampleWith(const QString &kind, const Contour &data, int targetLength)
{
    if (kind == QLatin1String("Cubic"))
        return VectorUtils::interpolationSplineCubic(data, targetLength);
    if (kind == QLatin1String("Akima"))
        return VectorUtils::interpolationSplineAkima(data, targetLength);
    if (kind == QLatin1String("Monotone"))
        return VectorUtils::interpolationSplineMonotone(data, targetLength);
    return VectorUtils::interpolationSplineLinear(data, targetLength);
}

// Gives 1, 2, ..., n. Starting at 1 rather than 0 matters: a leading 0 would count as unvoiced and
// shorten the voiced span.
Contour ramp(int n)
{
    Contour values;
    for (int i = 0; i < n; ++i)
        values.push_back(1.0 + i);
    return values;
}

// ramp(n) sampled at i * (n - 1) / (targetLength - 1).
Contour rampResampled(int n, int targetLength)
{
    // For n = 8 and targetLength = 26 the step is 7 / 25 = 0.28, so the values run 1, 1.28, 1.56
    // and so on, up to 8 at i = 25. targetLength must be at least 2, since 1 would divide zero by
    // zero.
    Contour values;
    for (int i = 0; i < targetLength; ++i)
        values.push_back(1.0 + i * (n - 1.0) / (targetLength - 1.0));
    return values;
}

} // namespace

// Qt Test runs the private slots in the order declared, with initTestCase first. A slot ending in
// _data is not a test of its own: it fills the table for the slot of the same name, which then
// runs once per row. The two names must therefore be changed together.
class TestVectorUtilsInterpolation : public QObject
{
    Q_OBJECT

private slots:
    // The log file is truncated when first opened; open it before any capture.
    void initTestCase() { FileLogger::getInstance(); }
    void linearInterpolation_data();
    void linearInterpolation();
    void splineResampling_data();
    void splineResampling();
    void singleKnownFrameFallsBackToLinear_data();
    void singleKnownFrameFallsBackToLinear();
    void unbuildableSplineGivesEmpty_data();
    void unbuildableSplineGivesEmpty();
    void akimaWithFewPointsIsCubic();
    void monotoneDoesNotOvershoot();
    void interpolateChoosesResampler_data();
    void interpolateChoosesResampler();
    void interpolateMissingFrames_data();
    void interpolateMissingFrames();
};

void TestVectorUtilsInterpolation::linearInterpolation_data()
{
    QTest::addColumn<Contour>("input");
    QTest::addColumn<int>("targetLength");
    QTest::addColumn<Contour>("expected");
    QTest::addColumn<QString>("lastLine");

    // The %1 stays open here and each row fills in its own result size; the invalid-input text is
    // fixed because that result is empty.
    const QString finish = QStringLiteral("Finish: linearInterpolation - result.size=%1");
    const QString invalid = QStringLiteral("Finish: linearInterpolation - result.size=0 (invalid input)");
    QTest::addRow("stretch") << Contour{0, 10} << 3 << Contour{0, 5, 10} << finish.arg(3);
    QTest::addRow("same length") << Contour{1, 2, 3} << 3 << Contour{1, 2, 3} << finish.arg(3);
    QTest::addRow("shrink") << Contour{0, 4, 8} << 2 << Contour{0, 8} << finish.arg(2);
    // Output point i reads the input at i * 3 / 6, so the positions are 0, 0.5, 1, 1.5 and so on.
    // Position 1.5 lies between 0 and 100 and gives 50, which shows that a zero frame is mixed in
    // like any other value.
    QTest::addRow("zeros are blended") << Contour{0, 0, 100, 0} << 7 << Contour{0, 0, 0, 50, 100, 50, 0}
                                       << finish.arg(7);
    // An empty lastLine means that only the start line is logged. This holds for the two short
    // cuts, one input value and one output point, neither of which has an interval to interpolate
    // over.
    QTest::addRow("single value repeated") << Contour{5} << 4 << Contour{5, 5, 5, 5} << QString();
    QTest::addRow("target one") << Contour{5, 6} << 1 << Contour{5} << QString();
    QTest::addRow("empty input") << Contour{} << 3 << Contour{} << invalid;
    QTest::addRow("target zero") << Contour{1, 2} << 0 << Contour{} << invalid;
    QTest::addRow("target negative") << Contour{1, 2} << -3 << Contour{} << invalid;
}

void TestVectorUtilsInterpolation::linearInterpolation()
{
    QFETCH(Contour, input);
    QFETCH(int, targetLength);
    QFETCH(Contour, expected);
    QFETCH(QString, lastLine);

    LogCapture cap;
    const Contour result = VectorUtils::linearInterpolation(input, targetLength);
    COMPARE_CONTOUR(result, expected, 1e-12);

    // The start line is expected for invalid input too, so it has to be logged before the input is
    // checked. Comparing whole lists also rejects extra lines.
    QStringList expectedLines{QStringLiteral("Start: linearInterpolation - data.size=%1, targetLength=%2")
                                  .arg(input.size())
                                  .arg(targetLength)};
    if (!lastLine.isEmpty())
        expectedLines << lastLine;
    QCOMPARE(cap.messages(), expectedLines);
}

void TestVectorUtilsInterpolation::splineResampling_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<Contour>("input");
    QTest::addColumn<int>("targetLength");
    QTest::addColumn<Contour>("expected");
    QTest::addColumn<bool>("finishLine");

    // Output positions are 0, 0.5, 1, ..., 3 and the voiced span runs from frame 1 to frame 2.
    // Position 0.5 would be 1 if the zero were blended in; being outside the span it gives 0, as
    // does 2.5.
    QTest::addRow("linear: outside voiced span is 0")
        << "Linear" << Contour{0, 2, 4, 0} << 7 << Contour{0, 0, 2, 3, 4, 0, 0} << true;
    // One voiced frame cannot carry a line, so its value is put on a single output point: frame 2
    // * (3 - 1) / (5 - 1) = 1. No finish line is logged on this path.
    QTest::addRow("linear: single frame on exact point")
        << "Linear" << Contour{0, 0, 7, 0, 0} << 3 << Contour{0, 7, 0} << false;
    // Frame 1 maps to 1 * 2 / 4 = 0.5, which must round up to point 1. Rounding half to even would
    // put the 7 on point 0.
    QTest::addRow("linear: single frame rounds half away from zero")
        << "Linear" << Contour{0, 7, 0, 0, 0} << 3 << Contour{0, 7, 0} << false;
    {
        // 9 * 49 / 126 = 3.5 exactly; dividing by the step 126 / 49 first
        // gives 3.4999... and the wrong point.
        Contour input(127, 0.0);
        input[9] = 6.0;
        Contour expected(50, 0.0);
        // The exact 3.5 rounds to 4; a value just under it would round to 3.
        expected[4] = 6.0;
        QTest::addRow("linear: single frame half point multiplied first") << "Linear" << input << 50 << expected
                                                                          << false;
    }
    QTest::addRow("linear: 1e-17 is unvoiced")
        << "Linear" << Contour{1e-17, 2, 4, 1e-17} << 4 << Contour{0, 2, 4, 0} << true;
    QTest::addRow("linear: target one") << "Linear" << Contour{3, 4} << 1 << Contour{3} << false;
    QTest::addRow("linear: one frame repeated") << "Linear" << Contour{3} << 3 << Contour{3, 3, 3} << false;
    QTest::addRow("linear: empty input") << "Linear" << Contour{} << 3 << Contour{} << false;
    QTest::addRow("linear: target zero") << "Linear" << Contour{1, 2} << 0 << Contour{} << false;
    // The last output point falls exactly on the last frame, so a voiced
    // last frame is kept (8 frames to 26 points used to drop it).
    QTest::addRow("linear: last voiced frame kept") << "Linear" << ramp(8) << 26 << rampResampled(8, 26) << true;
    QTest::addRow("cubic: last voiced frame kept") << "Cubic" << ramp(8) << 26 << rampResampled(8, 26) << true;
    // The input is the square of 1 + position, and the output positions are half a frame apart, so
    // point 1 is 1.5 * 1.5 = 2.25. Matching the parabola up to both ends also fixes how the cubic
    // behaves at its boundaries.
    QTest::addRow("cubic: reproduces a parabola")
        << "Cubic" << Contour{1, 4, 9, 16} << 7 << Contour{1, 2.25, 4, 6.25, 9, 12.25, 16} << true;
    QTest::addRow("akima: no voiced frame, same length") << "Akima" << Contour{0, 0, 0} << 3 << Contour{0, 0, 0}
                                                         << false;
    // Without a voiced frame there is nothing to build a spline from. The result is zeros in the
    // requested length, after the start line alone.
    QTest::addRow("akima: no voiced frame, other length")
        << "Akima" << Contour{0, 1e-17, 0} << 5 << Contour{0, 0, 0, 0, 0} << false;
    QTest::addRow("akima: no voiced frame keeps tiny values")
        << "Akima" << Contour{0, 1e-17} << 2 << Contour{0, 1e-17} << false;
    QTest::addRow("monotone: through voiced frames")
        << "Monotone" << Contour{0, 2, 4, 6, 0} << 5 << Contour{0, 2, 4, 6, 0} << true;
}

void TestVectorUtilsInterpolation::splineResampling()
{
    QFETCH(QString, kind);
    QFETCH(Contour, input);
    QFETCH(int, targetLength);
    QFETCH(Contour, expected);
    QFETCH(bool, finishLine);

    LogCapture cap;
    COMPARE_CONTOUR(resampleWith(kind, input, targetLength), expected, 1e-9);
    // Works because kind is spelled exactly like the end of the function name.
    const QString function = QStringLiteral("interpolationSpline") + kind;
    const QStringList messages = cap.messages();
    QVERIFY(!messages.isEmpty());
    QCOMPARE(messages.first(), QStringLiteral("Start: %1 - data.size=%2, targetLength=%3")
                                   .arg(function)
                                   .arg(input.size())
                                   .arg(targetLength));
    QCOMPARE(messages.contains(QStringLiteral("Finish: %1 - result.size=%2").arg(function).arg(expected.size())),
             finishLine);
    // Together with the two checks above, this leaves room for the start line and, if due, the
    // finish line, but for nothing else, such as a second start line from a fallback.
    QCOMPARE(messages.size(), finishLine ? 2 : 1);
}

void TestVectorUtilsInterpolation::singleKnownFrameFallsBackToLinear_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addRow("cubic") << "Cubic";
    QTest::addRow("akima") << "Akima";
    QTest::addRow("monotone") << "Monotone";
}

void TestVectorUtilsInterpolation::singleKnownFrameFallsBackToLinear()
{
    QFETCH(QString, kind);
    // The voiced frame sits in the middle, so it lands exactly on output point 1 and no rounding
    // is involved. That allows the tolerance of 0.
    const Contour input{0, 0, 7, 0, 0};

    LogCapture cap;
    COMPARE_CONTOUR(resampleWith(kind, input, 3), (Contour{0, 7, 0}), 0.0);
    // The second start line is the evidence that the linear function was really called, and
    // neither function logs a finish line here. The extra parentheses keep the commas inside the
    // braces from splitting the macro's arguments.
    QCOMPARE(cap.messages(),
             (QStringList{QStringLiteral("Start: interpolationSpline%1 - data.size=5, targetLength=3").arg(kind),
                          QStringLiteral("Start: interpolationSplineLinear - data.size=5, targetLength=3")}));
}

void TestVectorUtilsInterpolation::unbuildableSplineGivesEmpty_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addRow("linear") << "Linear";
    QTest::addRow("cubic") << "Cubic";
    QTest::addRow("akima") << "Akima";
    QTest::addRow("monotone") << "Monotone";
}

void TestVectorUtilsInterpolation::unbuildableSplineGivesEmpty()
{
    QFETCH(QString, kind);

    LogCapture cap;
    // An infinite value passes as a voiced frame but ALGLIB refuses it as a node. The resampler
    // must turn that error into an empty result and one log line instead of letting it reach the
    // caller.
    QVERIFY(resampleWith(kind, {1, kInf, 3}, 5).empty());
    QCOMPARE(cap.messages(),
             (QStringList{QStringLiteral("Start: interpolationSpline%1 - data.size=3, targetLength=5").arg(kind),
                          QStringLiteral("Alglib error in interpolationSpline%1").arg(kind)}));
}

// ALGLIB builds a cubic spline for an Akima request on four points or fewer.
void TestVectorUtilsInterpolation::akimaWithFewPointsIsCubic()
{
    // All four values are nonzero, so all four become spline nodes; a zero among them would lower
    // the count. Thirteen points over three intervals sample every quarter frame, so the curve
    // between the nodes is compared too.
    const Contour fourPoints{1, 3, 2, 5};
    COMPARE_CONTOUR(VectorUtils::interpolationSplineAkima(fourPoints, 13),
                    VectorUtils::interpolationSplineCubic(fourPoints, 13), 1e-12);

    // The counterpart with enough points for a real Akima spline. If the two kinds agreed here as
    // well, the equality above would say nothing about the four-point case.
    const Contour sixPoints{1, 3, 2, 5, 4, 6};
    QVERIFY(!contoursMatch(VectorUtils::interpolationSplineAkima(sixPoints, 21),
                           VectorUtils::interpolationSplineCubic(sixPoints, 21), 1e-6));
}

void TestVectorUtilsInterpolation::monotoneDoesNotOvershoot()
{
    // The jump from 1 to 5 between flat stretches is where a smooth spline tends to swing past its
    // nodes. With 31 points over five intervals there are five samples inside each interval to
    // catch it.
    const Contour steps{1, 1, 1, 5, 5, 5};
    const Contour monotone = VectorUtils::interpolationSplineMonotone(steps, 31);
    QCOMPARE(monotone.size(), std::size_t(31));
    for (std::size_t i = 1; i < monotone.size(); ++i)
        QVERIFY(monotone[i] >= monotone[i - 1] && monotone[i] >= 1.0 && monotone[i] <= 5.0);

    // Shows that these data do provoke overshoot in the cubic spline, so the bounds checked above
    // are a real property of the monotone one.
    const Contour cubic = VectorUtils::interpolationSplineCubic(steps, 31);
    QVERIFY(*std::max_element(cubic.begin(), cubic.end()) > 5.0);
}

void TestVectorUtilsInterpolation::interpolateChoosesResampler_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("targetLength");
    QTest::addColumn<QString>("firstLine");

    // The input in the test has four frames, so a target of 4 means the same length. An empty
    // firstLine marks the case that returns a copy without logging.
    QTest::addRow("None, same length: copy") << "None" << 4 << QString();
    QTest::addRow("None, other length") << "None" << 5 << "interpolationSplineLinear";
    // Linear is resampled even when the length does not change, which zeroes nothing here but does
    // log; only None takes the copying path.
    QTest::addRow("Linear") << "Linear" << 4 << "interpolationSplineLinear";
    QTest::addRow("names are case-sensitive") << "linear" << 4 << "interpolationSplineLinear";
    QTest::addRow("unknown name") << "Spline" << 6 << "interpolationSplineLinear";
    QTest::addRow("Cubic") << "Cubic" << 6 << "interpolationSplineCubic";
    QTest::addRow("Akima") << "Akima" << 6 << "interpolationSplineAkima";
    QTest::addRow("Monotone") << "Monotone" << 6 << "interpolationSplineMonotone";
}

void TestVectorUtilsInterpolation::interpolateChoosesResampler()
{
    QFETCH(QString, type);
    QFETCH(int, targetLength);
    QFETCH(QString, firstLine);
    const Contour input{0, 2, 3, 0};

    LogCapture cap;
    const Contour result = VectorUtils::interpolate(type.toStdString(), input, targetLength);
    // Taken before the comparison below, whose own call to resampleWith logs further lines.
    const QStringList messages = cap.messages();
    if (firstLine.isEmpty()) {
        COMPARE_CONTOUR(result, input, 0.0);
        QVERIFY(messages.isEmpty());
        return;
    }
    QVERIFY(!messages.isEmpty());
    QVERIFY2(messages.first().startsWith(QStringLiteral("Start: ") + firstLine + QStringLiteral(" - ")),
             qPrintable(messages.first()));
    // The prefix interpolationSpline has 19 characters, so mid(19) leaves Linear, Cubic, Akima or
    // Monotone. Both calls run the same function on the same input, hence the tolerance of 0.
    COMPARE_CONTOUR(result, resampleWith(firstLine.mid(19), input, targetLength), 0.0);
}

void TestVectorUtilsInterpolation::interpolateMissingFrames_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<Contour>("input");
    QTest::addColumn<bool>("skipEnds");
    QTest::addColumn<Contour>("expected");
    QTest::addColumn<bool>("errorLine");

    QTest::addRow("inner gap filled, ends kept")
        << "Linear" << Contour{0, 0, 2, 0, 4, 0} << true << Contour{0, 0, 2, 3, 4, 0} << false;
    // With the ends not skipped, the line through 2 at frame 2 and 4 at frame 4 is continued
    // outwards: 1 and 0 in front, 5 behind.
    QTest::addRow("ends continued") << "Linear" << Contour{0, 0, 2, 0, 4, 0} << false
                                    << Contour{0, 1, 2, 3, 4, 5} << false;
    QTest::addRow("one voiced frame") << "Linear" << Contour{0, 3, 0} << true << Contour{0, 3, 0} << false;
    QTest::addRow("no voiced frame") << "Linear" << Contour{0, 0, 0} << true << Contour{0, 0, 0} << false;
    QTest::addRow("no voiced frame, ends continued")
        << "Cubic" << Contour{0, 0, 0} << false << Contour{0, 0, 0} << false;
    QTest::addRow("single frame") << "Linear" << Contour{5} << true << Contour{5} << false;
    QTest::addRow("empty") << "Linear" << Contour{} << true << Contour{} << false;
    QTest::addRow("adjacent voiced frames") << "Linear" << Contour{0, 2, 3, 0} << true << Contour{0, 2, 3, 0}
                                            << false;
    // Here the test for a missing frame is equality with 0, unlike the resamplers. The 1e-17 stays
    // a known point, so the gaps become 0.5 and 1.5; were it missing too, the line from 1 to 3
    // would give 1.5, 2 and 2.5.
    QTest::addRow("only exact zeros are missing")
        << "Linear" << Contour{1, 0, 1e-17, 0, 3} << true << Contour{1, 0.5, 1e-17, 1.5, 3} << false;
    QTest::addRow("None fills linearly") << "None" << Contour{3, 0, 5} << true << Contour{3, 4, 5} << false;
    QTest::addRow("cubic fills a parabola") << "Cubic" << Contour{1, 4, 0, 16, 25, 36} << true
                                            << Contour{1, 4, 9, 16, 25, 36} << false;
    // NaN is not equal to 0, so it counts as a known point and reaches ALGLIB, which rejects it.
    // The input then comes back with its gap still 0, and an error line is logged.
    QTest::addRow("NaN is present and refused") << "Cubic" << Contour{1, kNaN, 0, 3} << true
                                                << Contour{1, kNaN, 0, 3} << true;
}

void TestVectorUtilsInterpolation::interpolateMissingFrames()
{
    QFETCH(QString, type);
    QFETCH(Contour, input);
    QFETCH(bool, skipEnds);
    QFETCH(Contour, expected);
    QFETCH(bool, errorLine);

    LogCapture cap;
    // The one flag is passed for both the leading and the trailing end, so the rows do not cover
    // the two set differently.
    COMPARE_CONTOUR(VectorUtils::interpolateMissingFrames(type.toStdString(), input, skipEnds, skipEnds), expected,
                    1e-9);
    const QStringList expectedLines = errorLine
        ? QStringList{QStringLiteral("Alglib error in interpolateMissingFrames (type=%1)").arg(type)}
        : QStringList{};
    // Unlike the resamplers, this function logs no start or finish line; a successful call leaves
    // the log empty.
    QCOMPARE(cap.messages(), expectedLines);
}

// Supplies main with a QCoreApplication, so no display is needed. The moc file has to be included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestVectorUtilsInterpolation)
#include "tst_vectorutilsinterpolation.moc"

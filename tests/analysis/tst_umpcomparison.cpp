// Comparison of two UMP contours: ranges, shape similarity, tonal error.

#include "log/filelogger.h"
#include "logcapture.h"
#include "services/umpservice.h"

#include <QtTest>

#include <cmath>
#include <limits>

using Contour = std::vector<double>;

namespace {

// Not usable as an expected value: near() would reject it, because a comparison with NaN is false.
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// The tolerance is 1e-9 absolute for expected values up to 1 and relative above that, so 2e200 may
// differ by 2e191. An actual value of NaN never passes.
bool near(double actual, double expected)
{
    // Infinity minus infinity is NaN, which would fail the tolerance check, so an expected
    // infinity is compared directly.
    if (std::isinf(expected))
        return actual == expected;
    return std::fabs(actual - expected) <= 1e-9 * std::max(1.0, std::fabs(expected));
}

} // namespace

class TestUmpComparison : public QObject
{
    Q_OBJECT

private slots:
    // The log file is truncated when first opened; open it before any capture.
    void initTestCase() { FileLogger::getInstance(); }
    void compare_data();
    void compare();
    void refusedInput_data();
    void refusedInput();
    void exponentFallsBackToThree_data();
    void exponentFallsBackToThree();
    void logLine();
};

void TestUmpComparison::compare_data()
{
    QTest::addColumn<Contour>("reference");
    QTest::addColumn<Contour>("user");
    QTest::addColumn<double>("fullMin");
    QTest::addColumn<double>("fullMax");
    QTest::addColumn<double>("p");
    QTest::addColumn<double>("referenceRange");
    QTest::addColumn<double>("userRange");
    QTest::addColumn<double>("rangeSimilarity");
    QTest::addColumn<double>("shapeSimilarity");
    QTest::addColumn<double>("meanTonalError");
    QTest::addColumn<bool>("valid");

    const Contour varying{0.0, 0.5, 1.0, 0.2};
    // Ranges are percentages of the full range: (1.0 - 0.0) / (1.0 - 0.0) * 100 = 100.
    QTest::addRow("identical varying") << varying << varying << 0.0 << 1.0 << 3.0 << 100.0 << 100.0 << 100.0
                                       << 100.0 << 0.0 << true;
    // Two flat contours have equal ranges of 0, which counts as full range similarity. Their shape
    // similarity is 0 even though they are identical, since a constant has no variation to
    // correlate.
    QTest::addRow("identical constant") << Contour{0.5, 0.5} << Contour{0.5, 0.5} << 0.0 << 1.0 << 3.0 << 0.0
                                        << 0.0 << 100.0 << 0.0 << 0.0 << true;
    // A correlation of -1 gives shape similarity 0, not -100. Both points are off by 1, so the
    // error is 1.
    QTest::addRow("opposite") << Contour{0, 1} << Contour{1, 0} << 0.0 << 1.0 << 3.0 << 100.0 << 100.0 << 100.0
                              << 0.0 << 1.0 << true;
    // The user contour is 0.2 + 0.5 * reference, so the shape matches fully while the range is
    // only half. The differences 0.2, 0.3 and 0.05 are cubed, averaged and put under a cube root,
    // about 0.227.
    QTest::addRow("narrower user range")
        << Contour{0, 1, 0.5} << Contour{0.2, 0.7, 0.45} << 0.0 << 1.0 << 3.0 << 100.0 << 50.0 << 50.0 << 100.0
        << std::cbrt((0.008 + 0.027 + 0.000125) / 3.0) << true;
    // Same contours as above with another exponent, which may change only the tonal error: 0.55 /
    // 3, about 0.183.
    QTest::addRow("p 1: mean absolute difference")
        << Contour{0, 1, 0.5} << Contour{0.2, 0.7, 0.45} << 0.0 << 1.0 << 1.0 << 100.0 << 50.0 << 50.0 << 100.0
        << (0.2 + 0.3 + 0.05) / 3.0 << true;
    // The root of 0.1325 / 3 is about 0.210, between the results for p 1 and p 3, because a higher
    // exponent gives large differences more weight.
    QTest::addRow("p 2: root mean square")
        << Contour{0, 1, 0.5} << Contour{0.2, 0.7, 0.45} << 0.0 << 1.0 << 2.0 << 100.0 << 50.0 << 50.0 << 100.0
        << std::sqrt((0.04 + 0.09 + 0.0025) / 3.0) << true;
    // The reference spans 300 % of the full range and is cut to 100. The range similarity is 100
    // because it is taken from the capped figures. The tonal error still uses the raw values: (0 +
    // 2) / 2 = 1.
    QTest::addRow("range capped at 100") << Contour{0, 3} << Contour{0, 1} << 0.0 << 1.0 << 1.0 << 100.0 << 100.0
                                         << 100.0 << 100.0 << 1.0 << true;
    // The contours are not converted to the unit of the limits: a span of 1 over 500 - 80 = 420
    // gives about 0.24 %. The correlation is 0.25 / 0.5 = 0.5, hence a shape similarity of 50.
    QTest::addRow("ranges in Hz, contours in 0..1")
        << Contour{0, 1, 0.5} << Contour{0, 0.5, 1} << 80.0 << 500.0 << 3.0 << 100.0 / 420.0 << 100.0 / 420.0
        << 100.0 << 50.0 << std::cbrt((0.125 + 0.125) / 3.0) << true;
    // Opposite contours whose products overflow are no shape match.
    QTest::addRow("huge opposite contours") << Contour{1e200, -1e200} << Contour{-1e200, 1e200} << 0.0 << 1.0
                                            << 1.0 << 100.0 << 100.0 << 100.0 << 0.0 << 2e200 << true;
    // The overflow keeps the figures but marks the result invalid.
    QTest::addRow("tonal error overflows") << Contour{0, 10} << Contour{10, 0} << 0.0 << 100.0 << 400.0 << 10.0
                                           << 10.0 << 100.0 << 0.0 << kInf << false;
}

void TestUmpComparison::compare()
{
    QFETCH(Contour, reference);
    QFETCH(Contour, user);
    QFETCH(double, fullMin);
    QFETCH(double, fullMax);
    QFETCH(double, p);
    QFETCH(double, referenceRange);
    QFETCH(double, userRange);
    QFETCH(double, rangeSimilarity);
    QFETCH(double, shapeSimilarity);
    QFETCH(double, meanTonalError);
    QFETCH(bool, valid);

    const UMPComparison result = UMPService::compareUMP(reference, user, fullMin, fullMax, p);
    // QVERIFY2 prints the actual figure on failure, which a plain check of near() would not show.
    // QCOMPARE is avoided because its relative comparison has no tolerance around an expected 0.
    QVERIFY2(near(result.referenceRange, referenceRange), qPrintable(QString::number(result.referenceRange)));
    QVERIFY2(near(result.userRange, userRange), qPrintable(QString::number(result.userRange)));
    QVERIFY2(near(result.rangeSimilarity, rangeSimilarity), qPrintable(QString::number(result.rangeSimilarity)));
    QVERIFY2(near(result.shapeSimilarity, shapeSimilarity), qPrintable(QString::number(result.shapeSimilarity)));
    QVERIFY2(near(result.meanTonalError, meanTonalError), qPrintable(QString::number(result.meanTonalError)));
    QCOMPARE(result.valid, valid);
}

void TestUmpComparison::refusedInput_data()
{
    QTest::addColumn<Contour>("reference");
    QTest::addColumn<Contour>("user");
    QTest::addColumn<double>("fullMin");
    QTest::addColumn<double>("fullMax");
    QTest::addColumn<QString>("warning");

    // The last column is the part of the warning after its fixed prefix. It reports the sizes and
    // limits only.
    QTest::addRow("lengths 3 and 4") << Contour{0, 1, 2} << Contour{0, 1, 2, 3} << 0.0 << 1.0
                                     << "reference size=3, user size=4, fullMin=0, fullMax=1";
    QTest::addRow("empty list") << Contour{} << Contour{} << 0.0 << 1.0
                                << "reference size=0, user size=0, fullMin=0, fullMax=1";
    // The full range is the divisor of every range percentage, so it has to be above 0 and finite.
    QTest::addRow("fullMin equal to fullMax") << Contour{0, 1} << Contour{1, 0} << 1.0 << 1.0
                                              << "reference size=2, user size=2, fullMin=1, fullMax=1";
    QTest::addRow("fullMin above fullMax") << Contour{0, 1} << Contour{1, 0} << 500.0 << 80.0
                                           << "reference size=2, user size=2, fullMin=500, fullMax=80";
    QTest::addRow("infinite fullMax") << Contour{0, 1} << Contour{1, 0} << 0.0 << kInf
                                      << "reference size=2, user size=2, fullMin=0, fullMax=inf";
    QTest::addRow("NaN fullMin") << Contour{0, 1} << Contour{1, 0} << kNaN << 1.0
                                 << "reference size=2, user size=2, fullMin=nan, fullMax=1";
    // A single value that is not finite is enough to refuse a contour, in either argument. The
    // warning does not name it, so the text reads like that of valid input.
    QTest::addRow("NaN in reference") << Contour{0, kNaN} << Contour{1, 0} << 0.0 << 1.0
                                      << "reference size=2, user size=2, fullMin=0, fullMax=1";
    QTest::addRow("infinity in user") << Contour{0, 1} << Contour{1, -kInf} << 0.0 << 1.0
                                      << "reference size=2, user size=2, fullMin=0, fullMax=1";
}

void TestUmpComparison::refusedInput()
{
    QFETCH(Contour, reference);
    QFETCH(Contour, user);
    QFETCH(double, fullMin);
    QFETCH(double, fullMax);
    QFETCH(QString, warning);

    LogCapture cap;
    const UMPComparison result = UMPService::compareUMP(reference, user, fullMin, fullMax, 3.0);
    QVERIFY(!result.valid);
    // A refused comparison leaves every figure at 0, so a caller that shows them without looking
    // at valid does not display leftovers.
    QCOMPARE(result.referenceRange, 0.0);
    QCOMPARE(result.userRange, 0.0);
    QCOMPARE(result.rangeSimilarity, 0.0);
    QCOMPARE(result.shapeSimilarity, 0.0);
    QCOMPARE(result.meanTonalError, 0.0);
    // The warning must be the only message. The correlation logs its own lines, so their absence
    // shows that the input is refused before anything is calculated.
    QCOMPARE(cap.messages(), QStringList{QStringLiteral("compareUMP: Invalid input - ") + warning});
}

void TestUmpComparison::exponentFallsBackToThree_data()
{
    QTest::addColumn<double>("p");
    QTest::addColumn<QString>("logged");

    // An exponent that is not finite and above 0 does not make the input invalid. It is replaced
    // by 3.
    QTest::addRow("0") << 0.0 << "0";
    QTest::addRow("negative") << -2.0 << "-2";
    QTest::addRow("infinity") << kInf << "inf";
    QTest::addRow("NaN") << kNaN << "nan";
}

void TestUmpComparison::exponentFallsBackToThree()
{
    QFETCH(double, p);
    QFETCH(QString, logged);
    // The differences 0.3, 0.4, 0 and 0.25 are unequal, so the exponent matters: p 3 gives about
    // 0.299 and p 1 gives 0.2375. With equal differences every exponent would give the same error
    // and the test would prove nothing.
    const Contour reference{0, 1, 0.5, 0.25};
    const Contour user{0.3, 0.6, 0.5, 0.0};

    // The reference result is calculated before the capture starts, so that only the call under
    // test is logged.
    const UMPComparison expected = UMPService::compareUMP(reference, user, 0.0, 1.0, 3.0);
    LogCapture cap;
    const UMPComparison result = UMPService::compareUMP(reference, user, 0.0, 1.0, p);
    QVERIFY(result.valid);
    QCOMPARE(result.meanTonalError, expected.meanTonalError);
    QCOMPARE(result.shapeSimilarity, expected.shapeSimilarity);
    // The log shows the exponent as passed, not the one used.
    QVERIFY(cap.messages().last().endsWith(QStringLiteral(" (p=") + logged + QLatin1Char(')')));
}

void TestUmpComparison::logLine()
{
    LogCapture cap;
    UMPService::compareUMP({0, 1}, {1, 0}, 0.0, 1.0, 3.0);
    // The correlation lines come first because the shape similarity is derived from them: -1
    // becomes 0 %. The raw coefficient appears only there.
    QCOMPARE(cap.messages(),
             (QStringList{"Start: pearsonCorrelation - vec1.size=2, vec2.size=2",
                          "Finish: pearsonCorrelation - correlation=-1",
                          "compareUMP completed: refRange=100%, userRange=100%, rangeSim=100%, shapeSim=0%, "
                          "meanTonalError=1 (p=3)"}));
}

// No window or GUI object is used, so the test runs with a plain core application.
QTEST_GUILESS_MAIN(TestUmpComparison)
#include "tst_umpcomparison.moc"

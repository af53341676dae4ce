/*
 * Checks three predicates that sort a double by its size against the machine epsilon, one row per
 * boundary value. Each value goes to all three, so a row also fixes how they relate. The sign does
 * not count: -1.0 is above epsilon just as 220.0 is.
 */
#include "services/helpers/zeroframes.h"

#include <QtTest>

#include <limits>

// The three frame rules differ exactly at epsilon and for NaN; everything
// else is zero or voiced under all of them alike.
class TestZeroFrames : public QObject
{
    Q_OBJECT

private slots:
    void rules_data();
    void rules();
};

void TestZeroFrames::rules_data()
{
    constexpr double eps = std::numeric_limits<double>::epsilon();
    QTest::addColumn<double>("x");
    QTest::addColumn<bool>("below");
    QTest::addColumn<bool>("atMost");
    QTest::addColumn<bool>("above");
    QTest::addRow("zero") << 0.0 << true << true << false;
    QTest::addRow("negative zero") << -0.0 << true << true << false;
    QTest::addRow("half epsilon") << eps / 2 << true << true << false;
    // Epsilon itself is where "below" and "at most" part; swapping one for the other changes this
    // row and its negative.
    QTest::addRow("epsilon") << eps << false << true << false;
    QTest::addRow("minus epsilon") << -eps << false << true << false;
    QTest::addRow("twice epsilon") << 2 * eps << false << false << true;
    QTest::addRow("pitch") << 220.0 << false << false << true;
    QTest::addRow("negative") << -1.0 << false << false << true;
    QTest::addRow("infinity") << std::numeric_limits<double>::infinity() << false << false << true;
    // Comparisons with NaN are false, so all three fail. "Not above" therefore cannot replace "at
    // most".
    QTest::addRow("NaN") << std::numeric_limits<double>::quiet_NaN() << false << false << false;
}

void TestZeroFrames::rules()
{
    QFETCH(double, x);
    QFETCH(bool, below);
    QFETCH(bool, atMost);
    QFETCH(bool, above);
    QCOMPARE(zeroframe::belowEpsilon(x), below);
    QCOMPARE(zeroframe::atMostEpsilon(x), atMost);
    QCOMPARE(zeroframe::aboveEpsilon(x), above);
}

QTEST_APPLESS_MAIN(TestZeroFrames)

#include "tst_zeroframes.moc"

// The inner products: a run of lags computed together equals one product
// per lag to the bit, whatever the lengths (the vector body and its tail)
// and the number of lags (whole groups of four and the rest).

#include "dsp/dot.h"

#include <QtTest>

#include <random>
#include <vector>

class TestDot : public QObject
{
    Q_OBJECT

private slots:
    void dotsEqualOneDotPerLag_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("count");
        // The coarse stage's sizes (60 samples, 107 lags), whole vectors
        // without a tail, tails of 1 to 3, fewer samples than a vector, and
        // counts below, at and beyond a group of four lags.
        QTest::addRow("60 x 107") << 60 << 107;
        QTest::addRow("64 x 8") << 64 << 8;
        QTest::addRow("61 x 5") << 61 << 5;
        QTest::addRow("7 x 4") << 7 << 4;
        QTest::addRow("3 x 6") << 3 << 6;
        QTest::addRow("30 x 3") << 30 << 3;
        QTest::addRow("30 x 0") << 30 << 0;
    }

    void dotsEqualOneDotPerLag()
    {
        QFETCH(int, n);
        QFETCH(int, count);
        std::mt19937 engine(static_cast<unsigned>(n * 1000 + count));
        std::uniform_real_distribution<double> uniform(-1.0, 1.0);
        // b starts one sample into its buffer, so that its lags are not
        // aligned to a vector.
        std::vector<double> a(static_cast<size_t>(n));
        std::vector<double> b(static_cast<size_t>(n + count + 1));
        for (double &v : a)
            v = uniform(engine);
        for (double &v : b)
            v = uniform(engine);
        std::vector<double> together(static_cast<size_t>(count) + 1, -7.0);
        dsp::dots(a.data(), b.data() + 1, static_cast<size_t>(n), static_cast<size_t>(count), together.data());
        for (int k = 0; k < count; ++k) {
            const double alone = dsp::dot(a.data(), b.data() + 1 + k, static_cast<size_t>(n));
            QVERIFY2(together[k] == alone, qPrintable(QStringLiteral("lag %1: %2 against %3")
                                                          .arg(k)
                                                          .arg(together[k], 0, 'g', 17)
                                                          .arg(alone, 0, 'g', 17)));
        }
        QCOMPARE(together[count], -7.0); // nothing written past the last lag
    }
};

QTEST_APPLESS_MAIN(TestDot)
#include "tst_dot.moc"

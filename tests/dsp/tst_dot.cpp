// The inner products: a run of lags computed together equals one product
// per lag to the bit, whatever the lengths (the vector body and its tail)
// and the number of lags (whole groups of four and the rest); and the
// product that skips the zeros of b equals the full one to the bit.

#include "dsp/dot.h"

#include <QtTest>

#include <bit>
#include <cmath>
#include <cstdint>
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

    void sparseDotEqualsDot_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<int>("first");
        QTest::addColumn<double>("density"); // share of b's entries that are not 0
        // Lengths with tails of 0 to 3 (the tail goes to the first partial
        // sum), a range that starts inside b with non-zero entries before
        // and after it, b all zero, b with no zero, and fewer entries than
        // a vector.
        QTest::addRow("sparse, tail 1") << 61 << 5 << 0.2;
        QTest::addRow("sparse, tail 3") << 63 << 0 << 0.3;
        QTest::addRow("half, no tail") << 64 << 9 << 0.5;
        QTest::addRow("dense, tail 2") << 66 << 3 << 1.0;
        QTest::addRow("all zero") << 40 << 2 << 0.0;
        QTest::addRow("shorter than a vector") << 3 << 1 << 0.7;
    }

    void sparseDotEqualsDot()
    {
        QFETCH(int, n);
        QFETCH(int, first);
        QFETCH(double, density);
        std::mt19937 engine(static_cast<unsigned>(n * 100 + first));
        std::uniform_real_distribution<double> uniform(-1.0, 1.0);
        std::uniform_int_distribution<int> exponent(-30, 30);
        std::bernoulli_distribution kept(density);
        // Magnitudes spread over 60 octaves, so that a product added to
        // another partial sum, or the tail's to a sum other than the first,
        // rounds differently.
        std::vector<double> a(static_cast<size_t>(n));
        for (double &v : a)
            v = std::ldexp(uniform(engine), exponent(engine));
        std::vector<double> b(static_cast<size_t>(first + n + 4), 0.0);
        for (size_t i = 0; i < b.size(); ++i) {
            const bool outside = i < static_cast<size_t>(first) || i >= static_cast<size_t>(first + n);
            if (outside || kept(engine))
                b[i] = std::ldexp(uniform(engine), exponent(engine));
        }
        dsp::NonZero where;
        dsp::findNonZero(b, where);
        const double full = dsp::dot(a.data(), b.data() + first, static_cast<size_t>(n));
        const double sparse
            = dsp::sparseDot(a.data(), b.data(), static_cast<size_t>(first), static_cast<size_t>(n), where);
        QVERIFY2(std::bit_cast<std::uint64_t>(sparse) == std::bit_cast<std::uint64_t>(full),
                 qPrintable(QStringLiteral("%1 against %2").arg(sparse, 0, 'g', 17).arg(full, 0, 'g', 17)));
    }
};

QTEST_APPLESS_MAIN(TestDot)
#include "tst_dot.moc"

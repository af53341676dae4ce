// Frame count and mean square, the measures every tracker frames its output by.

#include "dsp/framing.h"
#include "dsp/meansquare.h"

#include <QtTest>

#include <cmath>
#include <vector>

class TestFraming : public QObject
{
    Q_OBJECT

private slots:
    void frameCount_data()
    {
        QTest::addColumn<qulonglong>("samples");
        QTest::addColumn<int>("shift");
        QTest::addColumn<qulonglong>("frames");
        QTest::newRow("exact") << 8000ULL << 32 << 250ULL;
        QTest::newRow("one sample over") << 8001ULL << 32 << 251ULL;
        QTest::newRow("one sample short") << 7999ULL << 32 << 250ULL;
        QTest::newRow("shorter than a shift") << 5ULL << 32 << 1ULL;
        QTest::newRow("empty") << 0ULL << 32 << 0ULL;
        QTest::newRow("shift 1") << 17ULL << 1 << 17ULL;
        QTest::newRow("zero shift") << 8000ULL << 0 << 0ULL;
        QTest::newRow("negative shift") << 8000ULL << -32 << 0ULL;
        // Near the top of size_t the rounding must not wrap around.
        QTest::newRow("largest count") << 0xFFFFFFFFFFFFFFFFULL << 256 << 0x100000000000000ULL;
    }

    void frameCount()
    {
        QFETCH(qulonglong, samples);
        QFETCH(int, shift);
        QFETCH(qulonglong, frames);
        QCOMPARE(static_cast<qulonglong>(dsp::frameCount(static_cast<std::size_t>(samples), shift)), frames);
    }

    void meanSquare()
    {
        QCOMPARE(dsp::meanSquare({}), 0.0);
        const std::vector<double> x{3.0, -4.0, 0.0, 1.0};
        QCOMPARE(dsp::meanSquare(x), 26.0 / 4.0);
        // A full-scale square wave of 16-bit audio: the mean square is the square of the amplitude.
        const std::vector<double> square(1000, 32767.0);
        QCOMPARE(dsp::meanSquare(square), 32767.0 * 32767.0);
    }

    void frameMeanSquare_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("shift");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("half");
        QTest::newRow("windows inside") << 1000 << 32 << 20 << 10;
        QTest::newRow("windows past both ends") << 1000 << 32 << 32 << 80;
        QTest::newRow("frames beyond the signal") << 100 << 32 << 8 << 5;
        QTest::newRow("window longer than the signal") << 50 << 7 << 9 << 200;
        QTest::newRow("one sample") << 1000 << 1 << 50 << 0;
    }

    // The frames' mean squares are those around their centres, to the bit
    // (the level gate and three trackers compare them with thresholds).
    void frameMeanSquare()
    {
        QFETCH(int, samples);
        QFETCH(int, shift);
        QFETCH(int, frames);
        QFETCH(int, half);
        std::vector<double> x(static_cast<std::size_t>(samples));
        for (std::size_t n = 0; n < x.size(); ++n)
            x[n] = std::sin(0.37 * static_cast<double>(n)) * (1.0 + 1e-3 * static_cast<double>(n));
        std::vector<double> centres(static_cast<std::size_t>(frames));
        for (std::size_t i = 0; i < centres.size(); ++i)
            centres[i] = static_cast<double>(i) * shift;
        const std::vector<double> expected = dsp::meanSquareAround(x, centres, half);
        const std::vector<double> actual = dsp::frameMeanSquare(x, shift, static_cast<std::size_t>(frames), half);
        QCOMPARE(actual.size(), expected.size());
        for (std::size_t i = 0; i < actual.size(); ++i)
            QVERIFY2(actual[i] == expected[i], qPrintable(QString("frame %1").arg(i)));
    }
};

QTEST_APPLESS_MAIN(TestFraming)
#include "tst_framing.moc"

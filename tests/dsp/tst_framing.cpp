// Frame count and mean square, the measures every tracker frames its output by.

#include "dsp/framing.h"
#include "dsp/meansquare.h"

#include <QtTest>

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
};

QTEST_APPLESS_MAIN(TestFraming)
#include "tst_framing.moc"

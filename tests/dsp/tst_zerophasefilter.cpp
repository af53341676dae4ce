// The block filter bank: one response applied across many blocks must look
// like one filter over the whole signal, decimated outputs included.

#include "dsp/zerophasefilter.h"

#include <QtTest>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double kFs = 8000.0;

double tone(double f, double t, double phase = 0.0)
{
    return std::sin(2.0 * std::numbers::pi * f * t + phase);
}

} // namespace

class TestZeroPhaseFilter : public QObject
{
    Q_OBJECT

private slots:
    void separatesTones_data()
    {
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("factor");
        QTest::addRow("one block") << 1500 << 1;
        QTest::addRow("many blocks") << 60000 << 1;
        QTest::addRow("many blocks, decimated by 4") << 60000 << 4;
        QTest::addRow("odd length, decimated by 2") << 20001 << 2;
    }

    // 300 Hz + 1500 Hz through a low-pass with its edge between them gives
    // the 300 Hz tone alone, in phase, across every block boundary.
    void separatesTones()
    {
        QFETCH(int, samples);
        QFETCH(int, factor);
        std::vector<double> x(static_cast<std::size_t>(samples));
        for (int n = 0; n < samples; ++n)
            x[static_cast<std::size_t>(n)] = tone(300.0, n / kFs, 0.4) + tone(1500.0, n / kFs);
        dsp::ZeroPhaseFilter filter(x, kFs, 400);
        QVERIFY(filter.isValid());
        auto lowPass = [](double f) { return f < 600.0 ? 1.0 : (f < 1000.0 ? 0.5 + 0.5 * std::cos(std::numbers::pi * (f - 600.0) / 400.0) : 0.0); };
        std::vector<double> y;
        filter.apply(lowPass, 0.0, 1000.0, factor, y);
        QCOMPARE(y.size(), static_cast<std::size_t>((samples + factor - 1) / factor));
        // Away from the signal's ends, where the tone starts abruptly.
        const std::size_t margin = 400 / static_cast<std::size_t>(factor);
        double worst = 0.0;
        for (std::size_t j = margin; j + margin < y.size(); ++j)
            worst = std::max(worst, std::abs(y[j] - tone(300.0, static_cast<double>(j) * factor / kFs, 0.4)));
        QVERIFY2(worst < 1e-3, qPrintable(QString::number(worst)));
    }

    void decimationFactor()
    {
        const std::vector<double> x(50000, 0.0);
        const dsp::ZeroPhaseFilter filter(x, kFs, 400);
        QCOMPARE(filter.decimationFor(1800.0), 2);  // 4 kHz keeps 1800 Hz below its Nyquist rate
        QCOMPARE(filter.decimationFor(900.0), 4);
        QCOMPARE(filter.decimationFor(3000.0), 1);
        QCOMPARE(filter.decimationFor(1.0), 64);     // never beyond the largest factor
    }

    void refusals()
    {
        const std::vector<double> x(1000, 1.0);
        dsp::ZeroPhaseFilter filter(x, kFs, 100);
        std::vector<double> y{5.0};
        filter.apply([](double) { return 1.0; }, 0.0, 4000.0, 3, y); // not a power of two
        QVERIFY(y.empty());
        filter.apply([](double) { return 1.0; }, 0.0, 4000.0, 0, y);
        QVERIFY(y.empty());
        dsp::ZeroPhaseFilter empty(std::vector<double>{}, kFs, 100);
        QVERIFY(!empty.isValid());
        dsp::ZeroPhaseFilter noRate(x, 0.0, 100);
        QVERIFY(!noRate.isValid());
        noRate.apply([](double) { return 1.0; }, 0.0, 4000.0, 1, y);
        QCOMPARE(y, std::vector<double>(1000, 0.0));
    }
};

QTEST_APPLESS_MAIN(TestZeroPhaseFilter)
#include "tst_zerophasefilter.moc"

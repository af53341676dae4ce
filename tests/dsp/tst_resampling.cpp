// Decimation, band-limited and linear interpolation, and the parabolic peak.

#include "dsp/decimation.h"
#include "dsp/interpolation.h"
#include "dsp/sincinterpolator.h"

#include <QtTest>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

std::vector<double> sine(double f, double fs, std::size_t n, double phase = 0.0)
{
    std::vector<double> x(n);
    for (std::size_t i = 0; i < n; ++i)
        x[i] = std::sin(2.0 * std::numbers::pi * f * static_cast<double>(i) / fs + phase);
    return x;
}

double rms(const std::vector<double> &x, std::size_t from, std::size_t to)
{
    double sum = 0.0;
    for (std::size_t i = from; i < to; ++i)
        sum += x[i] * x[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

} // namespace

class TestResampling : public QObject
{
    Q_OBJECT

private slots:
    void lowPassKernel()
    {
        const std::vector<double> h = dsp::lowPassKernel(0.1, 20);
        QCOMPARE(h.size(), std::size_t{41});
        double sum = 0.0;
        for (double v : h)
            sum += v;
        QVERIFY(std::abs(sum - 1.0) < 1e-12);
        for (int t = 0; t < 20; ++t)
            QCOMPARE(h[static_cast<std::size_t>(t)], h[static_cast<std::size_t>(40 - t)]);
    }

    void decimation_data()
    {
        QTest::addColumn<int>("factor");
        QTest::addColumn<double>("frequency");
        QTest::addColumn<bool>("passes");
        QTest::newRow("by 2, 500 Hz passes") << 2 << 500.0 << true;
        QTest::newRow("by 2, 5000 Hz stops") << 2 << 5000.0 << false;
        QTest::newRow("by 4, 200 Hz passes") << 4 << 200.0 << true;
        QTest::newRow("by 4, 2600 Hz stops") << 4 << 2600.0 << false;
        QTest::newRow("by 5, 2400 Hz stops") << 5 << 2400.0 << false;
    }

    // fs 16 kHz: what lies well below the new Nyquist rate keeps its level
    // and stays in phase; what would alias is removed.
    void decimation()
    {
        QFETCH(int, factor);
        QFETCH(double, frequency);
        QFETCH(bool, passes);
        const double fs = 16000.0;
        const std::vector<double> x = sine(frequency, fs, 16000);
        const std::vector<double> y = dsp::decimate(x, factor);
        QCOMPARE(y.size(), (x.size() + static_cast<std::size_t>(factor) - 1) / static_cast<std::size_t>(factor));
        const std::size_t margin = y.size() / 10;
        const double level = rms(y, margin, y.size() - margin) * std::sqrt(2.0);
        if (passes) {
            QVERIFY2(std::abs(level - 1.0) < 0.01, qPrintable(QString::number(level)));
            for (std::size_t j = margin; j < y.size() - margin; j += 97)
                QVERIFY(std::abs(y[j] - x[j * static_cast<std::size_t>(factor)]) < 0.02);
        } else {
            QVERIFY2(level < 0.02, qPrintable(QString::number(level)));
        }
    }

    void decimatedSamples_data()
    {
        QTest::addColumn<int>("factor");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("count");
        QTest::newRow("by 1, inside") << 1 << 100 << 37;
        QTest::newRow("by 1, from before the start") << 1 << -20 << 63;
        QTest::newRow("by 1, past the end") << 1 << 940 << 90;
        QTest::newRow("by 3, across the signal") << 3 << -5 << 350;
        QTest::newRow("by 2, a single sample") << 2 << 7 << 1;
    }

    // Samples filtered several at a time are those filtered one by one, to
    // the bit (RAPT's coarse stage reads either).
    void decimatedSamples()
    {
        QFETCH(int, factor);
        QFETCH(int, first);
        QFETCH(int, count);
        const std::vector<double> x = sine(1234.5, 16000.0, 1000, 0.3);
        const std::vector<double> h = dsp::lowPassKernel(0.45 / factor, 8 * factor);
        std::vector<double> out(static_cast<std::size_t>(count), -1.0);
        dsp::decimatedSamples(x, h, factor, first, out);
        for (int k = 0; k < count; ++k) {
            const double alone = dsp::decimatedSample(x, h, factor, first + k);
            QVERIFY2(out[static_cast<std::size_t>(k)] == alone, qPrintable(QString("sample %1").arg(first + k)));
        }
    }

    void decimationByOneCopies()
    {
        const std::vector<double> x{1.0, -2.0, 3.0};
        QCOMPARE(dsp::decimate(x, 1), x);
        QCOMPARE(dsp::decimate(x, 0), x);
        QVERIFY(dsp::decimate({}, 3).empty());
    }

    // Interpolated samples of a tone well inside the band lie on the tone;
    // samples on the input grid are the input itself.
    void sincInterpolation()
    {
        const double fs = 8000.0;
        const std::vector<double> x = sine(440.0, fs, 2000, 0.3);
        for (int factor : {1, 2, 3, 4}) {
            const dsp::SincInterpolator interpolator(factor);
            QCOMPARE(interpolator.factor(), factor);
            for (long fine = 100L * factor; fine < 1900L * factor; fine += 7) {
                const double t = static_cast<double>(fine) / factor; // [input samples]
                const double expected = std::sin(2.0 * std::numbers::pi * 440.0 * t / fs + 0.3);
                QVERIFY2(std::abs(interpolator.at(x, fine) - expected) < 0.01,
                         qPrintable(QString("factor %1, fine %2").arg(factor).arg(fine)));
            }
            QCOMPARE(interpolator.at(x, 500L * factor), x[500]);
        }
        // Outside the input the signal counts as 0.
        const dsp::SincInterpolator twice(2);
        QCOMPARE(twice.at(x, -1000), 0.0);
        QCOMPARE(twice.at(x, 100000), 0.0);
    }

    // A run of fine samples filled at once equals at() sample by sample:
    // every phase, runs that start off the input grid, reach past either end
    // of the input or span more than one block of input positions.
    void sincFill_data()
    {
        QTest::addColumn<int>("factor");
        QTest::addColumn<double>("cutoff");
        QTest::addColumn<long>("start");  // [fine samples]
        QTest::addColumn<long>("length"); // [fine samples]
        for (const int factor : {1, 2, 3}) {
            for (const double cutoff : {1.0, 0.9}) {
                const QString name = QStringLiteral("factor %1, cutoff %2, ").arg(factor).arg(cutoff);
                QTest::newRow(qPrintable(name + "inside")) << factor << cutoff << 301L * factor + 1 << 37L;
                QTest::newRow(qPrintable(name + "long")) << factor << cutoff << 200L * factor << 500L;
                QTest::newRow(qPrintable(name + "before the start")) << factor << cutoff << -45L << 90L;
                QTest::newRow(qPrintable(name + "past the end")) << factor << cutoff << 1980L * factor - 1 << 100L;
                QTest::newRow(qPrintable(name + "one sample")) << factor << cutoff << 7L << 1L;
            }
        }
    }

    void sincFill()
    {
        QFETCH(int, factor);
        QFETCH(double, cutoff);
        QFETCH(long, start);
        QFETCH(long, length);
        std::vector<double> x = sine(1234.5, 8000.0, 2000, 0.7);
        for (std::size_t i = 0; i < x.size(); ++i)
            x[i] += 0.3 * std::sin(0.37 * static_cast<double>(i * i % 997)); // broadband, so no tap goes unseen
        const dsp::SincInterpolator interpolator(factor, cutoff);
        std::vector<double> filled(static_cast<std::size_t>(length), -99.0);
        interpolator.fill(x, start, filled);
        for (long j = 0; j < length; ++j) {
            const double expected = interpolator.at(x, start + j);
            QVERIFY2(std::abs(filled[static_cast<std::size_t>(j)] - expected) < 1e-12,
                     qPrintable(QString("fine %1: %2, at() %3").arg(start + j).arg(filled[static_cast<std::size_t>(j)]).arg(expected)));
        }
    }

    void linearInterpolation()
    {
        const std::vector<double> xs{0.0, 1.0, 3.0};
        const std::vector<double> ys{10.0, 20.0, 0.0};
        const std::vector<double> at{-1.0, 0.0, 0.5, 1.0, 2.0, 3.0, 4.0};
        QCOMPARE(dsp::interpolateLinear(xs, ys, at), (std::vector<double>{10.0, 10.0, 15.0, 20.0, 10.0, 0.0, 0.0}));
        QVERIFY(dsp::interpolateLinear({}, {}, at).empty());
        QVERIFY(dsp::interpolateLinear(xs, std::vector<double>{1.0}, at).empty());
        // A repeated abscissa is a step, not a division by zero.
        const std::vector<double> stepXs{0.0, 1.0, 1.0, 2.0};
        const std::vector<double> stepYs{0.0, 0.0, 5.0, 5.0};
        const std::vector<double> stepAt{0.5, 1.0, 1.5};
        QCOMPARE(dsp::interpolateLinear(stepXs, stepYs, stepAt), (std::vector<double>{0.0, 5.0, 5.0}));
    }

    void parabolicPeak()
    {
        // y = 4 - (x - 0.25)^2 sampled at -1, 0, 1.
        const auto [offset, value] = dsp::parabolicPeak(4.0 - 1.5625, 4.0 - 0.0625, 4.0 - 0.5625);
        QCOMPARE(offset, 0.25);
        QCOMPARE(value, 4.0);
        // No maximum: the middle point stands.
        QCOMPARE(dsp::parabolicPeak(1.0, 0.0, 1.0), std::make_pair(0.0, 0.0));
        QCOMPARE(dsp::parabolicPeak(1.0, 1.0, 1.0), std::make_pair(0.0, 1.0));
        // A shoulder is held to half a sample.
        QCOMPARE(dsp::parabolicPeak(0.0, 1.0, 1.5).first, 0.5);
    }
};

QTEST_APPLESS_MAIN(TestResampling)
#include "tst_resampling.moc"

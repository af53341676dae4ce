// Linear prediction helpers: autocorrelation, the Levinson-Durbin recursion
// on a known all-pole process, the residual and the quadratic form.

#include "dsp/lpc.h"

#include <QtTest>

#include <cmath>
#include <random>
#include <vector>

namespace {

// An order-2 all-pole process x[n] = 1.3 x[n-1] - 0.6 x[n-2] + w[n], driven by seeded white noise.
std::vector<double> arProcess(std::size_t n)
{
    std::mt19937 generator(7u);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<double> x(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        const double x1 = i >= 1 ? x[i - 1] : 0.0;
        const double x2 = i >= 2 ? x[i - 2] : 0.0;
        x[i] = 1.3 * x1 - 0.6 * x2 + noise(generator);
    }
    return x;
}

} // namespace

class TestLpc : public QObject
{
    Q_OBJECT

private slots:
    void autocorrelationByHand()
    {
        const std::vector<double> x{1.0, 2.0, -1.0, 0.5};
        std::vector<double> r(6);
        dsp::autocorrelation(x, r);
        QCOMPARE(r[0], 1.0 + 4.0 + 1.0 + 0.25);
        QCOMPARE(r[1], 2.0 - 2.0 - 0.5);
        QCOMPARE(r[2], -1.0 + 1.0);
        QCOMPARE(r[3], 0.5);
        QCOMPARE(r[4], 0.0); // lags beyond the signal
        QCOMPARE(r[5], 0.0);
    }

    // The recursion recovers the process's own predictor, and the residual
    // through it is the driving noise, whose energy it reports.
    void levinsonRecoversAllPoleProcess()
    {
        const std::vector<double> x = arProcess(200000);
        std::vector<double> r(3);
        dsp::autocorrelation(x, r);
        std::vector<double> a(3);
        const double error = dsp::levinson(r, a);
        QCOMPARE(a[0], 1.0);
        QVERIFY2(std::abs(a[1] + 1.3) < 0.01, qPrintable(QString::number(a[1])));
        QVERIFY2(std::abs(a[2] - 0.6) < 0.01, qPrintable(QString::number(a[2])));
        const double perSample = error / static_cast<double>(x.size());
        QVERIFY2(std::abs(perSample - 1.0) < 0.02, qPrintable(QString::number(perSample)));
        // The quadratic form of the predictor with its own autocorrelation is the residual energy.
        QVERIFY(std::abs(dsp::toeplitzQuadraticForm(a, r) - error) < 1e-9 * r[0]);
        const std::vector<double> e = dsp::predictionResidual(x, a);
        double energy = 0.0;
        for (double v : e)
            energy += v * v;
        QVERIFY(std::abs(energy / error - 1.0) < 1e-3);
    }

    // At a higher order the recursion solves the normal equations R a = -r
    // exactly (checked against Gaussian elimination).
    void levinsonSolvesNormalEquations()
    {
        const std::vector<double> x = arProcess(5000);
        constexpr int p = 6;
        std::vector<double> r(p + 1);
        dsp::autocorrelation(x, r);
        std::vector<double> a(p + 1);
        dsp::levinson(r, a);
        double m[p][p + 1];
        for (int i = 0; i < p; ++i) {
            for (int j = 0; j < p; ++j)
                m[i][j] = r[static_cast<std::size_t>(std::abs(i - j))];
            m[i][p] = -r[static_cast<std::size_t>(i + 1)];
        }
        for (int c = 0; c < p; ++c) {
            for (int i = c + 1; i < p; ++i) {
                const double f = m[i][c] / m[c][c];
                for (int j = c; j <= p; ++j)
                    m[i][j] -= f * m[c][j];
            }
        }
        double solved[p];
        for (int i = p - 1; i >= 0; --i) {
            double s = m[i][p];
            for (int j = i + 1; j < p; ++j)
                s -= m[i][j] * solved[j];
            solved[i] = s / m[i][i];
        }
        for (int i = 0; i < p; ++i)
            QVERIFY(std::abs(a[static_cast<std::size_t>(i + 1)] - solved[i]) < 1e-9);
    }

    // A predictor fitted to another spectrum leaves more residual: the
    // Itakura distance is at least 1, and exactly 1 for the same stretch.
    void quadraticFormGrowsForAForeignPredictor()
    {
        const std::vector<double> x = arProcess(20000);
        std::vector<double> white(20000);
        std::mt19937 generator(11u);
        std::normal_distribution<double> noise(0.0, 1.0);
        for (double &v : white)
            v = noise(generator);
        std::vector<double> rx(9), rw(9), ax(9), aw(9);
        dsp::autocorrelation(x, rx);
        dsp::autocorrelation(white, rw);
        const double own = dsp::levinson(rx, ax);
        dsp::levinson(rw, aw);
        QVERIFY(dsp::toeplitzQuadraticForm(aw, rx) / own > 1.5);
    }

    void silenceStopsEarly()
    {
        const std::vector<double> r(4, 0.0);
        std::vector<double> a(4, 9.0);
        QCOMPARE(dsp::levinson(r, a), 0.0);
        QCOMPARE(a, (std::vector<double>{1.0, 0.0, 0.0, 0.0}));
        std::vector<double> untouched{5.0};
        QCOMPARE(dsp::levinson({}, untouched), 0.0);
        QCOMPARE(untouched[0], 5.0);
    }

    void residualOfFirstDifference()
    {
        const std::vector<double> x{1.0, 3.0, 6.0, 10.0};
        const std::vector<double> a{1.0, -1.0};
        QCOMPARE(dsp::predictionResidual(x, a), (std::vector<double>{1.0, 2.0, 3.0, 4.0}));
    }
};

QTEST_APPLESS_MAIN(TestLpc)
#include "tst_lpc.moc"

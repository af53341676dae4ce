// The planner-free power-of-two transform against a direct DFT: every bin of
// every size, so that a twiddle off by one index, a wrong bin order or a
// missed leftover radix-2 stage shows, and its refusals; and the windowed
// spectra it computes against FFTW's.

#include "dsp/poweroftwofft.h"
#include "dsp/windowedspectra.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <vector>

using dsp::PowerOfTwoFft;

namespace {

// X(b) = sum x[n] exp(-2 pi i b n / size), in long double, the angles from
// a table of the size's roots of unity.
std::vector<std::complex<long double>> directDft(const std::vector<double> &x, int size)
{
    std::vector<std::complex<long double>> roots(static_cast<size_t>(size));
    for (int r = 0; r < size; ++r) {
        const long double angle = -2.0L * std::numbers::pi_v<long double> * r / size;
        roots[r] = {std::cos(angle), std::sin(angle)};
    }
    std::vector<std::complex<long double>> spectrum(static_cast<size_t>(size / 2 + 1));
    for (int b = 0; b <= size / 2; ++b) {
        for (size_t n = 0; n < x.size(); ++n)
            spectrum[b] += static_cast<long double>(x[n]) * roots[(static_cast<size_t>(b) * n) % static_cast<size_t>(size)];
    }
    return spectrum;
}

} // namespace

class TestPowerOfTwoFft : public QObject
{
    Q_OBJECT

private slots:
    void matchesDirectDft_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<QString>("signal");
        // Sizes whose complex half has an even and an odd number of radix-2
        // stages (the odd ones end with an unfused stage), the smallest ones
        // with none or one.
        for (const int size : {2, 4, 8, 16, 32, 64, 512, 1024, 2048, 4096}) {
            for (const QString signal : {"noise", "impulse at 3", "short odd-length ramp"})
                QTest::addRow("%d, %s", size, qPrintable(signal)) << size << signal;
        }
    }

    void matchesDirectDft()
    {
        QFETCH(int, size);
        QFETCH(QString, signal);
        std::vector<double> x;
        if (signal == "noise") {
            std::mt19937 engine(static_cast<unsigned>(size));
            std::uniform_real_distribution<double> uniform(-1.0, 1.0);
            x.resize(static_cast<size_t>(size));
            for (double &v : x)
                v = uniform(engine);
        } else if (signal == "impulse at 3") {
            x.assign(static_cast<size_t>(size), 0.0);
            x[3 % size] = 1.0;
        } else {
            // Shorter than the size and odd: the last sample has no partner.
            x.resize(static_cast<size_t>(std::max(1, size * 5 / 8 - 1)) | 1U);
            for (size_t n = 0; n < x.size(); ++n)
                x[n] = 1.0 + 0.25 * static_cast<double>(n);
        }
        double scale = 0.0;
        for (const double v : x)
            scale += std::abs(v);

        PowerOfTwoFft fft(size);
        QVERIFY(fft.isValid());
        QCOMPARE(fft.bins(), size / 2 + 1);
        std::vector<std::complex<double>> spectrum(static_cast<size_t>(fft.bins()));
        std::vector<double> power(static_cast<size_t>(fft.bins()));
        QVERIFY(fft.forward(x, spectrum));
        QVERIFY(fft.powerSpectrum(x, power));
        const std::vector<std::complex<long double>> direct = directDft(x, size);
        for (int b = 0; b < fft.bins(); ++b) {
            const std::complex<long double> expected = direct[b];
            const std::complex<long double> got(spectrum[b].real(), spectrum[b].imag());
            QVERIFY2(std::abs(got - expected) <= 1e-13L * scale,
                     qPrintable(QStringLiteral("bin %1: %2%3i, expected %4%5i")
                                    .arg(b)
                                    .arg(spectrum[b].real())
                                    .arg(spectrum[b].imag(), 0, 'g', 6, QLatin1Char('+'))
                                    .arg(static_cast<double>(expected.real()))
                                    .arg(static_cast<double>(expected.imag()))));
            QVERIFY(std::abs(power[b] - static_cast<double>(std::norm(expected))) <= 1e-12 * scale * scale);
        }
    }

    // The windowed spectra a tracker reads, at the rates it runs at (80 ms:
    // transforms of 1024 and 4096 points), agree with FFTW's but for rounding.
    void windowedSpectraAgreeWithFftw_data()
    {
        QTest::addColumn<double>("fs");
        QTest::addRow("8 kHz") << 8000.0;
        QTest::addRow("44.1 kHz") << 44100.0;
    }

    void windowedSpectraAgreeWithFftw()
    {
        QFETCH(double, fs);
        std::mt19937 engine(3);
        std::normal_distribution<double> noise(0.0, 0.1);
        std::vector<double> x(static_cast<size_t>(0.5 * fs));
        for (size_t n = 0; n < x.size(); ++n)
            x[n] = std::sin(2.0 * std::numbers::pi * 220.0 * static_cast<double>(n) / fs) + noise(engine);
        using Spectra = dsp::WindowedSpectra;
        Spectra fftw(x, fs, 0.08, 0.02, Spectra::Transform::Fftw);
        Spectra plannerFree(x, fs, 0.08, 0.02, Spectra::Transform::PlannerFree);
        QCOMPARE(plannerFree.transformSize(), fftw.transformSize());
        for (const size_t centre : {size_t{0}, x.size() / 3, x.size() - 1}) {
            const std::vector<double> expected = fftw.nearest(centre);
            const std::vector<double> &got = plannerFree.nearest(centre);
            QCOMPARE(got.size(), expected.size());
            const double peak = *std::max_element(expected.begin(), expected.end());
            for (size_t b = 0; b < got.size(); ++b)
                QVERIFY2(std::abs(got[b] - expected[b]) <= 1e-12 * peak, qPrintable(QString::number(b)));
        }
    }

    // A second transform with the same object starts from its input, not
    // from what the first left in the work buffers.
    void reused()
    {
        PowerOfTwoFft fft(64);
        std::vector<double> power(33);
        QVERIFY(fft.powerSpectrum(std::vector<double>(64, 1.0), power));
        QVERIFY(fft.powerSpectrum(std::vector<double>{1.0}, power));
        for (const double v : power)
            QCOMPARE(v, 1.0);
    }

    void refusals()
    {
        for (const int size : {0, -8, 1, 3, 1000})
            QVERIFY2(!PowerOfTwoFft(size).isValid(), qPrintable(QString::number(size)));
        std::vector<std::complex<double>> spectrum(8);
        std::vector<double> power(8);
        PowerOfTwoFft none(1000);
        QVERIFY(!none.forward(std::vector<double>(4), spectrum));
        QVERIFY(!none.powerSpectrum(std::vector<double>(4), power));

        PowerOfTwoFft fft(8);
        QVERIFY(!fft.forward(std::vector<double>(9), spectrum)); // longer than the size
        QVERIFY(!fft.powerSpectrum(std::vector<double>(9), power));
        std::vector<std::complex<double>> small(4);
        QVERIFY(!fft.forward(std::vector<double>(8), small)); // fewer than bins()
        std::vector<double> smallPower(4);
        QVERIFY(!fft.powerSpectrum(std::vector<double>(8), smallPower));
    }
};

QTEST_APPLESS_MAIN(TestPowerOfTwoFft)
#include "tst_poweroftwofft.moc"

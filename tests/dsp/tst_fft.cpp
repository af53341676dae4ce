// The FFTW wrapper: transform values, round trip, refusals, and planning
// from several threads at once (FFTW's planner is not thread-safe).

#include "dsp/fft.h"

#include <QtTest>

#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <thread>
#include <vector>

using dsp::RealFft;

// Checks the wrapper against inputs whose transforms are known in closed form, such as cosines, an
// impulse and constants. The expected values fix the scaling: forward is unscaled, while inverse
// gives the input back without the caller dividing by the size. Each test builds its own RealFft,
// so the tests share no state and can run in any order.
class TestFft : public QObject
{
    Q_OBJECT

private slots:
    void forwardOfCosine_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("bin");
        QTest::addRow("8, bin 1") << 8 << 1;
        QTest::addRow("1024, bin 100") << 1024 << 100;
        QTest::addRow("1000 (not a power of two), bin 37") << 1000 << 37;
    }

    void forwardOfCosine()
    {
        QFETCH(int, size);
        QFETCH(int, bin);
        RealFft fft(size);
        QVERIFY(fft.isValid());
        QCOMPARE(fft.bins(), size / 2 + 1);
        std::vector<double> x(static_cast<size_t>(size));
        for (int i = 0; i < size; ++i)
            x[i] = std::cos(2.0 * std::numbers::pi * bin * i / size);
        std::vector<std::complex<double>> spectrum(static_cast<size_t>(fft.bins()));
        QVERIFY(fft.forward(x, spectrum));
        for (int b = 0; b < fft.bins(); ++b) {
            // A unit cosine splits evenly between bin and its mirror at size - bin, and only the
            // first half is kept: size 1024 gives 512 at bin 100. This needs 0 < bin < size / 2,
            // since at either end the two halves coincide and give size.
            const double expected = b == bin ? size / 2.0 : 0.0;
            QVERIFY2(std::abs(spectrum[b] - expected) < 1e-9 * size, qPrintable(QString::number(b)));
        }
        std::vector<double> power(static_cast<size_t>(fft.bins()));
        QVERIFY(fft.powerSpectrum(x, power));
        // Power is the squared magnitude, unscaled: (8 / 2)^2 = 16 for size 8.
        QVERIFY(std::abs(power[bin] - size * size / 4.0) < 1e-9 * size * size);
    }

    void roundTrip()
    {
        RealFft fft(512);
        std::mt19937 engine(7);
        std::uniform_real_distribution<double> uniform(-1.0, 1.0);
        std::vector<double> x(512);
        for (double &v : x)
            v = uniform(engine);
        std::vector<std::complex<double>> spectrum(static_cast<size_t>(fft.bins()));
        std::vector<double> back(512);
        QVERIFY(fft.forward(x, spectrum));
        QVERIFY(fft.inverse(spectrum, back));
        for (size_t i = 0; i < x.size(); ++i)
            QVERIFY(std::abs(back[i] - x[i]) < 1e-12);
        // The plans are reused: a second pass gives the same numbers.
        std::vector<double> again(512);
        // Refills spectrum from x, so the second pass does not depend on what inverse left in it.
        QVERIFY(fft.forward(x, spectrum));
        QVERIFY(fft.inverse(spectrum, again));
        QCOMPARE(again, back);
    }

    void shortInputIsZeroPadded()
    {
        RealFft fft(16);
        const std::vector<double> impulse = {1.0};
        // Nine is 16 / 2 + 1 bins; the 5s make a bin that forward leaves unwritten fail the
        // comparison.
        std::vector<std::complex<double>> spectrum(9, {5.0, 5.0});
        QVERIFY(fft.forward(impulse, spectrum));
        for (const auto &v : spectrum)
            QCOMPARE(v, std::complex<double>(1.0, 0.0));
    }

    void refusals()
    {
        QVERIFY(!RealFft(0).isValid());
        QVERIFY(!RealFft(-8).isValid());
        RealFft none(0);
        // Eight entries exceed the 5 bins of size 8, so the later refusals with this buffer turn
        // on the other argument's length.
        std::vector<std::complex<double>> spectrum(8);
        QVERIFY(!none.forward(std::vector<double>(4), spectrum));

        RealFft fft(8);
        QVERIFY(!fft.forward(std::vector<double>(9), spectrum)); // longer than the size
        std::vector<std::complex<double>> small(4);
        QVERIFY(!fft.forward(std::vector<double>(8), small));    // fewer than bins()
        std::vector<double> shortOut(7);
        QVERIFY(!fft.inverse(spectrum, shortOut));
    }

    void moved()
    {
        RealFft source(64);
        RealFft target(std::move(source));
        QVERIFY(target.isValid());
        std::vector<double> power(33);
        QVERIFY(target.powerSpectrum(std::vector<double>(64, 1.0), power));
        // The 64 ones sum to 64 at bin 0, which is then squared.
        QCOMPARE(power[0], 64.0 * 64.0);
    }

    // Plans made and destroyed on several threads at once must neither crash
    // nor corrupt each other (run under a sanitizer to see a race).
    void concurrentPlanning()
    {
        // One counter per thread, so no lock is needed; the vector must not be resized while they
        // run.
        std::vector<int> failures(8, 0);
        std::vector<std::thread> threads;
        for (int t = 0; t < 8; ++t) {
            threads.emplace_back([t, &failures] {
                for (int round = 0; round < 40; ++round) {
                    // Sizes cycle through 64 to 1024: t = 3, round = 4 gives 64 << 2 = 256.
                    const int size = 64 << ((t + round) % 5);
                    RealFft fft(size);
                    std::vector<double> power(static_cast<size_t>(fft.bins()));
                    if (!fft.powerSpectrum(std::vector<double>(static_cast<size_t>(size), 1.0), power)
                        || power[0] != static_cast<double>(size) * size)
                        ++failures[t];
                }
            });
        }
        // The counters may be read only after every join.
        for (std::thread &thread : threads)
            thread.join();
        QCOMPARE(failures, std::vector<int>(8, 0));
    }
};

QTEST_APPLESS_MAIN(TestFft)
#include "tst_fft.moc"

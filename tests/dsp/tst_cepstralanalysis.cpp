// FFT cepstral analysis: validity, the frames Run refuses, recovery of a
// minimum-phase filter's cepstrum from its power response, and the improved
// cepstrum's envelope riding on spectral peaks.

#include "dsp/fastfouriertransformcepstralanalysis.h"

#include <QtTest>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>

using dsp::FastFourierTransformCepstralAnalysis;
using Contour = std::vector<double>;

namespace {

// NaN compares false with everything, so a plain range test such as x < 0 lets it through; the
// rows that use it demand a refusal.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// |H(e^jw)|^2 of H(z) = exp(sum_m c(m) z^-m) at the fftLength / 2 + 1 bins.
Contour powerOfCepstrum(const Contour &c, int fftLength)
{
    Contour power(static_cast<std::size_t>(fftLength / 2 + 1));
    for (std::size_t b = 0; b < power.size(); ++b) {
        const double w = 2.0 * std::numbers::pi * static_cast<double>(b) / fftLength;
        double logAmplitude = 0.0;
        for (std::size_t m = 0; m < c.size(); ++m)
            logAmplitude += c[m] * std::cos(w * static_cast<double>(m));
        // The cosine sum is ln|H|, the real part of the exponent, so doubling it gives the log of
        // the power. With c = {0.5 ln 2} alone every bin comes out as 2.
        power[b] = std::exp(2.0 * logAmplitude);
    }
    return power;
}

// Runs one frame with a fresh buffer and no acceleration. An empty result means Run refused the
// frame, so callers check the size before they index into it.
Contour analyse(const Contour &power, int fftLength, int order, int iterations = 3)
{
    const FastFourierTransformCepstralAnalysis analysis(fftLength, order, iterations, 0.0);
    FastFourierTransformCepstralAnalysis::Buffer buffer;
    Contour cepstrum;
    if (!analysis.Run(power, &cepstrum, &buffer))
        return {};
    return cepstrum;
}

// Log power [nepers] of the envelope that a cepstrum stands for.
double logEnvelope(const Contour &c, double w)
{
    double sum = 0.0;
    for (std::size_t m = 0; m < c.size(); ++m)
        sum += c[m] * std::cos(w * static_cast<double>(m));
    return 2.0 * sum;
}

} // namespace

// Exact expectations come from closed forms: a power response is built from a known cepstrum or
// filter, and the analysis has to lead back to it.
class TestCepstralAnalysis : public QObject
{
    Q_OBJECT

private slots:
    void validity_data();
    void validity();
    void refusesFrame_data();
    void refusesFrame();
    void recoversMinimumPhaseCepstrum_data();
    void recoversMinimumPhaseCepstrum();
    void recoversTwoPoleResonator();
    void bufferServesEveryFrame();
    void iterationsLiftEnvelopeOntoPeaks();
};

void TestCepstralAnalysis::validity_data()
{
    QTest::addColumn<int>("fftLength");
    QTest::addColumn<int>("order");
    QTest::addColumn<int>("iterations");
    QTest::addColumn<double>("acceleration");
    QTest::addColumn<bool>("valid");

    QTest::addRow("defaults") << 1024 << 25 << 3 << 0.0 << true;
    QTest::addRow("order 0") << 1024 << 0 << 3 << 0.0 << true;
    QTest::addRow("order fftLength / 2") << 1024 << 512 << 3 << 0.0 << true;
    // 1024 allows orders up to 512, since a real cepstrum of that length is symmetric about its
    // middle; 513 is the first one refused.
    QTest::addRow("order above fftLength / 2") << 1024 << 513 << 3 << 0.0 << false;
    QTest::addRow("negative order") << 1024 << -1 << 3 << 0.0 << false;
    QTest::addRow("FFT 1000") << 1000 << 25 << 3 << 0.0 << false;
    // Order 0 fits even a length of 0, so only the length can be the reason for refusal.
    QTest::addRow("FFT 0") << 0 << 0 << 3 << 0.0 << false;
    QTest::addRow("no iterations") << 1024 << 25 << 0 << 0.0 << true;
    QTest::addRow("negative iterations") << 1024 << 25 << -1 << 0.0 << false;
    QTest::addRow("acceleration 0.5") << 1024 << 25 << 3 << 0.5 << true;
    QTest::addRow("negative acceleration") << 1024 << 25 << 3 << -0.5 << false;
    QTest::addRow("NaN acceleration") << 1024 << 25 << 3 << kNaN << false;
}

void TestCepstralAnalysis::validity()
{
    QFETCH(int, fftLength);
    QFETCH(int, order);
    QFETCH(int, iterations);
    QFETCH(double, acceleration);
    QFETCH(bool, valid);
    QCOMPARE(FastFourierTransformCepstralAnalysis(fftLength, order, iterations, acceleration).IsValid(), valid);
}

void TestCepstralAnalysis::refusesFrame_data()
{
    QTest::addColumn<Contour>("frame");
    QTest::addColumn<bool>("accepted");

    QTest::addRow("513 values") << Contour(513, 2.0) << true;
    QTest::addRow("512 values") << Contour(512, 2.0) << false;
    QTest::addRow("514 values") << Contour(514, 2.0) << false;
    QTest::addRow("empty") << Contour{} << false;
    // From here each frame has the right length and a single bad value, at bin 7, 0, 512 or 100,
    // so a check that skips the first or last bin is caught.
    Contour zero(513, 2.0);
    zero[7] = 0.0;
    QTest::addRow("zero power") << zero << false;
    Contour negative(513, 2.0);
    negative[0] = -1.0;
    QTest::addRow("negative power") << negative << false;
    Contour notANumber(513, 2.0);
    notANumber[512] = kNaN;
    QTest::addRow("NaN power") << notANumber << false;
    Contour infinite(513, 2.0);
    infinite[100] = std::numeric_limits<double>::infinity();
    QTest::addRow("infinite power") << infinite << false;
}

void TestCepstralAnalysis::refusesFrame()
{
    QFETCH(Contour, frame);
    QFETCH(bool, accepted);

    const FastFourierTransformCepstralAnalysis analysis(1024, 25, 3, 0.0);
    FastFourierTransformCepstralAnalysis::Buffer buffer;
    // A one-element marker that no accepted run can produce, as order 25 gives 26 values; it shows
    // that a refused frame leaves the output alone.
    const Contour untouched{9.0};
    Contour cepstrum = untouched;
    QCOMPARE(analysis.Run(frame, &cepstrum, &buffer), accepted);
    if (accepted) {
        QCOMPARE(cepstrum.size(), std::size_t(26));
        // A flat power of 2 has the log amplitude 0.5 ln 2, about 0.347, in every bin, so all of
        // it lies in c(0).
        QVERIFY(std::fabs(cepstrum[0] - 0.5 * std::log(2.0)) < 1e-12);
    } else {
        QCOMPARE(cepstrum, untouched);
    }
    QVERIFY(!analysis.Run(frame, nullptr, &buffer));
    QVERIFY(!analysis.Run(frame, &cepstrum, nullptr));
}

void TestCepstralAnalysis::recoversMinimumPhaseCepstrum_data()
{
    QTest::addColumn<int>("fftLength");
    QTest::addColumn<int>("order");
    QTest::addColumn<Contour>("coefficients");

    // A gain and a decaying, sign-changing response, as of a vocal tract.
    Contour tract{0.8};
    // c(1) is 1.2 * 0.8 * cos(0.9), about 0.597, and c(2) about -0.087; the power of 0.8 and the
    // division by m make later ones fade.
    for (int m = 1; m <= 25; ++m)
        tract.push_back(1.2 * std::pow(0.8, m) * std::cos(0.9 * m) / m);
    QTest::addRow("order 25") << 1024 << 25 << tract;
    QTest::addRow("order above the filter's") << 1024 << 40 << tract;
    QTest::addRow("FFT 2048") << 2048 << 25 << tract;
    QTest::addRow("order 0") << 1024 << 0 << Contour{-1.5};
    // The last coefficient sits at fftLength / 2, which has no mirror image.
    QTest::addRow("order fftLength / 2") << 16 << 8 << Contour{0.1, 0.3, -0.2, 0.1, 0.05, -0.04, 0.03, 0.02, 0.01};
}

void TestCepstralAnalysis::recoversMinimumPhaseCepstrum()
{
    QFETCH(int, fftLength);
    QFETCH(int, order);
    QFETCH(Contour, coefficients);

    // Each row's order covers all its coefficients, so the true envelope is within reach and the
    // default three iterations must not move the result away from it.
    const Contour cepstrum = analyse(powerOfCepstrum(coefficients, fftLength), fftLength, order);
    QCOMPARE(cepstrum.size(), std::size_t(order + 1));
    for (std::size_t m = 0; m < cepstrum.size(); ++m) {
        const double expected = m < coefficients.size() ? coefficients[m] : 0.0;
        if (std::fabs(cepstrum[m] - expected) > 1e-6)
            QFAIL(qPrintable(QStringLiteral("c(%1) = %2, expected %3").arg(m).arg(cepstrum[m]).arg(expected)));
    }
}

// H(z) = 1 / ((1 - p z^-1)(1 - conj(p) z^-1)), |p| = 0.6: its cepstrum is
// c(0) = 0, c(m) = 2 |p|^m cos(m arg p) / m, which order 25 holds to 1e-7.
void TestCepstralAnalysis::recoversTwoPoleResonator()
{
    constexpr int kFft = 1024;
    const std::complex<double> pole = std::polar(0.6, 0.7);
    Contour power(kFft / 2 + 1);
    for (std::size_t b = 0; b < power.size(); ++b) {
        const std::complex<double> z = std::polar(1.0, 2.0 * std::numbers::pi * static_cast<double>(b) / kFft);
        // std::norm is the squared magnitude, so this is already power. At bin 0 z is 1 and the
        // value is about 5.11.
        power[b] = 1.0 / std::norm((1.0 - pole / z) * (1.0 - std::conj(pole) / z));
    }
    const Contour cepstrum = analyse(power, kFft, 25);
    QCOMPARE(cepstrum.size(), std::size_t(26));
    QVERIFY(std::fabs(cepstrum[0]) < 1e-6);
    for (int m = 1; m <= 25; ++m)
        QVERIFY(std::fabs(cepstrum[m] - 2.0 * std::pow(0.6, m) * std::cos(0.7 * m) / m) < 1e-6);
}

// One buffer across frames of different content, and across analyses of
// other orders and FFT lengths, gives what a fresh one gives.
void TestCepstralAnalysis::bufferServesEveryFrame()
{
    FastFourierTransformCepstralAnalysis::Buffer shared;
    const Contour tract{0.5, 0.4, -0.3, 0.2, 0.1, -0.05};
    // The sequence repeats a setup, then raises the order, lowers it, doubles the FFT length and
    // returns to the start, so both too small a buffer and leftovers from a larger analysis would
    // show.
    for (const auto &[fftLength, order] : {std::pair{512, 20}, {512, 20}, {512, 40}, {512, 3}, {1024, 25}, {512, 20}}) {
        const FastFourierTransformCepstralAnalysis analysis(fftLength, order, 3, 0.0);
        for (const double gain : {0.3, -0.7}) {
            Contour c = tract;
            c[0] = gain;
            const Contour power = powerOfCepstrum(c, fftLength);
            Contour reused;
            QVERIFY(analysis.Run(power, &reused, &shared));
            // The vectors are compared with ==, without tolerance. This holds only while the
            // analysis above uses the same iterations and acceleration as analyse.
            QCOMPARE(reused, analyse(power, fftLength, order));
        }
    }
}

// On a harmonic line spectrum the plain cepstrum runs through the mean of
// peaks and valleys; every improved-cepstrum step moves the envelope up onto
// the peaks, acceleration moves it faster, and enough steps reach them.
void TestCepstralAnalysis::iterationsLiftEnvelopeOntoPeaks()
{
    constexpr int kFft = 1024;
    constexpr int kOrder = 20;
    // Peaks 32 bins apart in a 1024-point FFT appear in the cepstrum at index 1024 / 32 = 32.
    // Order 20 stops short of that, so the envelope cannot follow single lines.
    constexpr std::size_t kHarmonic = 32; // bins between peaks
    const Contour envelope = powerOfCepstrum({1.0, 0.5, -0.3, 0.2}, kFft);
    Contour lines(envelope.size());
    // Valleys lie ln 100, about 4.6 nepers, under the peaks and fill 31 of 32 bins. The plain
    // cepstrum therefore runs about 4.46 below each peak, some 67 over the 15 inner peaks at bins
    // 32 to 480.
    for (std::size_t b = 0; b < lines.size(); ++b)
        lines[b] = envelope[b] * (b % kHarmonic == 0 ? 1.0 : 0.01);

    // Sum over the inner peaks of how far the envelope stays below them [nepers].
    const auto shortfall = [&](int iterations, double acceleration) {
        const FastFourierTransformCepstralAnalysis analysis(kFft, kOrder, iterations, acceleration);
        FastFourierTransformCepstralAnalysis::Buffer buffer;
        Contour c;
        // A refused frame yields NaN, which makes each comparison below false, so it cannot pass
        // for a small shortfall.
        if (!analysis.Run(lines, &c, &buffer))
            return std::numeric_limits<double>::quiet_NaN();
        double sum = 0.0;
        for (std::size_t b = kHarmonic; b + kHarmonic < lines.size(); b += kHarmonic)
            sum += std::log(lines[b]) - logEnvelope(c, 2.0 * std::numbers::pi * static_cast<double>(b) / kFft);
        return sum;
    };
    const double plain = shortfall(0, 0.0);
    QVERIFY(plain > 10.0);
    double previous = plain;
    for (int iterations = 1; iterations <= 3; ++iterations) {
        const double now = shortfall(iterations, 0.0);
        QVERIFY2(now < previous, qPrintable(QStringLiteral("%1 steps: %2").arg(iterations).arg(now)));
        previous = now;
    }
    // After the loop previous holds the shortfall of three unaccelerated steps, so both sides have
    // the same step count.
    QVERIFY(shortfall(3, 1.0) < previous);
    // The sum is signed and may fall below zero if the envelope overshoots, hence the absolute
    // value.
    QVERIFY(std::fabs(shortfall(200, 1.0)) < 0.01 * plain);
}

QTEST_APPLESS_MAIN(TestCepstralAnalysis)
#include "tst_cepstralanalysis.moc"

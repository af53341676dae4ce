// StoneMask on its own: a detuned contour pulled back onto a sung vowel,
// unvoiced frames and silence left alone, a start too far off not followed.

#include "dsp/stonemask.h"
#include "signals.h"

#include <QtTest>

#include <cmath>
#include <vector>

namespace {

constexpr double kFs = 8000.0;
constexpr int kShift = 32;

synth::Signal vowel(double f0, synth::Vowel v, double vibratoCents = 0.0)
{
    synth::Segment s;
    s.duration = 0.6;
    s.f0Start = f0;
    s.vowel = v;
    s.vibratoDepth = vibratoCents;
    return synth::render(synth::withSilences({s}, 0.2), kFs);
}

} // namespace

class TestStoneMask : public QObject
{
    Q_OBJECT

private slots:
    void detunedContourPulledBack_data()
    {
        QTest::addColumn<double>("f0");
        QTest::addColumn<int>("vowel");
        QTest::addColumn<double>("detuning");
        QTest::addColumn<bool>("noisy");
        QTest::addRow("100 Hz /u/ 3 %% sharp") << 100.0 << int(synth::Vowel::U) << 1.03 << false;
        QTest::addRow("220 Hz /a/ 3 %% sharp") << 220.0 << int(synth::Vowel::A) << 1.03 << false;
        QTest::addRow("220 Hz /a/ 3 %% flat") << 220.0 << int(synth::Vowel::A) << 0.97 << false;
        QTest::addRow("440 Hz /i/ 3 %% flat") << 440.0 << int(synth::Vowel::I) << 0.97 << false;
        QTest::addRow("150 Hz /e/ 3 %% sharp, 20 dB SNR") << 150.0 << int(synth::Vowel::E) << 1.03 << true;
    }

    // Every voiced frame of a steady vowel starts 3 % off and must end within 0.5 %.
    void detunedContourPulledBack()
    {
        QFETCH(double, f0);
        QFETCH(int, vowel);
        QFETCH(double, detuning);
        QFETCH(bool, noisy);
        synth::Signal signal = ::vowel(f0, static_cast<synth::Vowel>(vowel));
        if (noisy)
            synth::addWhiteNoise(signal, 20.0);
        const std::vector<double> truth = synth::referenceF0(signal, kShift);
        std::vector<double> start(truth.size(), 0.0);
        // Frames whose window lies wholly inside the note: three periods either side.
        const auto margin = static_cast<std::size_t>(std::ceil(3.0 * kFs / f0 / kShift)) + 3;
        std::size_t first = truth.size();
        std::size_t last = 0;
        for (std::size_t i = 0; i < truth.size(); ++i) {
            if (truth[i] > 0.0) {
                first = std::min(first, i);
                last = i;
            }
        }
        for (std::size_t i = first + margin; i + margin <= last; ++i)
            start[i] = truth[i] * detuning;
        const std::vector<double> refined = dsp::stoneMask(signal.x, kFs, kShift, start);
        QCOMPARE(refined.size(), start.size());
        for (std::size_t i = 0; i < start.size(); ++i) {
            if (start[i] == 0.0) {
                QCOMPARE(refined[i], 0.0);
                continue;
            }
            QVERIFY2(std::abs(refined[i] / truth[i] - 1.0) < 0.005,
                     qPrintable(QStringLiteral("frame %1: %2 Hz for %3 Hz").arg(i).arg(refined[i]).arg(truth[i])));
        }
    }

    // With vibrato the refined contour follows the moving F0 more closely than
    // a steady guess at the note's centre.
    void followsVibrato()
    {
        const synth::Signal signal = vowel(260.0, synth::Vowel::O, 50.0);
        const std::vector<double> truth = synth::referenceF0(signal, kShift);
        double before = 0.0;
        double after = 0.0;
        int frames = 0;
        for (std::size_t i = 0; i < truth.size(); ++i) {
            if (truth[i] == 0.0 || truth[i - 10] == 0.0 || i + 10 >= truth.size() || truth[i + 10] == 0.0)
                continue;
            const double refined = dsp::stoneMaskFrame(signal.x, kFs, static_cast<long>(i) * kShift, 260.0);
            before += std::abs(1200.0 * std::log2(260.0 / truth[i]));
            after += std::abs(1200.0 * std::log2(refined / truth[i]));
            ++frames;
        }
        QVERIFY(frames > 100);
        QVERIFY2(after / frames < 5.0 && after < 0.2 * before,
                 qPrintable(QStringLiteral("mean error %1 cents, was %2").arg(after / frames).arg(before / frames)));
    }

    void leftAlone()
    {
        const synth::Signal signal = vowel(200.0, synth::Vowel::A);
        const long middle = static_cast<long>(signal.x.size() / 2);
        // Silence holds no harmonic to measure.
        const std::vector<double> silence(4000, 0.0);
        QCOMPARE(dsp::stoneMaskFrame(silence, kFs, 2000, 200.0), 200.0);
        // Whatever the start, the result stays within a fifth of it.
        for (double start = 90.0; start < 600.0; start *= 1.07) {
            const double refined = dsp::stoneMaskFrame(signal.x, kFs, middle, start);
            QVERIFY2(std::abs(refined - start) <= 0.2 * start, qPrintable(QStringLiteral("%1 -> %2").arg(start).arg(refined)));
        }
        // Unvoiced, negative and out-of-range starts pass through.
        QCOMPARE(dsp::stoneMaskFrame(signal.x, kFs, middle, 0.0), 0.0);
        QCOMPARE(dsp::stoneMaskFrame(signal.x, kFs, middle, -5.0), -5.0);
        QCOMPARE(dsp::stoneMaskFrame(signal.x, kFs, middle, 4100.0), 4100.0);
        // Windows reaching past either end of the signal still work.
        QVERIFY(std::abs(dsp::stoneMaskFrame(signal.x, kFs, -100, 200.0) - 200.0) < 1e-9);
        QVERIFY(dsp::stoneMask(signal.x, 0.0, kShift, std::vector<double>{200.0}).empty());
        QVERIFY(dsp::stoneMask(signal.x, kFs, 0, std::vector<double>{200.0}).empty());
        QVERIFY(dsp::stoneMask(signal.x, kFs, kShift, {}).empty());
    }
};

QTEST_APPLESS_MAIN(TestStoneMask)
#include "tst_stonemask.moc"

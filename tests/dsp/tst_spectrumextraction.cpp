// Spectral-envelope extraction: validity, what Run refuses, how the F0 list
// is fitted to the frames, and where the envelope of a vowel peaks.

#include "dsp/cheaptrick.h"
#include "dsp/spectrumextraction.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <numbers>

using dsp::SpectrumExtraction;
using Contour = std::vector<double>;
using Frames = std::vector<std::vector<double>>;

namespace {

// At this rate a shift of 32 samples is 4 ms, so one second of signal gives 250 frames.
constexpr double kFs = 8000.0;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Equal-amplitude harmonics of f0 up to fs / 2 (a band-limited pulse train)
// through a cascade of two-pole resonators at the formant frequencies [Hz],
// each 80 Hz wide.
Contour vowel(double f0, const Contour &formants, int samples)
{
    Contour x(static_cast<std::size_t>(samples), 0.0);
    // The strict bound keeps out a harmonic at half the sample rate or above, which would alias.
    // For 100 Hz the last one is k = 39 at 3900 Hz, as k = 40 falls on 4000 Hz.
    for (int k = 1; k * f0 < kFs / 2.0; ++k) {
        for (int i = 0; i < samples; ++i)
            x[i] += std::cos(2.0 * std::numbers::pi * k * f0 * i / kFs);
    }
    // The resonators work in place, so each one filters the output of the one before it.
    for (const double formant : formants) {
        // The pole radius follows from the 80 Hz bandwidth: exp(-pi * 80 / 8000) is about 0.969.
        // It lies below 1, so the ringing dies away.
        const double r = std::exp(-std::numbers::pi * 80.0 / kFs);
        const double a1 = 2.0 * r * std::cos(2.0 * std::numbers::pi * formant / kFs);
        // Every resonator starts from rest, which puts an onset transient at the start of the
        // signal. Tests that judge the envelope's shape skip those first frames.
        double y1 = 0.0, y2 = 0.0;
        for (double &value : x) {
            const double y = value + a1 * y1 - r * r * y2;
            y2 = y1;
            y1 = y;
            value = y;
        }
    }
    return x;
}

Contour tone(double frequency, int samples, double amplitude = 3000.0)
{
    Contour x(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i)
        x[i] = amplitude * std::sin(2.0 * std::numbers::pi * frequency * i / kFs);
    return x;
}

// A refused run comes back as an empty list. Two refused runs would therefore compare equal, so a
// test that compares runs also needs a check that fails on empty results.
Frames run(const Contour &wave, const Contour &f0, int fftLength = 1024, int shift = 32, bool refine = false)
{
    const SpectrumExtraction extraction(fftLength, shift, kFs, refine, SpectrumExtraction::kWorld);
    Frames spectrum;
    if (!extraction.Run(wave, f0, &spectrum))
        return {};
    return spectrum;
}

} // namespace

// Qt Test calls the private slots one by one, and a slot with a _data partner once per row of that
// table. The class has no fields, so every test builds its own input and none depends on another
// having run.
class TestSpectrumExtraction : public QObject
{
    Q_OBJECT

private slots:
    void validity_data();
    void validity();
    void refusesInput_data();
    void refusesInput();
    void framesFollowTheWaveNotTheF0List_data();
    void framesFollowTheWaveNotTheF0List();
    void f0ListIsCutOrExtended();
    void unvoicedFramesUse500Hz();
    void envelopePeaksAtFormants_data();
    void envelopePeaksAtFormants();
    void refinementCorrectsDetunedF0();
    void powerScalesWithSquaredAmplitude();
    void silenceGivesAFiniteFlatEnvelope();
    void cheapTrickRefusesF0ItCannotWindow();
};

void TestSpectrumExtraction::validity_data()
{
    QTest::addColumn<int>("fftLength");
    QTest::addColumn<int>("shift");
    QTest::addColumn<double>("fs");
    QTest::addColumn<bool>("valid");

    QTest::addRow("defaults") << 1024 << 32 << 8000.0 << true;
    QTest::addRow("smallest power of two above 3") << 4 << 1 << 8000.0 << true;
    QTest::addRow("FFT 2") << 2 << 32 << 8000.0 << false;
    QTest::addRow("FFT 1000") << 1000 << 32 << 8000.0 << false;
    QTest::addRow("FFT 0") << 0 << 32 << 8000.0 << false;
    QTest::addRow("negative FFT") << -1024 << 32 << 8000.0 << false;
    QTest::addRow("shift 0") << 1024 << 0 << 8000.0 << false;
    QTest::addRow("lowest sample rate") << 1024 << 32 << 8000.0 << true;
    QTest::addRow("below lowest sample rate") << 1024 << 32 << 7999.0 << false;
    // This row and the next differ in the sample rate alone, so the limit of 98000 Hz, itself
    // still allowed, is what separates them.
    QTest::addRow("highest sample rate") << 4096 << 32 << 98000.0 << true;
    QTest::addRow("above highest sample rate") << 4096 << 32 << 98001.0 << false;
    // Comparisons with NaN are false, so a check that only rejected rates below the minimum or
    // above the maximum would let this one through.
    QTest::addRow("NaN sample rate") << 1024 << 32 << kNaN << false;
}

void TestSpectrumExtraction::validity()
{
    QFETCH(int, fftLength);
    QFETCH(int, shift);
    QFETCH(double, fs);
    QFETCH(bool, valid);
    QCOMPARE(SpectrumExtraction(fftLength, shift, fs, false, SpectrumExtraction::kWorld).IsValid(), valid);
    // The same settings with algorithm value 1 must be invalid in every row. In the rows that are
    // otherwise valid, the algorithm alone decides.
    QVERIFY(!SpectrumExtraction(fftLength, shift, fs, false, static_cast<SpectrumExtraction::Algorithm>(1))
                 .IsValid());
}

void TestSpectrumExtraction::refusesInput_data()
{
    QTest::addColumn<Contour>("wave");
    QTest::addColumn<Contour>("f0");
    QTest::addColumn<int>("fftLength");
    QTest::addColumn<bool>("accepted");

    // 4000 samples at a shift of 32 make 125 frames, which is the length of the full F0 lists
    // below.
    const Contour wave = tone(200.0, 4000);
    QTest::addRow("plain") << wave << Contour(125, 200.0) << 1024 << true;
    QTest::addRow("empty wave") << Contour{} << Contour(125, 200.0) << 1024 << false;
    QTest::addRow("NaN sample") << Contour{1.0, kNaN, 1.0} << Contour{} << 1024 << false;
    QTest::addRow("negative F0") << wave << Contour{200.0, -1.0, 200.0} << 1024 << false;
    // Half the sample rate is itself allowed. The two-value list also goes on at 4000 Hz for the
    // other 123 frames, so nearly the whole run is analysed at the limit.
    QTest::addRow("F0 at half the sample rate") << wave << Contour{200.0, 4000.0} << 1024 << true;
    QTest::addRow("F0 above half the sample rate") << wave << Contour{200.0, 4000.5} << 1024 << false;
    QTest::addRow("NaN F0") << wave << Contour{200.0, kNaN} << 1024 << false;
    // 3 fs / (fftLength - 3) is 47.15 Hz at 512 and 94.9 Hz at 256.
    QTest::addRow("FFT 512, voiced F0 from 50 Hz") << wave << Contour{0.0, 50.0, 300.0} << 512 << true;
    QTest::addRow("FFT 512, voiced F0 of 47 Hz") << wave << Contour{0.0, 47.0, 300.0} << 512 << false;
    // Both rows at 256 are refused although 500 Hz, which stands in for unvoiced frames, and 200
    // Hz lie above 94.9 Hz. Comparing the F0 values with that limit is thus not the only condition
    // on the FFT length.
    QTest::addRow("FFT 256, all unvoiced") << wave << Contour{} << 256 << false;
    QTest::addRow("FFT 256, voiced at 200 Hz") << wave << Contour(125, 200.0) << 256 << false;
    // The samples are finite, but 1e200 squared exceeds the range of a double, so a check of the
    // input for NaN and infinity would not catch this.
    QTest::addRow("overflowing samples") << Contour(4000, 1e200) << Contour{} << 1024 << false;
}

void TestSpectrumExtraction::refusesInput()
{
    QFETCH(Contour, wave);
    QFETCH(Contour, f0);
    QFETCH(int, fftLength);
    QFETCH(bool, accepted);

    const SpectrumExtraction extraction(fftLength, 32, kFs, false, SpectrumExtraction::kWorld);
    // The settings are valid in every row, so a refusal below comes from Run and its input, not
    // from the constructor's arguments.
    QVERIFY(extraction.IsValid());
    // A recognisable value in the output shows whether a refused Run has cleared or partly filled
    // it; it must leave the caller's data as it was.
    const Frames untouched{{1.0, 2.0}};
    Frames spectrum = untouched;
    QCOMPARE(extraction.Run(wave, f0, &spectrum), accepted);
    if (accepted) {
        QCOMPARE(spectrum.size(), extraction.frameCount(wave.size()));
        for (const auto &frame : spectrum) {
            QCOMPARE(frame.size(), std::size_t(fftLength / 2 + 1));
            for (const double value : frame)
                QVERIFY(std::isfinite(value) && value > 0.0);
        }
    } else {
        QCOMPARE(spectrum, untouched);
    }
    // A null output must give false in every row, including those whose input is accepted.
    QVERIFY(!extraction.Run(wave, f0, nullptr));
}

void TestSpectrumExtraction::framesFollowTheWaveNotTheF0List_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("f0Frames");
    QTest::addColumn<int>("frames");

    // The counts cover an empty list, a single value, too few, exactly enough for 8000 samples,
    // one more, and far too many. The frame count is the samples divided by 32, rounded up: 8000
    // gives 250, and 8001 gives 251.
    for (const int f0Frames : {0, 1, 100, 250, 251, 400}) {
        QTest::addRow("8000 samples, %d F0 values", f0Frames) << 8000 << f0Frames << 250;
        QTest::addRow("8001 samples, %d F0 values", f0Frames) << 8001 << f0Frames << 251;
    }
    QTest::addRow("one sample") << 1 << 3 << 1;
}

void TestSpectrumExtraction::framesFollowTheWaveNotTheF0List()
{
    QFETCH(int, samples);
    QFETCH(int, f0Frames);
    QFETCH(int, frames);

    const Frames spectrum = run(tone(220.0, samples), Contour(static_cast<std::size_t>(f0Frames), 220.0));
    QCOMPARE(int(spectrum.size()), frames);
    for (const auto &frame : spectrum)
        QCOMPARE(int(frame.size()), 513);
}

// A short list goes on with its last value, a long one is cut; an empty list
// is all unvoiced.
void TestSpectrumExtraction::f0ListIsCutOrExtended()
{
    const Contour wave = vowel(150.0, {600.0, 1200.0}, 3200); // 100 frames
    Contour exact(100, 150.0);
    // One differing value inside the first 20 shows that the given values stay on their own frames
    // and that only the tail is filled in.
    exact[10] = 300.0;
    const Frames reference = run(wave, exact);
    // This has to come before the comparisons: if every run were refused, the empty results would
    // be equal and the test would pass without testing anything.
    QCOMPARE(reference.size(), std::size_t(100));

    // The first 20 values end in 150 Hz, so carrying the last one on over the other 80 frames
    // rebuilds the exact list.
    QCOMPARE(run(wave, Contour(exact.begin(), exact.begin() + 20)), reference);
    Contour longer = exact;
    // The surplus values differ from the rest, so reading one of them in place of a proper value
    // would change the result.
    longer.insert(longer.end(), 50, 90.0);
    QCOMPARE(run(wave, longer), reference);
    QCOMPARE(run(wave, Contour{}), run(wave, Contour(100, 0.0)));
}

void TestSpectrumExtraction::unvoicedFramesUse500Hz()
{
    const Contour wave = vowel(150.0, {600.0, 1200.0}, 3200);
    const Frames unvoiced = run(wave, Contour(100, 0.0));
    QCOMPARE(unvoiced, run(wave, Contour(100, 500.0)));
    // The envelope must depend on F0, or the equality above would prove nothing. This check also
    // fails if all the runs were refused.
    QVERIFY(unvoiced != run(wave, Contour(100, 150.0)));
}

void TestSpectrumExtraction::envelopePeaksAtFormants_data()
{
    QTest::addColumn<double>("f0");
    QTest::addColumn<Contour>("formants");

    // The envelope is sampled at the harmonics only, so each formant sits on
    // a harmonic: nothing could place a peak between two of them.
    QTest::addRow("F0 100 Hz") << 100.0 << Contour{700.0, 1200.0, 2600.0};
    QTest::addRow("F0 220 Hz") << 220.0 << Contour{660.0, 1100.0, 2420.0};
    QTest::addRow("F0 440 Hz") << 440.0 << Contour{880.0, 2200.0, 3520.0};
}

void TestSpectrumExtraction::envelopePeaksAtFormants()
{
    QFETCH(double, f0);
    QFETCH(Contour, formants);

    constexpr int kFft = 1024;
    const Frames spectrum = run(vowel(f0, formants, 16000), Contour(500, f0), kFft);
    QCOMPARE(spectrum.size(), std::size_t(500));
    // Every frame clear of the resonators' onset and of the ends.
    for (std::size_t frame = 100; frame < 450; ++frame) {
        const std::vector<double> &envelope = spectrum[frame];
        for (const double formant : formants) {
            // The position is fractional, as bins are 7.8125 Hz apart: 700 Hz lies at bin 89.6,
            // and the loop below tries bins 88 to 91. The formants in the table stay far enough
            // from both ends for b - 1 and b + 1 to exist.
            const double bin = formant * kFft / kFs;
            bool peak = false;
            for (auto b = static_cast<std::size_t>(std::ceil(bin - 2.0)); b <= bin + 2.0; ++b)
                peak = peak || (envelope[b] >= envelope[b - 1] && envelope[b] >= envelope[b + 1]);
            if (!peak)
                QFAIL(qPrintable(QStringLiteral("no peak near %1 Hz in frame %2").arg(formant).arg(frame)));
        }
    }
}

// An F0 3 % off widens the window and the smoothing by 3 %; refinement pulls
// it back, so the envelope comes out as with the true F0. Unvoiced frames are
// not refined.
void TestSpectrumExtraction::refinementCorrectsDetunedF0()
{
    const Contour wave = vowel(220.0, {660.0, 1100.0, 2420.0}, 8000);
    // Sums the absolute log ratios over all bins of frames 50 to 199, clear of the signal's onset
    // and end. The logarithm weighs relative deviations, so weak bins count as much as strong
    // ones, and it needs every value to be positive.
    const auto distance = [](const Frames &a, const Frames &b) {
        double sum = 0.0;
        for (std::size_t k = 50; k < 200; ++k) {
            for (std::size_t bin = 0; bin < a[k].size(); ++bin)
                sum += std::fabs(std::log(a[k][bin] / b[k][bin]));
        }
        return sum;
    };
    const Frames truth = run(wave, Contour(250, 220.0));
    // 226.6 Hz in place of 220 Hz, about 51 cents sharp.
    const Contour detuned(250, 220.0 * 1.03);
    const Frames plain = run(wave, detuned);
    const Frames refined = run(wave, detuned, 1024, 32, true);
    QCOMPARE(refined.size(), std::size_t(250));
    // The bound is relative to the unrefined error, and the strict comparison also fails if
    // detuning made no difference at all.
    QVERIFY2(distance(refined, truth) < 0.1 * distance(plain, truth),
             qPrintable(QStringLiteral("refined %1, plain %2").arg(distance(refined, truth)).arg(distance(plain, truth))));

    // An empty list is all unvoiced, so switching refinement on must leave the result identical to
    // the last bit.
    QCOMPARE(run(wave, Contour{}, 1024, 32, true), run(wave, Contour{}));
}

// Every stage is linear in power or, for the lifter, keeps the mean log level,
// so the envelope is a power spectrum in the samples' own units (above the
// floor of 16-bit quantisation noise, where a recording's vowel lies).
void TestSpectrumExtraction::powerScalesWithSquaredAmplitude()
{
    Contour wave = vowel(220.0, {660.0, 1100.0}, 4000);
    for (double &value : wave)
        value *= 100.0;
    // Ten times the amplitude is a hundred times the power, the ratio expected in every bin below.
    Contour louder = wave;
    for (double &value : louder)
        value *= 10.0;
    const Contour f0(125, 220.0);
    const Frames quiet = run(wave, f0);
    const Frames loud = run(louder, f0);
    QCOMPARE(loud.size(), quiet.size());
    for (std::size_t k = 0; k < quiet.size(); ++k) {
        for (std::size_t b = 0; b < quiet[k].size(); ++b)
            QVERIFY(std::fabs(loud[k][b] / quiet[k][b] - 100.0) < 1e-6);
    }
}

void TestSpectrumExtraction::silenceGivesAFiniteFlatEnvelope()
{
    // 800 samples make 25 frames, analysed as unvoiced because the F0 list is empty.
    const Frames spectrum = run(Contour(800, 0.0), Contour{});
    QCOMPARE(spectrum.size(), std::size_t(25));
    for (const auto &frame : spectrum) {
        for (const double value : frame) {
            // Even digital silence must give values above zero, so that a logarithm of the
            // envelope stays finite.
            QVERIFY(value > 0.0);
            QVERIFY(std::fabs(value / frame.front() - 1.0) < 1e-9);
        }
    }
}

// The window of an F0 below the lowest would not fit into the transform.
void TestSpectrumExtraction::cheapTrickRefusesF0ItCannotWindow()
{
    dsp::CheapTrickOptions options;
    const double lowest = dsp::cheapTrickLowestF0(options.fs, options.fftLength);
    const Contour wave = tone(200.0, 320);
    // The lowest F0 is itself allowed; 1 % below it is refused in the next check.
    QCOMPARE(dsp::cheapTrick(wave, Contour(10, lowest), options).size(), std::size_t(10));
    // The first value is good in this and the following lists, so a single bad frame must empty
    // the whole result, not just its own spectrum.
    QVERIFY(dsp::cheapTrick(wave, Contour{200.0, 0.99 * lowest}, options).empty());
    // Unlike SpectrumExtraction::Run, which takes 0 as unvoiced and analyses it at 500 Hz,
    // cheapTrick refuses it. A direct caller has to replace unvoiced values first.
    QVERIFY(dsp::cheapTrick(wave, Contour{200.0, 0.0}, options).empty());
    QVERIFY(dsp::cheapTrick(wave, Contour{200.0, kNaN}, options).empty());
}

// This main creates no application object, which suits tests that need no event loop.
QTEST_APPLESS_MAIN(TestSpectrumExtraction)
#include "tst_spectrumextraction.moc"

// DIO stages on their own: the interval estimate of a filter output, the
// channel layout, the allowed range, notes in noise and the fine error.

#include "dsp/dio.h"
#include "dsp/intervalf0.h"
#include "signals.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using namespace dsp;

namespace {

constexpr double kFs = 8000.0;

std::vector<double> harmonics(double f0, double second, std::size_t n)
{
    std::vector<double> x(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double phase = 2.0 * std::numbers::pi * f0 * static_cast<double>(i) / kFs;
        x[i] = std::sin(phase) + second * std::sin(2.0 * phase + 0.7);
    }
    return x;
}

std::vector<double> positions(std::size_t frames, double step)
{
    std::vector<double> p(frames);
    for (std::size_t i = 0; i < frames; ++i)
        p[i] = static_cast<double>(i) * step;
    return p;
}

synth::Segment note(double f0, double duration, synth::Vowel vowel = synth::Vowel::A)
{
    synth::Segment s;
    s.duration = duration;
    s.f0Start = f0;
    s.vowel = vowel;
    return s;
}

// What DIO at 60..1000 Hz reads wrong on a sung line: flips of 30 ms or
// more and lost notes; empty when there are none.
QString flipsOrLostNotes(const synth::Signal &signal)
{
    DioOptions o;
    o.f0Min = 60.0;
    o.f0Max = 1000.0;
    const std::vector<double> truth = synth::referenceF0(signal, o.shift);
    const synth::NoteAccuracy notes = synth::noteAccuracy(truth, dio(signal.x, o), o.shift / kFs);
    if (notes.flips == 0 && notes.lostNotes == 0)
        return {};
    return QStringLiteral("%1 flips, %2 of %3 notes lost").arg(notes.flips).arg(notes.lostNotes).arg(notes.notes);
}

} // namespace

class TestDio : public QObject
{
    Q_OBJECT

private slots:
    // A sine gives its frequency with no spread; a second harmonic makes the
    // intervals disagree; where there are no events there is no estimate.
    void intervalEstimate()
    {
        const std::vector<double> sine = harmonics(173.0, 0.0, 4000);
        const std::vector<double> at = positions(100, 32.0);
        const IntervalF0 pure = intervalF0(sine, kFs, at, 60.0);
        for (std::size_t i = 2; i < 98; ++i) {
            QVERIFY2(std::abs(pure.f0[i] / 173.0 - 1.0) < 1e-3, qPrintable(QString::number(pure.f0[i])));
            QVERIFY(pure.spread[i] < 1e-3);
        }
        // Before the first interval no series has an event within reach.
        QCOMPARE(intervalF0(sine, kFs, std::vector<double>{-500.0}, 60.0).f0[0], 0.0);

        const IntervalF0 mixed = intervalF0(harmonics(173.0, 0.8, 4000), kFs, at, 60.0);
        double spread = 0.0;
        for (std::size_t i = 2; i < 98; ++i)
            spread = std::max(spread, std::min(mixed.spread[i], 1.0));
        QVERIFY2(spread > 0.05, qPrintable(QString::number(spread)));

        const IntervalF0 silent = intervalF0(std::vector<double>(4000, 0.0), kFs, at, 60.0);
        QVERIFY(std::all_of(silent.f0.begin(), silent.f0.end(), [](double v) { return v == 0.0; }));
        QVERIFY(std::isinf(silent.spread[50]));
    }

    void channels()
    {
        DioOptions o;
        o.f0Min = 70.0;
        o.f0Max = 800.0;
        const std::vector<double> nominal = diostage::channelFrequencies(o);
        QCOMPARE(nominal.front(), 70.0);
        QVERIFY(std::abs(nominal.back() - 800.0) < 1e-9);
        // At least channelsPerOctave per octave, evenly on a log scale.
        QVERIFY(static_cast<double>(nominal.size() - 1) >= std::log2(800.0 / 70.0) * o.channelsPerOctave);
        const double ratio = nominal[1] / nominal[0];
        for (std::size_t c = 1; c < nominal.size(); ++c)
            QVERIFY(std::abs(nominal[c] / nominal[c - 1] - ratio) < 1e-9);
    }

    void optionsValid_data()
    {
        QTest::addColumn<double>("allowedRange");
        QTest::addColumn<int>("channelsPerOctave");
        QTest::addColumn<bool>("valid");
        QTest::addRow("defaults") << 0.1 << 4 << true;
        QTest::addRow("range 0") << 0.0 << 4 << false;
        QTest::addRow("range NaN") << std::nan("") << 4 << false;
        QTest::addRow("no channels") << 0.1 << 0 << false;
        QTest::addRow("one channel per octave") << 0.1 << 1 << true;
    }

    void optionsValid()
    {
        QFETCH(double, allowedRange);
        QFETCH(int, channelsPerOctave);
        QFETCH(bool, valid);
        DioOptions o;
        o.allowedRange = allowedRange;
        o.channelsPerOctave = channelsPerOctave;
        QCOMPARE(dioOptionsValid(o), valid);
        QCOMPARE(dio(harmonics(200.0, 0.0, 2000), o).empty(), !valid);
    }

    // A wider allowed range accepts less consistent candidates and less
    // periodic frames: on a noisy take the voiced frame count grows with it.
    void allowedRangeMovesVoicing()
    {
        synth::Signal signal = synth::render(
            synth::withSilences({note(150.0, 0.5), note(300.0, 0.5, synth::Vowel::E), note(500.0, 0.5, synth::Vowel::O)}),
            kFs);
        synth::addWhiteNoise(signal, 10.0);
        auto voiced = [&](double range) {
            DioOptions o;
            o.f0Min = 70.0;
            o.f0Max = 800.0;
            o.allowedRange = range;
            const std::vector<double> f0 = dio(signal.x, o);
            return std::count_if(f0.begin(), f0.end(), [](double v) { return v > 0.0; });
        };
        const auto narrow = voiced(0.03);
        const auto normal = voiced(0.1);
        const auto wide = voiced(0.3);
        QVERIFY2(narrow < normal && normal < wide,
                 qPrintable(QStringLiteral("voiced frames %1, %2, %3").arg(narrow).arg(normal).arg(wide)));
    }

    void rangeEnds_data()
    {
        QTest::addColumn<double>("f0");
        QTest::addColumn<double>("f0Min");
        QTest::addColumn<double>("f0Max");
        QTest::addRow("80 Hz at 80 .. 1000") << 80.0 << 80.0 << 1000.0;
        QTest::addRow("100 Hz at 100 .. 500") << 100.0 << 100.0 << 500.0;
        QTest::addRow("500 Hz at 100 .. 500") << 500.0 << 100.0 << 500.0;
    }

    // A note sung at either end of the range: its interval estimates stray a
    // little beyond the end in half the frames, which were left unvoiced.
    // Every frame of it is voiced, at the end of the range and not beyond.
    void rangeEnds()
    {
        QFETCH(double, f0);
        QFETCH(double, f0Min);
        QFETCH(double, f0Max);
        const synth::Signal signal = synth::render(synth::withSilences({note(f0, 0.5, synth::Vowel::E)}, 0.2), kFs);
        const std::vector<double> truth = synth::referenceF0(signal, 32);
        DioOptions o;
        o.f0Min = f0Min;
        o.f0Max = f0Max;
        o.refine = false;
        const std::vector<double> estimate = dio(signal.x, o);
        QCOMPARE(estimate.size(), truth.size());
        const auto first = static_cast<std::size_t>(std::find_if(truth.begin(), truth.end(), [](double v) { return v > 0.0; })
                                                    - truth.begin());
        for (std::size_t i = first + 10; i + 10 < truth.size() && truth[i + 10] > 0.0; ++i) {
            QVERIFY2(std::abs(estimate[i] / f0 - 1.0) < 0.03,
                     qPrintable(QStringLiteral("frame %1: %2 Hz for %3 Hz").arg(i).arg(estimate[i]).arg(f0)));
            QVERIFY(estimate[i] >= f0Min && estimate[i] <= f0Max);
        }
    }

    void noisyNotes_data()
    {
        QTest::addColumn<double>("f0");
        QTest::addColumn<int>("vowel");
        QTest::addColumn<double>("firstFormant");
        QTest::addColumn<int>("voices");
        QTest::addColumn<bool>("pink");
        // Open /a/ with F1 on a high harmonic: the channels around F1 hold
        // clean sines of that harmonic, the note's own channel a noisy one.
        QTest::addRow("95 Hz /a/, F1 700 Hz, pink") << 95.1 << static_cast<int>(synth::Vowel::A) << 700.0 << 1 << true;
        QTest::addRow("113 Hz /a/, F1 900 Hz, white") << 113.1 << static_cast<int>(synth::Vowel::A) << 900.0 << 1 << false;
        // Four voices on one /i/: detuned voices beat in the channel of the
        // fundamental, which proposes the note in only some of the frames.
        QTest::addRow("494 Hz /i/, four voices, pink") << 494.0 << static_cast<int>(synth::Vowel::I) << 0.0 << 4 << true;
    }

    // Notes at 10 dB SNR: noise in the low channels has zero crossings as
    // regular as a sine's, and the note's own channel may be the noisiest.
    // The waveform's periodicity tells the note from the noise, and a
    // candidate followed from frame to frame bridges the frames whose
    // channels miss it: the sustain is voiced and at its pitch.
    void noisyNotes()
    {
        QFETCH(double, f0);
        QFETCH(int, vowel);
        QFETCH(double, firstFormant);
        QFETCH(int, voices);
        QFETCH(bool, pink);
        synth::Segment s = note(f0, 0.6, static_cast<synth::Vowel>(vowel));
        s.firstFormant = firstFormant;
        s.voices = voices;
        synth::Signal signal = synth::render(synth::withSilences({s}, 0.2), kFs);
        if (pink)
            synth::addPinkNoise(signal, 10.0, 7u);
        else
            synth::addWhiteNoise(signal, 10.0, 7u);
        DioOptions o;
        o.f0Min = 80.0;
        o.f0Max = 1000.0;
        const std::vector<double> estimate = dio(signal.x, o);
        // The sustain: from 40 ms after the note's start to 40 ms before its end.
        const auto first = static_cast<std::size_t>((0.2 + 0.04) * kFs / o.shift);
        const auto last = static_cast<std::size_t>((0.2 + 0.6 - 0.04) * kFs / o.shift);
        std::size_t voiced = 0;
        std::size_t gross = 0;
        for (std::size_t i = first; i < last; ++i) {
            voiced += estimate[i] > 0.0 ? 1 : 0;
            gross += estimate[i] > 0.0 && std::abs(estimate[i] / f0 - 1.0) > 0.2 ? 1 : 0;
        }
        const auto frames = static_cast<double>(last - first);
        QVERIFY2(voiced >= 0.9 * frames && gross <= 0.02 * frames,
                 qPrintable(QStringLiteral("%1 of %2 frames voiced, %3 off by more than 20 %")
                                .arg(voiced)
                                .arg(last - first)
                                .arg(gross)));
    }

    // An open /a/ whose F1 sits on its second harmonic repeats after half a
    // period within 1 to 2 % as well as after a whole one; the lag weight
    // favours the half, and the path kept the octave a note's first frames
    // chose: on the note grid's /a/ phrase at 20 dB SNR the 452.5 Hz note
    // (F1 900 Hz) was read at 905 Hz throughout. No frame of the phrase is
    // read an octave off.
    void halfPeriod()
    {
        const std::vector<synth::NamedSignal> grid = synth::noteGrid();
        const auto phrase = std::find_if(grid.begin(), grid.end(), [](const auto &s) { return s.name == "grid_a"; });
        QVERIFY(phrase != grid.end());
        synth::Signal signal = synth::render(phrase->segments, kFs);
        synth::addWhiteNoise(signal, 20.0);
        const std::vector<double> truth = synth::referenceF0(signal, 32);
        DioOptions o;
        o.f0Min = 80.0;
        o.f0Max = 1000.0;
        const synth::Accuracy a = synth::compare(truth, dio(signal.x, o));
        QVERIFY2(a.grossErrorRate == 0.0 && a.voicedShare > 0.95,
                 qPrintable(QStringLiteral("gross errors %1 %, voiced %2 %").arg(100.0 * a.grossErrorRate).arg(100.0 * a.voicedShare)));
    }

    void halfPeriodNotes_data()
    {
        QTest::addColumn<double>("f0");
        QTest::addColumn<double>("firstFormant");
        QTest::addColumn<double>("snr"); // [dB]; 0 for none
        QTest::addRow("500 Hz, F1 1000 Hz, clean") << 500.0 << 1000.0 << 0.0;
        QTest::addRow("470 Hz, F1 940 Hz, 20 dB") << 470.0 << 940.0 << 20.0;
    }

    // Single /a/ notes with F1 on the second harmonic, whose whole length
    // was read an octave high.
    void halfPeriodNotes()
    {
        QFETCH(double, f0);
        QFETCH(double, firstFormant);
        QFETCH(double, snr);
        synth::Segment s = note(f0, 0.8);
        s.firstFormant = firstFormant;
        synth::Signal signal = synth::render(synth::withSilences({s}, 0.2), kFs);
        if (snr > 0.0)
            synth::addWhiteNoise(signal, snr);
        DioOptions o;
        o.f0Min = 80.0;
        o.f0Max = 1000.0;
        const synth::Accuracy a = synth::compare(synth::referenceF0(signal, 32), dio(signal.x, o));
        QVERIFY2(a.grossErrorRate == 0.0 && a.voicedShare > 0.95,
                 qPrintable(QStringLiteral("gross errors %1 %, voiced %2 %").arg(100.0 * a.grossErrorRate).arg(100.0 * a.voicedShare)));
    }

    // In noise the interval estimates wander by several per cent; F0 is read
    // at the waveform's periodicity peak instead, which at 20 dB SNR puts a
    // glide within a few cents, closer than StoneMask's refinement.
    void fineErrorInNoise()
    {
        synth::Segment s = note(150.0, 1.2, synth::Vowel::O);
        s.f0End = 300.0;
        synth::Signal signal = synth::render(synth::withSilences({s}), kFs);
        synth::addWhiteNoise(signal, 20.0);
        const std::vector<double> truth = synth::referenceF0(signal, 32);
        DioOptions o;
        o.f0Min = 70.0;
        o.f0Max = 800.0;
        auto error = [&](bool refine) {
            o.refine = refine;
            return synth::compare(truth, dio(signal.x, o)).fineErrorCents;
        };
        const double plain = error(false);
        const double refined = error(true);
        QVERIFY2(plain < 3.0 && plain < refined,
                 qPrintable(QStringLiteral("%1 cents, with StoneMask %2").arg(plain).arg(refined)));
    }

    // Mains hum 10 dB under sung phrases, alone in their pauses: a smooth
    // waveform that correlates better the shorter the lag. Read at the
    // shortest lag of the search, it passed for a note at the top of the
    // range, and DIO sang 1000 Hz through the pauses (VDE 5 % on these
    // phrases, 19 % with noise at 20 dB). The notes stay voiced.
    void humInPausesUnvoiced()
    {
        const synth::Signal signal = synth::render(synth::humPhrases().front(), kFs);
        const std::vector<double> truth = synth::referenceF0(signal, 32);
        DioOptions o;
        o.f0Min = 80.0;
        o.f0Max = 1000.0;
        const std::vector<double> f0 = dio(signal.x, o);
        QCOMPARE(f0.size(), truth.size());
        int pauses = 0, voicedInPauses = 0;
        for (std::size_t i = 0; i < f0.size(); ++i) {
            if (truth[i] > 0.0)
                continue;
            ++pauses;
            voicedInPauses += f0[i] > 0.0 ? 1 : 0;
        }
        QVERIFY2(voicedInPauses <= pauses / 20, qPrintable(QStringLiteral("%1 of %2 frames of the pauses voiced").arg(voicedInPauses).arg(pauses)));
        QVERIFY2(synth::compare(truth, f0).voicedShare > 0.95, "the notes lost their voicing");
    }

    void nearSineRuns_data()
    {
        QTest::addColumn<QString>("voice");
        QTest::addColumn<QString>("condition");
        QTest::addRow("soprano, white noise") << "run_leaps_soprano" << "white10";
        QTest::addRow("soprano, pink noise") << "run_leaps_soprano" << "pink10";
        QTest::addRow("mezzo, pink noise") << "run_leaps_mezzo" << "pink10";
        QTest::addRow("mezzo, hum") << "run_leaps_mezzo" << "hum10";
    }

    // A fast run with octave leaps on a close vowel is nearly a sine; at 10
    // dB SNR the channel of its own F0 often proposes nothing, while a low
    // channel's noise proposes a lag of two to six periods, which the note
    // repeats at as well: DIO read a 440 Hz note at 73 Hz for 36 ms. No
    // note of the run is lost and none is read at a subharmonic for 30 ms.
    void nearSineRuns()
    {
        QFETCH(QString, voice);
        QFETCH(QString, condition);
        const std::optional<synth::Signal> under =
            synth::renderUnder(synth::runs(), voice.toStdString(), condition.toStdString(), kFs);
        QVERIFY(under);
        const QString fault = flipsOrLostNotes(*under);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void humPhrases_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addRow("clean") << "clean";
        QTest::addRow("white noise") << "white10";
        QTest::addRow("pink noise") << "pink10";
        QTest::addRow("hum") << "hum10";
    }

    // Sung phrases with mains hum 10 dB under the voice: the note and the
    // hum repeat together after two of the note's periods, and the period's
    // F0 wavers more from frame to frame (the same error in lag on half the
    // lag). DIO read a 262 Hz /u/ at 131 Hz for 0.33 s, a 294 Hz /o/ at
    // 147 Hz (by the hum's 150 Hz harmonic) for 32 to 60 ms in noise; under
    // more hum the end of that /o/ had no candidate at its period at all.
    // No note is lost and none is read an octave low for 30 ms.
    void humPhrases()
    {
        QFETCH(QString, condition);
        const std::optional<synth::Signal> under =
            synth::renderUnder(synth::humPhrases(), "humphrase", condition.toStdString(), kFs);
        QVERIFY(under);
        const QString fault = flipsOrLostNotes(*under);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

QTEST_APPLESS_MAIN(TestDio)
#include "tst_dio.moc"

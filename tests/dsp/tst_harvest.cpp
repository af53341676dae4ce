// Harvest stages on their own: the band layout, the periodicity score, the
// subharmonic candidates of a weak fundamental and the voicing threshold.

#include "dsp/harvest.h"
#include "signals.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace dsp;

namespace {

constexpr double kFs = 8000.0;

synth::Segment note(double f0, double duration, synth::Vowel vowel = synth::Vowel::A)
{
    synth::Segment s;
    s.duration = duration;
    s.f0Start = f0;
    s.vowel = vowel;
    return s;
}

// Harvest at the settings' range: what it loses of the notes and the runs
// it reads more than 20 % off for 30 ms or more; empty when neither.
QString flipsOrLostNotes(const synth::Signal &signal)
{
    HarvestOptions o;
    o.f0Min = 60.0;
    o.f0Max = 1000.0;
    const synth::NoteAccuracy a = synth::noteAccuracy(synth::referenceF0(signal, o.shift), harvest(signal.x, o), o.shift / kFs);
    if (a.lostNotes == 0 && a.flips == 0)
        return {};
    return QStringLiteral("%1 of %2 notes lost, %3 flips").arg(a.lostNotes).arg(a.notes).arg(a.flips);
}

HarvestOptions options()
{
    HarvestOptions o;
    o.f0Min = 70.0;
    o.f0Max = 800.0;
    return o;
}

} // namespace

class TestHarvest : public QObject
{
    Q_OBJECT

private slots:
    void bands()
    {
        const std::vector<double> centres = harveststage::channelFrequencies(options());
        QCOMPARE(centres.front(), 70.0);
        QVERIFY(std::abs(centres.back() - 800.0) < 1e-9);
        QVERIFY(static_cast<double>(centres.size() - 1) >= std::log2(800.0 / 70.0) * options().channelsPerOctave);
        QVERIFY(std::is_sorted(centres.begin(), centres.end()));
    }

    // A vowel correlates with itself one period later, much less half a
    // period later; silence scores 0.
    void periodicity()
    {
        const std::vector<double> x = synth::render({note(200.0, 0.5, synth::Vowel::E)}, kFs).x;
        const long middle = static_cast<long>(x.size() / 2);
        const double atPeriod = harveststage::periodicity(x, kFs, middle, 200.0);
        QVERIFY2(atPeriod > 0.95 && atPeriod <= 1.0, qPrintable(QString::number(atPeriod)));
        QVERIFY(harveststage::periodicity(x, kFs, middle, 400.0) < 0.7);
        QVERIFY(harveststage::periodicity(x, kFs, middle, 270.0) < 0.7);
        QCOMPARE(harveststage::periodicity(std::vector<double>(4000, 0.0), kFs, 2000, 200.0), 0.0);
        QCOMPARE(harveststage::periodicity(x, kFs, middle, 0.0), 0.0);
    }

    // With the fundamental 20 dB weak no band holds a clean sine at F0, yet
    // F0 is among the candidates (as a subharmonic of a harmonic's band).
    void weakFundamentalIsACandidate()
    {
        synth::Segment tone = note(180.0, 0.6);
        tone.fundamentalGain = 0.1;
        const synth::Signal signal = synth::render({tone}, kFs);
        const ContourCandidates c = harveststage::candidates(signal.x, options());
        QCOMPARE(c.frames, std::size_t{150});
        int found = 0;
        for (std::size_t i = 20; i < 130; ++i) {
            for (std::size_t k = 0; k < c.width; ++k) {
                if (std::abs(c.f0[i * c.width + k] / 180.0 - 1.0) < 0.02) {
                    ++found;
                    break;
                }
            }
        }
        QVERIFY2(found >= 105, qPrintable(QString::number(found)));
    }

    void optionsValid_data()
    {
        QTest::addColumn<double>("threshold");
        QTest::addColumn<int>("channelsPerOctave");
        QTest::addColumn<bool>("valid");
        QTest::addRow("defaults") << 0.5 << 6 << true;
        QTest::addRow("threshold 0") << 0.0 << 6 << false;
        QTest::addRow("threshold 1") << 1.0 << 6 << false;
        QTest::addRow("threshold NaN") << std::nan("") << 6 << false;
        QTest::addRow("no bands") << 0.5 << 0 << false;
        QTest::addRow("too many bands") << 0.5 << 49 << false;
    }

    void optionsValid()
    {
        QFETCH(double, threshold);
        QFETCH(int, channelsPerOctave);
        QFETCH(bool, valid);
        HarvestOptions o = options();
        o.voicingThreshold = threshold;
        o.channelsPerOctave = channelsPerOctave;
        QCOMPARE(harvestOptionsValid(o), valid);
        QCOMPARE(harvest(synth::render({note(200.0, 0.3)}, kFs).x, o).empty(), !valid);
    }

    // A higher threshold demands more periodicity: on a noisy take the voiced
    // frame count falls as it rises.
    void thresholdMovesVoicing()
    {
        synth::Signal signal = synth::render(
            synth::withSilences({note(150.0, 0.5), note(300.0, 0.5, synth::Vowel::E), note(500.0, 0.5, synth::Vowel::O)}),
            kFs);
        synth::addWhiteNoise(signal, 5.0);
        auto voiced = [&](double threshold) {
            HarvestOptions o = options();
            o.voicingThreshold = threshold;
            const std::vector<double> f0 = harvest(signal.x, o);
            return std::count_if(f0.begin(), f0.end(), [](double v) { return v > 0.0; });
        };
        const auto lenient = voiced(0.2);
        const auto normal = voiced(0.5);
        const auto strict = voiced(0.85);
        QVERIFY2(lenient > normal && normal > strict,
                 qPrintable(QStringLiteral("voiced frames %1, %2, %3").arg(lenient).arg(normal).arg(strict)));
    }

    // One line by four detuned voices in white noise at 10 dB: on its
    // near-sine 523 Hz /o/ the waveform repeats after two periods about as
    // well as after one, and the lag weight alone held that whole note an
    // octave low (10 % of the line's frames). Its spectrum shows no odd
    // harmonics of 262 Hz, and the lower candidate now costs more.
    void ensembleNotReadAnOctaveLowInNoise()
    {
        const std::vector<synth::NamedSignal> lines = synth::ensembles();
        const auto four = std::find_if(lines.begin(), lines.end(), [](const auto &s) { return s.name == "ensemble4"; });
        QVERIFY(four != lines.end());
        synth::Signal signal = synth::render(four->segments, kFs);
        synth::addWhiteNoise(signal, 10.0, 12345u);
        HarvestOptions o;
        o.f0Min = 80.0;
        o.f0Max = 1000.0;
        const synth::Accuracy a = synth::compare(synth::referenceF0(signal, o.shift), harvest(signal.x, o));
        QVERIFY2(a.grossErrorRate < 0.03 && a.voicedShare > 0.9,
                 qPrintable(QStringLiteral("gross errors %1, voiced %2").arg(a.grossErrorRate).arg(a.voicedShare)));
    }

    // In noise StoneMask's harmonics wander with the noise, while the
    // periodicity peak the candidates were read at stays near the period:
    // the default leaves the refinement out, and reads closer.
    void fineErrorInNoise()
    {
        synth::Segment s = note(220.0, 0.8, synth::Vowel::A);
        s.vibratoDepth = 35.0;
        synth::Signal signal = synth::render(synth::withSilences({s}, 0.2), kFs);
        synth::addWhiteNoise(signal, 10.0, 777u);
        const std::vector<double> truth = synth::referenceF0(signal, 32);
        HarvestOptions o = options();
        const double plain = synth::compare(truth, harvest(signal.x, o)).fineErrorCents;
        o.refine = true;
        const double refined = synth::compare(truth, harvest(signal.x, o)).fineErrorCents;
        QVERIFY2(plain < 6.0 && plain < refined, qPrintable(QStringLiteral("%1 cents, with StoneMask %2").arg(plain).arg(refined)));
    }

    void octaveLeapsInRuns_data()
    {
        QTest::addColumn<QString>("signal");    // a run of the benchmark corpus
        QTest::addColumn<QString>("condition"); // one of synth::benchmarkConditions()
        // A mezzo's leap from 349 to 698 Hz on /i/: a near-sine whose fifth
        // harmonic (3.5 kHz) is as strong as its first. Read at 16 kHz with
        // the 8 kHz samples kept and that harmonic weaker between them, the
        // period correlated 0.97 and twice it 0.99: the note was taken for
        // half its period, and six such notes were read an octave low.
        QTest::addRow("mezzo, clean") << "run_leaps_mezzo" << "clean";
        // A soprano's leaps to 740 and 880 Hz in white noise: the near-sine
        // repeats after two periods as well as after one, noise lifts
        // either, and the lower was never checked for its odd harmonics
        // when it read the higher.
        QTest::addRow("soprano, white noise 10 dB") << "run_leaps_soprano" << "white10";
        // At 10 dB SNR no band proposed the soprano's 554 and 659 Hz notes
        // after a leap for a few frames in a row, while their subharmonics
        // stayed proposed: the notes were read at 277 and 165 Hz for 28 to
        // 40 ms (one flip under white and pink noise, four with hum).
        QTest::addRow("soprano, pink noise 10 dB") << "run_leaps_soprano" << "pink10";
        QTest::addRow("soprano, hum 10 dB") << "run_leaps_soprano" << "hum10";
    }

    // Coloratura with octave leaps, at the settings' range: no note lost,
    // none read at a subharmonic for 30 ms.
    void octaveLeapsInRuns()
    {
        QFETCH(QString, signal);
        QFETCH(QString, condition);
        const std::optional<synth::Signal> under =
            synth::renderUnder(synth::runs(), signal.toStdString(), condition.toStdString(), kFs);
        QVERIFY(under);
        const QString fault = flipsOrLostNotes(*under);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void humPhrases_data()
    {
        QTest::addColumn<QString>("condition");
        QTest::addRow("clean") << "clean";
        QTest::addRow("white noise 20 dB") << "snr20";
        QTest::addRow("white noise 10 dB") << "white10";
        // More hum over the phrase's own, and white noise at 10 dB: the
        // 294 Hz note's half, propped by the hum's 150 Hz, was read for
        // 0.33 s. Its fundamental lies below what the spectra are read for,
        // and the noise at 441 and 735 Hz neither shows nor rules out its
        // odd harmonics there.
        QTest::addRow("hum and white noise 10 dB") << "hum10";
    }

    // Sung phrases with mains hum 10 dB under the voice. The hum's 150 and
    // 300 Hz harmonics moved the period's peak of a 294 Hz /o/ by up to
    // 1.7 % from frame to frame and that of its double by half as much; the
    // path, paying for every wavering, read the whole note at 147 Hz, and
    // its double was never checked for odd harmonics, being dearer than the
    // frame's cheapest by more than the check's cost.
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

QTEST_APPLESS_MAIN(TestHarvest)
#include "tst_harvest.moc"

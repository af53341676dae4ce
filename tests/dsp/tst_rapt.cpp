// RAPT stages on their own: decimation, geometry, candidate refinement and
// the dynamic programming's decisions on hand-made candidates.

#include "dsp/rapt.h"
#include "signals.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

using namespace dsp;

namespace {

std::vector<double> sine(double f, double fs, int n)
{
    std::vector<double> x(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        x[i] = std::sin(2.0 * std::numbers::pi * f * i / fs);
    return x;
}

double rms(const std::vector<double> &x, size_t from, size_t to)
{
    double sum = 0.0;
    for (size_t i = from; i < to; ++i)
        sum += x[i] * x[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

// `frames` frames with the same candidates, steady transition measures.
raptstage::Candidates repeated(size_t frames, const std::vector<std::pair<double, double>> &lagPeak)
{
    raptstage::Candidates c;
    for (size_t i = 0; i < frames; ++i) {
        for (const auto &[lag, peak] : lagPeak) {
            c.lag.push_back(lag);
            c.peak.push_back(peak);
        }
        c.first.push_back(c.lag.size());
    }
    return c;
}

// The refined candidates of one rendered segment at 8 kHz, by the stages rapt() runs.
raptstage::Candidates refined(const synth::Segment &segment, const RaptOptions &o)
{
    const synth::Signal signal = synth::render({segment}, 8000.0);
    const raptstage::Geometry g = raptstage::geometry(o, signal.x);
    const size_t frames = raptFrameCount(signal.x.size(), o);
    const raptstage::Candidates coarse = raptstage::lowRateCandidates(signal.x, frames, o, g);
    return raptstage::refineCandidates(signal.x, coarse, o, g);
}

// A steady half-second note.
synth::Segment note(double f0, int vowel, double firstFormant)
{
    synth::Segment s;
    s.duration = 0.5;
    s.f0Start = f0;
    s.vowel = static_cast<synth::Vowel>(vowel);
    s.firstFormant = firstFormant;
    return s;
}

raptstage::TransitionMeasures steady(size_t frames)
{
    return {std::vector<double>(frames, 1.0), std::vector<double>(frames, 1.0)};
}

// The strongest refined peak of frame i within 3 % of `lag` [samples at fs], or 0.
double peakNear(const raptstage::Candidates &c, size_t i, double lag)
{
    double best = 0.0;
    for (size_t q = c.first[i]; q < c.first[i + 1]; ++q) {
        if (std::abs(c.lag[q] / lag - 1.0) < 0.03)
            best = std::max(best, c.peak[q]);
    }
    return best;
}

// RAPT from `floor` [Hz] to 1000 Hz (the settings' range): what it loses of
// the notes and the runs it reads more than 20 % off for 30 ms or more; empty
// when neither.
QString flipsOrLostNotes(const synth::Signal &signal, double floor)
{
    RaptOptions o;
    o.f0Min = floor;
    o.f0Max = 1000.0;
    const synth::NoteAccuracy a =
        synth::noteAccuracy(synth::referenceF0(signal, o.shift), rapt(signal.x, o), o.shift / 8000.0);
    if (a.lostNotes == 0 && a.flips == 0)
        return {};
    return QStringLiteral("%1 of %2 notes lost, %3 flips").arg(a.lostNotes).arg(a.notes).arg(a.flips);
}

} // namespace

class TestRapt : public QObject
{
    Q_OBJECT

private slots:
    void options_data()
    {
        QTest::addColumn<int>("candidates");
        QTest::addColumn<double>("f0Max");
        QTest::addColumn<bool>("valid");
        QTest::addRow("defaults") << 20 << 400.0 << true;
        QTest::addRow("one candidate") << 1 << 400.0 << false;
        QTest::addRow("too many candidates") << 1001 << 400.0 << false;
        QTest::addRow("f0Max at fs / 2") << 20 << 4000.0 << false;
    }

    void options()
    {
        QFETCH(int, candidates);
        QFETCH(double, f0Max);
        QFETCH(bool, valid);
        RaptOptions o;
        o.candidates = candidates;
        o.f0Max = f0Max;
        QCOMPARE(raptOptionsValid(o), valid);
        QCOMPARE(rapt(std::vector<double>(4000, 1.0), o).empty(), !valid);
    }

    void geometryAt8kHz()
    {
        RaptOptions o;
        o.f0Min = 80.0;
        o.f0Max = 500.0;
        const raptstage::Geometry g = raptstage::geometry(o, std::vector<double>(100, 1.0));
        QCOMPARE(g.decimation, 2);   // 4000 Hz, eight times the highest F0
        QCOMPARE(g.upsampling, 2);   // refinement at 16 kHz
        QCOMPARE(g.window, 120);     // 7.5 ms at 16 kHz
        QCOMPARE(g.lagMin, 32);      // 16000 / 500
        QCOMPARE(g.lagMax, 200);     // 16000 / 80
        QCOMPARE(g.lowLagMax, 50);   // 4000 / 80
    }

    // The decimator keeps what the low rate can carry and removes what would alias.
    void decimation()
    {
        const std::vector<double> pass = raptstage::decimate(sine(200.0, 8000.0, 8000), 4);
        const std::vector<double> stop = raptstage::decimate(sine(1900.0, 8000.0, 8000), 4);
        QCOMPARE(pass.size(), size_t(2000));
        QVERIFY(std::abs(rms(pass, 100, 1900) - std::sqrt(0.5)) < 0.01);
        QVERIFY(rms(stop, 100, 1900) < 0.01 * std::sqrt(0.5));
    }

    // On a steady tone every interior frame gets a candidate within 0.1 % of
    // the true period, with an NCCF peak near 1, from the 8 kHz input.
    void refinedLag()
    {
        synth::Segment s;
        s.duration = 0.5;
        s.f0Start = 8000.0 / 37.3;
        s.vowel = synth::Vowel::I; // strong upper formants: the hard case at 8 kHz
        RaptOptions o;
        o.f0Min = 60.0;
        o.f0Max = 600.0;
        const raptstage::Candidates fine = refined(s, o);
        const size_t frames = fine.frames();
        QCOMPARE(frames, raptFrameCount(synth::render({s}, 8000.0).x.size(), o));
        for (size_t i = 10; i + 10 < frames; ++i) {
            bool found = false;
            for (size_t c = fine.first[i]; c < fine.first[i + 1]; ++c)
                found = found || (std::abs(fine.lag[c] / 37.3 - 1.0) < 0.001 && fine.peak[c] > 0.9);
            QVERIFY2(found, qPrintable(QStringLiteral("frame %1").arg(i)));
        }
    }

    void halfPeriodMarked_data()
    {
        QTest::addColumn<double>("f0");
        QTest::addColumn<int>("vowel");
        QTest::addColumn<double>("firstFormant");
        QTest::addColumn<bool>("marked");
        // The second harmonic on the first formant: the candidate at twice
        // f0 is half the period.
        QTest::addRow("453 Hz /a/ F1 900") << 452.5 << int(synth::Vowel::A) << 900.0 << true;
        // Strong upper formants understate the peak at the period against
        // its double when read off whole lags: the period is not marked.
        QTest::addRow("269 Hz /i/") << 269.1 << int(synth::Vowel::I) << 296.0 << false;
        QTest::addRow("200 Hz /a/") << 200.0 << int(synth::Vowel::A) << 0.0 << false;
    }

    // Each interior frame of a steady note marks its candidate at twice f0
    // as half the period when the note's second harmonic dominates, and
    // never marks the candidate at f0.
    void halfPeriodMarked()
    {
        QFETCH(double, f0);
        QFETCH(int, vowel);
        QFETCH(double, firstFormant);
        QFETCH(bool, marked);
        const synth::Segment s = note(f0, vowel, firstFormant);
        RaptOptions o;
        o.f0Min = 80.0;
        o.f0Max = 1000.0;
        const raptstage::Candidates fine = refined(s, o);
        QCOMPARE(fine.halfPeriod.size(), fine.lag.size());
        for (size_t i = 20; i + 20 < fine.frames(); ++i) {
            for (size_t c = fine.first[i]; c < fine.first[i + 1]; ++c) {
                const double f = 8000.0 / fine.lag[c];
                if (std::abs(f / f0 - 1.0) < 0.03)
                    QVERIFY2(fine.halfPeriod[c] == 0, qPrintable(QStringLiteral("frame %1: f0 marked").arg(i)));
                if (std::abs(f / (2.0 * f0) - 1.0) < 0.03)
                    QVERIFY2((fine.halfPeriod[c] != 0) == marked,
                             qPrintable(QStringLiteral("frame %1: %2 Hz marked %3").arg(i).arg(f).arg(fine.halfPeriod[c])));
            }
        }
    }

    // A near-sine high note (a 698 Hz /i/ whose first formant a singer
    // raises to 768 Hz; its fourth and fifth harmonics, on the upper
    // formants, are as strong as its first) repeats after two periods
    // almost exactly as after one. Read at 16 kHz with the 8 kHz samples
    // kept and the top of the band weaker between them, the fine signal
    // alternated at the fifth harmonic (3.5 kHz): the period, an odd number
    // of fine samples, read 0.971 and twice it 0.993, and such notes after
    // an octave leap were read an octave low.
    void nearSinePeriodReadsAsItsDouble()
    {
        const synth::Segment s = note(698.5, int(synth::Vowel::I), 768.0);
        RaptOptions o;
        o.f0Min = 60.0;
        o.f0Max = 1000.0;
        const raptstage::Candidates fine = refined(s, o);
        const double period = 8000.0 / s.f0Start;
        for (size_t i = 20; i + 20 < fine.frames(); ++i) {
            const double atPeriod = peakNear(fine, i, period);
            const double atDouble = peakNear(fine, i, 2.0 * period);
            QVERIFY2(atPeriod > 0.99 && atPeriod >= atDouble - 0.002,
                     qPrintable(QStringLiteral("frame %1: %2 at the period, %3 at twice it").arg(i).arg(atPeriod).arg(atDouble)));
        }
    }

    // When the coarse stage misses the period for a few frames (in noise, a
    // high note whose energy lies above the coarse band), the refined peaks
    // of the frame before still give those frames a candidate at the
    // period, and the track stays on the note.
    void coarseGapBridged()
    {
        synth::Segment s;
        s.duration = 0.4;
        s.f0Start = 784.0;
        s.vowel = synth::Vowel::I;
        RaptOptions o;
        o.f0Min = 80.0;
        o.f0Max = 1000.0;
        const synth::Signal signal = synth::render({s}, 8000.0);
        const raptstage::Geometry g = raptstage::geometry(o, signal.x);
        const size_t frames = raptFrameCount(signal.x.size(), o);
        const raptstage::Candidates coarse = raptstage::lowRateCandidates(signal.x, frames, o, g);
        const double period = 8000.0 / s.f0Start / g.decimation; // [samples at the low rate]
        auto nearPeriod = [](double lag, double p) { return std::abs(lag / p - 1.0) < 0.03; };
        // The same coarse candidates without the period in frames 40 .. 43.
        raptstage::Candidates gapped;
        for (size_t i = 0; i < frames; ++i) {
            for (size_t c = coarse.first[i]; c < coarse.first[i + 1]; ++c) {
                if (i >= 40 && i <= 43 && nearPeriod(coarse.lag[c], period))
                    continue;
                gapped.lag.push_back(coarse.lag[c]);
                gapped.peak.push_back(coarse.peak[c]);
            }
            gapped.first.push_back(gapped.lag.size());
        }
        const raptstage::Candidates fine = raptstage::refineCandidates(signal.x, gapped, o, g);
        for (size_t i = 40; i <= 43; ++i) {
            bool found = false;
            for (size_t c = fine.first[i]; c < fine.first[i + 1]; ++c)
                found = found || (nearPeriod(fine.lag[c], 8000.0 / s.f0Start) && fine.peak[c] > 0.9);
            QVERIFY2(found, qPrintable(QStringLiteral("frame %1 lost the period").arg(i)));
        }
        // The octave below correlates as well (0.99 against 0.97 at the
        // period, read on whole lags at 16 kHz): the spectrum tells them
        // apart, as in rapt().
        raptstage::Candidates marked = fine;
        raptstage::markSubharmonics(signal.x, marked, o);
        const std::vector<double> f0 = raptstage::dynamicProgramming(marked, steady(frames), o);
        for (size_t i = 30; i <= 53; ++i)
            QVERIFY2(std::abs(f0[i] / s.f0Start - 1.0) < 0.03, qPrintable(QStringLiteral("frame %1: %2 Hz").arg(i).arg(f0[i])));
    }

    // Octaves the correlation cannot tell apart in noise at 10 dB SNR. A
    // note close to a sine (four voices on an /o/ whose first formant sits
    // on the fundamental) correlates as well at twice its period as at its
    // period, often better, and was held an octave low from its first frames
    // on most noise seeds: its spectrum has nothing at the odd harmonics of
    // half its frequency. A note whose second harmonic sits on the first
    // formant repeats almost as well after half its period and was read an
    // octave high in pink noise: there its spectrum shows the odd harmonics.
    // A low note with a weak fundamental has all its other odd harmonics and
    // must not be pushed up.
    void octaveInNoise_data()
    {
        QTest::addColumn<double>("f0");
        QTest::addColumn<int>("vowel");
        QTest::addColumn<double>("firstFormant");
        QTest::addColumn<int>("voices");
        QTest::addColumn<double>("fundamentalGain");
        QTest::addColumn<bool>("pink");
        QTest::addColumn<unsigned>("seed");
        for (const unsigned seed : {1u, 2u, 3u, 4u, 777u, 12345u}) {
            QTest::addRow("523 Hz /o/, four voices, white, seed %u", seed)
                << 523.0 << int(synth::Vowel::O) << 523.0 << 4 << 1.0 << false << seed;
        }
        for (const unsigned seed : {1u, 777u, 12345u}) {
            QTest::addRow("452 Hz /a/ F1 905, pink, seed %u", seed)
                << 452.5 << int(synth::Vowel::A) << 905.0 << 1 << 1.0 << true << seed;
            QTest::addRow("110 Hz /a/, fundamental -20 dB, white, seed %u", seed)
                << 110.0 << int(synth::Vowel::A) << 0.0 << 1 << 0.1 << false << seed;
        }
    }

    void octaveInNoise()
    {
        QFETCH(double, f0);
        QFETCH(int, vowel);
        QFETCH(double, firstFormant);
        QFETCH(int, voices);
        QFETCH(double, fundamentalGain);
        QFETCH(bool, pink);
        QFETCH(unsigned, seed);
        synth::Segment s = note(f0, vowel, firstFormant);
        s.voices = voices;
        s.fundamentalGain = fundamentalGain;
        synth::Signal signal = synth::render(synth::withSilences({s}, 0.1), 8000.0);
        if (pink)
            synth::addPinkNoise(signal, 10.0, seed);
        else
            synth::addWhiteNoise(signal, 10.0, seed);
        RaptOptions o;
        o.f0Min = 80.0;
        o.f0Max = 1000.0;
        const std::vector<double> truth = synth::referenceF0(signal, o.shift);
        const std::vector<double> track = rapt(signal.x, o);
        int voiced = 0;
        int octave = 0;
        for (size_t i = 0; i < truth.size() && i < track.size(); ++i) {
            if (truth[i] > 0.0 && track[i] > 0.0) {
                ++voiced;
                octave += std::abs(std::log2(track[i] / truth[i])) > 0.5 ? 1 : 0;
            }
        }
        QVERIFY(voiced > 100);
        QVERIFY2(octave <= 3, qPrintable(QStringLiteral("%1 of %2 frames an octave off").arg(octave).arg(voiced)));
    }

    // A tenor's note close to a sine (the first formant on its fundamental),
    // breathy and unsteady, correlates as well at three times its period:
    // with a floor below 80 Hz a 234 Hz note at 10 dB SNR was read at 78 Hz
    // for a quarter of a second. Its spectrum has nothing at the harmonics
    // of 78 Hz that 234 Hz lacks.
    void thirdInNoise_data()
    {
        QTest::addColumn<int>("vowel");
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<double>("floor");
        for (const double floor : {60.0, 70.0}) {
            QTest::addRow("/o/, seed 3, floor %g Hz", floor) << int(synth::Vowel::O) << 3u << floor;
            QTest::addRow("/u/, seed 1, floor %g Hz", floor) << int(synth::Vowel::U) << 1u << floor;
            QTest::addRow("/u/, seed 3, floor %g Hz", floor) << int(synth::Vowel::U) << 3u << floor;
        }
    }

    void thirdInNoise()
    {
        QFETCH(int, vowel);
        QFETCH(unsigned, seed);
        QFETCH(double, floor);
        synth::Segment s = note(234.0, vowel, 250.0);
        s.duration = 0.8;
        s.voices = 2;
        s.breathDb = -12.0;
        synth::Signal signal = synth::render(synth::withSilences({s}, 0.3), 8000.0);
        synth::addWhiteNoise(signal, 10.0, seed);
        RaptOptions o;
        o.f0Min = floor;
        o.f0Max = 1000.0;
        const std::vector<double> truth = synth::referenceF0(signal, o.shift);
        const std::vector<double> track = rapt(signal.x, o);
        int voiced = 0;
        int low = 0;
        for (size_t i = 0; i < truth.size() && i < track.size(); ++i) {
            if (truth[i] > 0.0 && track[i] > 0.0) {
                ++voiced;
                low += track[i] < 0.8 * truth[i] ? 1 : 0;
            }
        }
        QVERIFY(voiced > 150);
        QVERIFY2(low <= 3, qPrintable(QStringLiteral("%1 of %2 frames read low").arg(low).arg(voiced)));
    }

    // A candidate marked as half the period loses to its double, though its
    // peak, with the lag weight, reads better.
    void halfPeriodLoses()
    {
        RaptOptions o;
        raptstage::Candidates c = repeated(30, {{40.0, 0.985}, {80.0, 1.0}}); // 200 Hz and 100 Hz
        QCOMPARE(raptstage::dynamicProgramming(c, steady(30), o), std::vector<double>(30, 200.0));
        for (size_t i = 0; i < 30; ++i)
            c.halfPeriod.insert(c.halfPeriod.end(), {1, 0});
        QCOMPARE(raptstage::dynamicProgramming(c, steady(30), o), std::vector<double>(30, 100.0));
    }

    // A note of a fast run an octave above its neighbours, 31 frames long
    // (125 ms), reads a little better at its period than at twice it, and
    // the spectrum shows twice the period to be a subharmonic in only half
    // of its frames (in the others the windows reach into the neighbours or
    // the noise leaves it undecided). Going there and back costs two octave
    // jumps (3.5): at 0.1 a mark, half the frames marked did not pay for
    // them, and such notes were read an octave low.
    void shortOctaveNoteFollowed()
    {
        RaptOptions o;
        const double high = 8000.0 / 698.5;
        const double low = 2.0 * high;
        raptstage::Candidates c;
        std::vector<std::uint8_t> subharmonic;
        const size_t frames = 93;
        for (size_t i = 0; i < frames; ++i) {
            const bool inNote = i >= 31 && i < 62;
            c.lag.insert(c.lag.end(), {high, low});
            c.peak.insert(c.peak.end(), {inNote ? 0.998 : 0.5, 0.994});
            subharmonic.insert(subharmonic.end(), {0, static_cast<std::uint8_t>(inNote && i % 2 == 0 ? 1 : 0)});
            c.first.push_back(c.lag.size());
        }
        c.subharmonic = subharmonic;
        const std::vector<double> f0 = raptstage::dynamicProgramming(c, steady(frames), o);
        for (size_t i = 0; i < frames; ++i) {
            const double expected = i >= 31 && i < 62 ? 698.5 : 349.25;
            QVERIFY2(std::abs(f0[i] / expected - 1.0) < 0.01, qPrintable(QStringLiteral("frame %1: %2 Hz").arg(i).arg(f0[i])));
        }
    }

    // Coloratura with octave leaps on /i/ at 8 notes a second, at the
    // settings' range: no note lost, none read an octave off for 30 ms. Before,
    // the mezzo's 698 Hz notes were read at 349 Hz (six of 32 clean), and
    // in noise the single notes an octave above the tonic on either side.
    void octaveLeapsInRuns_data()
    {
        QTest::addColumn<QString>("signal");    // a run of the benchmark corpus
        QTest::addColumn<QString>("condition"); // one of synth::benchmarkConditions()
        QTest::addColumn<double>("floor");      // f0Min [Hz]
        QTest::addRow("mezzo, clean") << "run_leaps_mezzo" << "clean" << 60.0;
        QTest::addRow("baritone, white noise 20 dB") << "run_leaps_baritone" << "snr20" << 60.0;
        QTest::addRow("soprano, white noise 10 dB") << "run_leaps_soprano" << "white10" << 60.0;
        QTest::addRow("mezzo, pink noise 10 dB") << "run_leaps_mezzo" << "pink10" << 60.0;
        QTest::addRow("mezzo, hum 10 dB") << "run_leaps_mezzo" << "hum10" << 60.0;
        // Its 440 Hz notes between two at 880 Hz, entered by a 12 ms glide
        // through 768 Hz, 4 / 7 of their period, where the NCCF peaks at 0.82.
        QTest::addRow("soprano, clean, 80 Hz floor") << "run_leaps_soprano" << "clean" << 80.0;
        QTest::addRow("soprano, white noise 20 dB, 80 Hz floor") << "run_leaps_soprano" << "snr20" << 80.0;
    }

    void octaveLeapsInRuns()
    {
        QFETCH(QString, signal);
        QFETCH(QString, condition);
        QFETCH(double, floor);
        const std::optional<synth::Signal> under =
            synth::renderUnder(synth::runs(), signal.toStdString(), condition.toStdString(), 8000.0);
        QVERIFY(under);
        const QString fault = flipsOrLostNotes(*under, floor);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    // A single frame whose octave candidate is slightly stronger must not
    // make the track jump there and back.
    void noSingleFrameOctaveJump()
    {
        RaptOptions o;
        raptstage::Candidates c = repeated(21, {{40.0, 0.90}, {80.0, 0.88}}); // 200 Hz and 100 Hz
        c.peak[2 * 10] = 0.80;
        c.peak[2 * 10 + 1] = 0.99; // the lower local cost, even after the lag weight
        const std::vector<double> f0 = raptstage::dynamicProgramming(c, steady(21), o);
        QCOMPARE(f0, std::vector<double>(21, 200.0));
    }

    // Voice bias moves a weak but steady candidate from unvoiced to voiced.
    void voiceBiasDecides()
    {
        RaptOptions o;
        const raptstage::Candidates c = repeated(30, {{40.0, 0.45}});
        o.voiceBias = 0.0;
        QCOMPARE(raptstage::dynamicProgramming(c, steady(30), o), std::vector<double>(30, 0.0));
        o.voiceBias = 0.3;
        QCOMPARE(raptstage::dynamicProgramming(c, steady(30), o), std::vector<double>(30, 200.0));
    }

    // Frames without candidates can only be unvoiced.
    void noCandidatesUnvoiced()
    {
        RaptOptions o;
        o.voiceBias = 0.7;
        const std::vector<double> f0 = raptstage::dynamicProgramming(repeated(5, {}), steady(5), o);
        QCOMPARE(f0, std::vector<double>(5, 0.0));
    }
};

QTEST_APPLESS_MAIN(TestRapt)
#include "tst_rapt.moc"

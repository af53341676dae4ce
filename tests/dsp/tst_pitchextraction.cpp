// Front end: the contract its callers rely on (validity, frame count, failure
// on bad input) and the accuracy of both trackers on synthetic sung vowels.

#include "dsp/pitchextraction.h"
#include "signals.h"

#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

using dsp::PitchExtraction;

Q_DECLARE_METATYPE(PitchExtraction::Algorithm)

namespace {

constexpr double kFs = 8000.0;
constexpr int kShift = 32;

synth::Segment note(double f0, double duration = 0.6, synth::Vowel vowel = synth::Vowel::A)
{
    synth::Segment s;
    s.duration = duration;
    s.f0Start = f0;
    s.vowel = vowel;
    return s;
}

// One note of `voices` voices between 0.3 s of silence, in white noise
// `snr` dB below it; firstFormant 0 keeps the vowel's own.
synth::Signal noteInNoise(double f0, double duration, synth::Vowel vowel, double firstFormant, int voices, double snr,
                          unsigned seed)
{
    synth::Segment tone = note(f0, duration, vowel);
    tone.firstFormant = firstFormant;
    tone.voices = voices;
    synth::Signal signal = synth::render(synth::withSilences({tone}, 0.3), kFs);
    synth::addWhiteNoise(signal, snr, seed);
    return signal;
}

std::vector<double> track(const synth::Signal &signal, PitchExtraction::Algorithm algorithm, double threshold = 0.0,
                          double minF0 = 60.0, double maxF0 = 600.0)
{
    const PitchExtraction extraction(kShift, kFs, minF0, maxF0, threshold, algorithm);
    std::vector<double> f0;
    if (!extraction.IsValid() || !extraction.Run(signal.x, &f0, nullptr, nullptr))
        return {};
    return f0;
}

// Frames whose analysis lies wholly inside one segment: `margin` frames away
// from any change of the true F0 from voiced to unvoiced or back.
std::vector<bool> interior(const std::vector<double> &truth, int margin)
{
    std::vector<bool> keep(truth.size(), true);
    for (size_t i = 1; i < truth.size(); ++i) {
        if ((truth[i] > 0.0) != (truth[i - 1] > 0.0)) {
            for (long k = static_cast<long>(i) - margin; k < static_cast<long>(i) + margin; ++k) {
                if (k >= 0 && k < static_cast<long>(keep.size()))
                    keep[k] = false;
            }
        }
    }
    return keep;
}

// Of the interior frames truly sung: how many, how many voiced, and how many
// voiced more than 20 % off the truth.
struct SungFrames
{
    int sung = 0;
    int voiced = 0;
    int off = 0;
};

SungFrames sungFrames(const std::vector<double> &truth, const std::vector<double> &estimate)
{
    const std::vector<bool> keep = interior(truth, 10);
    SungFrames f;
    for (size_t i = 0; i < truth.size() && i < estimate.size(); ++i) {
        if (!keep[i] || truth[i] == 0.0)
            continue;
        ++f.sung;
        f.voiced += estimate[i] > 0.0 ? 1 : 0;
        f.off += estimate[i] > 0.0 && std::abs(estimate[i] / truth[i] - 1.0) > 0.2 ? 1 : 0;
    }
    return f;
}

// Amplifies x until its highest peak stands overDb above 16-bit full scale
// and cuts it off there, as an overdriven converter does (its negative limit
// one step further out).
void clip(std::vector<double> &x, double overDb)
{
    constexpr double kFullScale = 32767.0;
    double peak = 0.0;
    for (const double v : x)
        peak = std::max(peak, std::abs(v));
    const double gain = kFullScale * std::pow(10.0, overDb / 20.0) / peak;
    for (double &v : x)
        v = std::clamp(v * gain, -kFullScale - 1.0, kFullScale);
}

void addAlgorithms()
{
    QTest::addColumn<PitchExtraction::Algorithm>("algorithm");
}

// The trackers implemented so far, with their names for row labels.
const std::vector<std::pair<PitchExtraction::Algorithm, const char *>> &trackers()
{
    static const std::vector<std::pair<PitchExtraction::Algorithm, const char *>> all{
        {PitchExtraction::kRapt, "RAPT"},
        {PitchExtraction::kSwipe, "SWIPE"},
        {PitchExtraction::kReaper, "REAPER"},
        {PitchExtraction::kDio, "DIO"},
        {PitchExtraction::kHarvest, "Harvest"}};
    return all;
}

// One row per tracker, labelled by its name.
void addTrackerRows()
{
    addAlgorithms();
    for (const auto &[algorithm, name] : trackers())
        QTest::addRow("%s", name) << algorithm;
}

} // namespace

class TestPitchExtraction : public QObject
{
    Q_OBJECT

private slots:
    void validity_data()
    {
        QTest::addColumn<int>("shift");
        QTest::addColumn<double>("fs");
        QTest::addColumn<double>("lower");
        QTest::addColumn<double>("upper");
        QTest::addColumn<int>("algorithm");
        QTest::addColumn<bool>("valid");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::addRow("defaults, RAPT") << 32 << 8000.0 << 80.0 << 500.0 << 0 << true;
        QTest::addRow("defaults, SWIPE") << 32 << 8000.0 << 80.0 << 500.0 << 1 << true;
        QTest::addRow("defaults, DIO") << 32 << 8000.0 << 80.0 << 500.0 << 3 << true;
        QTest::addRow("DIO at 44.1 kHz") << 32 << 44100.0 << 80.0 << 500.0 << 3 << true;
        QTest::addRow("defaults, Harvest") << 32 << 8000.0 << 80.0 << 500.0 << 4 << true;
        QTest::addRow("defaults, REAPER") << 32 << 8000.0 << 80.0 << 500.0 << 2 << true;
        QTest::addRow("REAPER fs 98000") << 32 << 98000.0 << 80.0 << 500.0 << 2 << true;
        QTest::addRow("REAPER upper at fs / 2") << 32 << 8000.0 << 80.0 << 4000.0 << 2 << false;
        QTest::addRow("shift 1") << 1 << 8000.0 << 80.0 << 500.0 << 0 << true;
        QTest::addRow("shift 0") << 0 << 8000.0 << 80.0 << 500.0 << 0 << false;
        QTest::addRow("shift negative") << -32 << 8000.0 << 80.0 << 500.0 << 1 << false;
        QTest::addRow("fs 6000") << 32 << 6000.0 << 80.0 << 500.0 << 0 << false;
        QTest::addRow("fs just above 6000") << 32 << 6000.5 << 80.0 << 500.0 << 0 << true;
        QTest::addRow("fs 98000") << 32 << 98000.0 << 80.0 << 500.0 << 1 << true;
        QTest::addRow("fs above 98000") << 32 << 98000.5 << 80.0 << 500.0 << 1 << false;
        QTest::addRow("fs NaN") << 32 << nan << 80.0 << 500.0 << 0 << false;
        QTest::addRow("lower 10") << 32 << 8000.0 << 10.0 << 500.0 << 0 << false;
        QTest::addRow("lower just above 10") << 32 << 8000.0 << 10.5 << 500.0 << 0 << true;
        QTest::addRow("lower NaN") << 32 << 8000.0 << nan << 500.0 << 0 << false;
        QTest::addRow("upper equals lower") << 32 << 8000.0 << 200.0 << 200.0 << 0 << false;
        QTest::addRow("upper below lower") << 32 << 8000.0 << 300.0 << 200.0 << 1 << false;
        QTest::addRow("upper at fs / 2") << 32 << 8000.0 << 80.0 << 4000.0 << 0 << false;
        QTest::addRow("upper just below fs / 2") << 32 << 8000.0 << 80.0 << 3999.0 << 1 << true;
        QTest::addRow("upper infinite") << 32 << 8000.0 << 80.0 << std::numeric_limits<double>::infinity() << 0 << false;
        // No such tracker: must not pretend to work.
        QTest::addRow("algorithm 5") << 32 << 8000.0 << 80.0 << 500.0 << 5 << false;
        QTest::addRow("algorithm -1") << 32 << 8000.0 << 80.0 << 500.0 << -1 << false;
    }

    void validity()
    {
        QFETCH(int, shift);
        QFETCH(double, fs);
        QFETCH(double, lower);
        QFETCH(double, upper);
        QFETCH(int, algorithm);
        QFETCH(bool, valid);
        const PitchExtraction extraction(shift, fs, lower, upper, 0.0, static_cast<PitchExtraction::Algorithm>(algorithm));
        QCOMPARE(extraction.IsValid(), valid);

        // An invalid object refuses to run and leaves the outputs alone.
        const std::vector<double> wave = synth::render({note(200.0, 0.3)}, 8000.0).x;
        std::vector<double> f0 = {42.0};
        QCOMPARE(extraction.Run(wave, &f0, nullptr, nullptr), valid);
        if (!valid)
            QCOMPARE(f0, std::vector<double>{42.0});
    }

    void frameCount_data()
    {
        addAlgorithms();
        QTest::addColumn<int>("samples");
        QTest::addColumn<int>("frames");
        QTest::addRow("RAPT 8000") << PitchExtraction::kRapt << 8000 << 250;
        QTest::addRow("RAPT 8001") << PitchExtraction::kRapt << 8001 << 251;
        QTest::addRow("RAPT 7999") << PitchExtraction::kRapt << 7999 << 250;
        QTest::addRow("SWIPE 8000") << PitchExtraction::kSwipe << 8000 << 250;
        QTest::addRow("SWIPE 8001") << PitchExtraction::kSwipe << 8001 << 251;
        QTest::addRow("SWIPE one sample") << PitchExtraction::kSwipe << 1 << 1;
        QTest::addRow("REAPER 8000") << PitchExtraction::kReaper << 8000 << 250;
        QTest::addRow("REAPER 8001") << PitchExtraction::kReaper << 8001 << 251;
        QTest::addRow("REAPER one sample") << PitchExtraction::kReaper << 1 << 1;
    }

    void frameCount()
    {
        QFETCH(PitchExtraction::Algorithm, algorithm);
        QFETCH(int, samples);
        QFETCH(int, frames);
        synth::Signal signal = synth::render({note(220.0, samples / kFs)}, kFs);
        signal.x.resize(static_cast<size_t>(samples), 0.0);
        const PitchExtraction extraction(kShift, kFs, 80.0, 500.0, 0.0, algorithm);
        std::vector<double> f0;
        std::vector<double> epochs = {1.0, 2.0};
        int polarity = 7;
        QVERIFY(extraction.Run(signal.x, &f0, &epochs, &polarity));
        QCOMPARE(f0.size(), static_cast<size_t>(frames));
        QCOMPARE(extraction.frameCount(static_cast<size_t>(samples)), static_cast<size_t>(frames));
        // Stale values must not survive: only the epoch tracker finds epochs
        // and a polarity.
        if (algorithm == PitchExtraction::kReaper) {
            QVERIFY(epochs.empty() || epochs.front() != 1.0);
            QVERIFY(polarity == 1 || polarity == -1);
        } else {
            QVERIFY(epochs.empty());
            QCOMPARE(polarity, 0);
        }
    }

    void badInput_data()
    {
        addAlgorithms();
        QTest::addColumn<std::vector<double>>("wave");
        QTest::addColumn<bool>("ok");
        const std::vector<double> tone = synth::render({note(220.0, 0.2)}, kFs).x;
        std::vector<double> withNaN = tone;
        withNaN[100] = std::numeric_limits<double>::quiet_NaN();
        std::vector<double> withInf = tone;
        withInf[5] = -std::numeric_limits<double>::infinity();
        // RAPT needs its 7.5 ms window (60 samples) plus two frames: 124 samples.
        const std::vector<double> raptShortest(tone.begin(), tone.begin() + 124);
        const std::vector<double> raptTooShort(tone.begin(), tone.begin() + 123);
        QTest::addRow("RAPT empty") << PitchExtraction::kRapt << std::vector<double>{} << false;
        QTest::addRow("SWIPE empty") << PitchExtraction::kSwipe << std::vector<double>{} << false;
        QTest::addRow("RAPT NaN sample") << PitchExtraction::kRapt << withNaN << false;
        QTest::addRow("SWIPE infinite sample") << PitchExtraction::kSwipe << withInf << false;
        QTest::addRow("RAPT too short") << PitchExtraction::kRapt << raptTooShort << false;
        QTest::addRow("RAPT shortest") << PitchExtraction::kRapt << raptShortest << true;
        QTest::addRow("SWIPE short") << PitchExtraction::kSwipe << raptTooShort << true;
        QTest::addRow("RAPT all zeros") << PitchExtraction::kRapt << std::vector<double>(4000, 0.0) << true;
        QTest::addRow("SWIPE all zeros") << PitchExtraction::kSwipe << std::vector<double>(4000, 0.0) << true;
        QTest::addRow("REAPER empty") << PitchExtraction::kReaper << std::vector<double>{} << false;
        QTest::addRow("REAPER NaN sample") << PitchExtraction::kReaper << withNaN << false;
        QTest::addRow("REAPER short") << PitchExtraction::kReaper << raptTooShort << true;
        QTest::addRow("REAPER all zeros") << PitchExtraction::kReaper << std::vector<double>(4000, 0.0) << true;
    }

    void badInput()
    {
        QFETCH(PitchExtraction::Algorithm, algorithm);
        QFETCH(std::vector<double>, wave);
        QFETCH(bool, ok);
        const PitchExtraction extraction(kShift, kFs, 80.0, 500.0, 0.0, algorithm);
        std::vector<double> f0 = {42.0};
        QCOMPARE(extraction.Run(wave, &f0, nullptr, nullptr), ok);
        if (ok) {
            QCOMPARE(f0.size(), extraction.frameCount(wave.size()));
            // Digital silence is unvoiced everywhere, not a division by zero.
            if (std::all_of(wave.begin(), wave.end(), [](double v) { return v == 0.0; }))
                QVERIFY(std::all_of(f0.begin(), f0.end(), [](double v) { return v == 0.0; }));
        } else {
            QCOMPARE(f0, std::vector<double>{42.0});
        }
    }

    void nullF0Refused()
    {
        const PitchExtraction extraction(kShift, kFs, 80.0, 500.0, 0.0, PitchExtraction::kRapt);
        QVERIFY(!extraction.Run(synth::render({note(220.0, 0.2)}, kFs).x, nullptr, nullptr, nullptr));
    }

    void steadyTone_data()
    {
        addAlgorithms();
        QTest::addColumn<double>("f0");
        QTest::addColumn<int>("vowel");
        for (const auto &[algorithm, name] : trackers()) {
            QTest::addRow("%s 100 Hz /u/", name) << algorithm << 100.0 << int(synth::Vowel::U);
            QTest::addRow("%s 220 Hz /a/", name) << algorithm << 220.0 << int(synth::Vowel::A);
            QTest::addRow("%s 440 Hz /i/", name) << algorithm << 440.0 << int(synth::Vowel::I);
        }
    }

    // Silence, tone, silence: the tone within 1 %, the silences 0.
    void steadyTone()
    {
        QFETCH(PitchExtraction::Algorithm, algorithm);
        QFETCH(double, f0);
        QFETCH(int, vowel);
        const synth::Signal signal
            = synth::render(synth::withSilences({note(f0, 0.8, static_cast<synth::Vowel>(vowel))}, 0.4), kFs);
        const std::vector<double> truth = synth::referenceF0(signal, kShift);
        const std::vector<double> estimate = track(signal, algorithm);
        QCOMPARE(estimate.size(), truth.size());
        // 40 ms off the edges: the analysis windows there see both states.
        const std::vector<bool> keep = interior(truth, 10);
        for (size_t i = 0; i < truth.size(); ++i) {
            if (!keep[i])
                continue;
            if (truth[i] == 0.0) {
                QVERIFY2(estimate[i] == 0.0, qPrintable(QStringLiteral("frame %1: %2 Hz in silence").arg(i).arg(estimate[i])));
            } else {
                QVERIFY2(std::abs(estimate[i] / f0 - 1.0) < 0.01,
                         qPrintable(QStringLiteral("frame %1: %2 Hz for %3 Hz").arg(i).arg(estimate[i]).arg(f0)));
            }
        }
    }

    void glideFollowed_data() { addTrackerRows(); }

    void glideFollowed()
    {
        QFETCH(PitchExtraction::Algorithm, algorithm);
        synth::Segment glide = note(150.0, 1.5, synth::Vowel::O);
        glide.f0End = 300.0;
        const synth::Signal signal = synth::render(synth::withSilences({glide}, 0.3), kFs);
        const std::vector<double> truth = synth::referenceF0(signal, kShift);
        const std::vector<double> estimate = track(signal, algorithm);
        const std::vector<bool> keep = interior(truth, 10);
        double worst = 0.0; // [cents]
        for (size_t i = 0; i < truth.size(); ++i) {
            if (keep[i] && truth[i] > 0.0) {
                QVERIFY2(estimate[i] > 0.0, qPrintable(QStringLiteral("frame %1 unvoiced").arg(i)));
                worst = std::max(worst, std::abs(1200.0 * std::log2(estimate[i] / truth[i])));
            }
        }
        QVERIFY2(worst < 25.0, qPrintable(QStringLiteral("worst error %1 cents").arg(worst)));
    }

    void weakFundamental_data()
    {
        addAlgorithms();
        QTest::addColumn<double>("gain");
        QTest::addRow("RAPT -20 dB") << PitchExtraction::kRapt << 0.1;
        QTest::addRow("RAPT missing") << PitchExtraction::kRapt << 0.0;
        QTest::addRow("SWIPE -20 dB") << PitchExtraction::kSwipe << 0.1;
        QTest::addRow("SWIPE missing") << PitchExtraction::kSwipe << 0.0;
        // DIO follows the fundamental itself: a weak one still works, a missing one cannot.
        QTest::addRow("DIO -20 dB") << PitchExtraction::kDio << 0.1;
        QTest::addRow("Harvest -20 dB") << PitchExtraction::kHarvest << 0.1;
        QTest::addRow("Harvest missing") << PitchExtraction::kHarvest << 0.0;
        QTest::addRow("REAPER -20 dB") << PitchExtraction::kReaper << 0.1;
        QTest::addRow("REAPER missing") << PitchExtraction::kReaper << 0.0;
    }

    // The pitch of a tone is its period, not its strongest harmonic: no frame
    // may jump to an octave (or other multiple) of it.
    void weakFundamental()
    {
        QFETCH(PitchExtraction::Algorithm, algorithm);
        QFETCH(double, gain);
        synth::Segment tone = note(200.0, 1.0, synth::Vowel::A);
        tone.fundamentalGain = gain;
        const synth::Signal signal = synth::render(synth::withSilences({tone}, 0.2), kFs);
        const std::vector<double> truth = synth::referenceF0(signal, kShift);
        const std::vector<double> estimate = track(signal, algorithm);
        const std::vector<bool> keep = interior(truth, 10);
        int voiced = 0;
        int interiorVoiced = 0;
        for (size_t i = 0; i < truth.size(); ++i) {
            if (!keep[i] || truth[i] == 0.0)
                continue;
            ++interiorVoiced;
            if (estimate[i] > 0.0) {
                ++voiced;
                QVERIFY2(std::abs(estimate[i] / 200.0 - 1.0) < 0.02,
                         qPrintable(QStringLiteral("frame %1: %2 Hz for 200 Hz").arg(i).arg(estimate[i])));
            }
        }
        QVERIFY2(voiced > 0.9 * interiorVoiced, qPrintable(QStringLiteral("%1 of %2 voiced").arg(voiced).arg(interiorVoiced)));
    }

    void highNotes_data()
    {
        addAlgorithms();
        QTest::addColumn<double>("f0");
        QTest::addColumn<double>("firstFormant");
        QTest::addColumn<double>("vibrato"); // [cents]
        QTest::addColumn<double>("maxF0");
        QTest::addColumn<int>("vowel");
        const int a = int(synth::Vowel::A);
        const int i = int(synth::Vowel::I);
        // RAPT's coarse stage sampled a high note's period between two lags:
        // on an open /a/ its NCCF peak read 0.2 .. 0.4 there, and the track
        // took twice the period.
        QTest::addRow("RAPT A4 /a/ F1 800") << PitchExtraction::kRapt << 440.0 << 800.0 << 0.0 << 500.0 << a;
        QTest::addRow("RAPT 453 Hz /a/ F1 1000") << PitchExtraction::kRapt << 453.0 << 1000.0 << 0.0 << 500.0 << a;
        QTest::addRow("RAPT A4 /a/ F1 900 vibrato") << PitchExtraction::kRapt << 440.0 << 900.0 << 35.0 << 500.0 << a;
        QTest::addRow("RAPT A5 /a/ F1 1000") << PitchExtraction::kRapt << 880.0 << 1000.0 << 0.0 << 1000.0 << a;
        // The second harmonic on the first formant, some 20 dB above the odd
        // ones: the waveform repeats after half a period nearly as well as
        // after a whole one, and RAPT and REAPER read twice f0 (REAPER left
        // the 500 Hz notes unvoiced too). On /i/ with vibrato the check for
        // it must not halve the note where the level changes.
        for (const PitchExtraction::Algorithm algorithm : {PitchExtraction::kRapt, PitchExtraction::kReaper}) {
            const char *name = algorithm == PitchExtraction::kRapt ? "RAPT" : "REAPER";
            QTest::addRow("%s 470 Hz /a/ F1 940", name) << algorithm << 470.0 << 940.0 << 0.0 << 1000.0 << a;
            QTest::addRow("%s 500 Hz /a/ F1 940 vibrato", name) << algorithm << 500.0 << 940.0 << 35.0 << 1000.0 << a;
            QTest::addRow("%s 381 Hz /i/ vibrato", name) << algorithm << 380.5 << 0.0 << 35.0 << 1000.0 << i;
            QTest::addRow("%s 350 Hz /i/ vibrato", name) << algorithm << 350.0 << 0.0 << 50.0 << 1000.0 << i;
        }
        // Harvest read the same notes at twice f0: the half period's
        // periodicity is nearly as high, and the weight that favours short
        // lags decided.
        QTest::addRow("Harvest 470 Hz /a/ F1 940") << PitchExtraction::kHarvest << 470.0 << 940.0 << 0.0 << 1000.0 << a;
        QTest::addRow("Harvest 480 Hz /a/ F1 960 vibrato")
            << PitchExtraction::kHarvest << 480.0 << 960.0 << 35.0 << 1000.0 << a;
        // REAPER never took the first lag of its range as a frame's best lag:
        // a note within a quarter tone of maxF0 came out an octave low.
        QTest::addRow("REAPER B4 at 500") << PitchExtraction::kReaper << 494.0 << 0.0 << 0.0 << 500.0 << a;
        QTest::addRow("REAPER 990 Hz at 1000") << PitchExtraction::kReaper << 990.0 << 1000.0 << 0.0 << 1000.0 << a;
        // F1 eight harmonics up: its ringing repeats after 8.3 samples with an
        // NCCF of 0.82 against 1.000 at the period, and the lag weight took
        // it for REAPER's best lag, which left the note unvoiced.
        QTest::addRow("REAPER 113 Hz /a/ F1 900") << PitchExtraction::kReaper << 113.1 << 900.0 << 0.0 << 1000.0 << a;
        QTest::addRow("REAPER 113 Hz /a/ F1 900 vibrato") << PitchExtraction::kReaper << 113.1 << 900.0 << 35.0 << 1000.0 << a;
        // The top of the default range, steady and with a vibrato reaching 980 Hz.
        for (const auto &[algorithm, name] : trackers()) {
            QTest::addRow("%s B5 /a/", name) << algorithm << 988.0 << 1050.0 << 0.0 << 1000.0 << a;
            QTest::addRow("%s 960 Hz /a/ vibrato", name) << algorithm << 960.0 << 1050.0 << 35.0 << 1000.0 << a;
        }
    }

    // Open vowels whose first formant lies far above F0, and high notes up to
    // the top of the range: every interior frame voiced and within 3 % (no
    // octave errors).
    void highNotes()
    {
        QFETCH(PitchExtraction::Algorithm, algorithm);
        QFETCH(double, f0);
        QFETCH(double, firstFormant);
        QFETCH(double, vibrato);
        QFETCH(double, maxF0);
        QFETCH(int, vowel);
        synth::Segment tone = note(f0, 0.8, static_cast<synth::Vowel>(vowel));
        tone.firstFormant = firstFormant;
        tone.vibratoDepth = vibrato;
        const synth::Signal signal = synth::render(synth::withSilences({tone}, 0.2), kFs);
        const std::vector<double> truth = synth::referenceF0(signal, kShift);
        const std::vector<double> estimate = track(signal, algorithm, 0.0, 80.0, maxF0);
        QCOMPARE(estimate.size(), truth.size());
        const std::vector<bool> keep = interior(truth, 10);
        for (size_t i = 0; i < truth.size(); ++i) {
            if (keep[i] && truth[i] > 0.0)
                QVERIFY2(std::abs(estimate[i] / truth[i] - 1.0) < 0.03,
                         qPrintable(QStringLiteral("frame %1: %2 Hz for %3 Hz").arg(i).arg(estimate[i]).arg(truth[i])));
        }
    }

    void weakFundamentalInNoise_data()
    {
        addAlgorithms();
        QTest::addColumn<unsigned>("seed");
        QTest::addRow("RAPT") << PitchExtraction::kRapt << 12345u;
        QTest::addRow("SWIPE") << PitchExtraction::kSwipe << 12345u;
        QTest::addRow("SWIPE other noise") << PitchExtraction::kSwipe << 777u;
        QTest::addRow("Harvest") << PitchExtraction::kHarvest << 12345u;
        QTest::addRow("Harvest other noise") << PitchExtraction::kHarvest << 777u;
        QTest::addRow("REAPER") << PitchExtraction::kReaper << 12345u;
    }

    // A note whose fundamental is 20 dB weak, /a/ (its fourth harmonic on the
    // first formant), in white noise at 20 dB SNR: SWIPE's strength stays
    // below the default threshold all along, yet the note must come out
    // voiced at its pitch while the noise between notes stays unvoiced.
    void weakFundamentalInNoise()
    {
        QFETCH(PitchExtraction::Algorithm, algorithm);
        QFETCH(unsigned, seed);
        synth::Segment tone = note(180.0, 0.8, synth::Vowel::A);
        tone.fundamentalGain = 0.1;
        synth::Signal signal = synth::render(synth::withSilences({tone}, 0.5), kFs);
        synth::addWhiteNoise(signal, 20.0, seed);
        const std::vector<double> truth = synth::referenceF0(signal, kShift);
        const std::vector<double> estimate = track(signal, algorithm, 0.0, 70.0, 800.0);
        QCOMPARE(estimate.size(), truth.size());
        const std::vector<bool> keep = interior(truth, 10);
        int voiced = 0;
        int interiorVoiced = 0;
        for (size_t i = 0; i < truth.size(); ++i) {
            if (!keep[i])
                continue;
            if (truth[i] == 0.0) {
                QVERIFY2(estimate[i] == 0.0, qPrintable(QStringLiteral("frame %1: %2 Hz in noise").arg(i).arg(estimate[i])));
                continue;
            }
            ++interiorVoiced;
            if (estimate[i] > 0.0) {
                ++voiced;
                QVERIFY2(std::abs(estimate[i] / 180.0 - 1.0) < 0.02,
                         qPrintable(QStringLiteral("frame %1: %2 Hz for 180 Hz").arg(i).arg(estimate[i])));
            }
        }
        QVERIFY2(voiced > 0.9 * interiorVoiced, qPrintable(QStringLiteral("%1 of %2 voiced").arg(voiced).arg(interiorVoiced)));
    }

    void notesInNoise_data()
    {
        addAlgorithms();
        QTest::addColumn<double>("f0");
        QTest::addColumn<int>("vowel");
        QTest::addColumn<double>("firstFormant");
        QTest::addColumn<double>("snr"); // [dB] white noise
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<double>("maxOff"); // share of the interior frames allowed off by more than 20 %
        QTest::addColumn<int>("voices");
        const int a = int(synth::Vowel::A);
        const int i = int(synth::Vowel::I);
        // Harvest took the interval estimate of a noisy band as the lag at
        // which to measure periodicity; a few per cent off, the waveform's
        // correlation peak was missed and these notes came out unvoiced.
        for (const auto &[algorithm, name] : trackers()) {
            if (algorithm == PitchExtraction::kDio || algorithm == PitchExtraction::kSwipe)
                continue;
            QTest::addRow("%s 134 Hz F1 1000", name) << algorithm << 134.5 << a << 1000.0 << 10.0 << 12345u << 0.02 << 1;
            QTest::addRow("%s 269 Hz F1 800", name) << algorithm << 269.1 << a << 800.0 << 10.0 << 12345u << 0.02 << 1;
            if (algorithm != PitchExtraction::kHarvest)
                QTest::addRow("%s 538 Hz F1 1000", name) << algorithm << 538.2 << a << 1000.0 << 10.0 << 12345u << 0.02 << 1;
        }
        // REAPER's predictors resolved each of the few harmonics of a high
        // note as a formant, and the residual lost its closure peaks: the
        // 905 Hz note had no voiced epoch path, the 960 Hz one a path that
        // skipped every third closure (721 Hz).
        // The second harmonic on the first formant: the NCCF at the period
        // stands a per cent or so above the one at half of it, and at 10 dB
        // SNR noise covered that; REAPER read 85 % of the note an octave
        // high. The spectrum's odd harmonics now show the period in most of
        // it, though noise still hides them in stretches of a third or so.
        for (const unsigned seed : {12345u, 777u})
            QTest::addRow("REAPER 452 Hz /a/ F1 905 10 dB seed %u", seed)
                << PitchExtraction::kReaper << 452.5 << a << 905.0 << 10.0 << seed << 0.5 << 1;
        for (const unsigned seed : {12345u, 777u}) {
            QTest::addRow("REAPER 905 Hz /i/ 20 dB seed %u", seed)
                << PitchExtraction::kReaper << 905.1 << i << 995.6 << 20.0 << seed << 0.02 << 1;
            QTest::addRow("REAPER 960 Hz /i/ 20 dB seed %u", seed)
                << PitchExtraction::kReaper << 960.0 << i << 1056.0 << 20.0 << seed << 0.02 << 1;
        }
        // Four voices beating against each other: Harvest's band at F0 lost
        // its estimate in single frames, and the path left half the note
        // unvoiced rather than change voicing twice for each gap.
        for (const unsigned seed : {12345u, 777u}) {
            QTest::addRow("Harvest 587 Hz /i/ four voices seed %u", seed)
                << PitchExtraction::kHarvest << 587.0 << i << 0.0 << 10.0 << seed << 0.02 << 4;
        }
    }

    // A note in white noise, at the default range, by one voice or several:
    // most of the note voiced, hardly a frame off its pitch.
    void notesInNoise()
    {
        QFETCH(PitchExtraction::Algorithm, algorithm);
        QFETCH(double, f0);
        QFETCH(int, vowel);
        QFETCH(double, firstFormant);
        QFETCH(double, snr);
        QFETCH(unsigned, seed);
        QFETCH(double, maxOff);
        QFETCH(int, voices);
        const synth::Signal signal = noteInNoise(f0, 0.8, static_cast<synth::Vowel>(vowel), firstFormant, voices, snr, seed);
        const std::vector<double> truth = synth::referenceF0(signal, kShift);
        const std::vector<double> estimate = track(signal, algorithm, 0.0, 80.0, 1000.0);
        QCOMPARE(estimate.size(), truth.size());
        const SungFrames f = sungFrames(truth, estimate);
        QVERIFY2(f.voiced >= 0.85 * f.sung, qPrintable(QStringLiteral("%1 of %2 voiced").arg(f.voiced).arg(f.sung)));
        QVERIFY2(f.off <= maxOff * f.sung, qPrintable(QStringLiteral("%1 of %2 off by more than 20 %").arg(f.off).arg(f.sung)));
    }

    void ensembleOnsetVoiced_data()
    {
        QTest::addColumn<double>("f0");
        QTest::addColumn<int>("vowel");
        QTest::addColumn<int>("voices");
        QTest::addColumn<unsigned>("seed");
        // Without the carried run starts 12 to 21 of these 30 frames were voiced.
        for (const unsigned seed : {12345u, 777u}) {
            QTest::addRow("262 Hz /i/ three voices seed %u", seed) << 262.0 << int(synth::Vowel::I) << 3 << seed;
            QTest::addRow("247 Hz /i/ three voices seed %u", seed) << 247.0 << int(synth::Vowel::I) << 3 << seed;
        }
    }

    // Detuned voices of one section start with their own phases: their sum
    // is weak until they drift together and reads an NCCF of only 0.5 to 0.7
    // in noise. REAPER left the first 50 to 120 ms of such notes unvoiced at
    // 10 dB SNR; the start of a voiced run is now carried back while the
    // NCCF at its period holds.
    void ensembleOnsetVoiced()
    {
        QFETCH(double, f0);
        QFETCH(int, vowel);
        QFETCH(int, voices);
        QFETCH(unsigned, seed);
        const synth::Signal signal = noteInNoise(f0, 0.5, static_cast<synth::Vowel>(vowel), 0.0, voices, 10.0, seed);
        const std::vector<double> truth = synth::referenceF0(signal, kShift);
        const std::vector<double> estimate = track(signal, PitchExtraction::kReaper, 0.0, 80.0, 1000.0);
        QCOMPARE(estimate.size(), truth.size());
        // The note's first 120 ms.
        const auto onset = static_cast<std::size_t>(0.3 * kFs / kShift);
        const auto end = static_cast<std::size_t>(0.42 * kFs / kShift);
        int voiced = 0, off = 0;
        for (std::size_t i = onset; i < end; ++i) {
            QVERIFY(truth[i] > 0.0);
            voiced += estimate[i] > 0.0 ? 1 : 0;
            off += estimate[i] > 0.0 && std::abs(estimate[i] / truth[i] - 1.0) > 0.2 ? 1 : 0;
        }
        const int frames = static_cast<int>(end - onset);
        QVERIFY2(voiced >= frames - 5, qPrintable(QStringLiteral("%1 of the first %2 frames voiced").arg(voiced).arg(frames)));
        QCOMPARE(off, 0);
    }

    // A note cut off at full scale: at 8 kHz a 262 Hz period is 30.53
    // samples, what is cut off repeats after two periods, and the samples
    // correlate better at 131 Hz; in the spectrum the harmonics folded back
    // from above fs / 2 lie on the odd harmonics of 131 Hz, which lift
    // SWIPE's candidates at 131 and at 524 Hz over the note's. Noise under the clipping (a noisy room
    // through an overdriven converter) leaves the tops flat. A cut-off note
    // of 131 Hz must stay there. REAPER, cut off 20 dB over, still leaves
    // out a closure now and then (its closures' timing alternates with the
    // grid): up to a fifth of the frames, against all of them before.
    void clippedNote_data()
    {
        addAlgorithms();
        QTest::addColumn<double>("f0");
        QTest::addColumn<int>("vowel");
        QTest::addColumn<double>("overDb");
        // White noise this far under the note before the clipping; negative:
        // -snrDb under it after the clipping; 300: none.
        QTest::addColumn<double>("snrDb");
        QTest::addColumn<double>("maxOff"); // share of the interior frames allowed off by more than 20 %
        QTest::addColumn<double>("firstFormant"); // [Hz]; 0: the vowel's own
        const std::array<std::pair<const char *, synth::Vowel>, 5> vowels = {
            {{"a", synth::Vowel::A}, {"e", synth::Vowel::E}, {"i", synth::Vowel::I}, {"o", synth::Vowel::O},
             {"u", synth::Vowel::U}}};
        for (const auto &[algorithm, name] :
             {std::pair{PitchExtraction::kRapt, "RAPT"}, std::pair{PitchExtraction::kSwipe, "SWIPE"},
              std::pair{PitchExtraction::kReaper, "REAPER"}, std::pair{PitchExtraction::kHarvest, "Harvest"},
              std::pair{PitchExtraction::kDio, "DIO"}}) {
            for (const double overDb : {6.0, 12.0, 20.0}) {
                for (const auto &[vowelName, vowel] : vowels) {
                    QTest::addRow("%s 262 Hz /%s/, %g dB over", name, vowelName, overDb)
                        << algorithm << 262.0 << int(vowel) << overDb << 300.0 << 0.03 << 0.0;
                }
            }
            QTest::addRow("%s 262 Hz /e/, 12 dB over, noise 20 dB under the note", name)
                << algorithm << 262.0 << int(synth::Vowel::E) << 12.0 << 20.0 << 0.03 << 0.0;
            // Noise recorded with the clipped note (added after the
            // clipping, cut off again at full scale) breaks its flat runs
            // into shorter ones: fewer samples lie in them.
            for (const auto &[vowelName, vowel] : {vowels[0], vowels[2]}) {
                QTest::addRow("%s 262 Hz /%s/, 20 dB over, noise 10 dB under it after the clipping", name, vowelName)
                    << algorithm << 262.0 << int(vowel) << 20.0 << -10.0 << 0.03 << 0.0;
            }
            QTest::addRow("%s 262 Hz /o/, 20 dB over, noise 20 dB under the note", name)
                << algorithm << 262.0 << int(synth::Vowel::O) << 20.0 << 20.0 << 0.03 << 0.0;
            for (const double overDb : {6.0, 20.0}) {
                QTest::addRow("%s 131 Hz /o/, %g dB over", name, overDb)
                    << algorithm << 131.0 << int(synth::Vowel::O) << overDb << 300.0 << 0.03 << 0.0;
            }
            // An open vowel whose first formant sits on the second harmonic
            // repeats after half a period nearly as well as after a whole
            // one, cut off or not: its period must stay.
            QTest::addRow("%s 260 Hz /a/, F1 on the second harmonic, 6 dB over", name)
                << algorithm << 260.0 << int(synth::Vowel::A) << 6.0 << 300.0 << 0.03 << 520.0;
        }
    }

    void clippedNote()
    {
        QFETCH(PitchExtraction::Algorithm, algorithm);
        QFETCH(double, f0);
        QFETCH(int, vowel);
        QFETCH(double, overDb);
        QFETCH(double, snrDb);
        QFETCH(double, maxOff);
        QFETCH(double, firstFormant);
        synth::Segment tone = note(f0, 0.6, static_cast<synth::Vowel>(vowel));
        tone.firstFormant = firstFormant;
        synth::Signal signal = synth::render(synth::withSilences({tone}, 0.3), kFs);
        if (snrDb > 0.0 && snrDb < 200.0)
            synth::addWhiteNoise(signal, snrDb, 7u);
        clip(signal.x, overDb);
        if (snrDb < 0.0)
            synth::addWhiteNoise(signal, -snrDb, 7u);
        const SungFrames f = sungFrames(synth::referenceF0(signal, kShift), track(signal, algorithm, 0.0, 60.0, 1000.0));
        QVERIFY(f.voiced >= f.sung * 9 / 10);
        QVERIFY2(f.off <= maxOff * f.sung, qPrintable(QStringLiteral("%1 of %2 frames off").arg(f.off).arg(f.voiced)));
    }

    // Voice bias shifts RAPT's voicing decision; on a noisy take some frames
    // are open to either decision, so the count must grow with the bias.
    void raptVoiceBias()
    {
        synth::Signal signal = synth::render(
            synth::withSilences({note(150.0, 0.5), note(300.0, 0.5, synth::Vowel::E), note(500.0, 0.5, synth::Vowel::O)}),
            kFs);
        synth::addWhiteNoise(signal, 10.0);
        auto voicedFrames = [&](double bias) {
            const std::vector<double> f0 = track(signal, PitchExtraction::kRapt, bias);
            return std::count_if(f0.begin(), f0.end(), [](double v) { return v > 0.0; });
        };
        const auto low = voicedFrames(-0.3);
        const auto neutral = voicedFrames(0.0);
        const auto high = voicedFrames(0.7);
        QVERIFY2(low < neutral && neutral < high,
                 qPrintable(QStringLiteral("voiced frames %1, %2, %3").arg(low).arg(neutral).arg(high)));
    }

    // The epochs of a steady tone lie one period apart, inside the note, and
    // an inverted wave is reported with the opposite polarity.
    void reaperEpochs()
    {
        const double f0 = 200.0;
        const synth::Signal signal = synth::render(synth::withSilences({note(f0, 0.5, synth::Vowel::O)}, 0.3), kFs);
        const PitchExtraction extraction(kShift, kFs, 60.0, 600.0, 0.0, PitchExtraction::kReaper);
        std::vector<double> f0s;
        std::vector<double> epochs;
        int polarity = 0;
        QVERIFY(extraction.Run(signal.x, &f0s, &epochs, &polarity));
        QVERIFY2(epochs.size() > 0.9 * 0.5 * f0, qPrintable(QStringLiteral("%1 epochs").arg(epochs.size())));
        // The note lasts from 0.3 to 0.8 s; its formants ring on for a little while.
        QVERIFY2(epochs.front() >= 0.3 && epochs.back() <= 0.8 + 0.5 / f0, qPrintable(QStringLiteral("epochs from %1 to %2 s").arg(epochs.front()).arg(epochs.back())));
        // In the 10 ms fade-in the rising envelope moves the residual's
        // peaks by a few per cent of a period; from the sustain on the
        // epochs keep the period.
        for (size_t i = 1; i < epochs.size(); ++i) {
            if (epochs[i - 1] < 0.31)
                continue;
            QVERIFY2(std::abs((epochs[i] - epochs[i - 1]) * f0 - 1.0) < 0.05,
                     qPrintable(QStringLiteral("interval %1 s at %2 s").arg(epochs[i] - epochs[i - 1]).arg(epochs[i])));
        }
        std::vector<double> inverted = signal.x;
        for (double &v : inverted)
            v = -v;
        int invertedPolarity = 0;
        std::vector<double> invertedF0;
        QVERIFY(extraction.Run(inverted, &invertedF0, nullptr, &invertedPolarity));
        QCOMPARE(invertedPolarity, -polarity);
        QCOMPARE(invertedF0.size(), f0s.size());
    }

    // The threshold is the unvoiced cost: more of it voices more frames of a noisy take.
    void reaperUnvoicedCost()
    {
        synth::Signal signal = synth::render(
            synth::withSilences({note(150.0, 0.5), note(300.0, 0.5, synth::Vowel::E), note(500.0, 0.5, synth::Vowel::O)}),
            kFs);
        synth::addWhiteNoise(signal, 5.0);
        auto voicedFrames = [&](double cost) {
            const std::vector<double> f0 = track(signal, PitchExtraction::kReaper, cost);
            return std::count_if(f0.begin(), f0.end(), [](double v) { return v > 0.0; });
        };
        const auto low = voicedFrames(-0.2);
        const auto neutral = voicedFrames(0.0);
        const auto high = voicedFrames(0.3);
        QVERIFY2(low < neutral && neutral < high,
                 qPrintable(QStringLiteral("voiced frames %1, %2, %3").arg(low).arg(neutral).arg(high)));
    }

    void reaperNearSines_data()
    {
        QTest::addColumn<QString>("signal");    // a signal of the benchmark corpus
        QTest::addColumn<QString>("condition"); // one of synth::benchmarkConditions()
        // A mezzo's leaps from 349 to 698 Hz on /i/, a near-sine whose fifth
        // harmonic (3.5 kHz) is as strong as its first. Lags between two
        // samples were read through an interpolator that passes 3.5 kHz
        // weaker than the samples themselves: the period correlated 0.981
        // and twice it 0.991, and six notes were read an octave low.
        QTest::addRow("mezzo, clean") << "run_leaps_mezzo" << "clean";
        // In noise the near-sine correlates after two periods as well as
        // after one, give or take a few hundredths from frame to frame: the
        // best lag of its 523 and 698 Hz notes went back and forth between
        // the period and twice it, and the epoch path followed twice the
        // period for 30 to 40 ms (four flips, four notes lost under white
        // noise, two flips under pink noise, five under hum).
        QTest::addRow("mezzo, white noise 10 dB") << "run_leaps_mezzo" << "white10";
        QTest::addRow("mezzo, pink noise 10 dB") << "run_leaps_mezzo" << "pink10";
        QTest::addRow("mezzo, hum 10 dB") << "run_leaps_mezzo" << "hum10";
        // A soprano's leaps to 880 Hz on /i/ at 10 dB SNR: the near-sine
        // correlates 0.7 to 0.9 at its period, but its residual shows no
        // closures, and the epoch path left whole notes after a leap
        // unvoiced (four of 32 lost under white noise and under hum, one
        // under pink noise).
        QTest::addRow("soprano, white noise 10 dB") << "run_leaps_soprano" << "white10";
        QTest::addRow("soprano, pink noise 10 dB") << "run_leaps_soprano" << "pink10";
        QTest::addRow("soprano, hum 10 dB") << "run_leaps_soprano" << "hum10";
        // The note grid's /i/ up to 960 Hz at 10 dB SNR: near-sines whose
        // best lag, in some frames, was two or more periods where most
        // frames of the note read one; the epoch path followed such a lag
        // for 30 to 60 ms (960 Hz read at 480 and 575 Hz, two flips each).
        QTest::addRow("note grid, white noise 10 dB") << "grid_i" << "white10";
        QTest::addRow("note grid, hum 10 dB") << "grid_i" << "hum10";
        QTest::addRow("note grid with vibrato, hum 10 dB") << "gridvib_i" << "hum10";
    }

    // Near-sines (close vowels) in coloratura with octave leaps and on the
    // note grid, at the settings' range: no note lost, none read at another
    // octave for 30 ms or more.
    void reaperNearSines()
    {
        QFETCH(QString, signal);
        QFETCH(QString, condition);
        const std::optional<synth::Signal> under =
            synth::renderUnder(synth::extendedCorpus(), signal.toStdString(), condition.toStdString(), kFs);
        QVERIFY(under);
        const std::vector<double> truth = synth::referenceF0(*under, kShift);
        const std::vector<double> estimate = track(*under, PitchExtraction::kReaper, 0.0, 60.0, 1000.0);
        QCOMPARE(estimate.size(), truth.size());
        const synth::NoteAccuracy a = synth::noteAccuracy(truth, estimate, kShift / kFs);
        QVERIFY2(a.lostNotes == 0 && a.flips == 0,
                 qPrintable(QStringLiteral("%1 of %2 notes lost, %3 flips").arg(a.lostNotes).arg(a.notes).arg(a.flips)));
    }

    void phrasesInNoise_data()
    {
        addAlgorithms();
        QTest::addColumn<QString>("signal");    // a signal of the benchmark corpus
        QTest::addColumn<QString>("condition"); // one of synth::benchmarkConditions()
        QTest::addColumn<double>("minVoiced");  // share of the truly voiced frames voiced within 50 cents
        // REAPER's unvoiced cost was below what a note 4 to 8 dB under the
        // phrase costs at 10 dB SNR (local SNR 2 to 6 dB): it left the soft
        // endings unvoiced (78 % of these two phrases within 50 cents, two
        // notes lost in each), and a quarter of the phrases under mains hum
        // 10 dB down (74 %, 7 of 31 notes lost).
        QTest::addRow("REAPER bass white 10 dB") << PitchExtraction::kReaper << "singers_bass" << "white10" << 0.95;
        QTest::addRow("REAPER baritone hum 10 dB") << PitchExtraction::kReaper << "singers_baritone" << "hum10" << 0.95;
        QTest::addRow("REAPER phrases under hum") << PitchExtraction::kReaper << "humphrase" << "hum10" << 0.95;
    }

    // Sung phrases under noise at 10 dB SNR, soft endings and mains hum
    // included: nearly every sung frame voiced at its pitch, no note lost,
    // no flip of 30 ms or more.
    void phrasesInNoise()
    {
        QFETCH(PitchExtraction::Algorithm, algorithm);
        QFETCH(QString, signal);
        QFETCH(QString, condition);
        QFETCH(double, minVoiced);
        const std::optional<synth::Signal> under =
            synth::renderUnder(synth::extendedCorpus(), signal.toStdString(), condition.toStdString(), kFs);
        QVERIFY(under);
        const synth::Signal &rendered = *under;
        const std::vector<double> truth = synth::referenceF0(rendered, kShift);
        const std::vector<double> estimate = track(rendered, algorithm, 0.0, 80.0, 1000.0);
        QCOMPARE(estimate.size(), truth.size());
        const synth::NoteAccuracy a = synth::noteAccuracy(truth, estimate, kShift / kFs);
        QVERIFY2(a.rawPitchAccuracy >= minVoiced, qPrintable(QStringLiteral("%1 % voiced within 50 cents").arg(100.0 * a.rawPitchAccuracy)));
        QVERIFY2(a.lostNotes == 0, qPrintable(QStringLiteral("%1 of %2 notes lost").arg(a.lostNotes).arg(a.notes)));
        QCOMPARE(a.flips, std::size_t(0));
    }

    void releaseTailGated_data() { addTrackerRows(); }

    // A note dying away over 1.2 s: every tracker would follow the tail far
    // below the phrase; frames more than 25 dB down must be unvoiced, while
    // the sustain and the audible start of the tail stay voiced. The contour
    // drawn from it must end cleanly: one voiced run from the sustain to
    // where the tail is gated, at the note's pitch throughout (no octave
    // jump, no voiced-unvoiced flicker as the tail decays).
    void releaseTailGated()
    {
        QFETCH(PitchExtraction::Algorithm, algorithm);
        synth::Segment tone = note(220.0, 0.5, synth::Vowel::A);
        tone.release = 1.2;
        const synth::Signal signal = synth::render(synth::withSilences({tone}, 0.3), kFs);
        const std::vector<double> truth = synth::referenceF0(signal, kShift);
        const std::vector<double> estimate = track(signal, algorithm, 0.0, 70.0, 800.0);
        QCOMPARE(estimate.size(), truth.size());
        // The tail is unvoiced in the reference from 0.3 + 0.5 + 1.2 * 25 / 60 = 1.3 s on.
        const std::size_t tailUnvoiced = static_cast<std::size_t>(1.32 * kFs / kShift);
        for (std::size_t i = tailUnvoiced; i < truth.size(); ++i) {
            QCOMPARE(truth[i], 0.0);
            QVERIFY2(estimate[i] == 0.0, qPrintable(QStringLiteral("frame %1: %2 Hz in the tail").arg(i).arg(estimate[i])));
        }
        const std::size_t tailStart = static_cast<std::size_t>(0.8 * kFs / kShift);
        const std::size_t heard = static_cast<std::size_t>(1.1 * kFs / kShift);
        for (std::size_t i = tailStart; i < heard; ++i)
            QVERIFY2(estimate[i] > 0.0, qPrintable(QStringLiteral("frame %1 unvoiced in the audible tail").arg(i)));
        const std::size_t sustain = static_cast<std::size_t>(0.35 * kFs / kShift);
        std::size_t end = sustain;
        while (end < estimate.size() && estimate[end] > 0.0)
            ++end;
        for (std::size_t i = sustain; i < estimate.size(); ++i) {
            QVERIFY2((estimate[i] > 0.0) == (i < end), qPrintable(QStringLiteral("frame %1 voiced again after frame %2").arg(i).arg(end)));
            if (estimate[i] > 0.0)
                QVERIFY2(std::abs(estimate[i] / 220.0 - 1.0) < 0.03,
                         qPrintable(QStringLiteral("frame %1: %2 Hz in the decay").arg(i).arg(estimate[i])));
        }
    }

    void softAfterLoudKept_data()
    {
        addAlgorithms();
        QTest::addColumn<QString>("signal");
        for (const auto &[algorithm, name] : trackers()) {
            for (const synth::NamedSignal &named : synth::softAfterLoud())
                QTest::addRow("%s %s", name, named.name.c_str()) << algorithm << QString::fromStdString(named.name);
        }
    }

    // Soft singing right after loud singing (a subito piano, the pianissimo
    // a diminuendo ends on, a soft echo) is sung, not a tail: at least 95 %
    // of its frames more than 15 dB below the loud singing stay voiced, at
    // the sung pitch.
    void softAfterLoudKept()
    {
        QFETCH(PitchExtraction::Algorithm, algorithm);
        QFETCH(QString, signal);
        synth::Signal rendered;
        for (const synth::NamedSignal &named : synth::softAfterLoud()) {
            if (QString::fromStdString(named.name) == signal)
                rendered = synth::render(named.segments, kFs);
        }
        const std::vector<double> truth = synth::referenceF0(rendered, kShift);
        const std::vector<double> estimate = track(rendered, algorithm, 0.0, 80.0, 1000.0);
        QCOMPARE(estimate.size(), truth.size());
        int soft = 0, kept = 0;
        for (std::size_t i = 0; i < truth.size(); ++i) {
            if (truth[i] == 0.0 || rendered.levelDb[i * kShift] >= -15.0)
                continue;
            ++soft;
            kept += estimate[i] > 0.0 && std::abs(estimate[i] / truth[i] - 1.0) < 0.2 ? 1 : 0;
        }
        QVERIFY(soft > 100);
        QVERIFY2(kept >= 0.95 * soft, qPrintable(QStringLiteral("%1 of %2 soft frames kept").arg(kept).arg(soft)));
    }

    void swipeZeroThresholdUsesDefault()
    {
        synth::Signal signal = synth::render(synth::withSilences({note(250.0, 0.5)}), kFs);
        synth::addWhiteNoise(signal, 20.0);
        const std::vector<double> zero = track(signal, PitchExtraction::kSwipe, 0.0);
        QCOMPARE(zero, track(signal, PitchExtraction::kSwipe, 0.3));
        // A high threshold silences more frames: the threshold does reach the tracker.
        const std::vector<double> strict = track(signal, PitchExtraction::kSwipe, 0.9);
        QVERIFY(std::count(strict.begin(), strict.end(), 0.0) > std::count(zero.begin(), zero.end(), 0.0));
    }

    void deterministic_data() { addTrackerRows(); }

    void deterministic()
    {
        QFETCH(PitchExtraction::Algorithm, algorithm);
        synth::Signal signal = synth::render(synth::withSilences({note(180.0, 0.5), note(400.0, 0.5)}), kFs);
        synth::addWhiteNoise(signal, 15.0);
        const std::vector<double> first = track(signal, algorithm);
        QVERIFY(!first.empty());
        QCOMPARE(track(signal, algorithm), first);
    }

    void corpusAccuracy_data()
    {
        addAlgorithms();
        QTest::addColumn<bool>("noisy");
        QTest::addRow("RAPT clean") << PitchExtraction::kRapt << false;
        QTest::addRow("RAPT 20 dB SNR") << PitchExtraction::kRapt << true;
        QTest::addRow("SWIPE clean") << PitchExtraction::kSwipe << false;
        QTest::addRow("SWIPE 20 dB SNR") << PitchExtraction::kSwipe << true;
        QTest::addRow("DIO clean") << PitchExtraction::kDio << false;
        QTest::addRow("Harvest clean") << PitchExtraction::kHarvest << false;
        QTest::addRow("Harvest 20 dB SNR") << PitchExtraction::kHarvest << true;
        QTest::addRow("REAPER clean") << PitchExtraction::kReaper << false;
        QTest::addRow("REAPER 20 dB SNR") << PitchExtraction::kReaper << true;
    }

    // Regression guard on the benchmark corpus (notes from 80 to 700 Hz,
    // glides, vibrato, a weak fundamental), pooled over all frames: gross
    // errors below 1 % clean and 3 % noisy, fine error below 10 cents,
    // voicing errors below 5 %. bench/README.md has the per-signal figures.
    void corpusAccuracy()
    {
        QFETCH(PitchExtraction::Algorithm, algorithm);
        QFETCH(bool, noisy);
        std::vector<double> truth;
        std::vector<double> estimate;
        for (const synth::NamedSignal &named : synth::benchmarkCorpus()) {
            synth::Signal signal = synth::render(named.segments, kFs);
            if (noisy)
                synth::addWhiteNoise(signal, 20.0);
            const std::vector<double> reference = synth::referenceF0(signal, kShift);
            const std::vector<double> f0 = track(signal, algorithm, 0.0, 70.0, 800.0);
            QCOMPARE(f0.size(), reference.size());
            truth.insert(truth.end(), reference.begin(), reference.end());
            estimate.insert(estimate.end(), f0.begin(), f0.end());
        }
        const synth::Accuracy a = synth::compare(truth, estimate);
        const QString figures = QStringLiteral("GPE %1 %, FPE %2 cents, VDE %3 %")
                                    .arg(100.0 * a.grossErrorRate)
                                    .arg(a.fineErrorCents)
                                    .arg(100.0 * a.voicingErrorRate);
        QVERIFY2(a.grossErrorRate < (noisy ? 0.03 : 0.01), qPrintable(figures));
        QVERIFY2(a.fineErrorCents < 10.0, qPrintable(figures));
        QVERIFY2(a.voicingErrorRate < 0.05, qPrintable(figures));
    }

    // The scale of the samples (16-bit integers or floats in -1 .. 1) must not
    // change the decisions.
    void scaleInvariant_data() { addTrackerRows(); }

    void scaleInvariant()
    {
        QFETCH(PitchExtraction::Algorithm, algorithm);
        synth::Signal signal = synth::render(synth::withSilences({note(180.0, 0.5), note(400.0, 0.5)}), kFs);
        synth::addWhiteNoise(signal, 20.0);
        const std::vector<double> reference = track(signal, algorithm);
        for (double &v : signal.x)
            v /= 32768.0;
        const std::vector<double> scaled = track(signal, algorithm);
        QCOMPARE(scaled.size(), reference.size());
        for (size_t i = 0; i < scaled.size(); ++i) {
            QCOMPARE(scaled[i] > 0.0, reference[i] > 0.0);
            QVERIFY(std::abs(scaled[i] - reference[i]) <= 1e-6 * reference[i]);
        }
    }
};

QTEST_APPLESS_MAIN(TestPitchExtraction)
#include "tst_pitchextraction.moc"

// SWIPE' stages on their own: scales and grids, the prime-harmonic kernel,
// the pitch strength of a tone and of silence, the parabolic refinement and
// the voicing decision.

#include "dsp/swipe.h"
#include "signals.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <numbers>
#include <optional>
#include <utility>
#include <vector>

using namespace dsp;

namespace {

// Kernel value at the ERB point nearest to `hz`.
double kernelAt(const std::vector<double> &k, size_t first, const std::vector<double> &erb, double hz)
{
    const auto nearest = std::min_element(erb.begin(), erb.end(),
                                          [hz](double a, double b) { return std::abs(a - hz) < std::abs(b - hz); });
    const auto m = static_cast<size_t>(nearest - erb.begin());
    return m < first ? 0.0 : k[m - first];
}

// Per-frame values built from (frame count, value) runs.
std::vector<double> runs(std::initializer_list<std::pair<int, double>> parts)
{
    std::vector<double> values;
    for (const auto &[count, value] : parts)
        values.insert(values.end(), static_cast<size_t>(count), value);
    return values;
}

// Strength with, per frame, a peak of peaks[i] at candidate `centre` and,
// when other is given, a second peak of other[i] `above` candidates higher
// (one octave when `above` is 0).
swipestage::Strength peakedStrength(const swipestage::Grid &g, const SwipeOptions &o, size_t centre,
                                    const std::vector<double> &peaks, const std::vector<double> &other = {},
                                    size_t above = 0)
{
    swipestage::Strength st;
    st.frames = peaks.size();
    st.candidates = g.candidates.size();
    st.values.assign(st.frames * st.candidates, 0.0);
    const auto up = above > 0 ? above : static_cast<size_t>(std::lround(1.0 / o.candidateStep));
    for (size_t i = 0; i < st.frames; ++i) {
        for (size_t j = 0; j < st.candidates; ++j) {
            const double d = static_cast<double>(j) - static_cast<double>(centre);
            const double u = d - static_cast<double>(up);
            double v = peaks[i] - 0.001 * d * d;
            if (!other.empty())
                v = std::max(v, other[i] - 0.001 * u * u);
            st.values[i * st.candidates + j] = std::max(0.0, v);
        }
    }
    return st;
}

// 0.5 s at 8 kHz of the harmonics of `f0` [Hz] below 4 kHz, each k-th at
// 1 / k, those that are no multiple of `every` (the odd ones by default)
// times `odd`, cut off `overDb` dB over full scale (1).
std::vector<double> clippedHarmonics(double f0, double odd, double overDb, int every = 2)
{
    const double fs = 8000.0;
    std::vector<double> x(4000);
    double peak = 0.0;
    for (size_t n = 0; n < x.size(); ++n) {
        for (int k = 1; k * f0 < fs / 2.0; ++k)
            x[n] += (k % every != 0 ? odd : 1.0) / k * std::sin(2.0 * std::numbers::pi * k * f0 * static_cast<double>(n) / fs);
        peak = std::max(peak, std::abs(x[n]));
    }
    const double gain = std::pow(10.0, overDb / 20.0) / peak;
    for (double &v : x)
        v = std::clamp(v * gain, -1.0, 1.0);
    return x;
}

// A note held under noise, as SWIPE' reads it at 10 dB SNR: after `before`
// frames of silence and `sure` confident frames at candidate `centre`, for
// `length` frames its peak is the best of every other frame (0.12) and
// faint in the rest (0.05), where noise peaks elsewhere (0.1, at a
// different candidate each time); then `after` frames of silence. `below`
// and `above` put a steady peak of that height an octave below and above
// the note through the held frames.
swipestage::Strength heldStrength(const swipestage::Grid &g, const SwipeOptions &o, size_t centre, int before,
                                  int sure, int length, int after, double below, double above)
{
    const size_t octave = static_cast<size_t>(std::lround(1.0 / o.candidateStep));
    const size_t noise[] = {40, 150, 240, 70, 180};
    swipestage::Strength st;
    st.frames = static_cast<size_t>(before + sure + length + after);
    st.candidates = g.candidates.size();
    st.values.assign(st.frames * st.candidates, 0.0);
    auto peak = [&](size_t frame, size_t at, double height) {
        double *row = st.values.data() + frame * st.candidates;
        for (size_t j = 0; j < st.candidates; ++j) {
            const double d = static_cast<double>(j) - static_cast<double>(at);
            row[j] = std::max(row[j], height - 0.001 * d * d);
        }
    };
    for (int k = 0; k < sure; ++k)
        peak(static_cast<size_t>(before + k), centre, 0.5);
    for (int k = 0; k < length; ++k) {
        const auto frame = static_cast<size_t>(before + sure + k);
        peak(frame, centre, k % 2 == 0 ? 0.12 : 0.05);
        if (k % 2 == 1)
            peak(frame, noise[static_cast<size_t>(k / 2) % std::size(noise)], 0.1);
        if (below > 0.0)
            peak(frame, centre - octave, below);
        if (above > 0.0)
            peak(frame, centre + octave, above);
    }
    return st;
}

// A weak note under noise: for `length` frames between `silence` frames of
// none, the plain strength peaks at 0.18 at candidate `centre`, and in
// every other frame noise peaks at 0.21 ten candidates above it (a run too
// weak to be voiced, neither steady nor held); the heard strength peaks at
// the note at 0.35 in the frames whose best is the note, with a peak of
// `subharmonic` an octave below.
swipestage::Strength heardNoteStrength(const swipestage::Grid &g, const SwipeOptions &o, size_t centre, int silence,
                                       int length, double subharmonic)
{
    const auto octave = static_cast<long>(std::lround(1.0 / o.candidateStep));
    swipestage::Strength st;
    st.frames = static_cast<size_t>(2 * silence + length);
    st.candidates = g.candidates.size();
    st.values.assign(st.frames * st.candidates, 0.0);
    auto peak = [&](std::vector<double> &values, int frame, long at, double height) {
        double *row = values.data() + static_cast<size_t>(frame) * st.candidates;
        for (size_t j = 0; j < st.candidates; ++j) {
            const double d = static_cast<double>(j) - static_cast<double>(at);
            row[j] = std::max(row[j], height - 0.001 * d * d);
        }
    };
    const auto note = static_cast<long>(centre);
    for (int k = silence; k < silence + length; ++k) {
        peak(st.values, k, note, 0.18);
        if ((k - silence) % 2 == 1)
            peak(st.values, k, note + 10, 0.21);
    }
    st.heard = st.values;
    for (int k = silence; k < silence + length; k += 2) {
        peak(st.heard, k, note, 0.35);
        if (subharmonic > 0.0)
            peak(st.heard, k, note - octave, subharmonic);
    }
    return st;
}

// SWIPE' at the settings' range over a note cut off overDb over full scale,
// and the candidate at `lower` Hz whose octave the flat-top tests set
// against it.
struct FlatTopCase
{
    SwipeOptions options;
    swipestage::Grid grid;
    std::vector<double> x;
    size_t frames;
    size_t low;
};

FlatTopCase flatTopCase(double f0, double odd, double overDb, double lower, int every = 2)
{
    SwipeOptions o;
    o.f0Min = 60.0;
    o.f0Max = 1000.0;
    std::vector<double> x = clippedHarmonics(f0, odd, overDb, every);
    const size_t frames = swipeFrameCount(x.size(), o);
    const auto low = static_cast<size_t>(std::lround(std::log2(lower / o.f0Min) / o.candidateStep));
    return {o, swipestage::grid(o), std::move(x), frames, low};
}

// Frames whose spans lie inside the samples and whose best is not `expected`.
int framesBestElsewhere(const swipestage::Strength &s, size_t frames, size_t expected)
{
    int elsewhere = 0;
    for (size_t i = 3; i + 3 < frames; ++i) {
        const double *row = s.values.data() + i * s.candidates;
        elsewhere += static_cast<size_t>(std::max_element(row, row + s.candidates) - row) != expected ? 1 : 0;
    }
    return elsewhere;
}

} // namespace

class TestSwipe : public QObject
{
    Q_OBJECT

private slots:
    void erbScale()
    {
        QVERIFY(std::abs(swipestage::hzToErb(1000.0) - 15.62) < 0.01);
        for (double hz : {20.0, 440.0, 3999.0})
            QVERIFY(std::abs(swipestage::erbToHz(swipestage::hzToErb(hz)) - hz) < 1e-9 * hz);
    }

    void grid()
    {
        SwipeOptions o;
        o.f0Min = 80.0;
        o.f0Max = 500.0;
        const swipestage::Grid g = swipestage::grid(o);
        QCOMPARE(g.candidates.front(), 80.0);
        QVERIFY(g.candidates.back() <= 500.0 && g.candidates.back() > 500.0 * std::exp2(-o.candidateStep));
        for (size_t j = 1; j < g.candidates.size(); ++j)
            QVERIFY(std::abs(g.candidates[j] / g.candidates[j - 1] - std::exp2(o.candidateStep)) < 1e-12);
        // 8 periods of 80 Hz at 8 kHz is 800 samples -> 1024; of 500 Hz 128.
        QCOMPARE(g.windowSizes, (std::vector<int>{1024, 512, 256, 128}));
        for (size_t w = 0; w < g.windowSizes.size(); ++w)
            QCOMPARE(g.optimalPitch[w], 8.0 * o.fs / g.windowSizes[w]);
        QVERIFY(g.erbFrequencies.front() > 20.0 - 0.5 && g.erbFrequencies.back() <= 4000.0);
    }

    // Lobes at harmonic 1 and the primes; nothing at 4 and 6, whose energy
    // would otherwise vote for the octave below.
    void primeHarmonicKernel()
    {
        SwipeOptions o;
        o.f0Min = 60.0;
        const swipestage::Grid g = swipestage::grid(o);
        size_t first = 0;
        const std::vector<double> k = swipestage::kernel(200.0, g.erbFrequencies, &first);
        QCOMPARE(first + k.size(), g.erbFrequencies.size());
        QVERIFY(g.erbFrequencies[first] > 50.0);
        for (double h : {1.0, 2.0, 3.0, 5.0, 7.0})
            QVERIFY2(kernelAt(k, first, g.erbFrequencies, 200.0 * h) > 0.0, qPrintable(QString::number(h)));
        for (double h : {4.0, 6.0})
            QVERIFY2(std::abs(kernelAt(k, first, g.erbFrequencies, 200.0 * h)) < 1e-12, qPrintable(QString::number(h)));
        QVERIFY(kernelAt(k, first, g.erbFrequencies, 300.0) < 0.0); // between harmonics 1 and 2
        double positive = 0.0;
        for (double v : k)
            positive += v > 0.0 ? v * v : 0.0;
        QVERIFY(std::abs(positive - 1.0) < 1e-12);
    }

    void strengthOfToneAndSilence()
    {
        synth::Segment s;
        s.duration = 0.5;
        s.f0Start = 233.0;
        synth::Segment silence;
        silence.duration = 0.5;
        const synth::Signal signal = synth::render({s, silence}, 8000.0);
        SwipeOptions o;
        const swipestage::Grid g = swipestage::grid(o);
        const size_t frames = swipeFrameCount(signal.x.size(), o);
        const swipestage::Strength st = swipestage::strength(signal.x, frames, o, g);
        QCOMPARE(st.values.size(), frames * g.candidates.size());
        const size_t tone = 60;    // 0.24 s
        const size_t quiet = 220;  // 0.88 s, 130 ms after the tone: past the longest window
        const double *row = st.values.data() + tone * st.candidates;
        const auto best = static_cast<size_t>(std::max_element(row, row + st.candidates) - row);
        QVERIFY(std::abs(std::log2(g.candidates[best] / 233.0)) <= o.candidateStep);
        QVERIFY(row[best] > 0.5);
        const double *still = st.values.data() + quiet * st.candidates;
        QVERIFY(std::all_of(still, still + st.candidates, [](double v) { return v == 0.0; }));
    }

    // The vertex of the parabola through the best candidate and its
    // neighbours gives F0 between grid points; far below the threshold, 0.
    void parabolicRefinement()
    {
        SwipeOptions o;
        const swipestage::Grid g = swipestage::grid(o);
        swipestage::Strength st;
        st.frames = 2;
        st.candidates = g.candidates.size();
        st.values.assign(2 * st.candidates, 0.0);
        const double vertex = 40.3; // [candidate index]
        for (size_t j = 0; j < st.candidates; ++j) {
            const double d = static_cast<double>(j) - vertex;
            st.values[j] = 0.8 - 0.01 * d * d;
            st.values[st.candidates + j] = 0.1 - 0.01 * d * d;
        }
        const std::vector<double> f0 = swipestage::pickPitch(st, o, g);
        const double expected = g.candidates.front() * std::exp2(vertex * o.candidateStep);
        QVERIFY2(std::abs(f0[0] / expected - 1.0) < 1e-9, qPrintable(QString::number(f0[0])));
        QCOMPARE(f0[1], 0.0);
    }

    // Voicing with hysteresis at the default threshold of 0.3 and a 4 ms
    // step: frames from 0.15 up are voiced when they continue a frame above
    // 0.3 or form a run of at least 60 ms averaging 0.2; shorter or fainter
    // runs, as noise gives, stay unvoiced. Only frames from 0.4 up take
    // their own best candidate: a weaker frame is voiced at the path through
    // its neighbours, and only when its own best is near that path or its
    // octave above; a second peak elsewhere (a formant, noise) is not read.
    // Frames from 0.075 up whose best holds still for 60 ms are a note, except
    // where they only prolong a note already voiced.
    void voicingHysteresis_data()
    {
        QTest::addColumn<std::vector<double>>("peaks");
        QTest::addColumn<std::vector<double>>("other"); // a second peak, `above` candidates higher
        QTest::addColumn<int>("above");
        QTest::addColumn<std::vector<double>>("voiced");
        const std::vector<double> none;
        QTest::addRow("confident") << runs({{10, 0.5}}) << none << 0 << runs({{10, 1.0}});
        QTest::addRow("weak after confident") << runs({{5, 0.5}, {10, 0.22}, {5, 0.0}}) << none << 0
                                              << runs({{15, 1.0}, {5, 0.0}});
        QTest::addRow("faint after confident") << runs({{5, 0.5}, {10, 0.16}}) << none << 0 << runs({{15, 1.0}});
        QTest::addRow("weak before confident") << runs({{10, 0.2}, {5, 0.4}}) << none << 0 << runs({{15, 1.0}});
        QTest::addRow("too faint after confident") << runs({{5, 0.5}, {10, 0.14}}) << none << 0
                                                   << runs({{5, 1.0}, {10, 0.0}});
        QTest::addRow("sustained weak note") << runs({{5, 0.0}, {30, 0.22}, {5, 0.0}}) << none << 0
                                             << runs({{5, 0.0}, {30, 1.0}, {5, 0.0}});
        QTest::addRow("short weak run") << runs({{5, 0.0}, {10, 0.25}, {5, 0.0}}) << none << 0 << runs({{20, 0.0}});
        // Noise: its best jumps from frame to frame.
        std::vector<double> here = runs({{5, 0.0}, {30, 0.19}, {5, 0.0}});
        std::vector<double> there(here.size(), 0.0);
        for (size_t i = 6; i < 35; i += 2)
            std::swap(here[i], there[i]);
        QTest::addRow("long but faint wandering run") << here << there << 150 << runs({{40, 0.0}});
        QTest::addRow("steady faint note") << runs({{5, 0.0}, {30, 0.12}, {5, 0.0}}) << none << 0
                                           << runs({{5, 0.0}, {30, 1.0}, {5, 0.0}});
        QTest::addRow("faint gap in a note") << runs({{10, 0.5}, {10, 0.12}, {10, 0.5}}) << none << 0
                                             << runs({{30, 1.0}});
        QTest::addRow("faint fading edge") << runs({{20, 0.5}, {20, 0.12}}) << none << 0
                                           << runs({{20, 1.0}, {20, 0.0}});
        QTest::addRow("isolated noise peaks")
            << runs({{1, 0.28}, {1, 0.0}, {1, 0.27}, {1, 0.0}, {1, 0.29}, {1, 0.0}, {1, 0.26}}) << none << 0
            << runs({{7, 0.0}});
        QTest::addRow("formant between sure frames")
            << runs({{5, 0.5}, {10, 0.25}, {5, 0.5}}) << runs({{5, 0.0}, {10, 0.35}, {5, 0.0}}) << 150
            << runs({{5, 1.0}, {10, 0.0}, {5, 1.0}});
        QTest::addRow("octave between sure frames")
            << runs({{5, 0.5}, {10, 0.25}, {5, 0.5}}) << runs({{5, 0.0}, {10, 0.35}, {5, 0.0}}) << 0
            << runs({{20, 1.0}});
    }

    void voicingHysteresis()
    {
        QFETCH(std::vector<double>, peaks);
        QFETCH(std::vector<double>, other);
        QFETCH(int, above);
        QFETCH(std::vector<double>, voiced);
        SwipeOptions o;
        const swipestage::Grid g = swipestage::grid(o);
        const size_t centre = 60;
        const std::vector<double> f0
            = swipestage::pickPitch(peakedStrength(g, o, centre, peaks, other, static_cast<size_t>(above)), o, g);
        QCOMPARE(f0.size(), voiced.size());
        for (size_t i = 0; i < f0.size(); ++i) {
            QVERIFY2((f0[i] > 0.0) == (voiced[i] > 0.0), qPrintable(QStringLiteral("frame %1: %2 Hz").arg(i).arg(f0[i])));
            if (f0[i] > 0.0)
                QVERIFY2(std::abs(f0[i] / g.candidates[centre] - 1.0) < 1e-9, qPrintable(QString::number(f0[i])));
        }
    }

    // A leap of a fourth in 20 ms, faster than the path may move: the
    // frames between the two notes, too weak to take their own best, are
    // read at it because it is the pitch of the sure frames after them.
    void leapBetweenSureFrames()
    {
        SwipeOptions o;
        const swipestage::Grid g = swipestage::grid(o);
        const size_t centre = 60;
        const size_t leap = 40;
        const std::vector<double> low = runs({{5, 0.5}, {10, 0.0}});
        const std::vector<double> high = runs({{5, 0.0}, {5, 0.3}, {5, 0.5}});
        const std::vector<double> f0 = swipestage::pickPitch(peakedStrength(g, o, centre, low, high, leap), o, g);
        for (size_t i = 0; i < f0.size(); ++i) {
            const double expected = g.candidates[i < 5 ? centre : centre + leap];
            QVERIFY2(std::abs(f0[i] / expected - 1.0) < 1e-9,
                     qPrintable(QStringLiteral("frame %1: %2 Hz for %3 Hz").arg(i).arg(f0[i]).arg(expected)));
        }
    }

    // In a weak run the octave above can win single frames; the voiced
    // frames follow the pitch that holds across the run instead.
    void weakRunKeepsItsOctave()
    {
        SwipeOptions o;
        const swipestage::Grid g = swipestage::grid(o);
        const size_t centre = 60;
        const std::vector<double> peaks(30, 0.22);
        std::vector<double> octave(30, 0.15);
        for (size_t i = 1; i < octave.size(); i += 2)
            octave[i] = 0.24;
        const std::vector<double> f0 = swipestage::pickPitch(peakedStrength(g, o, centre, peaks, octave), o, g);
        for (size_t i = 0; i < f0.size(); ++i)
            QVERIFY2(std::abs(f0[i] / g.candidates[centre] - 1.0) < 1e-9,
                     qPrintable(QStringLiteral("frame %1: %2 Hz for %3 Hz").arg(i).arg(f0[i]).arg(g.candidates[centre])));
    }

    // The last frames of a note that falls silent, where the short windows
    // of its harmonics still lie on it and the long ones of the note reach
    // past its end: a 2nd to 4th harmonic reading above the note for up to
    // three frames is the note; a longer run, a note under 0.3 of the
    // best there, one held for less than 60 ms, or a pitch that is no
    // harmonic of it are left as read.
    void releaseOnItsNote_data()
    {
        QTest::addColumn<int>("held");                  // frames of the note before its release
        QTest::addColumn<std::vector<double>>("note");  // the note's peak in the release frames
        QTest::addColumn<std::vector<double>>("upper"); // the peak `above` candidates higher there
        QTest::addColumn<int>("above");
        QTest::addColumn<bool>("moved");
        const std::vector<double> fourthHarmonic = {0.42, 0.43, 0.45};
        const int twoOctaves = 192;
        const int twelfth = 152; // the third harmonic
        QTest::addRow("fourth harmonic, 3 frames") << 30 << std::vector<double>{0.36, 0.31, 0.25} << fourthHarmonic
                                                   << twoOctaves << true;
        QTest::addRow("fourth harmonic, the note down to 0.375")
            << 30 << std::vector<double>{0.3, 0.23, 0.18} << std::vector<double>{0.39, 0.46, 0.48} << twoOctaves
            << true;
        QTest::addRow("third harmonic, 2 frames")
            << 30 << std::vector<double>{0.3, 0.25} << std::vector<double>{0.45, 0.45} << twelfth << true;
        QTest::addRow("octave, 1 frame") << 15 << std::vector<double>{0.21} << std::vector<double>{0.42} << 96 << true;
        QTest::addRow("4 frames") << 30 << std::vector<double>{0.36, 0.31, 0.25, 0.25}
                                  << std::vector<double>{0.42, 0.43, 0.45, 0.45} << twoOctaves << false;
        QTest::addRow("note under 0.3 of the best")
            << 30 << std::vector<double>{0.36, 0.31, 0.13} << fourthHarmonic << twoOctaves << false;
        QTest::addRow("note held 56 ms") << 14 << std::vector<double>{0.36, 0.31, 0.25} << fourthHarmonic
                                         << twoOctaves << false;
        QTest::addRow("fifth harmonic") << 30 << std::vector<double>{0.36, 0.31, 0.25} << fourthHarmonic << 223
                                        << false;
        QTest::addRow("no harmonic") << 30 << std::vector<double>{0.36, 0.31, 0.25} << fourthHarmonic << 170
                                     << false;
    }

    void releaseOnItsNote()
    {
        QFETCH(int, held);
        QFETCH(std::vector<double>, note);
        QFETCH(std::vector<double>, upper);
        QFETCH(int, above);
        QFETCH(bool, moved);
        SwipeOptions o;
        o.f0Max = 1000.0;
        const swipestage::Grid g = swipestage::grid(o);
        const size_t centre = 60;
        const auto heldFrames = static_cast<size_t>(held);
        std::vector<double> peaks = runs({{5, 0.0}, {held, 0.5}});
        std::vector<double> other(peaks.size(), 0.0);
        peaks.insert(peaks.end(), note.begin(), note.end());
        other.insert(other.end(), upper.begin(), upper.end());
        peaks.resize(peaks.size() + 5, 0.0);
        other.resize(peaks.size(), 0.0);
        const std::vector<double> f0
            = swipestage::pickPitch(peakedStrength(g, o, centre, peaks, other, static_cast<size_t>(above)), o, g);
        QCOMPARE(f0.size(), peaks.size());
        for (size_t i = 0; i < f0.size(); ++i) {
            const bool release = i >= 5 + heldFrames && i < 5 + heldFrames + note.size();
            double expected = 0.0;
            if (i >= 5 && i < 5 + heldFrames)
                expected = g.candidates[centre];
            else if (release)
                expected = g.candidates[moved ? centre : centre + static_cast<size_t>(above)];
            QVERIFY2(expected == 0.0 ? f0[i] == 0.0 : std::abs(f0[i] / expected - 1.0) < 1e-9,
                     qPrintable(QStringLiteral("frame %1: %2 Hz for %3 Hz").arg(i).arg(f0[i]).arg(expected)));
        }
    }

    void flatTopOctave_data()
    {
        QTest::addColumn<double>("f0");          // [Hz] of the cut-off samples
        QTest::addColumn<double>("odd");         // level of their weak harmonics, see clippedHarmonics()
        QTest::addColumn<int>("every");          // the harmonics not weak, see clippedHarmonics()
        QTest::addColumn<double>("lower");       // [Hz] the lower of two candidates
        QTest::addColumn<int>("octaves");        // octaves between the two
        QTest::addColumn<bool>("lowerBest");     // the lower reads 0.5, else the upper
        QTest::addColumn<double>("weaker");      // what the other reads
        QTest::addColumn<bool>("lowerIsNote");   // which of the two must come out best
        // Notes whose period lies near a whole number of samples and a half
        // (30.53, 13.56): the grid made the octave below or above best.
        QTest::addRow("262 Hz note, best an octave below") << 262.0 << 1.0 << 2 << 131.0 << 1 << true << 0.4 << false;
        QTest::addRow("262 Hz note, best an octave above") << 262.0 << 1.0 << 2 << 262.0 << 1 << false << 0.4 << true;
        QTest::addRow("590 Hz note, best an octave below") << 590.0 << 1.0 << 2 << 295.0 << 1 << true << 0.4 << false;
        // Voices whose odd harmonics and fundamental are weak, their period
        // near a whole number of samples (27.12, 44.94, 22.86), read right:
        // the octave above took their place, as in lessons cut off 20 dB over.
        QTest::addRow("295 Hz voice, odd harmonics 6 dB down") << 295.0 << 0.5 << 2 << 295.0 << 1 << true << 0.4 << true;
        QTest::addRow("178 Hz voice, odd harmonics 22 dB down") << 178.0 << 0.08 << 2 << 178.0 << 1 << true << 0.4 << true;
        QTest::addRow("350 Hz voice, odd harmonics 14 dB down") << 350.0 << 0.2 << 2 << 350.0 << 1 << true << 0.4 << true;
        // The same voices read an octave high: their odd harmonics carry too
        // little for the spectrum to say so.
        QTest::addRow("262 Hz voice, odd harmonics 20 dB down, best an octave above")
            << 262.0 << 0.1 << 2 << 262.0 << 1 << false << 0.4 << true;
        QTest::addRow("295 Hz voice, odd harmonics 14 dB down, best an octave above")
            << 295.0 << 0.2 << 2 << 295.0 << 1 << false << 0.4 << true;
        // Cut off so hard that nearly every sample is flat, the two alike
        // waveforms are nearly square waves: folded at half the period they
        // spread a little less than at the period (0.9), a note folded at
        // twice its period about three times as far.
        QTest::addRow("258 Hz voice, odd harmonics 20 dB down, best an octave above, squared")
            << 258.0 << 0.1 << 2 << 258.0 << 1 << false << 0.4 << true;
        QTest::addRow("704 Hz note, a candidate an octave below") << 704.0 << 1.0 << 2 << 352.0 << 1 << false << 0.4 << false;
        // A voice whose fourth harmonic stands out, cut off hard: four alike
        // pulses a period, read two octaves high. Its pulses spread apart
        // folded at the quarter period (176 Hz) or nearly coincide (195 Hz,
        // its period near a whole number of samples).
        QTest::addRow("176 Hz voice, harmonics not of 4 14 dB down, best two octaves above")
            << 176.0 << 0.2 << 4 << 176.0 << 2 << false << 0.4 << true;
        QTest::addRow("176 Hz voice, the same, weaker below") << 176.0 << 0.2 << 4 << 176.0 << 2 << false << 0.2 << true;
        QTest::addRow("195 Hz voice, harmonics not of 4 20 dB down, best two octaves above")
            << 195.0 << 0.1 << 4 << 195.0 << 2 << false << 0.4 << true;
        // Notes that are one waveform at the best's period keep it.
        QTest::addRow("704 Hz note, a candidate two octaves below") << 704.0 << 1.0 << 2 << 176.0 << 2 << false << 0.4 << false;
        QTest::addRow("780 Hz note, a candidate two octaves below") << 780.0 << 1.0 << 2 << 195.0 << 2 << false << 0.4 << false;
    }

    // Frames among samples cut off 20 dB over full scale, with two
    // candidates one or two octaves apart: the one that is the note's must
    // come out best in every frame.
    void flatTopOctave()
    {
        QFETCH(double, f0);
        QFETCH(double, odd);
        QFETCH(int, every);
        QFETCH(double, lower);
        QFETCH(int, octaves);
        QFETCH(bool, lowerBest);
        QFETCH(double, weaker);
        QFETCH(bool, lowerIsNote);
        const FlatTopCase c = flatTopCase(f0, odd, 20.0, lower, every);
        const auto apart = static_cast<size_t>(octaves * std::lround(1.0 / c.options.candidateStep));
        const auto high = c.low + apart;
        const swipestage::Strength s = swipestage::flatTopPeriods(
            c.x,
            peakedStrength(c.grid, c.options, c.low, std::vector<double>(c.frames, lowerBest ? 0.5 : weaker),
                           std::vector<double>(c.frames, lowerBest ? weaker : 0.5), apart),
            c.options, c.grid);
        const int wrong = framesBestElsewhere(s, c.frames, lowerIsNote ? c.low : high);
        QVERIFY2(wrong == 0, qPrintable(QStringLiteral("%1 of %2 frames elsewhere").arg(wrong).arg(c.frames - 6)));
    }

    void flatTopOctaveSteady_data()
    {
        QTest::addColumn<int>("run");   // frames of each run read an octave high
        QTest::addColumn<int>("every"); // frames from the start of one such run to the next
        QTest::addColumn<bool>("steady"); // the runs must take the note's octave
        QTest::addRow("runs of 1 among 4") << 1 << 4 << true;
        QTest::addRow("runs of 5 among 16") << 5 << 16 << true;
        QTest::addRow("runs of 16 among 50") << 16 << 50 << true;
        // Longer runs are the note's own octave leaps, and where the two
        // octaves take turns evenly neither is the note's for sure.
        QTest::addRow("runs of 17 among 50") << 17 << 50 << false;
        QTest::addRow("runs of 4 among 8") << 4 << 8 << false;
    }

    // A clipped note whose frames the octave rules leave as they are (a
    // 131 Hz note cut off 6 dB over, its period near a whole number of
    // samples) read in short runs an octave high between longer runs at its
    // pitch: those runs take the octave of most of the note's frames.
    void flatTopOctaveSteady()
    {
        QFETCH(int, run);
        QFETCH(int, every);
        QFETCH(bool, steady);
        const FlatTopCase c = flatTopCase(131.0, 1.0, 6.0, 131.0);
        std::vector<double> lower(c.frames, 0.5);
        std::vector<double> upper(c.frames, 0.4);
        for (size_t i = 0; i < c.frames; ++i) {
            if (static_cast<int>(i) % every >= every - run)
                std::swap(lower[i], upper[i]);
        }
        const swipestage::Strength s =
            swipestage::flatTopPeriods(c.x, peakedStrength(c.grid, c.options, c.low, lower, upper), c.options, c.grid);
        const int high = framesBestElsewhere(s, c.frames, c.low);
        if (steady)
            QVERIFY2(high == 0, qPrintable(QStringLiteral("%1 of %2 frames an octave high").arg(high).arg(c.frames - 6)));
        else
            QVERIFY2(high > 0, "every frame moved to the note's octave");
    }

    void formantAtTheCeiling_data()
    {
        QTest::addColumn<double>("f0");
        QTest::addColumn<double>("firstFormant");
        QTest::addRow("134 Hz, F1 1000 Hz") << 134.5 << 1000.0;
        QTest::addRow("269 Hz, F1 1000 Hz") << 269.1 << 1000.0;
        QTest::addRow("538 Hz, F1 1000 Hz") << 538.2 << 1000.0;
    }

    // An open /a/ whose first formant lies near the top of the range, in
    // white noise at 10 dB SNR: the short windows of the highest candidates
    // blur the harmonics around the formant into one lobe, whose strength
    // keeps rising to the top of the grid. It was read at 995 Hz; no frame
    // may be read more than 20 % off the note.
    void formantAtTheCeiling()
    {
        QFETCH(double, f0);
        QFETCH(double, firstFormant);
        synth::Segment tone;
        tone.duration = 0.5;
        tone.f0Start = f0;
        tone.vowel = synth::Vowel::A;
        tone.firstFormant = firstFormant;
        synth::Signal signal = synth::render(synth::withSilences({tone}, 0.2), 8000.0);
        synth::addWhiteNoise(signal, 10.0, 12345u);
        SwipeOptions o;
        o.f0Min = 60.0;
        o.f0Max = 1000.0;
        const std::vector<double> f0s = swipe(signal.x, o);
        int off = 0;
        double worst = f0;
        for (const double v : f0s) {
            if (v > 0.0 && std::abs(v / f0 - 1.0) > 0.2) {
                ++off;
                worst = std::abs(std::log(v / f0)) > std::abs(std::log(worst / f0)) ? v : worst;
            }
        }
        QVERIFY2(off == 0, qPrintable(QStringLiteral("%1 frames off, the worst at %2 Hz").arg(off).arg(worst)));
    }

    // A note held under noise (see heldStrength) whose own best holds it in
    // only half of its frames is read, from its first frame that holds it
    // to the last, at its pitch. A note an octave away may be as likely, a
    // held stretch as short as a few periods of a low pitch is what the
    // long windows of the low candidates make of noise, frames under the
    // noise floor are not heard as a pitch, and a held stretch next to a
    // note already voiced would only prolong that note: none is voiced.
    void heldNoteUnderNoise_data()
    {
        QTest::addColumn<int>("sure");
        QTest::addColumn<int>("length");
        QTest::addColumn<double>("below");
        QTest::addColumn<double>("above");
        QTest::addColumn<bool>("audible");
        QTest::addColumn<bool>("held");
        QTest::addRow("held note") << 0 << 50 << 0.0 << 0.0 << true << true;
        QTest::addRow("octave below at 0.4 of it") << 0 << 50 << 0.035 << 0.0 << true << false;
        QTest::addRow("octave above at 0.4 of it") << 0 << 50 << 0.0 << 0.035 << true << false;
        QTest::addRow("shorter than 12 periods") << 0 << 20 << 0.0 << 0.0 << true << false;
        QTest::addRow("under the noise floor") << 0 << 50 << 0.0 << 0.0 << false << false;
        QTest::addRow("after a voiced note") << 10 << 50 << 0.0 << 0.0 << true << false;
    }

    void heldNoteUnderNoise()
    {
        QFETCH(int, sure);
        QFETCH(int, length);
        QFETCH(double, below);
        QFETCH(double, above);
        QFETCH(bool, audible);
        QFETCH(bool, held);
        SwipeOptions o;
        const swipestage::Grid g = swipestage::grid(o);
        const size_t centre = 110; // 133 Hz: 12 periods are 90 ms
        const int silence = 5;
        const swipestage::Strength st = heldStrength(g, o, centre, silence, sure, length, silence, below, above);
        const std::vector<bool> heard(st.frames, audible);
        const std::vector<double> f0 = swipestage::pickPitch(st, o, g, heard);
        QCOMPARE(f0.size(), st.frames);
        const int first = silence + sure;
        const int last = first + length - 2; // the last frame holding the note
        for (int i = 0; i < static_cast<int>(f0.size()); ++i) {
            const bool voiced = (i >= silence && i < first) || (held && i >= first && i <= last);
            QVERIFY2((f0[i] > 0.0) == voiced, qPrintable(QStringLiteral("frame %1: %2 Hz").arg(i).arg(f0[i])));
            if (f0[i] > 0.0)
                QVERIFY2(std::abs(f0[i] / g.candidates[centre] - 1.0) < 1e-9, qPrintable(QString::number(f0[i])));
        }
    }

    // Notes lost under noise, none read off. In the mezzo's octave leaps on
    // /i/ under white noise nearly all of the voice's power lies in the one
    // harmonic at F1, and most notes scored no frame above 0.15 at their
    // pitch: 24 of the 32 were lost before held notes were voiced. The other
    // rows are notes the plain strength lost that the heard strength finds:
    // before it, 13, 7, 4 and 2 of these were lost.
    void notesUnderNoise_data()
    {
        QTest::addColumn<QString>("signal");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<int>("notes");
        QTest::addColumn<int>("lost");
        QTest::addRow("mezzo's leaps on /i/, white noise 10 dB") << "run_leaps_mezzo" << "white10" << 32 << 14;
        QTest::addRow("mezzo's leaps on /i/, pink noise 10 dB") << "run_leaps_mezzo" << "pink10" << 32 << 11;
        QTest::addRow("soprano's leaps on /i/, white noise 20 dB") << "run_leaps_soprano" << "snr20" << 32 << 5;
        QTest::addRow("phrases under hum, pink noise 10 dB") << "humphrase" << "pink10" << 31 << 3;
        QTest::addRow("tenor's phrase, hum 10 dB") << "singers_tenor" << "hum10" << 10 << 1;
    }

    void notesUnderNoise()
    {
        QFETCH(QString, signal);
        QFETCH(QString, condition);
        QFETCH(int, notes);
        QFETCH(int, lost);
        const std::optional<synth::Signal> rendered = synth::renderUnder(
            synth::extendedCorpus(), signal.toStdString(), condition.toStdString(), 8000.0);
        QVERIFY(rendered.has_value());
        SwipeOptions o;
        o.f0Min = 60.0;
        o.f0Max = 1000.0;
        const std::vector<double> f0 = swipe(rendered->x, o);
        const synth::NoteAccuracy accuracy
            = synth::noteAccuracy(synth::referenceF0(*rendered, o.shift), f0, o.shift / o.fs);
        QCOMPARE(accuracy.notes, size_t(notes));
        QVERIFY2(accuracy.lostNotes <= size_t(lost), qPrintable(QStringLiteral("%1 notes lost").arg(accuracy.lostNotes)));
        QCOMPARE(accuracy.flips, size_t(0));
    }

    // Frames no rule of the strengths voices are voiced where the waveform
    // repeats at the period of one of the frame's candidates, at the pitch
    // of the strength: a soprano's /i/ whose power lies in the harmonics at
    // F2 to F4 (the run's notes at 440 to 740 Hz scored no frame right
    // under white or pink noise at 10 dB without it), and a 538 Hz /a/ under
    // hum (18 frames right without it). No frame is read off by more than a
    // fifth: not the octave above of a 269 Hz /a/ whose F1 lifts its 4th
    // harmonic, whose waveform nearly repeats after half a period (read
    // there in 18 frames without the odd-harmonics check), nor a period
    // unrelated to a held 659 Hz /i/'s that reads as high as it (4/3 of its
    // pitch in 19 frames where only the shortest high period counted).
    void voicedOnTheWaveform_data()
    {
        QTest::addColumn<QList<double>>("pitches"); // [Hz], 125 ms each; one: a held note of 0.5 s
        QTest::addColumn<int>("vowel");
        QTest::addColumn<double>("firstFormant"); // [Hz]
        QTest::addColumn<double>("vibrato");      // [cents]
        QTest::addColumn<QString>("noise");
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("right"); // frames within 50 cents, at least
        const QList<double> run = {440.0, 554.4, 659.3, 740.0, 587.3, 493.9};
        const int a = static_cast<int>(synth::Vowel::A);
        const int i = static_cast<int>(synth::Vowel::I);
        QTest::addRow("/i/ run, white noise 10 dB") << run << i << 968.0 << 0.0 << "white" << 12345u << 20;
        QTest::addRow("/i/ run, pink noise 10 dB") << run << i << 968.0 << 0.0 << "pink" << 12345u << 40;
        QTest::addRow("538 Hz /a/, hum") << QList<double>{538.2} << a << 1000.0 << 35.0 << "hum" << 12345u << 40;
        QTest::addRow("269 Hz /a/, F1 on the 4th harmonic") << QList<double>{269.1} << a << 1000.0 << 35.0 << "white"
                                                            << 12345u << 0;
        // Octave leaps: under noise a frame or two inside a note read another
        // period, and a note's first frames were voiced by the strength.
        const QList<double> leaps = {440.0, 880.0, 830.6, 740.0, 659.3, 587.3, 554.4, 493.9, 440.0, 880.0};
        QTest::addRow("/i/ octave leaps, white noise 10 dB") << leaps << i << 968.0 << 0.0 << "white" << 7u << 115;
        QTest::addRow("/i/ octave leaps, pink noise 10 dB") << leaps << i << 968.0 << 0.0 << "pink" << 7u << 180;
        QTest::addRow("held 659 Hz /i/") << QList<double>{659.3} << i << 968.0 << 0.0 << "white" << 3u << 0;
    }

    void voicedOnTheWaveform()
    {
        QFETCH(QList<double>, pitches);
        QFETCH(int, vowel);
        QFETCH(double, firstFormant);
        QFETCH(double, vibrato);
        QFETCH(QString, noise);
        QFETCH(unsigned, seed);
        QFETCH(int, right);
        synth::Segment note;
        note.f0Start = pitches.front();
        note.duration = pitches.size() > 1 ? 0.125 * static_cast<double>(pitches.size()) : 0.5;
        if (pitches.size() > 1) {
            note.run = std::vector<double>(pitches.begin(), pitches.end());
            note.runGlide = 0.012;
        }
        note.vowel = static_cast<synth::Vowel>(vowel);
        note.firstFormant = firstFormant;
        note.vibratoDepth = vibrato;
        synth::Signal signal = synth::render(synth::withSilences({note}, 0.3), 8000.0);
        if (noise == QLatin1String("pink")) {
            synth::addPinkNoise(signal, 10.0, seed);
        } else {
            synth::addWhiteNoise(signal, 10.0, seed);
            if (noise == QLatin1String("hum"))
                synth::addHum(signal, -10.0);
        }
        SwipeOptions o;
        o.f0Min = 60.0;
        o.f0Max = 1000.0;
        const std::vector<double> reference = synth::referenceF0(signal, o.shift);
        const std::vector<double> f0 = swipe(signal.x, o);
        QCOMPARE(f0.size(), reference.size());
        int within = 0;
        for (size_t k = 0; k < f0.size(); ++k) {
            if (f0[k] == 0.0 || reference[k] == 0.0)
                continue;
            const double octaves = std::abs(std::log2(f0[k] / reference[k]));
            QVERIFY2(octaves < std::log2(1.2),
                     qPrintable(QStringLiteral("frame %1: %2 Hz for %3 Hz").arg(k).arg(f0[k]).arg(reference[k])));
            within += octaves < 1.0 / 24.0 ? 1 : 0;
        }
        QVERIFY2(within >= right, qPrintable(QStringLiteral("%1 frames within 50 cents").arg(within)));
    }

    // The heard strength raises a frame's voicing, not its pitch: a weak
    // note that no rule of the plain strength voices is voiced where its
    // heard strength stands out for 60 ms or more, unless the frame is under
    // the noise floor, its best lies in the top half octave of the range
    // (where a formant reads as one lobe) or the heard strength an octave
    // below reaches 0.3 of it.
    void heardOverTheNoise_data()
    {
        QTest::addColumn<double>("ceiling");
        QTest::addColumn<int>("length");
        QTest::addColumn<bool>("audible");
        QTest::addColumn<double>("subharmonic");
        QTest::addColumn<bool>("voiced");
        QTest::addRow("heard over the noise") << 400.0 << 20 << true << 0.0 << true;
        QTest::addRow("shorter than 60 ms") << 400.0 << 12 << true << 0.0 << false;
        QTest::addRow("under the noise floor") << 400.0 << 20 << false << 0.0 << false;
        QTest::addRow("in the top half octave") << 150.0 << 20 << true << 0.0 << false;
        QTest::addRow("octave below at a third of it") << 400.0 << 20 << true << 0.35 / 3.0 << false;
        QTest::addRow("octave below at a quarter of it") << 400.0 << 20 << true << 0.35 / 4.0 << true;
    }

    void heardOverTheNoise()
    {
        QFETCH(double, ceiling);
        QFETCH(int, length);
        QFETCH(bool, audible);
        QFETCH(double, subharmonic);
        QFETCH(bool, voiced);
        SwipeOptions o;
        o.f0Max = ceiling; // candidate 110 is 133 Hz (12 periods: 90 ms), over 150 / sqrt(2) Hz
        const swipestage::Grid g = swipestage::grid(o);
        const size_t centre = 110;
        const int silence = 5;
        const swipestage::Strength st = heardNoteStrength(g, o, centre, silence, length, subharmonic);
        const std::vector<double> f0 = swipestage::pickPitch(st, o, g, std::vector<bool>(st.frames, audible));
        QCOMPARE(f0.size(), st.frames);
        for (int i = 0; i < static_cast<int>(f0.size()); ++i) {
            const bool note = i >= silence && i < silence + length;
            QVERIFY2((f0[i] > 0.0) == (voiced && note), qPrintable(QStringLiteral("frame %1: %2 Hz").arg(i).arg(f0[i])));
            if (f0[i] > 0.0) // the path between the note and the noise beside it
                QVERIFY2(std::abs(std::log2(f0[i] / g.candidates[centre])) < 1.0 / 12.0, qPrintable(QString::number(f0[i])));
        }
        // Without a heard strength, the plain one alone voices nothing.
        swipestage::Strength plain = st;
        plain.heard.clear();
        const std::vector<double> none = swipestage::pickPitch(plain, o, g, std::vector<bool>(st.frames, true));
        QVERIFY(std::all_of(none.begin(), none.end(), [](double v) { return v == 0.0; }));
    }

    // The heard strength is the plain one where the take's quietest frames
    // are digital silence; under white noise at 10 dB it lifts a soprano's
    // 587 Hz /i/ at its pitch (the plain strength reads it at the noise's
    // level) and keeps the frames of noise alone near 0.
    void heardStrength()
    {
        synth::Segment note;
        note.duration = 0.5;
        note.f0Start = 587.3;
        note.vowel = synth::Vowel::I;
        note.firstFormant = 968.0;
        synth::Signal signal = synth::render(synth::withSilences({note}, 0.4), 8000.0);
        const std::vector<double> reference = synth::referenceF0(signal, 32);
        SwipeOptions o;
        o.f0Max = 1000.0;
        const swipestage::Grid g = swipestage::grid(o);
        const swipestage::Strength clean = swipestage::strength(signal.x, reference.size(), o, g);
        QVERIFY(clean.heard == clean.values);
        synth::addWhiteNoise(signal, 10.0, 12345u);
        const swipestage::Strength noisy = swipestage::strength(signal.x, reference.size(), o, g);
        QCOMPARE(noisy.heard.size(), noisy.values.size());
        const auto pitch = static_cast<size_t>(std::lround(std::log2(587.3 / o.f0Min) / o.candidateStep));
        std::vector<double> plainAtPitch, heardAtPitch, plainNoise, heardNoise;
        for (size_t i = 0; i < reference.size(); ++i) {
            const double *plain = noisy.values.data() + i * noisy.candidates;
            const double *heard = noisy.heard.data() + i * noisy.candidates;
            if (reference[i] > 0.0) {
                plainAtPitch.push_back(plain[pitch]);
                heardAtPitch.push_back(heard[pitch]);
            } else if (reference[std::max<size_t>(i, 20) - 20] == 0.0 && reference[std::min(i + 20, reference.size() - 1)] == 0.0) {
                plainNoise.push_back(*std::max_element(plain, plain + noisy.candidates));
                heardNoise.push_back(*std::max_element(heard, heard + noisy.candidates));
            }
        }
        auto median = [](std::vector<double> v) {
            std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
            return v[v.size() / 2];
        };
        QVERIFY(!plainAtPitch.empty() && !plainNoise.empty());
        const double plainNote = median(plainAtPitch);
        const double heardNote = median(heardAtPitch);
        QVERIFY2(heardNote > 1.5 * plainNote, qPrintable(QStringLiteral("%1 against %2").arg(heardNote).arg(plainNote)));
        QVERIFY2(median(heardNoise) < 0.5 * median(plainNoise),
                 qPrintable(QStringLiteral("%1 against %2").arg(median(heardNoise)).arg(median(plainNoise))));
        QVERIFY2(heardNote > 2.0 * median(heardNoise), qPrintable(QString::number(median(heardNoise))));
    }

    // A frame is heard where its level stands over the noise floor: noise
    // alone and a note 10 dB under it are not, a note 10 dB over it is; in
    // digital silence every frame with any signal is.
    void audibleFrames()
    {
        synth::Segment loud;
        loud.duration = 0.4;
        loud.f0Start = 220.0;
        synth::Segment soft = loud;
        soft.levelDb = -20.0;
        soft.levelEndDb = -20.0;
        synth::Signal signal = synth::render(synth::withSilences({loud, soft}, 0.4), 8000.0);
        const std::vector<double> reference = synth::referenceF0(signal, 32);
        SwipeOptions o;
        const std::vector<bool> clean = swipestage::audibleFrames(signal.x, reference.size(), o);
        synth::addWhiteNoise(signal, 10.0, 12345u);
        const std::vector<bool> noisy = swipestage::audibleFrames(signal.x, reference.size(), o);
        QCOMPARE(noisy.size(), reference.size());
        // Frames well inside each part (the level spans 32 ms).
        const size_t loudMiddle = static_cast<size_t>((0.4 + 0.2) * 8000.0 / 32.0);
        const size_t softMiddle = static_cast<size_t>((0.4 + 0.4 + 0.4 + 0.2) * 8000.0 / 32.0);
        const size_t pause = static_cast<size_t>(0.2 * 8000.0 / 32.0);
        QVERIFY(reference[loudMiddle] > 0.0 && reference[softMiddle] > 0.0 && reference[pause] == 0.0);
        QVERIFY(noisy[loudMiddle]);
        QVERIFY(!noisy[softMiddle]);
        QVERIFY(!noisy[pause]);
        QVERIFY(clean[loudMiddle] && clean[softMiddle] && !clean[pause]);
    }
};

QTEST_APPLESS_MAIN(TestSwipe)
#include "tst_swipe.moc"

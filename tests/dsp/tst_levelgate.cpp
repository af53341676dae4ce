// Level gate: which frames it closes, and that it drops the epochs in them.

#include "dsp/levelgate.h"

#include <QtTest>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace {

constexpr double kFs = 8000.0;
constexpr int kShift = 32;

// A 200 Hz tone of amplitude 10^(dB / 20) per 0.25 s piece.
std::vector<double> steps(const std::vector<double> &levelsDb)
{
    std::vector<double> x;
    for (const double db : levelsDb) {
        const double amplitude = 10000.0 * std::pow(10.0, db / 20.0);
        for (int i = 0; i < 2000; ++i)
            x.push_back(amplitude * std::sin(2.0 * std::numbers::pi * 200.0 * static_cast<double>(x.size()) / kFs));
    }
    return x;
}

// A piece of a take: a 200 Hz tone whose level moves from startDb to endDb
// (linear in dB), silence, or a knock: a 1500 Hz burst decaying with an 8 ms
// time constant, whose mean square over its length is at startDb.
struct Piece
{
    enum Kind { Tone, Silence, Knock } kind = Tone;
    double seconds = 0.5;
    double startDb = 0.0;
    double endDb = 0.0;
};

Piece tone(double seconds, double startDb, double endDb) { return {Piece::Tone, seconds, startDb, endDb}; }
Piece tone(double seconds, double db) { return tone(seconds, db, db); }
Piece silence(double seconds) { return {Piece::Silence, seconds, 0.0, 0.0}; }
Piece knock(double db) { return {Piece::Knock, 0.04, db, db}; }

struct Take
{
    std::vector<double> x;
    std::vector<bool> sung; // per frame: inside a tone, 40 ms away from its ends
};

Take render(const std::vector<Piece> &pieces)
{
    Take take;
    std::vector<std::pair<std::size_t, std::size_t>> tones; // [samples)
    for (const Piece &p : pieces) {
        const auto n = static_cast<std::size_t>(std::lround(p.seconds * kFs));
        const std::size_t start = take.x.size();
        std::vector<double> y(n, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            const double t = static_cast<double>(i) / kFs;
            if (p.kind == Piece::Tone) {
                const double db = p.startDb + (p.endDb - p.startDb) * static_cast<double>(i) / static_cast<double>(n);
                y[i] = std::sqrt(2.0) * 10000.0 * std::pow(10.0, db / 20.0)
                    * std::sin(2.0 * std::numbers::pi * 200.0 * static_cast<double>(start + i) / kFs);
            } else if (p.kind == Piece::Knock) {
                y[i] = std::exp(-t / 0.008) * std::sin(2.0 * std::numbers::pi * 1500.0 * t);
            }
        }
        if (p.kind == Piece::Knock) {
            double power = 0.0;
            for (const double v : y)
                power += v * v / static_cast<double>(n);
            for (double &v : y)
                v *= 10000.0 * std::pow(10.0, p.startDb / 20.0) / std::sqrt(power);
        }
        if (p.kind == Piece::Tone)
            tones.emplace_back(start, start + n);
        take.x.insert(take.x.end(), y.begin(), y.end());
    }
    const std::size_t frames = take.x.size() / kShift;
    const auto margin = static_cast<std::size_t>(0.04 * kFs);
    take.sung.assign(frames, false);
    for (std::size_t i = 0; i < frames; ++i) {
        const std::size_t at = i * kShift;
        for (const auto &[from, to] : tones)
            take.sung[i] = take.sung[i] || (at >= from + margin && at + margin < to);
    }
    return take;
}

dsp::LevelGateOptions options()
{
    dsp::LevelGateOptions o;
    o.fs = kFs;
    o.shift = kShift;
    return o;
}

} // namespace

Q_DECLARE_METATYPE(std::vector<Piece>)

class TestLevelGate : public QObject
{
    Q_OBJECT

private slots:
    void levels_data()
    {
        QTest::addColumn<double>("levelDb");
        QTest::addColumn<bool>("open");
        QTest::addRow("as loud") << 0.0 << true;
        QTest::addRow("20 dB down") << -20.0 << true;
        QTest::addRow("26 dB down") << -26.0 << true;
        QTest::addRow("40 dB down") << -40.0 << true;
        QTest::addRow("55 dB down") << -55.0 << false;
        QTest::addRow("silent") << -400.0 << false;
    }

    // The middle of the second piece, well away from the step: a level that
    // holds is singing, however far below what came before, down to near
    // silence.
    void levels()
    {
        QFETCH(double, levelDb);
        QFETCH(bool, open);
        const std::vector<double> x = steps({0.0, levelDb});
        const std::size_t frames = x.size() / kShift;
        const std::vector<bool> gate = dsp::levelGateOpen(x, frames, options());
        QCOMPARE(gate.size(), frames);
        QVERIFY(gate[frames / 4]);
        QCOMPARE(bool(gate[3 * frames / 4]), open);
    }

    void singingKept_data()
    {
        QTest::addColumn<std::vector<Piece>>("pieces");
        const std::vector<Piece> quiet = {silence(0.3), tone(0.45, -34.0), silence(0.055)};
        auto knocked = [&](double above) {
            std::vector<Piece> p = quiet;
            p.insert(p.end(), {knock(-34.0 + above), silence(0.055), tone(0.45, -34.0), silence(0.15),
                               tone(0.45, -34.0), silence(0.055), knock(-34.0 + above), silence(0.055),
                               tone(0.45, -34.0), silence(0.3)});
            return p;
        };
        // A knock, pop or click: louder than anything sung, but short.
        QTest::addRow("knock 16 dB above a quiet phrase") << knocked(16.0);
        QTest::addRow("knock 26 dB above a quiet phrase") << knocked(26.0);
        QTest::addRow("knock 30 dB above a quiet phrase") << knocked(30.0);
        // A softer passage is measured against itself, not against a louder one elsewhere.
        QTest::addRow("first half 30 dB softer, legato")
            << std::vector<Piece>{silence(0.3), tone(2.0, -30.0), tone(2.0, 0.0), silence(0.3)};
        QTest::addRow("first half 30 dB softer, notes")
            << std::vector<Piece>{silence(0.3), tone(0.45, -30.0), silence(0.15), tone(0.45, -31.0), silence(0.15),
                                  tone(0.45, -30.0), silence(0.15), tone(0.45, 0.0), silence(0.15), tone(0.45, 0.0),
                                  silence(0.3)};
        QTest::addRow("crescendo of 30 dB") << std::vector<Piece>{silence(0.3), tone(3.0, -30.0, 0.0), silence(0.3)};
        QTest::addRow("soft phrase after a pause")
            << std::vector<Piece>{silence(0.3), tone(1.0, 0.0), silence(0.3), tone(1.0, -30.0), silence(0.3)};
        QTest::addRow("soft note after a knock over silence")
            << std::vector<Piece>{silence(0.3), knock(0.0), silence(0.2), tone(1.0, -30.0), silence(0.3)};
        // Soft singing right after loud singing, louder than the reference's
        // 25 dB allows for as long as the loud singing is remembered.
        QTest::addRow("subito piano 26 dB down, legato")
            << std::vector<Piece>{silence(0.3), tone(1.5, 0.0), tone(2.0, -26.0), silence(0.3)};
        QTest::addRow("diminuendo of 30 dB over 1 s, then held")
            << std::vector<Piece>{silence(0.3), tone(0.5, 0.0), tone(1.0, 0.0, -30.0), tone(1.5, -30.0),
                                  silence(0.3)};
        QTest::addRow("diminuendo of 30 dB over 2 s, then held")
            << std::vector<Piece>{silence(0.3), tone(0.5, 0.0), tone(2.0, 0.0, -30.0), tone(1.5, -30.0),
                                  silence(0.3)};
        QTest::addRow("echo 28 dB down after a rest of 0.25 s")
            << std::vector<Piece>{silence(0.3), tone(0.45, 0.0), silence(0.1), tone(0.45, 0.0), silence(0.25),
                                  tone(0.45, -28.0), silence(0.1), tone(0.45, -28.0), silence(0.3)};
    }

    // Every sung frame stays open, whatever is louder elsewhere in the take.
    void singingKept()
    {
        QFETCH(std::vector<Piece>, pieces);
        const Take take = render(pieces);
        const std::vector<bool> gate = dsp::levelGateOpen(take.x, take.sung.size(), options());
        for (std::size_t i = 0; i < take.sung.size(); ++i) {
            if (take.sung[i])
                QVERIFY2(gate[i], qPrintable(QStringLiteral("sung frame %1 closed").arg(i)));
        }
    }

    void tailStillGated_data()
    {
        QTest::addColumn<double>("fallDbPerSecond");
        QTest::addRow("50 dB/s") << 50.0;
        // A reverberant room (60 dB in 2 s): faster than the slowest level a
        // held note may drift by.
        QTest::addRow("30 dB/s") << 30.0;
    }

    // A tail falling from its note is gated once more than 25 dB down (with
    // 3 dB of slack for the level window), its audible start is not.
    void tailStillGated()
    {
        QFETCH(double, fallDbPerSecond);
        const double seconds = 60.0 / fallDbPerSecond;
        std::vector<double> x = render({silence(0.2), tone(0.5, 0.0), tone(seconds, 0.0, -60.0)}).x;
        const std::size_t frames = x.size() / kShift;
        const std::vector<bool> gate = dsp::levelGateOpen(x, frames, options());
        const auto at = [](double t) { return static_cast<std::size_t>(t * kFs / kShift); };
        for (std::size_t i = at(0.25); i < at(0.7 + 15.0 / fallDbPerSecond); ++i)
            QVERIFY2(gate[i], qPrintable(QStringLiteral("frame %1 closed above -15 dB").arg(i)));
        for (std::size_t i = at(0.7 + 28.0 / fallDbPerSecond); i < frames; ++i)
            QVERIFY2(!gate[i], qPrintable(QStringLiteral("frame %1 open below -28 dB").arg(i)));
    }

    // The loudest part is the reference, not any absolute level.
    void relativeToLoudest()
    {
        std::vector<double> x = steps({0.0, -55.0});
        for (double &v : x)
            v *= 1e-3;
        const std::vector<bool> gate = dsp::levelGateOpen(x, x.size() / kShift, options());
        QVERIFY(gate[gate.size() / 4]);
        QVERIFY(!gate[3 * gate.size() / 4]);
    }

    void silenceClosesEverything()
    {
        const std::vector<bool> gate = dsp::levelGateOpen(std::vector<double>(4000, 0.0), 125, options());
        QCOMPARE(gate.size(), std::size_t(125));
        QVERIFY(std::none_of(gate.begin(), gate.end(), [](bool v) { return v; }));
    }

    void applyClearsFramesAndEpochs()
    {
        const std::vector<bool> open = {true, false, true};
        std::vector<double> f0 = {100.0, 110.0, 120.0};
        // Frames lie 4 ms apart: 1 ms and 9 ms belong to frames 0 and 2, 4.5 ms to frame 1.
        std::vector<double> epochs = {0.001, 0.0045, 0.009};
        dsp::applyLevelGate(open, options(), f0, epochs);
        QCOMPARE(f0, (std::vector<double>{100.0, 0.0, 120.0}));
        QCOMPARE(epochs, (std::vector<double>{0.001, 0.009}));
    }
};

QTEST_APPLESS_MAIN(TestLevelGate)
#include "tst_levelgate.moc"

// Level gate: which frames it closes, and that it drops the epochs in them.

#include "dsp/levelgate.h"

#include <QtTest>

#include <cmath>
#include <numbers>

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

dsp::LevelGateOptions options()
{
    dsp::LevelGateOptions o;
    o.fs = kFs;
    o.shift = kShift;
    return o;
}

} // namespace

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
        QTest::addRow("24 dB down") << -24.0 << true;
        QTest::addRow("26 dB down") << -26.0 << false;
        QTest::addRow("40 dB down") << -40.0 << false;
        QTest::addRow("silent") << -400.0 << false;
    }

    // The middle of the second piece, well away from the step.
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

    // The loudest part is the reference, not any absolute level.
    void relativeToLoudest()
    {
        std::vector<double> x = steps({0.0, -30.0});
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

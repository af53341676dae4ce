/*
 * Checks the series, calibration and saved copies of VADEnergyService on synthetic samples.
 * processAudioSamples turns 128-sample frames, one every 64 samples, into mean absolute amplitudes
 * A, from which U, D and V are derived. U and V need later frames, so they become final with a
 * delay, and the call returns just the V values that it made final. The series stay aligned by
 * frame index, with zeros where a value is not final. Saving must come before cropping, and
 * calibration collects its own set of values until it is full.
 */
#include "audiosignals.h"
#include "services/vadenergyservice.h"

#include <QSignalSpy>
#include <QtTest>

#include <numeric>

// The tests lean on one timing rule: V of frame n is final once frame n + 30 exists, and the first
// 15 frames never get a final value.
class TestVadEnergy : public QObject
{
    Q_OBJECT

private slots:
    void incompleteFrameWaits();
    void framesOverlapByHalf();
    void blockSplitGivesSameSeries_data();
    void blockSplitGivesSameSeries();
    void steadySignalHasNoVariation();
    void edgeFramesKeepTheirPlace();
    void cropSavedMetrics_data();
    void cropSavedMetrics();
    void savedSeriesSurviveReset();
    void thresholdFromValues_data();
    void thresholdFromValues();
    void collectingCalibrationCompletesOnce();
    void getAndClearRecentVValues();
};

void TestVadEnergy::incompleteFrameWaits()
{
    VADEnergyService vad;
    const auto x = audiosignals::constant(100, 127);
    QVERIFY(vad.processAudioSamples(x.data(), 127).empty());
    QVERIFY(vad.seriesA().empty());
    // The service kept the 127 earlier samples, so this single one completes the frame. The
    // magnitude 32768 does not fit in int16_t, so it has to be taken in a wider type.
    const int16_t one = -32768;
    vad.processAudioSamples(&one, 1);
    QCOMPARE(vad.seriesA().size(), 1u);
    // 127 x 100 + 32768 (the most negative sample counts at full size).
    QCOMPARE(vad.seriesA()[0], (127.0 * 100.0 + 32768.0) / 128.0);
    // A null pointer or a negative count returns nothing and adds no frame.
    QVERIFY(vad.processAudioSamples(nullptr, 5).empty());
    QVERIFY(vad.processAudioSamples(x.data(), -3).empty());
    QCOMPARE(vad.seriesA().size(), 1u);
}

void TestVadEnergy::framesOverlapByHalf()
{
    VADEnergyService vad;
    std::vector<int16_t> x(192, 0);
    std::fill(x.begin() + 64, x.begin() + 128, int16_t(128));
    std::fill(x.begin() + 128, x.end(), int16_t(256));
    vad.processAudioSamples(x.data(), 128);
    // Only 64 new samples are needed, because the second half of the first frame is used again.
    // Frame 0 is (64 x 0 + 64 x 128) / 128 = 64, frame 1 is (64 x 128 + 64 x 256) / 128 = 192.
    vad.processAudioSamples(x.data() + 128, 64);
    QCOMPARE(vad.seriesA(), (std::vector<double>{64.0, 192.0}));
    // V has an entry for both frames although neither is final yet.
    QCOMPARE(vad.seriesV().size(), 2u);
}

void TestVadEnergy::blockSplitGivesSameSeries_data()
{
    QTest::addColumn<int>("block");
    // The sizes cover single samples, blocks shorter than a frame that do not match the hop, one
    // sample less than a frame, and a block that completes many frames at once.
    QTest::addRow("blocks of 1") << 1;
    QTest::addRow("blocks of 100") << 100;
    QTest::addRow("blocks of 127") << 127;
    QTest::addRow("blocks of 1000") << 1000;
}

// 3008 samples make frames 0..45; V of frame 15 is the only final V, however
// the samples arrive.
void TestVadEnergy::blockSplitGivesSameSeries()
{
    QFETCH(int, block);
    const auto x = audiosignals::wobble(3008);

    VADEnergyService whole;
    const std::vector<double> once = whole.processAudioSamples(x.data(), 3008);
    QCOMPARE(once.size(), 1u);
    // The index is that of the next V still to be made final, so it is one past frame 15. Frame 45
    // needs 128 + 45 x 64 = 3008 samples, exactly the input length.
    QCOMPARE(whole.nextVIndex(), 16);
    QCOMPARE(whole.seriesA().size(), 46u);
    QVERIFY(once[0] > 0.0);
    QCOMPARE(once[0], whole.seriesV()[15]);

    VADEnergyService split;
    std::vector<double> returned;
    for (std::size_t i = 0; i < x.size(); i += static_cast<std::size_t>(block)) {
        const auto count = std::min<std::size_t>(static_cast<std::size_t>(block), x.size() - i);
        const auto values = split.processAudioSamples(x.data() + i, static_cast<int64_t>(count));
        returned.insert(returned.end(), values.begin(), values.end());
    }
    // These vector comparisons use ==, so results may not differ even by rounding when the block
    // boundaries move.
    QCOMPARE(returned, once);
    QCOMPARE(split.seriesA(), whole.seriesA());
    QCOMPARE(split.seriesU(), whole.seriesU());
    QCOMPARE(split.seriesD(), whole.seriesD());
    QCOMPARE(split.seriesV(), whole.seriesV());

    // One sample fewer and frame 45 is missing: no final V yet.
    VADEnergyService shorter;
    QVERIFY(shorter.processAudioSamples(x.data(), 3007).empty());
}

void TestVadEnergy::steadySignalHasNoVariation()
{
    VADEnergyService vad;
    std::vector<int16_t> x(6400);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = (i % 3 == 0) ? int16_t(-700) : int16_t(700);
    const auto values = vad.processAudioSamples(x.data(), static_cast<int64_t>(x.size()));
    QVERIFY(!values.empty());
    for (const double v : values)
        QCOMPARE(v, 0.0);
    const int n = static_cast<int>(vad.seriesA().size());
    for (int i = 0; i < n; ++i) {
        QCOMPARE(vad.seriesA()[i], 700.0);
        // U remains 0 both for the first 15 frames and for the newest ones, whose later neighbours
        // have not arrived.
        const bool final = i >= 15 && i < vad.nextUIndex();
        QCOMPARE(vad.seriesU()[i], final ? 700.0 : 0.0);
        QCOMPARE(vad.seriesD()[i], 0.0);
    }
}

void TestVadEnergy::edgeFramesKeepTheirPlace()
{
    VADEnergyService vad;
    const auto x = audiosignals::wobble(4000);
    const auto values = vad.processAudioSamples(x.data(), 4000);
    // The returned values end just before nextVIndex, so subtracting their count gives the frame
    // of the first one. 4000 samples make frames 0 to 60, V is final for 15 to 30, and 31 - 16 =
    // 15.
    const int firstReturned = vad.nextVIndex() - static_cast<int>(values.size());
    QCOMPARE(firstReturned, 15);
    vad.updateSavedMetrics();
    QCOMPARE(vad.savedA().size(), vad.seriesA().size());
    QCOMPARE(vad.savedU().size(), vad.seriesA().size());
    QCOMPARE(vad.savedV().size(), vad.seriesA().size());
    // The frames at the start keep zeros rather than being dropped, so one index means the same
    // frame in A, U and V.
    for (int i = 0; i < 15; ++i) {
        QCOMPARE(vad.savedU()[i], 0.0);
        QCOMPARE(vad.savedV()[i], 0.0);
        QVERIFY(vad.savedA()[i] > 0.0);
    }
}

void TestVadEnergy::cropSavedMetrics_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("length");
    // The end is exclusive and both ends are clamped, so 5 to 1000 keeps 95 of 100 frames. Unlike
    // in the autocorrelation service, a range that selects nothing (start at the end, empty or
    // inverted) leaves the saved series whole.
    QTest::addRow("inner range") << 5 << 20 << 5 << 15;
    QTest::addRow("end beyond") << 5 << 1000 << 5 << 95;
    QTest::addRow("start at end") << 100 << 120 << 0 << 100;
    QTest::addRow("empty range") << 7 << 7 << 0 << 100;
    QTest::addRow("inverted range") << 30 << 10 << 0 << 100;
    QTest::addRow("negative start") << -5 << 10 << 0 << 10;
}

void TestVadEnergy::cropSavedMetrics()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, first);
    QFETCH(int, length);
    // 100 frames: 128 + 99 x 64 samples.
    VADEnergyService vad;
    const auto x = audiosignals::wobble(128 + 99 * 64);
    vad.processAudioSamples(x.data(), static_cast<int64_t>(x.size()));
    QCOMPARE(vad.seriesA().size(), 100u);
    vad.updateSavedMetrics();
    vad.cropSavedMetrics(start, end);
    QCOMPARE(static_cast<int>(vad.savedA().size()), length);
    QCOMPARE(static_cast<int>(vad.savedU().size()), length);
    QCOMPARE(static_cast<int>(vad.savedV().size()), length);
    for (int i = 0; i < length; ++i) {
        QCOMPARE(vad.savedA()[i], vad.seriesA()[first + i]);
        QCOMPARE(vad.savedU()[i], vad.seriesU()[first + i]);
        QCOMPARE(vad.savedV()[i], vad.seriesV()[first + i]);
    }
}

void TestVadEnergy::savedSeriesSurviveReset()
{
    VADEnergyService vad;
    vad.setOnThreshold(10.0);
    vad.setOffThreshold(9.0);
    vad.setCalibratedThreshold(10.0);
    const auto x = audiosignals::wobble(4000);
    vad.processAudioSamples(x.data(), 4000);
    vad.updateSavedMetrics();
    // A copy, so that the check after the reset compares with the values from before it.
    const auto saved = vad.savedA();
    vad.reset();
    QVERIFY(vad.seriesA().empty());
    QVERIFY(vad.seriesV().empty());
    QCOMPARE(vad.nextUIndex(), 0);
    QCOMPARE(vad.nextVIndex(), 0);
    QCOMPARE(vad.savedA(), saved);
    // The reset clears the live series and indices but keeps all three thresholds.
    QCOMPARE(vad.onThreshold(), 10.0);
    QCOMPARE(vad.offThreshold(), 9.0);
    QCOMPARE(vad.calibratedThreshold(), 10.0);
}

void TestVadEnergy::thresholdFromValues_data()
{
    QTest::addColumn<std::vector<double>>("values");
    QTest::addColumn<double>("threshold");
    std::vector<double> oneToTwenty(20);
    std::iota(oneToTwenty.begin(), oneToTwenty.end(), 1.0);
    std::vector<double> oneToTen(10);
    std::iota(oneToTen.begin(), oneToTen.end(), 1.0);
    std::vector<double> oneToForty(40);
    // Filling through reverse iterators gives 40 down to 1, so this row passes only if the values
    // are ranked and not taken in their given order.
    std::iota(oneToForty.rbegin(), oneToForty.rend(), 1.0);
    std::vector<double> oneToFifty(50);
    std::iota(oneToFifty.begin(), oneToFifty.end(), 1.0);
    // An empty set yields a fixed 50000. The other rows fit three times the value of rank 0.95 x
    // n, rounded up: for 50 values 47.5 becomes 48, and 3 x 48 = 144.
    QTest::addRow("none") << std::vector<double>{} << 50000.0;
    QTest::addRow("single value") << std::vector<double>{7.5} << 22.5;
    QTest::addRow("1..10: the largest") << oneToTen << 30.0;
    QTest::addRow("1..20: the 19th") << oneToTwenty << 57.0;
    QTest::addRow("40..1: the 38th") << oneToForty << 114.0;
    QTest::addRow("1..50: the 48th") << oneToFifty << 144.0;
}

void TestVadEnergy::thresholdFromValues()
{
    QFETCH(std::vector<double>, values);
    QFETCH(double, threshold);
    QCOMPARE(VADEnergyService::calculateThresholdFromValues(values), threshold);
}

void TestVadEnergy::collectingCalibrationCompletesOnce()
{
    VADEnergyService vad;
    // The spy must be connected before the 50th value, as the signal is emitted during that call.
    QSignalSpy spy(&vad, &VADEnergyService::calibrationFinished);
    for (int i = 1; i < 50; ++i)
        QVERIFY(!vad.addCalibrationFrame(i));
    QVERIFY(spy.isEmpty());
    QVERIFY(vad.addCalibrationFrame(50));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(spy.at(0).at(0).toDouble(), 144.0);
    QCOMPARE(vad.calibratedThreshold(), 144.0);
    // Once the set is full, further values are ignored: the call returns false, emits nothing and
    // leaves the threshold alone, even for a value as large as 1000.
    QVERIFY(!vad.addCalibrationFrame(1000.0));
    QCOMPARE(spy.size(), 1);
    QCOMPARE(vad.calibratedThreshold(), 144.0);

    // A reset collects afresh; the threshold stays until the next set is full.
    vad.reset();
    QVERIFY(!vad.addCalibrationFrame(1.0));
    QCOMPARE(vad.calibratedThreshold(), 144.0);
}

void TestVadEnergy::getAndClearRecentVValues()
{
    VADEnergyService vad;
    const auto x = audiosignals::wobble(4000);
    vad.processAudioSamples(x.data(), 4000);
    // Fills savedV first; otherwise the check that it is empty afterwards would prove nothing.
    vad.updateSavedMetrics();
    const auto live = vad.seriesV();
    // The call returns the live V series and empties both it and savedV. Saved A is kept, so the
    // saved series no longer have equal lengths.
    QCOMPARE(vad.getAndClearRecentVValues(), live);
    QVERIFY(vad.seriesV().empty());
    QVERIFY(vad.savedV().empty());
    QVERIFY(!vad.savedA().empty());
}

QTEST_GUILESS_MAIN(TestVadEnergy)
#include "tst_vadenergy.moc"

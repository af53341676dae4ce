/*
 * Tests how AudioApi derives voice-detection thresholds by listening to the room. Rule tests feed
 * hand-made numbers straight to VadCalibration; the others run a whole calibration on an AudioApi
 * whose microphone is a FakeAudioDevices object. Settings go to a file in a temporary directory
 * before the AudioApi is built, then the calibrate call blocks while it still runs the event loop,
 * so timers set beforehand can cancel, destroy or unplug in the middle. Results come back as
 * signals and log lines. Expected values are recomputed by running separate detectors over the
 * same samples, not written down as constants.
 */
#include "audiosignals.h"
#include "audiotestsupport.h"
#include "fakeaudiodevices.h"
#include "logcapture.h"
#include "services/vadautocorrelationservice.h"
#include "services/vadcalibration.h"
#include "services/vadenergyservice.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <algorithm>

namespace {

// What a calibration's fresh detectors make of the same samples.
std::vector<double> energyValues(const std::vector<int16_t> &x)
{
    // The detector is local, so nothing from an earlier signal reaches this result. It gets the
    // samples in one call, while the calibration receives them in chunks; comparing the two
    // therefore also checks that chunking leaves the values unchanged.
    VADEnergyService detector;
    return detector.processAudioSamples(x.data(), static_cast<int64_t>(x.size()));
}

// The two series a calibration draws on: u goes into autocorrelationThreshold() and r0 into
// energyGate().
struct AutocorrelationSeries
{
    std::vector<double> u;
    std::vector<double> r0;
};

// The F0 limits must match autoCorrMinF0 and autoCorrMaxF0 in the settings of the calibration
// under test, otherwise the expected series come from a different pitch range.
AutocorrelationSeries autocorrelationSeries(const std::vector<int16_t> &x, double minF0, double maxF0)
{
    VADAutocorrelationService detector;
    // Gate and pitch range are set before the samples go in, because the series are built while
    // processing. The gate is zero since the calibration itself is what derives a gate from R0.
    detector.setEnergyGate(0.0);
    detector.setMinF0(minF0);
    detector.setMaxF0(maxF0);
    detector.processAudioSamples(x.data(), static_cast<int64_t>(x.size()));
    return {detector.seriesU(), detector.seriesR0()};
}

} // namespace

// Qt Test runs the private slots as tests, apart from the reserved names initTestCase, init and
// cleanup. A slot ending in _data fills the table for the slot of the same name, which then runs
// once per row, with init() and cleanup() around each run.
class TestAudioCalibration : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { AudioDataDir::setUpApplication(); }
    void init();
    void cleanup();

    void energyThresholdRule_data();
    void energyThresholdRule();
    void autocorrelationThresholdRule_data();
    void autocorrelationThresholdRule();
    void energyGateRule_data();
    void energyGateRule();

    void energyCalibration();
    void quietRoomRaisesEnergyThresholdToOne();
    void roomTooLoudForSinging_data();
    void roomTooLoudForSinging();
    void timeWithoutValuesKeepsSetting_data();
    void timeWithoutValuesKeepsSetting();
    void autocorrelationCalibration();
    void autocorrelationOnSilence();
    void noMicrophoneKeepsStoredThresholds();
    void refusedWhileRecording();
    void objectDestroyedDuringCalibration();
    void cancelEndsCalibrationWithoutResult_data();
    void cancelEndsCalibrationWithoutResult();
    void lostMicrophoneEndsCalibrationEarly();

private:
    // Recreated for each run, so settings written by one test or data row don't carry over to the
    // next.
    std::unique_ptr<AudioDataDir> m_dir;
    // Shared with the AudioApi under test: the test sets the feed and failures through this
    // pointer and afterwards inspects the capture sources that the api opened.
    std::shared_ptr<FakeAudioDevices> m_devices;
};

// The directory has to exist before writeSettings() stores into it. The 200 ms keep the blocking
// calibrations short; tests that need another duration write the settings again before they
// calibrate.
void TestAudioCalibration::init()
{
    m_dir = std::make_unique<AudioDataDir>();
    m_devices = std::make_shared<FakeAudioDevices>();
    AudioDataDir::writeSettings([](AppSettings &s) { s.vadCalibrationDurationMs = 200; });
}

// Each AudioApi is gone by now, since the tests keep it on their own stack or delete it during the
// calibration.
void TestAudioCalibration::cleanup()
{
    m_devices.reset();
    m_dir.reset();
}

// Both filled rows have 18 low values and 2 high ones, and the result follows the high ones: 3 x
// 500 = 1500. The mean of the loud row is (18 x 100 + 2 x 500) / 20 = 140 and would give 420, so a
// rule built on the mean fails here. In the small row 3 x 0.2 = 0.6 lies under the lower limit of
// 1.
void TestAudioCalibration::energyThresholdRule_data()
{
    QTest::addColumn<std::vector<double>>("values");
    QTest::addColumn<double>("threshold");
    std::vector<double> small(20, 0.1);
    small[18] = small[19] = 0.2;
    std::vector<double> loud(20, 100.0);
    loud[18] = loud[19] = 500.0;
    QTest::addRow("3 x 0.2 raised to 1") << small << 1.0;
    QTest::addRow("3 x 500") << loud << 1500.0;
    QTest::addRow("none: the setting") << std::vector<double>{} << 7777.0;
}

// 7777 is the stored setting handed in as fallback; it matches the expected value of the row
// without values and none of the others.
void TestAudioCalibration::energyThresholdRule()
{
    QFETCH(std::vector<double>, values);
    QFETCH(double, threshold);
    QCOMPARE(VadCalibration::energyThreshold(values, 7777.0), threshold);
}

// The result is held between 0.2 and 0.6. Two values with mean 0.1 end at the lower limit, a mean
// of 0.3 gives 0.35 with k = 1 but reaches the upper limit with k = 2. The fallback of 0.9 lies
// above that limit on purpose: with no values the setting comes back as it is, without clamping.
void TestAudioCalibration::autocorrelationThresholdRule_data()
{
    QTest::addColumn<std::vector<double>>("u");
    QTest::addColumn<double>("k");
    QTest::addColumn<double>("threshold");
    QTest::addRow("0.1: raised to 0.2") << std::vector<double>{0.05, 0.15} << 1.0 << 0.2;
    QTest::addRow("0.3: 0.35") << std::vector<double>{0.3, 0.3, 0.3} << 1.0 << 0.35;
    QTest::addRow("0.7: lowered to 0.6") << std::vector<double>{0.7} << 1.0 << 0.6;
    QTest::addRow("0.3 with k 2: lowered to 0.6") << std::vector<double>{0.3} << 2.0 << 0.6;
    QTest::addRow("none: the setting, unclamped") << std::vector<double>{} << 1.0 << 0.9;
}

// The count must equal the number of values passed in, zero for the empty row, because the log
// line reports it as the number of frames.
void TestAudioCalibration::autocorrelationThresholdRule()
{
    QFETCH(std::vector<double>, u);
    QFETCH(double, k);
    QFETCH(double, threshold);
    const VadCalibration::Result result = VadCalibration::autocorrelationThreshold(u, k, 0.9);
    QVERIFY(qFuzzyCompare(result.value, threshold));
    QCOMPARE(result.count, u.size());
}

// The gate is the larger of 1.5 x mean and mean + 3 x deviation, but at least 0.0001. For {0, 2}
// the mean is 1 and the deviation 1, so 1 + 3 = 4 beats 1.5. The deviation divides by n; dividing
// by n - 1 would give about 1.41 and fail the row. For four equal values the deviation is 0 and
// 1.5 x 1 wins.
void TestAudioCalibration::energyGateRule_data()
{
    QTest::addColumn<std::vector<double>>("r0");
    QTest::addColumn<double>("gate");
    QTest::addColumn<double>("deviation");
    QTest::addRow("steady: 1.5 x mean") << std::vector<double>{1, 1, 1, 1} << 1.5 << 0.0;
    QTest::addRow("spread: mean + 3 sd") << std::vector<double>{0, 2} << 4.0 << 1.0;
    QTest::addRow("silence: the floor") << std::vector<double>{0, 0, 0} << 0.0001 << 0.0;
    QTest::addRow("none: the setting") << std::vector<double>{} << 0.02 << 0.0;
}

void TestAudioCalibration::energyGateRule()
{
    QFETCH(std::vector<double>, r0);
    QFETCH(double, gate);
    QFETCH(double, deviation);
    const VadCalibration::Result result = VadCalibration::energyGate(r0, 0.02);
    QCOMPARE(result.value, gate);
    QCOMPARE(result.deviation, deviation);
}

// The whole path for the energy detector: samples, chunks, detector values, threshold, signal and
// log. The expected threshold uses all 8000 samples, so the complete feed must arrive within the
// 200 ms from init().
void TestAudioCalibration::energyCalibration()
{
    const auto noise = audiosignals::wobble(8000);
    m_devices->captureFeed = audiosignals::bytes(noise);
    // A chunk of 777 bytes holds 388 samples and the first byte of the next one. That byte has to
    // be kept and joined with the following chunk, or the samples after it are read shifted by one
    // byte.
    m_devices->captureFeedChunk = 777; // odd: samples split between chunks
    AudioApi api(m_devices);
    QSignalSpy finished(&api, &AudioApi::calibrationFinishedEnergy);
    QSignalSpy gate(&api, &AudioApi::calibrationEnergyGateChanged);
    QSignalSpy unavailable(&api, &AudioApi::calibrationMicrophoneUnavailable);
    // Created after the AudioApi, directly before the call, so that the first captured message is
    // the calibration's own start line.
    const LogCapture log;
    api.calibrateVadEnergy();
    QCOMPARE(finished.size(), 1);
    QVERIFY(gate.isEmpty());
    QVERIFY(unavailable.isEmpty());
    const std::vector<double> values = energyValues(noise);
    // The fallback of 0 and the check for more than 1 make sure that the expected value was really
    // measured and is neither the fallback nor the lower limit.
    const double expected = VadCalibration::energyThreshold(values, 0.0);
    QVERIFY(expected > 1.0);
    QCOMPARE(finished.at(0).at(0).toDouble(), expected);
    const QStringList messages = log.messages();
    QCOMPARE(messages.first(), QStringLiteral("Start: calibrateVad"));
    QCOMPARE(messages.last(), QStringLiteral("Finish: calibrateVad"));
    QVERIFY(messages.contains(
        QStringLiteral("Calibration done: threshold= %1  (from %2 frames)").arg(expected).arg(values.size())));
    // The object's own take and detectors are untouched.
    QVERIFY(!api.isRecording());
    // A calibration listens through a source and detectors of its own, so values and audio of a
    // take must not appear in the api.
    QVERIFY(api.getVadA().isEmpty());
    QVERIFY(api.captureBuffer().isEmpty());
    const QPointer<FakeCaptureSource> source = m_devices->lastCapture();
    QCOMPARE(source->stopCount(), 1);
    // Objects released with deleteLater() are destroyed by a DeferredDelete event, which is sent
    // by hand here because the test function runs no event loop of its own. The QPointer turns
    // null once the source is really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(source.isNull());
}

// Silence does deliver values, unlike a calibration without frames: the result is the lower limit
// of 1, not the stored setting.
void TestAudioCalibration::quietRoomRaisesEnergyThresholdToOne()
{
    m_devices->captureFeed = audiosignals::bytes(audiosignals::constant(0, 6000));
    AudioApi api(m_devices);
    QSignalSpy finished(&api, &AudioApi::calibrationFinishedEnergy);
    api.calibrateVadEnergy();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toDouble(), 1.0);
}

// A room whose threshold lies above what singing reaches is reported before
// the result, which is still the measured threshold.
void TestAudioCalibration::roomTooLoudForSinging_data()
{
    // wobble() stays within 5500 either way, so a scale of 0.02 leaves peaks of at most 110, while
    // 1.0 keeps the signal as it is.
    QTest::addColumn<double>("scale");
    QTest::addColumn<bool>("tooLoud");
    QTest::addRow("quiet") << 0.02 << false;
    QTest::addRow("loud") << 1.0 << true;
}

void TestAudioCalibration::roomTooLoudForSinging()
{
    QFETCH(double, scale);
    QFETCH(bool, tooLoud);
    std::vector<int16_t> noise = audiosignals::wobble(8000);
    for (int16_t &s : noise)
        s = static_cast<int16_t>(std::clamp(s * scale, -32768.0, 32767.0));
    m_devices->captureFeed = audiosignals::bytes(noise);
    AudioApi api(m_devices);
    QSignalSpy finished(&api, &AudioApi::calibrationFinishedEnergy);
    QSignalSpy loud(&api, &AudioApi::calibrationRoomTooLoud);
    api.calibrateVadEnergy();
    QCOMPARE(finished.size(), 1);
    QCOMPARE(loud.size(), tooLoud ? 1 : 0);
    QCOMPARE(finished.at(0).at(0).toDouble(), VadCalibration::energyThreshold(energyValues(noise), 0.0));
    // Ties the table to the limit itself: if kLoudestRoomThreshold or the detector changes so that
    // a row falls on the other side, this line fails and the scales need a new choice.
    QCOMPARE(finished.at(0).at(0).toDouble() > VadCalibration::kLoudestRoomThreshold, tooLoud);
}

void TestAudioCalibration::timeWithoutValuesKeepsSetting_data()
{
    QTest::addColumn<int>("duration");
    QTest::addRow("0 ms") << 0;
    QTest::addRow("negative") << -500;
}

void TestAudioCalibration::timeWithoutValuesKeepsSetting()
{
    QFETCH(int, duration);
    // Replaces the settings from init(). The three stored values are unusual numbers, so each
    // expected result can be traced to its own setting.
    AudioDataDir::writeSettings([duration](AppSettings &s) {
        s.vadCalibrationDurationMs = duration;
        s.vadThreshold = 12345.0;
        s.autoCorrThreshold = 0.33;
        s.autoCorrEnergyThreshold = 0.05;
    });
    AudioApi api(m_devices);
    QSignalSpy energy(&api, &AudioApi::calibrationFinishedEnergy);
    const LogCapture log;
    api.calibrateVadEnergy();
    QCOMPARE(energy.size(), 1);
    QCOMPARE(energy.at(0).at(0).toDouble(), 12345.0);
    QVERIFY(log.contains(QStringLiteral("Calibration done: threshold= 12345  (from 0 frames)")));

    // Both signals write into one list, which checks their order as well as their values: the gate
    // has to come before the threshold. Two separate spies could not show that.
    QStringList order;
    connect(&api, &AudioApi::calibrationEnergyGateChanged, this,
            [&order](double v) { order << QStringLiteral("gate %1").arg(v); });
    connect(&api, &AudioApi::calibrationFinishedAutocorrelation, this,
            [&order](double v) { order << QStringLiteral("threshold %1").arg(v); });
    api.calibrateVadAutocorrelation();
    QCOMPARE(order, (QStringList{QStringLiteral("gate 0.05"), QStringLiteral("threshold 0.33")}));
    QVERIFY(log.contains(QStringLiteral("Autocorrelation calibration: no U(n) values collected, using default threshold")));
    QVERIFY(log.contains(QStringLiteral("No R0 values collected for energy threshold, using default:  0.05")));
}

void TestAudioCalibration::autocorrelationCalibration()
{
    // With k = 0.5 the threshold for this signal falls between the limits 0.2 and 0.6. At a limit,
    // the comparison below would pass for many wrong series.
    AudioDataDir::writeSettings([](AppSettings &s) {
        s.vadCalibrationDurationMs = 200;
        s.autoCorrMinF0 = 80.0;
        s.autoCorrMaxF0 = 300.0;
        s.autoCorrThresholdK = 0.5;
    });
    // A faint hum with a little noise.
    auto x = audiosignals::sine(150.0, 8000.0, 6400, 300.0);
    // The sum fits into 16 bits: the hum reaches 300 and the noise at most 5500 / 20 = 275,
    // together 575. The hum's 150 Hz lie inside the 80 to 300 Hz search range.
    const auto noise = audiosignals::wobble(6400);
    for (std::size_t i = 0; i < x.size(); ++i)
        x[i] = static_cast<int16_t>(x[i] + noise[i] / 20);
    m_devices->captureFeed = audiosignals::bytes(x);
    // Odd again, so a sample is split between chunks on this path too: 1001 bytes are 500 samples
    // and one byte.
    m_devices->captureFeedChunk = 1001;
    AudioApi api(m_devices);
    QStringList order;
    double gate = 0.0;
    double threshold = 0.0;
    connect(&api, &AudioApi::calibrationEnergyGateChanged, this, [&](double v) {
        order << QStringLiteral("gate");
        gate = v;
    });
    connect(&api, &AudioApi::calibrationFinishedAutocorrelation, this, [&](double v) {
        order << QStringLiteral("threshold");
        threshold = v;
    });
    const LogCapture log;
    api.calibrateVadAutocorrelation();
    QCOMPARE(order, (QStringList{QStringLiteral("gate"), QStringLiteral("threshold")}));
    const AutocorrelationSeries series = autocorrelationSeries(x, 80.0, 300.0);
    const auto expectedThreshold = VadCalibration::autocorrelationThreshold(series.u, 0.5, 0.0);
    const auto expectedGate = VadCalibration::energyGate(series.r0, 0.0);
    QCOMPARE(threshold, expectedThreshold.value);
    QCOMPARE(gate, expectedGate.value);
    QVERIFY(threshold > 0.2 && threshold < 0.6);
    // The quotes around the numbers belong to the message, as QDebug prints a QString in quotes.
    // The numbers are formatted to text first, which fixes the decimals: four here, six in the
    // gate line.
    const QString thresholdLine = QStringLiteral("Autocorrelation calibration: mean U(n)= \"%1\"  threshold= \"%2\"  (from %3 frames)")
                                      .arg(QString::number(expectedThreshold.mean, 'f', 4),
                                           QString::number(expectedThreshold.value, 'f', 4))
                                      .arg(series.u.size());
    QVERIFY2(log.contains(thresholdLine), qPrintable(log.messages().join(QLatin1Char('\n'))));
    const QString gateLine =
        QStringLiteral("Energy threshold from R0 values: mean R0= \"%1\"  stddev R0= \"%2\"  energyThreshold= \"%3\"  (from %4 frames)")
            .arg(QString::number(expectedGate.mean, 'f', 6), QString::number(expectedGate.deviation, 'f', 6),
                 QString::number(expectedGate.value, 'f', 6))
            .arg(series.r0.size());
    QVERIFY2(log.contains(gateLine), qPrintable(log.messages().join(QLatin1Char('\n'))));
    QCOMPARE(log.messages().last(), QStringLiteral("Finish: calibrateVadAutocorrelation"));
}

// With silence both results end at their lower limits, 0.0001 for the gate and 0.2 for the
// threshold.
void TestAudioCalibration::autocorrelationOnSilence()
{
    m_devices->captureFeed = audiosignals::bytes(audiosignals::constant(0, 4000));
    AudioApi api(m_devices);
    QSignalSpy gate(&api, &AudioApi::calibrationEnergyGateChanged);
    QSignalSpy threshold(&api, &AudioApi::calibrationFinishedAutocorrelation);
    api.calibrateVadAutocorrelation();
    QCOMPARE(gate.size(), 1);
    QCOMPARE(threshold.size(), 1);
    QCOMPARE(gate.at(0).at(0).toDouble(), 0.0001);
    QCOMPARE(threshold.at(0).at(0).toDouble(), 0.2);
}

void TestAudioCalibration::noMicrophoneKeepsStoredThresholds()
{
    AudioDataDir::writeSettings([](AppSettings &s) {
        s.vadThreshold = 4321.0;
        s.autoCorrThreshold = 0.42;
    });
    // Opening the microphone fails for both calibrations. Each must still finish with its stored
    // threshold, so a caller waiting for the finished signal is not left hanging, but no gate is
    // reported.
    m_devices->captureFails = true;
    AudioApi api(m_devices);
    QSignalSpy energy(&api, &AudioApi::calibrationFinishedEnergy);
    QSignalSpy gate(&api, &AudioApi::calibrationEnergyGateChanged);
    QSignalSpy threshold(&api, &AudioApi::calibrationFinishedAutocorrelation);
    QStringList order;
    connect(&api, &AudioApi::calibrationMicrophoneUnavailable, &api, [&order] { order << QStringLiteral("unavailable"); });
    connect(&api, &AudioApi::calibrationFinishedEnergy, &api, [&order] { order << QStringLiteral("energy"); });
    connect(&api, &AudioApi::calibrationFinishedAutocorrelation, &api,
            [&order] { order << QStringLiteral("autocorrelation"); });
    const LogCapture log;
    api.calibrateVadEnergy();
    api.calibrateVadAutocorrelation();
    // The dialog learns of the missing microphone before each fallback result.
    QCOMPARE(order, QStringList({QStringLiteral("unavailable"), QStringLiteral("energy"), QStringLiteral("unavailable"),
                                 QStringLiteral("autocorrelation")}));
    QCOMPARE(energy.size(), 1);
    QCOMPARE(energy.at(0).at(0).toDouble(), 4321.0);
    QVERIFY(gate.isEmpty());
    QCOMPARE(threshold.size(), 1);
    QCOMPARE(threshold.at(0).at(0).toDouble(), 0.42);
    QVERIFY(log.contains(QStringLiteral("Finish: calibrateVad - Failed to open audio device")));
    QVERIFY(log.contains(QStringLiteral("Finish: calibrateVadAutocorrelation - Failed to open audio device")));
    QVERIFY(log.contains(QStringLiteral("Energy calibration could not open the microphone; keeping the stored threshold 4321")));
    QVERIFY(log.contains(
        QStringLiteral("Autocorrelation calibration could not open the microphone; keeping the stored threshold 0.42")));
}

void TestAudioCalibration::refusedWhileRecording()
{
    AudioApi api(m_devices);
    // The recording has already opened one capture source. The count of one at the end shows that
    // the refused calibrations did not open a second.
    api.startRecording();
    QSignalSpy energy(&api, &AudioApi::calibrationFinishedEnergy);
    QSignalSpy threshold(&api, &AudioApi::calibrationFinishedAutocorrelation);
    QSignalSpy gate(&api, &AudioApi::calibrationEnergyGateChanged);
    const LogCapture log;
    api.calibrateVadEnergy();
    api.calibrateVadAutocorrelation();
    QVERIFY(energy.isEmpty() && threshold.isEmpty() && gate.isEmpty());
    QVERIFY(log.contains(QStringLiteral("Finish: calibrateVad - Already recording, skipping")));
    QVERIFY(log.contains(QStringLiteral("Finish: calibrateVadAutocorrelation - Already recording, skipping")));
    QCOMPARE(m_devices->captures().size(), 1);
}

// The dialog owning the object may go away while the calibration waits.
void TestAudioCalibration::objectDestroyedDuringCalibration()
{
    // The 60 s are far more than the test allows: returning in under 30 s proves that the deletion
    // ended the wait, not the timer running out.
    AudioDataDir::writeSettings([](AppSettings &s) { s.vadCalibrationDurationMs = 60000; });
    m_devices->captureFeed = audiosignals::bytes(audiosignals::wobble(4000));
    for (const bool energy : {true, false}) {
        auto *api = new AudioApi(m_devices);
        QSignalSpy finishedEnergy(api, &AudioApi::calibrationFinishedEnergy);
        QSignalSpy finishedCorrelation(api, &AudioApi::calibrationFinishedAutocorrelation);
        // Fires inside the event loop of the calibrate call, so the object dies while its own
        // method is still on the stack. That method must return without touching a member, and api
        // must not be used after the call. The spies keep their own lists and can still be read.
        QTimer::singleShot(50, api, [api] { delete api; });
        QElapsedTimer clock;
        clock.start();
        if (energy)
            api->calibrateVadEnergy();
        else
            api->calibrateVadAutocorrelation();
        QVERIFY(clock.elapsed() < 30000);
        QVERIFY(finishedEnergy.isEmpty());
        QVERIFY(finishedCorrelation.isEmpty());
    }
}

// A cancel ends the listening at once and reports no threshold, so the
// stored ones stay; the object calibrates normally afterwards.
void TestAudioCalibration::cancelEndsCalibrationWithoutResult_data()
{
    QTest::addColumn<bool>("energy");
    QTest::addRow("energy") << true;
    QTest::addRow("autocorrelation") << false;
}

void TestAudioCalibration::cancelEndsCalibrationWithoutResult()
{
    QFETCH(bool, energy);
    AudioDataDir::writeSettings([](AppSettings &s) { s.vadCalibrationDurationMs = 60000; });
    m_devices->captureFeed = audiosignals::bytes(audiosignals::wobble(4000));
    AudioApi api(m_devices);
    QSignalSpy finishedEnergy(&api, &AudioApi::calibrationFinishedEnergy);
    QSignalSpy gate(&api, &AudioApi::calibrationEnergyGateChanged);
    QSignalSpy finishedCorrelation(&api, &AudioApi::calibrationFinishedAutocorrelation);
    QSignalSpy cancelled(&api, &AudioApi::calibrationCancelled);
    // Set before the blocking call, as nothing after that call runs until the calibration has
    // ended.
    QTimer::singleShot(50, &api, [&api] { api.cancelCalibration(); });
    const LogCapture log;
    QElapsedTimer clock;
    clock.start();
    if (energy)
        api.calibrateVadEnergy();
    else
        api.calibrateVadAutocorrelation();
    QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(cancelled.size(), 1);
    QVERIFY(finishedEnergy.isEmpty() && gate.isEmpty() && finishedCorrelation.isEmpty());
    QVERIFY(log.contains(QStringLiteral("Calibration cancelled; the stored thresholds stay")));
    // Checked before the second calibration, because lastCapture() refers to a new source from
    // then on.
    QCOMPARE(m_devices->lastCapture()->stopCount(), 1);

    // Outside a calibration a cancel does nothing, and the next calibration
    // runs its whole time.
    api.cancelCalibration();
    // The same api object goes on with a short duration. It must not carry the earlier cancel, or
    // the stray one just above, into this run.
    AudioDataDir::writeSettings([](AppSettings &s) { s.vadCalibrationDurationMs = 200; });
    if (energy)
        api.calibrateVadEnergy();
    else
        api.calibrateVadAutocorrelation();
    // Still the one signal from the first run. Both finished lists were empty after the cancel, so
    // the sum of one below comes from the second calibration alone.
    QCOMPARE(cancelled.size(), 1);
    QCOMPARE(finishedEnergy.size() + finishedCorrelation.size(), 1);
}

// The microphone failing mid-calibration ends the listening with what it
// delivered, rather than waiting out the whole time.
void TestAudioCalibration::lostMicrophoneEndsCalibrationEarly()
{
    AudioDataDir::writeSettings([](AppSettings &s) {
        s.vadCalibrationDurationMs = 60000;
        s.vadThreshold = 4321.0;
    });
    AudioApi api(m_devices);
    QSignalSpy finishedEnergy(&api, &AudioApi::calibrationFinishedEnergy);
    // The source is looked up when the timer fires, since it does not exist until the calibration
    // has opened the microphone.
    QTimer::singleShot(50, &api, [this] { m_devices->lastCapture()->fail(QStringLiteral("unplugged")); });
    const LogCapture log;
    QElapsedTimer clock;
    clock.start();
    api.calibrateVadEnergy();
    QVERIFY2(clock.elapsed() < 30000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(finishedEnergy.size(), 1);
    // This test sets no feed, so there is nothing to measure before the failure and the stored
    // threshold is the result.
    QCOMPARE(finishedEnergy.at(0).at(0).toDouble(), 4321.0);
    QVERIFY(log.containsPart(QStringLiteral("The microphone was lost during the calibration:")));
}

// Runs the tests with a QCoreApplication, which supplies the event loop for the timers without
// needing a display. The moc include below is required because the Q_OBJECT class is defined in a
// .cpp file.
QTEST_GUILESS_MAIN(TestAudioCalibration)
#include "tst_audiocalibration.moc"

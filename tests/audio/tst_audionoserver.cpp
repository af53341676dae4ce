// The real device path on a machine without any audio server (ctest points
// PULSE_SERVER at a socket that does not exist): nothing may hang, crash or
// claim success.

#include "audiotestsupport.h"
#include "logcapture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

// Runs an AudioApi through recording, beeping and calibration when no device can open, and checks
// the signals and log lines it leaves. Each test builds its own AudioApi and attaches its spies
// before the first call, so a signal emitted inside that call is counted too. The tests share one
// data directory.
class TestAudioNoServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { AudioDataDir::setUpApplication(); }
    void recordingFailsQuietly();
    void beepStillFinishes();
    void calibrationKeepsStoredThresholds();

private:
    AudioDataDir m_dir;
};

void TestAudioNoServer::recordingFailsQuietly()
{
    AudioApi api;
    QSignalSpy recording(&api, &AudioApi::isRecordingChanged);
    QSignalSpy voice(&api, &AudioApi::isVoiceDetectedChanged);
    QSignalSpy level(&api, &AudioApi::isAudioLevelChanged);
    const LogCapture log;
    api.startRecording();
    QVERIFY(!api.isRecording());
    // A failed start must not flip the state and back: even a brief true then false would leave
    // two entries in a spy.
    QVERIFY(recording.isEmpty() && voice.isEmpty() && level.isEmpty());
    QVERIFY(log.contains(QStringLiteral("Failed to open microphone for recording")));
    QVERIFY(!log.containsPart(QStringLiteral("Recording started")));
    api.stopRecording();
    QVERIFY(log.contains(QStringLiteral("Finish: stopRecording - Not recording")));
}

void TestAudioNoServer::beepStillFinishes()
{
    AudioApi api;
    QSignalSpy finished(&api, &AudioApi::beepFinished);
    api.playDoubleBeep();
    // The signal must come after the call returns. QSignalSpy::wait() only counts new emissions,
    // so one sent earlier would make the next line time out.
    QVERIFY(finished.isEmpty());
    QVERIFY(finished.wait(5000));
    // Leaves time for a second signal to arrive, since the two beeps must report one end between
    // them.
    QTest::qWait(100);
    QCOMPARE(finished.size(), 1);
}

void TestAudioNoServer::calibrationKeepsStoredThresholds()
{
    AudioDataDir::writeSettings([](AppSettings &s) {
        s.vadThreshold = 2500.0;
        s.autoCorrThreshold = 0.37;
    });
    AudioApi api;
    QSignalSpy energy(&api, &AudioApi::calibrationFinishedEnergy);
    QSignalSpy gate(&api, &AudioApi::calibrationEnergyGateChanged);
    QSignalSpy threshold(&api, &AudioApi::calibrationFinishedAutocorrelation);
    QElapsedTimer clock;
    clock.start();
    api.calibrateVadEnergy();
    api.calibrateVadAutocorrelation();
    // One limit for both calls together. No event loop runs here before the spies are read, so the
    // results must be emitted before the calls return.
    QVERIFY(clock.elapsed() < 10000);
    QCOMPARE(energy.size(), 1);
    // Without input the result is the stored 2500.0, not a newly measured value.
    QCOMPARE(energy.at(0).at(0).toDouble(), 2500.0);
    QVERIFY(gate.isEmpty());
    QCOMPARE(threshold.size(), 1);
    QCOMPARE(threshold.at(0).at(0).toDouble(), 0.37);
}

QTEST_GUILESS_MAIN(TestAudioNoServer)
#include "tst_audionoserver.moc"

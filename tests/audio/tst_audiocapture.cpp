/*
 * Drives an AudioApi through fake capture devices and checks each take from start to save:
 * signals, levels, voice detection, cropping, length limits, lost devices and WAV files. Tests
 * feed it in two ways: bytes pushed into the fake source run the whole path through the detectors,
 * while AudioApiTestAccess::frame hands the stop logic a frame number, an energy and a correlation
 * directly. The frame arithmetic assumes 8000 Hz mono 16-bit audio, windows of 128 samples and a
 * hop of 64, so a frame advances 8 ms. Settings are written before startRecording, since a take
 * picks them up there.
 */
#include "audiosignals.h"
#include "audiotestsupport.h"
#include "fakeaudiodevices.h"
#include "filesizelimit.h"
#include "log/filelogger.h"
#include "logcapture.h"
#include "services/vadautocorrelationservice.h"
#include "services/vadenergyservice.h"

#include <QFileInfo>
#include <QPointF>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <numbers>

namespace {

// Every signal of the object, in the order they arrive.
class SignalLog : public QObject
{
public:
    // Each handler runs with this log as its context object, so the connections end with the log.
    // The log must not outlive the api reference that two of the handlers hold. takeEnded and the
    // microphone and save-error signals are not connected here; the tests that need them use spies
    // of their own.
    explicit SignalLog(AudioApi &api)
    {
        // The state is read inside the handler, so the entry proves what a listener sees at the
        // moment of the signal. A getter that still returned the old value would show up as the
        // wrong digit after the colon.
        connect(&api, &AudioApi::isRecordingChanged, this, [this, &api] {
            m_names << QStringLiteral("isRecordingChanged:%1").arg(api.isRecording());
        });
        connect(&api, &AudioApi::isVoiceDetectedChanged, this, [this, &api] {
            m_names << QStringLiteral("isVoiceDetectedChanged:%1").arg(api.isVoiceDetected());
        });
        connect(&api, &AudioApi::isAudioLevelChanged, this, [this] { m_names << QStringLiteral("isAudioLevelChanged"); });
        connect(&api, &AudioApi::vadMethodChanged, this, [this] { m_names << QStringLiteral("vadMethodChanged"); });
        connect(&api, &AudioApi::isPlayingChanged, this, [this] { m_names << QStringLiteral("isPlayingChanged"); });
        connect(&api, &AudioApi::beepFinished, this, [this] { m_names << QStringLiteral("beepFinished"); });
    }
    QStringList names() const { return m_names; }
    void clear() { m_names.clear(); }

private:
    QStringList m_names;
};

// A sung-like tone: 200 Hz whose loudness swells at 5 Hz, so the energy
// detector sees change all along.
std::vector<int16_t> swellingTone(std::size_t count)
{
    // At 8000 samples per second a 200 Hz period is 40 samples and one 5 Hz swell is 1600 samples.
    std::vector<int16_t> x(count);
    for (std::size_t n = 0; n < count; ++n) {
        const double t = static_cast<double>(n) / 8000.0;
        // The envelope moves between 8000 x 0.2 = 1600 and 8000 x 1.0 = 8000, so the tone never
        // fades out entirely and stays well within 16 bits.
        const double envelope = 8000.0 * (0.6 + 0.4 * std::sin(2.0 * std::numbers::pi * 5.0 * t));
        x[n] = static_cast<int16_t>(envelope * std::sin(2.0 * std::numbers::pi * 200.0 * t));
    }
    return x;
}

// Silence, the phrase, silence.
std::vector<int16_t> phrase(std::size_t before, std::size_t voiced, std::size_t after)
{
    // All three lengths are in samples, not bytes: phrase(8000, 12000, 24000) gives 44000 samples,
    // or 88000 bytes once converted.
    std::vector<int16_t> x(before, 0);
    const auto tone = swellingTone(voiced);
    x.insert(x.end(), tone.begin(), tone.end());
    x.resize(x.size() + after, 0);
    return x;
}

// Feeds the bytes in pieces of the given size, in bytes, and stops as soon as the take ends by
// itself. An odd size splits samples between two pushes on purpose.
void pushWhileRecording(AudioApi &api, FakeCaptureSource *source, const QByteArray &bytes, int chunk)
{
    // The recording state is checked before every push, because a push can end the take and the
    // source is then already stopped. The last piece may be shorter, as mid() clamps to the end.
    for (qsizetype i = 0; i < bytes.size() && api.isRecording(); i += chunk)
        source->push(bytes.mid(i, chunk));
}

// Gives every sample its own value for up to 30000 samples, so a cropped buffer compared with a
// slice of the ramp proves the position of the crop and not just its length.
QByteArray ramp(int samples)
{
    std::vector<int16_t> x(static_cast<std::size_t>(samples));
    // Wrapping at 30000 keeps each value below 32767, so the cast to 16 bits loses nothing.
    for (int i = 0; i < samples; ++i)
        x[static_cast<std::size_t>(i)] = static_cast<int16_t>(i % 30000);
    return audiosignals::bytes(x);
}

} // namespace

// Qt Test calls each private slot by itself and pairs a slot with the one of the same name ending
// in _data. init() and cleanup() run around every data row, so rows share neither settings,
// recordings nor fake devices.
class TestAudioCapture : public QObject
{
    Q_OBJECT

private slots:
    // Runs once, before the first init(), so the application-wide set-up is in place when the
    // first data directory is made.
    void initTestCase() { AudioDataDir::setUpApplication(); }
    void init();
    void cleanup();

    void failedStartEmitsNothing();
    void failedStartIsReportedUntilAStartOpens();
    void startAndStop();
    void sourceIsReleasedLater();
    void levels_data();
    void levels();
    void chunkingDoesNotMatter_data();
    void chunkingDoesNotMatter();
    void onsetAfterFiveSpeechFrames();
    void silenceStopsAtFrame250();
    void speechResetsSilence();
    void methods_data();
    void methods();
    void tooShortSpanIsRejected_data();
    void tooShortSpanIsRejected();
    void rejectedSpanIsDropped();
    void takeEndsAtItsLongestLength();
    void manualStopCropsToVoicedSpan();
    void earlyOnsetCropsFromStart();
    void withoutAutoStopNothingIsDecided();
    void rollingWindow();
    void phraseStopsByItself_data();
    void phraseStopsByItself();
    void seriesGetters();
    void vadMethodProperty();
    void saveWavFile();
    void saveFailureGivesEmptyPath();
    void failedSaveCanBeRetried_data();
    void failedSaveCanBeRetried();
    void takeEndSaysWhy_data();
    void takeEndSaysWhy();
    void failedSaveIsATakeEnd();
    void lostMicrophoneEndsTheTake_data();
    void lostMicrophoneEndsTheTake();
    void destructionWhileRecordingIsSilent();

private:
    std::unique_ptr<AudioDataDir> m_dir;
    // Shared with each AudioApi under test. The fixture keeps its own handle so that a test can
    // switch failures on and reach the source that a start has opened.
    std::shared_ptr<FakeAudioDevices> m_devices;
};

void TestAudioCapture::init()
{
    m_dir = std::make_unique<AudioDataDir>();
    m_devices = std::make_shared<FakeAudioDevices>();
}

void TestAudioCapture::cleanup()
{
    m_devices.reset();
    m_dir.reset();
}

// A start that cannot open the device must look to listeners of the recording state as if it had
// not happened: no isRecordingChanged pair of on and off, and no finishing log line.
void TestAudioCapture::failedStartEmitsNothing()
{
    // The flag is read when a device is opened, so it has to be set before startRecording.
    m_devices->captureFails = true;
    AudioApi api(m_devices);
    const SignalLog events(api);
    const LogCapture log;
    api.startRecording();
    QVERIFY(!api.isRecording());
    QVERIFY(events.names().isEmpty());
    const QStringList messages = log.messages();
    QVERIFY(messages.contains(QStringLiteral("Failed to open microphone for recording")));
    QVERIFY(!log.containsPart(QStringLiteral("Finish: startRecording")));
    QVERIFY(api.captureBuffer().isEmpty());
}

// A start that cannot open the microphone says so, and every start opens the
// device afresh: once it can be opened again, the next start records.
void TestAudioCapture::failedStartIsReportedUntilAStartOpens()
{
    m_devices->captureFails = true;
    AudioApi api(m_devices);
    // The spy counts changes of either flag: the first failure sets one, the second sets the
    // other, the third changes nothing and the successful start clears both with a single signal.
    // That makes 2 and then 3.
    QSignalSpy unavailable(&api, &AudioApi::microphoneUnavailableChanged);
    api.startRecording();
    QVERIFY(!api.isRecording());
    QVERIFY(api.microphoneUnavailable());
    QVERIFY(!api.microphoneStillUnavailable());
    // A second failure in a row is told apart: trying again may not help.
    api.startRecording();
    QVERIFY(api.microphoneStillUnavailable());
    api.startRecording();
    QCOMPARE(unavailable.size(), 2);
    m_devices->captureFails = false;
    api.startRecording();
    QVERIFY(api.isRecording());
    QVERIFY(!api.microphoneUnavailable());
    QVERIFY(!api.microphoneStillUnavailable());
    QCOMPARE(unavailable.size(), 3);
}

// Walks one take through start, a second start, stop and a second stop. The repeated calls must be
// harmless: they write a log line but open no device and emit none of the logged signals.
void TestAudioCapture::startAndStop()
{
    AudioApi api(m_devices);
    SignalLog events(api);
    LogCapture log;
    api.startRecording();
    QCOMPARE(events.names(), QStringList{QStringLiteral("isRecordingChanged:1")});
    QVERIFY(log.contains(QStringLiteral("Start: startRecording - durationSeconds= -1")));
    QVERIFY(log.contains(QStringLiteral("Finish: startRecording - Recording started")));
    QCOMPARE(m_devices->lastCaptureFormat().sampleRate(), 8000);
    QCOMPARE(m_devices->lastCaptureFormat().channelCount(), 1);
    QCOMPARE(m_devices->lastCaptureFormat().sampleFormat(), QAudioFormat::Int16);

    // The duration of 5 must be ignored, as a take is already running. The count of captures below
    // proves that no second device was opened.
    api.startRecording(5);
    QVERIFY(log.contains(QStringLiteral("Finish: startRecording - Already recording")));
    QCOMPARE(m_devices->captures().size(), 1);

    // 100 samples of 2000 give a level of 0.5 and 200 bytes. No voiced span is found in them, so
    // the stop below keeps the buffer whole.
    m_devices->lastCapture()->push(audiosignals::bytes(audiosignals::constant(2000, 100)));
    QCOMPARE(api.audioLevel(), 0.5);
    events.clear();
    // A fresh capture drops the lines of the start, so the checks below can only match what the
    // stops have written.
    log = LogCapture();
    api.stopRecording();
    // The order matters to a listener: the level has already fallen to zero when the recording
    // state changes.
    QCOMPARE(events.names(), (QStringList{QStringLiteral("isAudioLevelChanged"), QStringLiteral("isRecordingChanged:0")}));
    QCOMPARE(api.audioLevel(), 0.0);
    QCOMPARE(api.captureBuffer().size(), 200);
    QVERIFY(log.contains(QStringLiteral("Start: stopRecording")));
    QVERIFY(log.contains(QStringLiteral("Finish: stopRecording - Recording stopped")));

    events.clear();
    api.stopRecording();
    QVERIFY(events.names().isEmpty());
    QVERIFY(log.contains(QStringLiteral("Finish: stopRecording - Not recording")));
    QVERIFY(log.contains(QStringLiteral("Finish: isRecording - result= false")));
    QVERIFY(api.requestAudioPermission());
}

// The automatic stop runs inside the source's own data-ready notification:
// the source is stopped at once but deleted only by the event loop.
void TestAudioCapture::sourceIsReleasedLater()
{
    AudioApi api(m_devices);
    api.startRecording();
    // A QPointer turns null when the object is deleted, which lets the test tell a stopped source
    // from a deleted one.
    const QPointer<FakeCaptureSource> source = m_devices->lastCapture();
    // Checks from inside the stop that the source still exists while listeners are being notified.
    // A failing QVERIFY here leaves only the lambda, but still marks the test as failed.
    QObject::connect(&api, &AudioApi::isRecordingChanged, &api, [&] {
        QVERIFY(!source.isNull());
    });
    api.stopRecording();
    QVERIFY(!source.isNull());
    QCOMPARE(source->stopCount(), 1);
    QVERIFY(!source->isStarted());
    // No event loop runs in this test, so the deferred deletion has to be delivered by hand before
    // the pointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(source.isNull());

    // A source stopped and not yet deleted is no longer the object's child:
    // the next one, deleted with the object, runs the event loop as it
    // closes and must not delete the stopped one a second time.
    m_devices->devicesRunLoopOnClose = true;
    {
        // Leaves the scope with its second take still running: one source is then waiting for its
        // deferred deletion while the other is deleted with its owner.
        AudioApi owner(m_devices);
        owner.startRecording();
        owner.stopRecording();
        owner.startRecording();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Covers the sources of both objects, since the fixture's fake devices opened all of them.
    for (const QPointer<FakeCaptureSource> &each : m_devices->captures())
        QVERIFY(each.isNull());
}

// The rows fix the scale: a mean magnitude of 4000 reads as 1.0, so 1000 gives 0.25, 2000 gives
// 0.5 and 12000, which would be 3.0, is capped.
void TestAudioCapture::levels_data()
{
    QTest::addColumn<QByteArray>("chunk");
    QTest::addColumn<double>("level");
    // These samples average to zero, so a level taken from the signed mean would read 0.0 and not
    // 0.25.
    std::vector<int16_t> alternating(64);
    for (std::size_t i = 0; i < alternating.size(); ++i)
        alternating[i] = i % 2 ? int16_t(-1000) : int16_t(1000);
    // The magnitude of -32768 is 32768, which does not fit in 16 bits. The row fails if the sign
    // is removed in the sample's own type.
    QTest::addRow("-32768 reads full scale") << audiosignals::bytes(audiosignals::constant(-32768, 50)) << 1.0;
    QTest::addRow("alternating 1000") << audiosignals::bytes(alternating) << 0.25;
    QTest::addRow("constant 2000") << audiosignals::bytes(audiosignals::constant(2000, 7)) << 0.5;
    QTest::addRow("capped at 1") << audiosignals::bytes(audiosignals::constant(12000, 7)) << 1.0;
    QTest::addRow("empty chunk") << QByteArray() << 0.0;
    // One byte holds no whole sample, so there is nothing to measure and the level must not come
    // from the stray byte.
    QTest::addRow("half a sample") << QByteArray(1, '\x7f') << 0.0;
}

void TestAudioCapture::levels()
{
    QFETCH(QByteArray, chunk);
    QFETCH(double, level);
    AudioApi api(m_devices);
    api.startRecording();
    // Raises the level to 0.25 first, so the rows that expect 0.0 show a real drop and not just
    // the initial value.
    m_devices->lastCapture()->push(audiosignals::bytes(audiosignals::constant(1000, 10)));
    QCOMPARE(api.audioLevel(), 0.25);
    m_devices->lastCapture()->push(chunk);
    QCOMPARE(api.audioLevel(), level);
}

// All sizes are odd, so sample boundaries fall inside chunks. With 1 byte no push holds a complete
// sample.
void TestAudioCapture::chunkingDoesNotMatter_data()
{
    QTest::addColumn<int>("chunk");
    QTest::addRow("1 byte") << 1;
    QTest::addRow("333 bytes") << 333;
    QTest::addRow("4097 bytes") << 4097;
}

// Odd chunks split samples between notifications; the detectors must still
// see the samples as captured, and the buffer must hold every byte.
void TestAudioCapture::chunkingDoesNotMatter()
{
    QFETCH(int, chunk);
    // With the automatic stop off nothing is cropped, so the buffer can be compared with the input
    // byte for byte.
    AudioDataDir::writeSettings([](AppSettings &s) { s.autoStopRecording = false; });
    const QByteArray bytes = audiosignals::bytes(phrase(3000, 6000, 3000));

    // The reference take gets everything in one push. It is stopped before the second object
    // starts, and lastCapture() then returns the second object's source.
    AudioApi whole(m_devices);
    whole.startRecording();
    m_devices->lastCapture()->push(bytes);
    whole.stopRecording();

    AudioApi split(m_devices);
    split.startRecording();
    pushWhileRecording(split, m_devices->lastCapture(), bytes, chunk);
    split.stopRecording();

    QCOMPARE(split.captureBuffer(), bytes);
    QCOMPARE(split.getVadA(), whole.getVadA());
    QCOMPARE(split.getVadV(), whole.getVadV());
    QCOMPARE(split.getVadCorr(), whole.getVadCorr());
    QCOMPARE(split.getVadCorrU(), whole.getVadCorrU());
    // The 12000 samples hold 186 full windows: (12000 - 128) / 64 rounds down to 185, plus the
    // first one. A partial window at the end gives no value.
    QCOMPARE(whole.getVadA().size(), (12000 - 128) / 64 + 1);
}

// Pins the rule for switching voice on: five frames in a row strictly above the threshold. A run
// of four that is broken starts over.
void TestAudioCapture::onsetAfterFiveSpeechFrames()
{
    AudioDataDir::writeSettings([](AppSettings &s) { s.vadThreshold = 10000.0; s.vadMethod = 0; });
    AudioApi api(m_devices);
    api.startRecording();
    // Made after the start, so the signal of the start itself is not in the list.
    const SignalLog events(api);
    const LogCapture log;
    for (int frame = 0; frame < 4; ++frame)
        AudioApiTestAccess::frame(api, frame, 10001.0, 0.0);
    // With four frames already counted, this one would switch voice on if the comparison accepted
    // equality. It breaks the run instead.
    AudioApiTestAccess::frame(api, 4, 10000.0, 0.0); // equal is not above
    QVERIFY(!api.isVoiceDetected());
    // Frames 10 to 13 make only four, and the earlier four must not be added to them. Frame 14 is
    // the fifth.
    for (int frame = 10; frame < 14; ++frame)
        AudioApiTestAccess::frame(api, frame, 12000.0, 0.0);
    QVERIFY(!api.isVoiceDetected());
    AudioApiTestAccess::frame(api, 14, 12000.0, 0.0);
    QVERIFY(api.isVoiceDetected());
    QCOMPARE(events.names(), QStringList{QStringLiteral("isVoiceDetectedChanged:1")});
    QCOMPARE(log.messages(),
             QStringList{QStringLiteral(
                 "AutoStop: Voice detected at frame  14  | V= \"12000.00\"  corr= \"0.000\"  | autoStop= 2000 ms")});

    // Once voice is on, the off-threshold (0.9 x 10000) holds it.
    AudioApiTestAccess::frame(api, 15, 9500.0, 0.0);
    // Frames 16 to 264 are 249 silent ones, or 1992 ms, one short of the 2000 ms limit. Had frame
    // 15 counted as silence, the limit would have been reached here.
    for (int frame = 16; frame < 265; ++frame)
        AudioApiTestAccess::frame(api, frame, 0.0, 0.0);
    QVERIFY(api.isRecording());
    api.stopRecording();
    // Voiced span 10..15: bytes from 0 (10 x 64 - 2400 < 0) to 2 x (64 x 17 + 2400).
    QCOMPARE(api.captureBuffer().size(), 0);
}

// Silence is counted in frames of 8 ms, so the limit of 2000 ms is met by the 250th silent frame
// in a row and not before.
void TestAudioCapture::silenceStopsAtFrame250()
{
    AudioDataDir::writeSettings([](AppSettings &s) { s.vadThreshold = 10000.0; });
    AudioApi api(m_devices);
    api.startRecording();
    for (int frame = 0; frame < 5; ++frame)
        AudioApiTestAccess::frame(api, frame, 20000.0, 0.0);
    QVERIFY(api.isVoiceDetected());
    const SignalLog events(api);
    const LogCapture log;
    // Frames 5 to 253, that is 249 silent frames or 1992 ms.
    for (int frame = 5; frame < 5 + 249; ++frame)
        AudioApiTestAccess::frame(api, frame, 100.0, 0.0);
    QVERIFY(api.isRecording());
    QVERIFY(events.names().isEmpty());
    const QStringList cumulated = log.messages().filter(QStringLiteral("Silence cumulated"));
    // A progress line comes with every fifth silent frame, or 40 ms. 249 frames give 49 lines, the
    // last at 245 x 8 = 1960 ms.
    QCOMPARE(cumulated.size(), 49);
    QCOMPARE(cumulated.first(), QStringLiteral("\"AutoStop: Silence cumulated: 40ms / 2000ms threshold\""));
    QCOMPARE(cumulated.last(), QStringLiteral("\"AutoStop: Silence cumulated: 1960ms / 2000ms threshold\""));

    AudioApiTestAccess::frame(api, 254, 100.0, 0.0);
    QVERIFY(!api.isRecording());
    QVERIFY(log.contains(QStringLiteral("\"AutoStop: Silence cumulated: 2000ms / 2000ms threshold\"")));
    QVERIFY(log.contains(QStringLiteral("\"AutoStop: Silence limit reached (2000ms). Stopping.\"")));
    // Voice is switched off before the recording state changes, so a listener that hears the stop
    // no longer sees a detected voice.
    QCOMPARE(events.names(),
             (QStringList{QStringLiteral("isVoiceDetectedChanged:0"), QStringLiteral("isRecordingChanged:0")}));
}

// One speech frame in the middle of the silence must set the count back to zero. A count that went
// on from the first 100 silent frames would stop the take 150 frames after them.
void TestAudioCapture::speechResetsSilence()
{
    AudioApi api(m_devices);
    api.startRecording();
    for (int frame = 0; frame < 5; ++frame)
        AudioApiTestAccess::frame(api, frame, 20000.0, 0.0);
    int frame = 5;
    for (; frame < 105; ++frame)
        AudioApiTestAccess::frame(api, frame, 0.0, 0.0);
    // A single frame is enough here, unlike at the onset, because voice is already on.
    AudioApiTestAccess::frame(api, frame++, 20000.0, 0.0);
    for (int i = 0; i < 249; ++i)
        AudioApiTestAccess::frame(api, frame++, 0.0, 0.0);
    QVERIFY(api.isRecording());
    // The 250th silent frame since the speech frame, hence the stop.
    AudioApiTestAccess::frame(api, frame, 0.0, 0.0);
    QVERIFY(!api.isRecording());
}

// The three flags say whether voice is expected with only the energy high, with only the
// correlation high, and with both high. Both low must never switch it on, whichever the method.
void TestAudioCapture::methods_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("energyOnly");
    QTest::addColumn<bool>("correlationOnly");
    QTest::addColumn<bool>("both");
    QTest::addRow("0 energy") << 0 << true << false << true;
    QTest::addRow("1 autocorrelation") << 1 << false << true << true;
    QTest::addRow("2 both") << 2 << false << false << true;
    QTest::addRow("3 either") << 3 << true << true << true;
    // No method of the list: the settings reader falls back to energy.
    QTest::addRow("4 is energy") << 4 << true << false << true;
    QTest::addRow("-1 is energy") << -1 << true << false << true;
}

void TestAudioCapture::methods()
{
    QFETCH(int, method);
    QFETCH(bool, energyOnly);
    QFETCH(bool, correlationOnly);
    QFETCH(bool, both);
    AudioDataDir::writeSettings([method](AppSettings &s) {
        s.vadMethod = method;
        s.vadThreshold = 10000.0;
        s.autoCorrThreshold = 0.3;
    });
    // Builds a new object for every pair of values, so no speech count carries over, and feeds
    // exactly the five frames that an onset needs.
    const auto onsetWith = [this](double energy, double correlation) {
        AudioApi api(m_devices);
        api.startRecording();
        for (int frame = 0; frame < 5; ++frame)
            AudioApiTestAccess::frame(api, frame, energy, correlation);
        return api.isVoiceDetected();
    };
    QCOMPARE(onsetWith(20000.0, 0.1), energyOnly);
    QCOMPARE(onsetWith(100.0, 0.5), correlationOnly);
    QCOMPARE(onsetWith(20000.0, 0.5), both);
    QVERIFY(!onsetWith(100.0, 0.1));
}

// The injected span runs from frame 100 to 150, which is 51 frames x 64 = 3264 samples. A minimum
// equal to that length is still met, and a minimum of 0 or -1 sets none.
void TestAudioCapture::tooShortSpanIsRejected_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<bool>("rejected");
    QTest::addRow("4000 samples") << 4000 << true;
    QTest::addRow("3264 samples") << 3264 << false;
    QTest::addRow("none (-1)") << -1 << false;
    QTest::addRow("none (0)") << 0 << false;
}

void TestAudioCapture::tooShortSpanIsRejected()
{
    QFETCH(int, minimum);
    QFETCH(bool, rejected);
    AudioApi api(m_devices);
    // The second argument is the shortest voiced span, in samples, that an automatic stop accepts.
    api.startRecording(-1, minimum);
    for (int frame = 100; frame <= 150; ++frame)
        AudioApiTestAccess::frame(api, frame, 20000.0, 0.0);
    const SignalLog events(api);
    const LogCapture log;
    // The argument marks the stop as automatic. Only such a stop can be declined for a short span.
    api.stopRecording(true); // as the silence limit does: span 100..150
    const QStringList messages = log.messages();
    if (!rejected) {
        QVERIFY(!api.isRecording());
        return;
    }
    // A declined stop keeps the take running and switches voice off, without an isRecordingChanged
    // signal.
    QVERIFY(api.isRecording());
    QVERIFY(!api.isVoiceDetected());
    QCOMPARE(events.names(), QStringList{QStringLiteral("isVoiceDetectedChanged:0")});
    QCOMPARE(messages,
             (QStringList{QStringLiteral("Start: stopRecording"),
                          QStringLiteral("Auto-stop: Recording too short ( 3264  <  4000 ), resetting VAD and continuing")}));
    // The next onset starts a new span.
    for (int frame = 300; frame < 305; ++frame)
        AudioApiTestAccess::frame(api, frame, 20000.0, 0.0);
    QVERIFY(api.isVoiceDetected());
    // A stop by the user is never declined.
    api.stopRecording();
    QVERIFY(!api.isRecording());
}

// A span the detector rejects as too short is dropped at once but for the
// margin before a next onset: a take that ends later, even without a voiced
// span of its own (a stop by the user), holds nothing of it.
void TestAudioCapture::rejectedSpanIsDropped()
{
    // A threshold this high keeps the detectors quiet about the pushed bytes, so the only voiced
    // frames are the ones injected below with 2.0e9.
    AudioDataDir::writeSettings([](AppSettings &s) { s.vadThreshold = 1.0e9; });
    AudioApi api(m_devices);
    api.startRecording(-1, 4000);
    const QByteArray fragment = ramp(12000);
    m_devices->lastCapture()->push(fragment);
    for (int frame = 100; frame <= 150; ++frame)
        AudioApiTestAccess::frame(api, frame, 2.0e9, 0.0);
    api.stopRecording(true);
    QVERIFY(api.isRecording());
    // 2400 samples of margin, or 300 ms, at two bytes each: the last 4800 of the 24000 bytes
    // pushed.
    const QByteArray margin = fragment.right(2 * 2400);
    QCOMPARE(api.captureBuffer(), margin);

    const QByteArray later = audiosignals::bytes(std::vector<int16_t>(6000, 7));
    m_devices->lastCapture()->push(later);
    api.stopRecording();
    QVERIFY(!api.isRecording());
    // No voiced span exists after the rejection, so the stop by the user keeps the whole buffer:
    // the margin followed by the later audio.
    QCOMPARE(api.captureBuffer(), margin + later);
}

// A take that does not stop by itself ends once it holds the longest length
// it was started with, and says so until the next start.
void TestAudioCapture::takeEndsAtItsLongestLength()
{
    // A detector that never hears the voice, as in a room louder than it.
    AudioDataDir::writeSettings([](AppSettings &s) { s.vadThreshold = 1.0e9; });
    AudioApi api(m_devices);
    QSignalSpy stops(&api, &AudioApi::isRecordingChanged);
    // The third argument is the longest take in samples: 8000 samples are 16000 bytes, which the
    // sixteenth push of 1000 bytes reaches.
    api.startRecording(-1, -1, 8000);
    const QByteArray noise = ramp(12000);
    pushWhileRecording(api, m_devices->lastCapture(), noise, 1000);
    QVERIFY(!api.isRecording());
    QVERIFY(api.lengthLimitReached());
    // One signal for the start and one for the stop, so reaching the limit is reported as a single
    // ordinary stop.
    QCOMPARE(stops.size(), 2);
    QCOMPARE(api.captureBuffer(), noise.left(16000));
    api.startRecording(-1, -1, 8000);
    QVERIFY(api.isRecording());
    QVERIFY(!api.lengthLimitReached());
    api.stopRecording();
    // The flag tells a take that ran into its limit from one stopped by hand, so a stop by the
    // user must leave it false.
    QVERIFY(!api.lengthLimitReached());
}

// A stop by the user also crops to the voiced span when there is one. The crop starts 2400 samples
// before the first voiced frame and ends 2400 samples after the end of the last one.
void TestAudioCapture::manualStopCropsToVoicedSpan()
{
    AudioDataDir::writeSettings([](AppSettings &s) { s.vadThreshold = 1.0e9; });
    AudioApi api(m_devices);
    api.startRecording();
    const QByteArray bytes = ramp(20000);
    // The bytes go in before the injected frames, so the frame numbers below point at audio that
    // is already in the buffer.
    m_devices->lastCapture()->push(bytes);
    QVERIFY(!api.isVoiceDetected());
    for (int frame = 40; frame <= 200; ++frame)
        AudioApiTestAccess::frame(api, frame, 2.0e9, 0.0);
    QVERIFY(api.isVoiceDetected());
    const LogCapture log;
    api.stopRecording();
    // The start is 40 x 64 - 2400 = 160 samples, or byte 320. The last window spans two hops and
    // so ends at 64 x 202; with the margin that is sample 15328, or byte 30656.
    QCOMPARE(api.captureBuffer(), bytes.mid(320, 30656 - 320));
    QVERIFY(log.contains(QStringLiteral("AutoStop: Cropped buffer to length  30336  bytes")));

    // The saved series keep frames 2 .. 238 of the take.
    VADEnergyService energy;
    const auto samples = bytes;
    energy.processAudioSamples(reinterpret_cast<const int16_t *>(samples.constData()), samples.size() / 2);
    const QVariantList a = api.getVadA();
    // The crop holds 15168 samples, and 15168 / 64 = 237. It begins at sample 160, inside hop 2,
    // so frame 2 is the first one kept.
    QCOMPARE(a.size(), 237);
    // The x values start again at 0, so a point's x is its position in the cropped series and not
    // its frame number in the take.
    QCOMPARE(a.first().toPointF(), QPointF(0.0, energy.seriesA()[2]));
    QCOMPARE(a.last().toPointF(), QPointF(236.0, energy.seriesA()[238]));
    QCOMPARE(api.getVadU().size(), 237);
    QCOMPARE(api.getVadV().size(), 237);
    QCOMPARE(api.getVadCorr().size(), 237);
    QCOMPARE(api.getVadCorrU().size(), 237);
}

// When the margin reaches back past the beginning of the take, the crop has to start at byte 0: 10
// x 64 - 2400 would be negative.
void TestAudioCapture::earlyOnsetCropsFromStart()
{
    AudioDataDir::writeSettings([](AppSettings &s) { s.vadThreshold = 1.0e9; });
    AudioApi api(m_devices);
    api.startRecording();
    const QByteArray bytes = ramp(4000);
    m_devices->lastCapture()->push(bytes);
    for (int frame = 10; frame <= 20; ++frame)
        AudioApiTestAccess::frame(api, frame, 2.0e9, 0.0);
    api.stopRecording();
    // Span 10..20: bytes 0 .. 2 x (64 x 22 + 2400) = 7616.
    QCOMPARE(api.captureBuffer(), bytes.left(7616));
    // 3808 samples / 64 rounds down to 59 frames, fewer than the 61 that the 4000 pushed samples
    // produce. The series is thus cropped along with the buffer.
    QCOMPARE(api.getVadA().size(), (64 * 22 + 2400) / 64);
}

// With the automatic stop off, a loud phrase and 3.75 s of silence after it must neither switch
// voice on nor end or crop the take. The series are still computed.
void TestAudioCapture::withoutAutoStopNothingIsDecided()
{
    AudioDataDir::writeSettings([](AppSettings &s) {
        s.autoStopRecording = false;
        s.vadThreshold = 1.0;
    });
    AudioApi api(m_devices);
    api.startRecording();
    const QByteArray bytes = audiosignals::bytes(phrase(2000, 16000, 30000));
    m_devices->lastCapture()->push(bytes);
    QVERIFY(api.isRecording());
    QVERIFY(!api.isVoiceDetected());
    api.stopRecording();
    QCOMPARE(api.captureBuffer(), bytes);
    // All 48000 samples count: (48000 - 128) / 64 + 1 = 749 frames.
    QCOMPARE(api.getVadA().size(), (48000 - 128) / 64 + 1);
}

// A take started with a duration keeps only its newest part. 3 s at 16000 bytes per second are
// 48000 bytes, and older bytes are dropped from the front.
void TestAudioCapture::rollingWindow()
{
    AudioDataDir::writeSettings([](AppSettings &s) { s.vadThreshold = 1.0e9; });
    AudioApi api(m_devices);
    api.startRecording(3);
    const QByteArray bytes = ramp(30000);
    // The odd step leaves half a sample at the end of every other push. After seven pushes 49007
    // bytes are in, so an even number of at least 1008 has to go.
    for (qsizetype i = 0; i < bytes.size(); i += 7001) {
        m_devices->lastCapture()->push(bytes.mid(i, 7001));
        QVERIFY(api.captureBuffer().size() <= 48000);
        // The window never starts inside a sample.
        const QByteArray pushed = bytes.left(i + 7001);
        // The buffer must be a suffix of what was pushed. The ramp does not repeat within its
        // 30000 samples, so a match at the wrong place cannot pass.
        QVERIFY(pushed.endsWith(api.captureBuffer()));
        QCOMPARE((pushed.size() - api.captureBuffer().size()) % 2, 0);
    }
    QCOMPARE(api.captureBuffer(), bytes.right(48000));
    // 12000 bytes were dropped; a span from frame 80 (sample 5120 = byte
    // 10240, with the margin from byte 5440) now starts at the window's front.
    for (int frame = 76; frame <= 300; ++frame)
        AudioApiTestAccess::frame(api, frame, 2.0e9, 0.0);
    api.stopRecording();
    // Frame numbers count from the start of the take, not of the window, so the 12000 dropped
    // bytes are subtracted: 43456 - 12000 = 31456.
    const int endByte = 2 * (64 * 302 + 2400) - 12000;
    QCOMPARE(api.captureBuffer(), bytes.right(48000).left(endByte));
}

void TestAudioCapture::phraseStopsByItself_data()
{
    QTest::addColumn<int>("method");
    QTest::addColumn<int>("chunk");
    QTest::addRow("energy, 333-byte chunks") << 0 << 333;
    QTest::addRow("autocorrelation, 333-byte chunks") << 1 << 333;
    QTest::addRow("both, 4096-byte chunks") << 2 << 4096;
    QTest::addRow("either, 1001-byte chunks") << 3 << 1001;
}

// Runs the whole path on real samples with each detection method: onset, silence count, stop and
// crop. The exact frames depend on the method, so the checks give bounds and not fixed sizes.
void TestAudioCapture::phraseStopsByItself()
{
    QFETCH(int, method);
    QFETCH(int, chunk);
    AudioDataDir::writeSettings([method](AppSettings &s) {
        s.vadMethod = method;
        s.vadThreshold = 150.0;
        s.autoCorrThreshold = 0.3;
        s.autoStopSilenceDuration = 500;
    });
    // 1 s of silence, 1.5 s sung, 3 s of silence.
    const QByteArray bytes = audiosignals::bytes(phrase(8000, 12000, 24000));
    AudioApi api(m_devices);
    const SignalLog events(api);
    api.startRecording();
    pushWhileRecording(api, m_devices->lastCapture(), bytes, chunk);
    QVERIFY(!api.isRecording());
    const QStringList names = events.names();
    QVERIFY(names.size() >= 4);
    QCOMPARE(names.first(), QStringLiteral("isRecordingChanged:1"));
    QCOMPARE(names.mid(names.size() - 2),
             (QStringList{QStringLiteral("isVoiceDetectedChanged:0"), QStringLiteral("isRecordingChanged:0")}));
    // Everything between the start and the last two signals: one onset of voice, and apart from
    // that nothing but level changes.
    QStringList between = names.mid(1, names.size() - 3);
    QCOMPARE(between.removeAll(QStringLiteral("isVoiceDetectedChanged:1")), 1);
    QCOMPARE(between.count(QStringLiteral("isAudioLevelChanged")), between.size());
    // Cropped around the phrase: 300 ms of margin either side, and the
    // decision lags the sound by at most the detectors' windows.
    const QByteArray &take = api.captureBuffer();
    const qsizetype phraseStart = 2 * 8000;
    const qsizetype phraseEnd = 2 * 20000;
    QVERIFY2(take.size() >= phraseEnd - phraseStart, qPrintable(QString::number(take.size())));
    // Allows 8000 samples, or 1 s, beyond the phrase for the two margins together with the
    // detectors' lag.
    QVERIFY2(take.size() <= phraseEnd - phraseStart + 2 * 8000, qPrintable(QString::number(take.size())));
    // Finds the take in the input. The position must be even, as an odd one would mean that the
    // crop had cut a sample in half.
    const qsizetype at = bytes.indexOf(take);
    QVERIFY(at >= 0 && at % 2 == 0);
    // The phrase has to lie fully inside the take, so neither its first nor its last sample may be
    // cropped away.
    QVERIFY(at <= phraseStart && at + take.size() >= phraseEnd);
}

// The series are published when a take stops and stay readable until the next stop, so a running
// take shows those of the one before it.
void TestAudioCapture::seriesGetters()
{
    AudioApi api(m_devices);
    QVERIFY(api.getVadA().isEmpty());
    QVERIFY(api.getVadU().isEmpty());
    QVERIFY(api.getVadV().isEmpty());
    QVERIFY(api.getVadCorr().isEmpty());
    QVERIFY(api.getVadCorrU().isEmpty());
    AudioDataDir::writeSettings([](AppSettings &s) { s.autoStopRecording = false; });
    api.startRecording();
    // Sized to give exactly 41 windows: the first takes 128 samples and each of the other 40 adds
    // one hop of 64.
    m_devices->lastCapture()->push(audiosignals::bytes(audiosignals::constant(500, 128 + 64 * 40)));
    // During a take the series are still those of the last stopped one.
    QVERIFY(api.getVadA().isEmpty());
    api.stopRecording();
    const QVariantList a = api.getVadA();
    QCOMPARE(a.size(), 41);
    QCOMPARE(a.at(40).toPointF(), QPointF(40.0, 500.0));
    QVERIFY(api.getVadCorrV().isEmpty());
    api.startRecording();
    // The new start must not clear the series; a cleared one would have size 0 here.
    QCOMPARE(api.getVadA().size(), 41);
}

// Setting the method changes the object but not the stored settings, and the next start reads the
// stored value again.
void TestAudioCapture::vadMethodProperty()
{
    AudioDataDir::writeSettings([](AppSettings &s) { s.vadMethod = 0; });
    AudioApi api(m_devices);
    const SignalLog events(api);
    api.setVadMethod(2);
    // Setting the same value again must not emit a second signal.
    api.setVadMethod(2);
    QCOMPARE(events.names(), QStringList{QStringLiteral("vadMethodChanged")});
    QCOMPARE(api.vadMethod(), 2);
    api.startRecording();
    QCOMPARE(api.vadMethod(), 0);
    // The start put the method back from 2 to 0 without emitting vadMethodChanged, so the count is
    // still one.
    QCOMPARE(events.names().count(QStringLiteral("vadMethodChanged")), 1);
    QCOMPARE(Settings::loadSettings().vadMethod, 0);
}

// Covers the file written for an empty buffer, for a buffer ending in half a sample, and for takes
// saved without a name.
void TestAudioCapture::saveWavFile()
{
    AudioApi api(m_devices);
    const LogCapture log;
    const QString empty = api.saveWavFile(QStringLiteral("empty"));
    QCOMPARE(empty, m_dir->records() + QStringLiteral("/empty.wav"));
    // Saving before any take is allowed and gives just the 44-byte WAV header.
    QCOMPARE(QFileInfo(empty).size(), 44);
    QVERIFY(log.contains(QStringLiteral("Start: saveWavFile - fileName= \"empty\"")));
    QVERIFY(log.contains(QStringLiteral("Finish: saveWavFile - result= \"%1\"").arg(empty)));

    AudioDataDir::writeSettings([](AppSettings &s) { s.autoStopRecording = false; });
    api.startRecording();
    // Five bytes are two samples and a half. The buffer keeps all five, while the file gets only
    // the four that make whole samples.
    m_devices->lastCapture()->push(QByteArray("\x01\x02\x03\x04\x05", 5));
    api.stopRecording();
    QCOMPARE(api.captureBuffer().size(), 5);
    QCOMPARE(QFileInfo(api.saveWavFile(QStringLiteral("x"))).size(), 44 + 4);

    // Two takes within one second keep both files.
    const QString first = api.saveWavFile();
    const QString second = api.saveWavFile();
    const QString third = api.saveWavFile();
    QVERIFY(!first.isEmpty());
    QVERIFY(first != second && second != third && first != third);
    QVERIFY(QFileInfo(first).fileName().contains(QRegularExpression(QStringLiteral(
        R"(^\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.wav$)"))));
    // The name without its .wav ending, to which a number is added when the name is taken.
    const QString base = first.chopped(4);
    // The clock may move on to the next second between any two saves; a take
    // that still shares the first one's second takes the next free number.
    if (second.startsWith(base))
        QCOMPARE(second, base + QStringLiteral("_2.wav"));
    if (third.startsWith(base))
        QCOMPARE(third, base + QStringLiteral("_3.wav"));
    QVERIFY(QFileInfo::exists(first) && QFileInfo::exists(second) && QFileInfo::exists(third));
}

// A folder that cannot be created must give an empty path and no crash, for a given name as well
// as for one made from the time.
void TestAudioCapture::saveFailureGivesEmptyPath()
{
    AudioApi api(m_devices);
    // A regular file where the recordings folder should be.
    QDir().mkpath(m_dir->dataDir() + QStringLiteral("/data"));
    QFile blocker(m_dir->records());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QCOMPARE(api.saveWavFile(QStringLiteral("take")), QString());
    QCOMPARE(api.saveWavFile(), QString());
}

// A save that fails says why, keeps the take, and the same take saves once
// the cause is gone; the next start clears both.
void TestAudioCapture::failedSaveCanBeRetried_data()
{
    QTest::addColumn<QString>("cause");
    QTest::addColumn<QString>("reason");
    QTest::addRow("records folder blocked by a file")
        << "blocked" << "the recordings folder cannot be created (not a directory)";
    QTest::addRow("disk full") << "full" << "file too large";
}

void TestAudioCapture::failedSaveCanBeRetried()
{
    QFETCH(QString, cause);
    QFETCH(QString, reason);
    // A short log, so that the file-size limit below stays far under the take.
    FileLogger::getInstance().reopen();
    AudioDataDir::writeSettings([](AppSettings &s) { s.autoStopRecording = false; });
    AudioApi api(m_devices);
    QSignalSpy errors(&api, &AudioApi::lastSaveErrorChanged);
    api.startRecording();
    // Larger than what the full disk still takes: 40 s of a ramp.
    const QByteArray take = ramp(40 * 8000);
    m_devices->lastCapture()->push(take);
    api.stopRecording();

    const bool blocked = cause == QLatin1String("blocked");
    QVERIFY(QDir().mkpath(m_dir->dataDir() + QStringLiteral("/data")));
    // A save while the cause holds: a file where the recordings folder
    // belongs, or a file-size limit that a take cannot fit under.
    const auto saveWhileImpossible = [&] {
        // Stays empty for the blocked folder. For the full disk it holds the limit, which is in
        // force only until the reset below.
        std::unique_ptr<FileSizeLimit> full;
        if (blocked) {
            // The second call finds a real folder with the saved take in it, which has to go
            // before a file can stand in its place.
            QDir(m_dir->records()).removeRecursively();
            QFile blocker(m_dir->records());
            blocker.open(QIODevice::WriteOnly);
        } else {
            QDir().mkpath(m_dir->records());
            // The limit is set above the log's present size so that the log can still grow and
            // record the failure that the test looks for.
            full = std::make_unique<FileSizeLimit>(rlim_t(QFileInfo(QStringLiteral("application.log")).size())
                                                   + 256 * 1024);
        }
        const QString path = api.saveWavFile();
        // Lifted before the path is returned, so that the retry, the log and the checks after it
        // can write again.
        full.reset();
        if (blocked)
            QFile::remove(m_dir->records());
        return path;
    };
    const LogCapture log;
    QCOMPARE(saveWhileImpossible(), QString());
    QCOMPARE(api.lastSaveError(), reason);
    QCOMPARE(errors.size(), 1);
    QVERIFY(log.containsPart(QStringLiteral("The take could not be saved: \"%1\"").arg(reason)));
    // A failed save must leave the buffer untouched, since the retry below writes from it.
    QCOMPARE(api.captureBuffer(), take);

    const QString path = api.saveWavFile();
    QVERIFY(!path.isEmpty());
    QCOMPARE(api.lastSaveError(), QString());
    // The successful save clears the message, and that change is the second signal.
    QCOMPARE(errors.size(), 2);
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    // The samples follow the 44-byte header, so the rest of the file must equal the take.
    QCOMPARE(saved.readAll().mid(44), take);
    // Nothing half-written is left beside it.
    QCOMPARE(QDir(m_dir->records()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(path).fileName()});

    // The next take discards the kept one and the message with it.
    QCOMPARE(saveWhileImpossible(), QString());
    QCOMPARE(api.lastSaveError(), reason);
    api.startRecording();
    QCOMPARE(api.lastSaveError(), QString());
    QVERIFY(api.captureBuffer().isEmpty());
}

// Every way a take ends is reported once, after isRecordingChanged (so
// isRecording is already false), with its reason; a rejected too-short span
// ends nothing.
void TestAudioCapture::takeEndSaysWhy_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("reason");
    QTest::addRow("stopped by the caller") << "stop" << int(AudioApi::StoppedByUser);
    QTest::addRow("silence after the phrase") << "silence" << int(AudioApi::StoppedAutomatically);
    QTest::addRow("longest length reached") << "length" << int(AudioApi::StoppedAutomatically);
    QTest::addRow("discarded") << "discard" << int(AudioApi::Discarded);
    QTest::addRow("device fails") << "fail" << int(AudioApi::DeviceLost);
}

void TestAudioCapture::takeEndSaysWhy()
{
    QFETCH(QString, how);
    QFETCH(int, reason);
    AudioDataDir::writeSettings([how](AppSettings &s) {
        s.vadMethod = 0;
        // A detector that never hears the voice for the length limit.
        s.vadThreshold = how == QLatin1String("length") ? 1.0e9 : 150.0;
        s.autoStopSilenceDuration = 500;
    });
    AudioApi api(m_devices);
    // Both signals write into one list, so their relative order is checked and not only their
    // number.
    QStringList order;
    connect(&api, &AudioApi::isRecordingChanged, &api,
            [&] { order << QStringLiteral("isRecordingChanged:%1").arg(api.isRecording()); });
    connect(&api, &AudioApi::takeEnded, &api, [&](int why) {
        order << QStringLiteral("takeEnded:%1 recording:%2").arg(why).arg(api.isRecording());
    });
    // A minimum that a 0.1 s cough does not reach: it is rejected, not ended.
    api.startRecording(-1, 4000, how == QLatin1String("length") ? 16000 : -1);
    FakeCaptureSource *source = m_devices->lastCapture();
    // The cough is followed by 8000 silent samples, or 1 s. That is past the 500 ms limit, so in
    // the rows that hear it the automatic stop has been tried and declined here.
    pushWhileRecording(api, source, audiosignals::bytes(phrase(4000, 800, 8000)), 400);
    QVERIFY(api.isRecording());
    if (how == QLatin1String("stop"))
        api.stopRecording();
    else if (how == QLatin1String("silence"))
        pushWhileRecording(api, source, audiosignals::bytes(phrase(0, 12000, 24000)), 400);
    else if (how == QLatin1String("length"))
        pushWhileRecording(api, source, ramp(8000), 400);
    else if (how == QLatin1String("discard"))
        api.discardRecording();
    else
        source->fail(QStringLiteral("unplugged"));
    QVERIFY(!api.isRecording());
    // The list includes the start, so these three entries also prove that the rejected cough
    // reported nothing.
    QCOMPARE(order, (QStringList{QStringLiteral("isRecordingChanged:1"), QStringLiteral("isRecordingChanged:0"),
                                 QStringLiteral("takeEnded:%1 recording:0").arg(reason)}));

    // Nothing runs any more: neither a stop nor a discard reports again.
    api.stopRecording();
    api.discardRecording();
    QCOMPARE(order.size(), 3);
}

// A failed save reports the take's end once more, as SaveFailed; a save
// that succeeds reports nothing.
void TestAudioCapture::failedSaveIsATakeEnd()
{
    AudioApi api(m_devices);
    api.startRecording();
    m_devices->lastCapture()->push(ramp(800));
    api.stopRecording();
    // Made after the stop, so the end of the take itself is not counted and any entry comes from
    // saving.
    QSignalSpy ends(&api, &AudioApi::takeEnded);
    QVERIFY(QDir().mkpath(m_dir->dataDir() + QStringLiteral("/data")));
    QDir(m_dir->records()).removeRecursively();
    QFile blocker(m_dir->records());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QCOMPARE(api.saveWavFile(), QString());
    QCOMPARE(ends.size(), 1);
    QCOMPARE(ends.at(0).at(0).toInt(), int(AudioApi::SaveFailed));
    // With the blocking file gone, the save can create the folder itself.
    QVERIFY(QFile::remove(m_dir->records()));
    QVERIFY(!api.saveWavFile().isEmpty());
    QCOMPARE(ends.size(), 1);
}

// The device fails, or stops delivering while it still signals: the take
// ends as a stop by the user would end it, keeps what was captured, says
// that the microphone was lost, and can be saved.
void TestAudioCapture::lostMicrophoneEndsTheTake_data()
{
    QTest::addColumn<bool>("stalls");
    QTest::addRow("device fails") << false;
    QTest::addRow("device stops delivering") << true;
}

void TestAudioCapture::lostMicrophoneEndsTheTake()
{
    QFETCH(bool, stalls);
    AudioDataDir::writeSettings([](AppSettings &s) { s.autoStopRecording = false; });
    AudioApi api(m_devices);
    // Shortens the time without audio after which the microphone counts as lost, so that the test
    // need not wait for the normal limit.
    AudioApiTestAccess::setStallLimit(api, 300);
    SignalLog events(api);
    QSignalSpy lost(&api, &AudioApi::microphoneLostChanged);
    api.startRecording();
    // The event loop of the waiting below may delete the released source.
    const QPointer<FakeCaptureSource> source = m_devices->lastCapture();
    const QByteArray captured = ramp(8000);
    source->push(captured);
    const LogCapture log;
    if (stalls) {
        // Notifications without bytes do not count as audio.
        for (int i = 0; i < 3; ++i) {
            QTest::qWait(60);
            source->push(QByteArray());
        }
        QVERIFY(api.isRecording());
        QTRY_VERIFY_WITH_TIMEOUT(!api.isRecording(), 3000);
    } else {
        source->fail(QStringLiteral("unplugged"));
        QVERIFY(!api.isRecording());
    }
    QVERIFY(api.microphoneLost());
    QCOMPARE(lost.size(), 1);
    QCOMPARE(events.names().count(QStringLiteral("isRecordingChanged:0")), 1);
    QVERIFY(log.containsPart(QStringLiteral("The microphone was lost during the take:")));
    // A source that the event loop has not yet deleted must have been stopped exactly once.
    // Reading the count without the null check would use a deleted object.
    QVERIFY(source.isNull() || source->stopCount() == 1);
    QCOMPARE(api.captureBuffer(), captured);
    const QString path = api.saveWavFile();
    QFile saved(path);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    QCOMPARE(saved.readAll().mid(44), captured);

    // A late report of the old source changes nothing; the report of the
    // loss stays until a later take ends with the microphone delivering.
    if (source)
        source->fail(QStringLiteral("late"));
    api.startRecording();
    QVERIFY(api.isRecording());
    // A start alone does not clear the report. It goes with the stop below, which is the second
    // change the spy counts.
    QVERIFY(api.microphoneLost());
    QCOMPARE(lost.size(), 1);
    api.stopRecording();
    QVERIFY(!api.microphoneLost());
    QCOMPARE(lost.size(), 2);
}

// Destroying the object in mid-take must free the source at once and emit nothing, as listeners
// should not be called by an object that is being torn down.
void TestAudioCapture::destructionWhileRecordingIsSilent()
{
    auto api = std::make_unique<AudioApi>(m_devices);
    api->startRecording();
    const QPointer<FakeCaptureSource> source = m_devices->lastCapture();
    QSignalSpy recording(api.get(), &AudioApi::isRecordingChanged);
    QSignalSpy voice(api.get(), &AudioApi::isVoiceDetectedChanged);
    QSignalSpy ends(api.get(), &AudioApi::takeEnded);
    // No deferred deletion is delivered after this, so the source must have gone together with its
    // owner.
    api.reset();
    QVERIFY(source.isNull());
    QVERIFY(recording.isEmpty());
    QVERIFY(ends.isEmpty());
    QVERIFY(voice.isEmpty());
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc include has to follow
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestAudioCapture)
#include "tst_audiocapture.moc"

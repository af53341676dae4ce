/*
 * Checks tone synthesis, the single end-of-tone signal and file playback against fake output
 * devices, so no sound hardware is needed. A test starts a tone or a file through BeepPlayer or
 * AudioApi, fetches the fake sink or player that this created from the shared FakeAudioDevices,
 * and drives it by reporting states or positions. It then compares the samples, the signal counts
 * and the captured log. Signals arrive through the event loop, so a test has to run the loop
 * before counting them, and run it longer to show that no further one follows.
 */
#include "audiotestsupport.h"
#include "fakeaudiodevices.h"
#include "logcapture.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <climits>
#include <limits>
#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// The index counts samples, not bytes. The copy avoids reading an int16_t through a pointer that
// may not be aligned for it. The caller keeps the index in range.
int16_t sampleAt(const QByteArray &data, qsizetype i)
{
    int16_t s = 0;
    std::memcpy(&s, data.constData() + 2 * i, sizeof s);
    return s;
}

// A count of 0 gives true, so layouts without a gap pass the same check as those with one.
bool silent(const QByteArray &data, qsizetype from, qsizetype count)
{
    for (qsizetype i = from; i < from + count; ++i)
        if (sampleAt(data, i) != 0)
            return false;
    return true;
}

// The samples are compared for exact equality, so the cast has to truncate and the factors keep
// this grouping: another order could round to a neighbouring integer. For 440 Hz, sample 1 and
// scale 16383.5 the product is about 1026.4, giving 1026.
int16_t expected(double f, qsizetype i, double scale)
{
    return static_cast<int16_t>(std::sin((static_cast<double>(i) / 44100.0) * (2.0 * std::numbers::pi * f)) * scale);
}

// Used after a signal count is reached, to let a surplus signal show itself. It returns after the
// given time whether or not anything happened.
void processEventsFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

// Qt Test runs the private slots in the order declared and pairs a slot with its _data slot by
// name. init() and cleanup() surround each data row as well as each plain test, so no state of the
// fakes carries over.
class TestBeepPlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { AudioDataDir::setUpApplication(); }
    void init();
    void cleanup();

    void toneLayout_data();
    void toneLayout();
    void fullScaleSample();
    void longToneIsCapped();
    void finishedOncePerTone();
    void finishedIsQueued();
    void replacedToneDoesNotFinish();
    void stoppedToneDoesNotFinish();
    void destroyedPlayerDeletesEachSinkOnce();
    void finishesOnceAfterTheTone_data();
    void finishesOnceAfterTheTone();
    void audioApiBeeps();
    void playResolvesPaths_data();
    void playResolvesPaths();
    void isPlayingFollowsPlayer();
    void lostPlaybackEndsAsFinished_data();
    void lostPlaybackEndsAsFinished();
    void advancingPlaybackGoesOn();
    void missingFileEndsAtOnce();

private:
    std::unique_ptr<AudioDataDir> m_dir;
    // Shared with the players under test, and kept here so that a test can still look at the sinks
    // after its player is gone.
    std::shared_ptr<FakeAudioDevices> m_devices;
};

void TestBeepPlayer::init()
{
    m_dir = std::make_unique<AudioDataDir>();
    m_devices = std::make_shared<FakeAudioDevices>();
}

void TestBeepPlayer::cleanup()
{
    m_devices.reset();
    m_dir.reset();
}

void TestBeepPlayer::toneLayout_data()
{
    QTest::addColumn<double>("f1");
    QTest::addColumn<int>("d1");
    QTest::addColumn<double>("f2");
    QTest::addColumn<int>("d2");
    QTest::addColumn<double>("amplitude");
    // The expected lengths and scale are written out in the rows, not computed with the player's
    // own functions, so a mistake there cannot hide itself.
    QTest::addColumn<int>("first");  // samples of the first tone
    QTest::addColumn<int>("second"); // samples of the second tone, 0 for none
    QTest::addColumn<double>("scale");
    // 100 ms at 44100 samples per second is 4410 samples, and half of the full scale 32767 is
    // 16383.5.
    QTest::addRow("default beep") << 440.0 << 100 << 0.0 << 0 << 0.5 << 4410 << 0 << 16383.5;
    QTest::addRow("default double beep") << 880.0 << 60 << 440.0 << 120 << 0.5 << 2646 << 5292 << 16383.5;
    // A negative amplitude must count as 0; used as it is, it would give an inverted tone at full
    // scale.
    QTest::addRow("negative amplitude: silence") << 440.0 << 100 << 0.0 << 0 << -1.0 << 4410 << 0 << 0.0;
    QTest::addRow("NaN amplitude: silence") << 440.0 << 100 << 0.0 << 0 << std::nan("") << 4410 << 0 << 0.0;
    QTest::addRow("infinite frequency: silence") << std::numeric_limits<double>::infinity() << 100 << 0.0 << 0 << 0.5 << 4410 << 0 << 0.0;
    // A second tone needs both a frequency and a duration. If either is 0, the gap goes with it
    // and the silent tail follows the first tone directly.
    QTest::addRow("second frequency 0: no gap") << 880.0 << 60 << 0.0 << 120 << 0.5 << 2646 << 0 << 16383.5;
    QTest::addRow("second duration 0: no gap") << 880.0 << 60 << 440.0 << 0 << 0.5 << 2646 << 0 << 16383.5;
    QTest::addRow("zero duration: tail only") << 440.0 << 0 << 0.0 << 0 << 0.5 << 0 << 0 << 16383.5;
    QTest::addRow("negative duration: tail only") << 440.0 << -50 << 0.0 << 0 << 0.5 << 0 << 0 << 16383.5;
}

void TestBeepPlayer::toneLayout()
{
    QFETCH(double, f1);
    QFETCH(int, d1);
    QFETCH(double, f2);
    QFETCH(int, d2);
    QFETCH(double, amplitude);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(double, scale);
    BeepPlayer player(m_devices);
    player.playBeep(f1, d1, amplitude, f2, d2);
    const QByteArray &data = player.toneData();
    // 1323 samples are 30 ms, present only between two tones.
    const int gap = second > 0 ? 1323 : 0;
    // The size is in bytes, two per sample. The double beep gives 2 * (2646 + 1323 + 5292 + 8820)
    // = 36162. The 8820 samples are 200 ms of closing silence, present even when no tone is.
    QCOMPARE(data.size(), 2 * (first + gap + second + 8820));
    QCOMPARE(m_devices->lastToneSink()->played(), data);
    const QAudioFormat format = m_devices->lastToneFormat();
    QCOMPARE(format.sampleRate(), 44100);
    QCOMPARE(format.channelCount(), 1);
    QCOMPARE(format.sampleFormat(), QAudioFormat::Int16);
    // The sine of infinity is NaN, which has no defined conversion to int16_t, so the expected
    // silence is computed from frequency 0 instead.
    const double f1Used = std::isfinite(f1) ? f1 : 0.0;
    for (qsizetype i = 0; i < first; ++i)
        QCOMPARE(sampleAt(data, i), expected(f1Used, i, scale));
    QVERIFY(silent(data, first, gap));
    // The index restarts at 0 because the second tone begins at phase 0, not where the first one
    // left off.
    for (qsizetype i = 0; i < second; ++i)
        QCOMPARE(sampleAt(data, first + gap + i), expected(f2, i, scale));
    QVERIFY(silent(data, first + gap + second, 8820));
}

void TestBeepPlayer::fullScaleSample()
{
    BeepPlayer player(m_devices);
    // Amplitude 2.0 must be limited to 1.0. Unlimited, the peaks would reach 65534 and not fit
    // into 16 bits.
    player.playBeep(1000.0, 10, 2.0, 0.0, 0);
    const QByteArray &data = player.toneData();
    QCOMPARE(data.size(), 2 * (441 + 8820));
    // A period at 1000 Hz is 44.1 samples, so sample 11 lies almost on the first crest: about
    // 32766.8, truncated to 32766.
    QCOMPARE(sampleAt(data, 11),
             static_cast<int16_t>(32767.0 * std::sin(2.0 * std::numbers::pi * 1000.0 * 11.0 / 44100.0)));
    int16_t peak = 0;
    for (qsizetype i = 0; i < 441; ++i)
        peak = std::max(peak, sampleAt(data, i));
    QVERIFY(peak > 32000);
}

// durationMs x 44100 overflows 32 bits from about 48.7 s.
void TestBeepPlayer::longToneIsCapped()
{
    BeepPlayer player(m_devices);
    player.playBeep(440.0, 50000, 0.5, 0.0, 0);
    // Multiplying by 441 and dividing by 10 keeps the expected value within an int: 22050000 / 10
    // = 2205000 samples, still below the cap.
    QCOMPARE(player.toneData().size(), 2 * (50000 * 441 / 10 + 8820));
    player.playBeep(440.0, INT_MAX, 0.5, 440.0, INT_MAX);
    // The cap of 2646000 samples, which is 60 s, applies to each tone separately; the gap and the
    // tail come on top.
    QCOMPARE(player.toneData().size(), 2 * (2 * 2646000 + 1323 + 8820));
    QCOMPARE(BeepPlayer::toneLength(INT_MAX), 2646000);
    QCOMPARE(BeepPlayer::toneLength(INT_MIN), 0);
}

void TestBeepPlayer::finishedOncePerTone()
{
    BeepPlayer player(m_devices);
    QSignalSpy finished(&player, &BeepPlayer::finished);
    player.playBeep(440.0, 100, 0.5, 0.0, 0);
    FakeToneSink *sink = m_devices->lastToneSink();
    sink->report(QAudio::IdleState);
    sink->report(QAudio::IdleState);
    sink->report(QAudio::StoppedState);
    // The reports must not lead to the signal within the same call; it comes once the event loop
    // runs.
    QVERIFY(finished.isEmpty());
    QTRY_COMPARE(finished.size(), 1);
    // QTRY_COMPARE returns as soon as the count is 1, so a second signal would go unnoticed
    // without this extra wait.
    processEventsFor(50);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(sink->state(), QAudio::StoppedState);
}

void TestBeepPlayer::finishedIsQueued()
{
    m_devices->toneAutoIdle = true;
    BeepPlayer player(m_devices);
    QSignalSpy finished(&player, &BeepPlayer::finished);
    player.playBeep(440.0, 100, 0.5, 0.0, 0);
    // Even a sink that goes idle without the test's help must not make playBeep() emit before it
    // returns.
    QVERIFY(finished.isEmpty());
    QTRY_COMPARE(finished.size(), 1);
    // A new tone asked for from the handler: its sink replaces the old one
    // while the old one is reporting.
    connect(&player, &BeepPlayer::finished, &player, [&player] {
        static int again = 1;
        // Only the first call of the handler plays: 1 > 0 holds, then 0 > 0 fails, so the chain of
        // tones ends.
        if (again-- > 0)
            player.playBeep(880.0, 10, 0.5, 0.0, 0);
    });
    player.playBeep(440.0, 10, 0.5, 0.0, 0);
    // One signal from the tone before the handler was connected, one from the 440 Hz tone and one
    // from the 880 Hz tone it starts.
    QTRY_COMPARE(finished.size(), 3);
    processEventsFor(50);
    QCOMPARE(finished.size(), 3);
}

void TestBeepPlayer::replacedToneDoesNotFinish()
{
    BeepPlayer player(m_devices);
    QSignalSpy finished(&player, &BeepPlayer::finished);
    player.playBeep(440.0, 100, 0.5, 0.0, 0);
    FakeToneSink *firstSink = m_devices->lastToneSink();
    firstSink->report(QAudio::IdleState); // delivered later, after the replacement
    player.playBeep(660.0, 100, 0.5, 0.0, 0);
    m_devices->lastToneSink()->report(QAudio::IdleState);
    QTRY_COMPARE(finished.size(), 1);
    processEventsFor(50);
    // Two idle reports but one signal: the one from the replaced sink must not count for the new
    // tone.
    QCOMPARE(finished.size(), 1);
    QCOMPARE(m_devices->toneSinks().size(), 2);
    // Objects given to deleteLater() wait for control to return to the event loop. The test
    // function is still running, so the deletions are carried out explicitly before the pointer is
    // checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_devices->toneSinks().first().isNull());
}

void TestBeepPlayer::stoppedToneDoesNotFinish()
{
    BeepPlayer player(m_devices);
    QSignalSpy finished(&player, &BeepPlayer::finished);
    player.playBeep(440.0, 10, 0.5, 0.0, 0);
    FakeToneSink *sink = m_devices->lastToneSink();
    sink->report(QAudio::IdleState);
    player.stop();
    QCOMPARE(sink->state(), QAudio::StoppedState);
    // Neither the stale report nor the time-out for the output finishes it.
    processEventsFor(210 + BeepPlayer::kFinishMarginMs + 200);
    QVERIFY(finished.isEmpty());
    player.stop(); // idle: nothing to do
}

// An output that runs the event loop while it closes must not get a sink
// destroyed twice: once by its player and again by a deletion still queued
// (a tone stopped, then the player destroyed with a tone playing).
void TestBeepPlayer::destroyedPlayerDeletesEachSinkOnce()
{
    m_devices->devicesRunLoopOnClose = true;
    {
        // The block ends the player while its second sink is playing and the first, already
        // stopped, may still await deletion.
        BeepPlayer player(m_devices);
        player.playBeep(440.0, 10, 0.5, 0.0, 0);
        player.stop();
        player.playBeep(660.0, 10, 0.5, 0.0, 0);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(m_devices->toneSinks().size(), 2);
    // The guarded pointers turn null on destruction, so this shows that neither sink was left
    // behind.
    for (const QPointer<FakeToneSink> &sink : m_devices->toneSinks())
        QVERIFY(sink.isNull());
}

// However the output behaves, the tone finishes once and no sooner than its
// length (tone and silence) after it started: an output that cannot start
// or never reports the end is waited out, and one that reports the end as
// soon as it has taken the last sample into its buffer (a loaded sound
// server buffers much of a tone) is too.
void TestBeepPlayer::finishesOnceAfterTheTone_data()
{
    QTest::addColumn<bool>("fails");
    QTest::addColumn<int>("idleReports");
    // An empty text stands for a normal end, where the warning about a missing report must not
    // appear.
    QTest::addColumn<QString>("logged");
    QTest::addRow("cannot start") << true << 0
                                  << QStringLiteral("Failed to open audio output for beep; finishing after the tone's duration");
    QTest::addRow("never reports the end") << false << 0
                                           << QStringLiteral("Audio output did not report the end of the beep; finishing it");
    QTest::addRow("reports the end early") << false << 2 << QString();
}

void TestBeepPlayer::finishesOnceAfterTheTone()
{
    QFETCH(bool, fails);
    QFETCH(int, idleReports);
    QFETCH(QString, logged);
    m_devices->toneFails = fails;
    BeepPlayer player(m_devices);
    QSignalSpy finished(&player, &BeepPlayer::finished);
    const LogCapture log;
    QElapsedTimer clock;
    clock.start();
    player.playBeep(440.0, 100, 0.5, 0.0, 0);
    FakeToneSink *sink = m_devices->lastToneSink();
    QCOMPARE(sink->state(), fails ? QAudio::StoppedState : QAudio::ActiveState);
    for (int i = 0; i < idleReports; ++i)
        sink->report(QAudio::IdleState);
    QVERIFY(finished.wait(5000));
    // The 100 ms tone plus its tail is the lower limit in all three rows. The idle reports above
    // arrive almost at once, so ending on them would fail here.
    QVERIFY2(clock.elapsed() >= 100 + BeepPlayer::kTailMs, qPrintable(QString::number(clock.elapsed())));
    if (logged.isEmpty())
        QVERIFY(!log.containsPart(QStringLiteral("did not report the end")));
    else
        QVERIFY(log.contains(logged));
    QCOMPARE(sink->state(), QAudio::StoppedState);
    sink->report(QAudio::IdleState); // too late: ignored
    processEventsFor(100);
    QCOMPARE(finished.size(), 1);
}

void TestBeepPlayer::audioApiBeeps()
{
    m_devices->toneAutoIdle = true;
    AudioApi api(m_devices);
    QSignalSpy finished(&api, &AudioApi::beepFinished);
    const LogCapture log;
    api.playBeep();
    QVERIFY(log.contains(QStringLiteral("Start: playBeep - freq= 440  dur= 100  amp= 0.5")));
    QVERIFY(log.contains(QStringLiteral("Finish: playBeep")));
    // The defaults are 440 Hz, 100 ms and 0.5, as logged above, hence 4410 samples of tone before
    // the tail.
    QCOMPARE(m_devices->lastToneSink()->played().size(), 2 * (4410 + 8820));
    QTRY_COMPARE(finished.size(), 1);

    api.playDoubleBeep();
    QVERIFY(log.contains(
        QStringLiteral("Start: playDoubleBeep - freq1= 880  dur1= 60  freq2= 440  dur2= 120  amp= 0.5")));
    QCOMPARE(m_devices->lastToneSink()->played().size(), 2 * (2646 + 1323 + 5292 + 8820));
    api.stopBeep();
    processEventsFor(50);
    // Still the one signal of the first beep: stopBeep() came before the event loop ran, so the
    // double beep's end is dropped.
    QCOMPARE(finished.size(), 1);

    // The tone player goes with its object: no finished afterwards.
    m_devices->toneAutoIdle = false;
    auto doomed = std::make_unique<AudioApi>(m_devices);
    QSignalSpy doomedFinished(doomed.get(), &AudioApi::beepFinished);
    doomed->playBeep(440, 10, 0.5);
    m_devices->lastToneSink()->report(QAudio::IdleState);
    doomed.reset();
    processEventsFor(50);
}

void TestBeepPlayer::playResolvesPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("relative");
    QTest::addRow("relative") << QStringLiteral("data/records/x.wav") << true;
    QTest::addRow("absolute") << QStringLiteral("elsewhere/y.wav") << false;
}

void TestBeepPlayer::playResolvesPaths()
{
    QFETCH(QString, path);
    QFETCH(bool, relative);
    // An absolute path outside the data directory.
    if (!relative) {
        // The _data function runs before init() creates the directory, so the row holds only the
        // last part of the path and the absolute one is built here.
        m_dir->writeFile(QStringLiteral("../") + path);
        // The path is cleaned because the source is compared literally: a data directory /t/data
        // gives /t/elsewhere/y.wav, without the "..".
        path = QDir::cleanPath(m_dir->dataDir() + QStringLiteral("/../") + path);
    } else {
        m_dir->writeFile(path);
    }
    AudioApi api(m_devices);
    const LogCapture log;
    api.play(path);
    const QString expectedPath = relative ? m_dir->dataDir() + QLatin1Char('/') + path : path;
    QCOMPARE(m_devices->lastPlayback()->source(), QUrl::fromLocalFile(expectedPath));
    // The log shows the path as the caller gave it, before it is resolved against the data
    // directory.
    QCOMPARE(log.messages().first(), QStringLiteral("Start: play - filePath= \"%1\"").arg(path));
    QVERIFY(log.contains(QStringLiteral("Finish: play")));
}

void TestBeepPlayer::isPlayingFollowsPlayer()
{
    AudioApi api(m_devices);
    QSignalSpy changed(&api, &AudioApi::isPlayingChanged);
    const LogCapture log;
    api.stopPlayback(); // nothing playing: only logs
    QCOMPARE(log.messages(), (QStringList{QStringLiteral("Start: stopPlayback"), QStringLiteral("Finish: stopPlayback")}));
    QVERIFY(changed.isEmpty());
    QVERIFY(!api.isPlaying());

    m_dir->writeFile(QStringLiteral("a.wav"));
    api.play(QStringLiteral("a.wav"));
    QCOMPARE(changed.size(), 1);
    QVERIFY(api.isPlaying());
    QVERIFY(log.contains(QStringLiteral("Finish: isPlaying - result= true")));
    FakeMediaPlayback *player = m_devices->lastPlayback();
    // A pause counts as not playing, so the property falls here and the stop that follows changes
    // nothing.
    player->report(QMediaPlayer::PausedState);
    QCOMPARE(changed.size(), 2);
    QVERIFY(!api.isPlaying());
    player->report(QMediaPlayer::StoppedState); // still not playing: no signal
    QCOMPARE(changed.size(), 2);
    player->report(QMediaPlayer::PlayingState);
    api.stopPlayback();
    // Resuming made the third change and stopPlayback() the fourth.
    QCOMPARE(changed.size(), 4);
    QVERIFY(!api.isPlaying());
}

// A player that fails, or whose position stands still (its output device
// went away), ends the playback as if it had finished, with the fault set
// before isPlaying falls; the next play clears the fault.
void TestBeepPlayer::lostPlaybackEndsAsFinished_data()
{
    QTest::addColumn<bool>("playerFails");
    QTest::addRow("player error") << true;
    QTest::addRow("position stands still") << false;
}

void TestBeepPlayer::lostPlaybackEndsAsFinished()
{
    QFETCH(bool, playerFails);
    m_dir->writeFile(QStringLiteral("lesson.wav"));
    AudioApi api(m_devices);
    QStringList events;
    // Both handlers read the property while its signal is being delivered, so the list records the
    // order of the changes and the values a listener would see.
    connect(&api, &AudioApi::playbackFaultChanged, &api,
            [&] { events << QStringLiteral("fault %1").arg(api.playbackFault()); });
    connect(&api, &AudioApi::isPlayingChanged, &api,
            [&] { events << QStringLiteral("playing %1").arg(api.isPlaying()); });
    api.play(QStringLiteral("lesson.wav"));
    FakeMediaPlayback *player = m_devices->lastPlayback();
    // The position moves once and then stays at 200. Two check periods later the playback must
    // still be running, as a short standstill is not yet a loss.
    player->setPosition(200);
    processEventsFor(AudioApi::kPlaybackCheckMs * 2);
    QVERIFY(api.isPlaying());
    if (playerFails)
        player->fail(QStringLiteral("Audio device removed"));
    // In the row without an error nothing more is done to the player; the unchanged position alone
    // must end the playback after the stall time, with 2 s to spare.
    QVERIFY(waitFor([&] { return !api.isPlaying(); }, AudioApi::kPlaybackStallMs + 2000));
    QCOMPARE(api.playbackFault(), int(AudioApi::OutputLost));
    // The fault comes before the fall of isPlaying, so a listener that reacts to the end can
    // already read the reason.
    QCOMPARE(events, (QStringList{QStringLiteral("playing 1"), QStringLiteral("fault 1"), QStringLiteral("playing 0")}));

    api.play(QStringLiteral("lesson.wav"));
    QCOMPARE(api.playbackFault(), int(AudioApi::NoPlaybackFault));
    QVERIFY(api.isPlaying());
}

void TestBeepPlayer::advancingPlaybackGoesOn()
{
    m_dir->writeFile(QStringLiteral("lesson.wav"));
    AudioApi api(m_devices);
    api.play(QStringLiteral("lesson.wav"));
    FakeMediaPlayback *player = m_devices->lastPlayback();
    QElapsedTimer clock;
    clock.start();
    // Runs a second past the stall limit while the position moves about every 50 ms, so a check
    // that measured only the time since the start would wrongly end it.
    while (clock.elapsed() < AudioApi::kPlaybackStallMs + 1000) {
        player->setPosition(clock.elapsed());
        processEventsFor(50);
    }
    QVERIFY(api.isPlaying());
    QCOMPARE(api.playbackFault(), int(AudioApi::NoPlaybackFault));
}

// A file that is gone ends at once: nothing plays and the fault says why.
void TestBeepPlayer::missingFileEndsAtOnce()
{
    AudioApi api(m_devices);
    QSignalSpy changed(&api, &AudioApi::isPlayingChanged);
    const LogCapture log;
    api.play(QStringLiteral("data/records/gone.wav"));
    QVERIFY(!api.isPlaying());
    // The property never rose, so there is no change to signal; a listener learns of the failure
    // from the fault.
    QVERIFY(changed.isEmpty());
    QCOMPARE(api.playbackFault(), int(AudioApi::FileMissing));
    QVERIFY(m_devices->lastPlayback()->source().isEmpty());
    QVERIFY(log.containsPart(QStringLiteral("Playback ended early: no file at ")));
}

// A QCoreApplication is enough, as no test here opens a window. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestBeepPlayer)
#include "tst_beepplayer.moc"

/*
 * Stands in for the audio object in QML tests: it opens no device, logs the calls made to it and
 * answers them from values the test has set. The methods whose names start with "fake" play the
 * part of the outside world, such as a lost microphone or the end of playback, while the others
 * are what the page under test calls. Both kinds go through the same small setters, which store a
 * state before they signal it. A take normally finishes in endTake, and a calibration can be held
 * open in a nested event loop until the test finishes or cancels it.
 */
#include "fakeaudioapi.h"

#include "qmlfakes.h"

#include <QPointF>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <utility>

FakeAudioApi::FakeAudioApi(QObject *parent)
    : QObject(parent)
{
}

// The object registers itself so that a test can reach an instance created inside QML. Without a
// registry it still works, but unregistered.
void FakeAudioApi::classBegin()
{
    if (QmlFakes *registry = QmlFakes::of(this))
        registry->addAudio(this);
}

void FakeAudioApi::setVadMethod(int method)
{
    if (method == m_vadMethod)
        return;
    m_vadMethod = method;
    emit vadMethodChanged();
}

void FakeAudioApi::setRecording(bool recording)
{
    if (recording == m_isRecording)
        return;
    m_isRecording = recording;
    emit isRecordingChanged();
}

// Ending a take this way reports an automatic stop but, unlike endTake, leaves the lost-microphone
// state as it was. If nothing changes, takeEnded isn't emitted either.
void FakeAudioApi::fakeSetRecording(bool recording)
{
    if (recording == m_isRecording)
        return;
    setRecording(recording);
    if (!recording)
        emit takeEnded(StoppedAutomatically);
}

// Callers check that a take is running, as this emits takeEnded regardless. The reason comes last,
// so its handlers already see recording off and the microphone state settled.
void FakeAudioApi::endTake(TakeEnd reason)
{
    // As the real object: a take that ends with the microphone delivering
    // ends a report of a lost one.
    setMicrophoneLost(reason == DeviceLost);
    setRecording(false);
    emit takeEnded(reason);
}

// Signals even when the level is the same, unlike the setters around it.
void FakeAudioApi::fakeSetAudioLevel(double level)
{
    m_audioLevel = level;
    emit isAudioLevelChanged();
}

void FakeAudioApi::fakeSetVoiceDetected(bool detected)
{
    if (detected == m_isVoiceDetected)
        return;
    m_isVoiceDetected = detected;
    emit isVoiceDetectedChanged();
}

void FakeAudioApi::fakeSetPlaying(bool playing)
{
    if (playing == m_isPlaying)
        return;
    m_isPlaying = playing;
    emit isPlayingChanged();
}

void FakeAudioApi::fakeEndPlayback(int fault)
{
    // The fault is set before playing turns off, so a handler of isPlayingChanged can already read
    // why playback ended. It stays set until the next play.
    if (fault != m_playbackFault) {
        m_playbackFault = static_cast<PlaybackFault>(fault);
        emit playbackFaultChanged();
    }
    fakeSetPlaying(false);
}

void FakeAudioApi::fakeLoseMicrophone()
{
    if (!m_isRecording)
        return;
    endTake(DeviceLost);
}

void FakeAudioApi::fakeReachLengthLimit()
{
    if (!m_isRecording)
        return;
    // Set before the take ends, so that handlers of takeEnded can tell this stop from an ordinary
    // automatic one. The next startRecording clears it.
    setLengthLimitReached(true);
    endTake(StoppedAutomatically);
}

void FakeAudioApi::fakeFinishCalibration()
{
    if (m_holdLoop)
        m_holdLoop->quit();
}

void FakeAudioApi::setLastSaveError(const QString &error)
{
    if (error == m_lastSaveError)
        return;
    m_lastSaveError = error;
    emit lastSaveErrorChanged();
}

void FakeAudioApi::countOpen(bool opened)
{
    const int before = m_failedOpens;
    // Failed opens in a row count 1, 2, 2 and a successful one returns to 0. From the third
    // failure on the count no longer changes, so no signal follows.
    m_failedOpens = opened ? 0 : std::min(m_failedOpens + 1, 2);
    if (before != m_failedOpens)
        emit microphoneUnavailableChanged();
}

void FakeAudioApi::setLengthLimitReached(bool reached)
{
    if (reached == m_lengthLimitReached)
        return;
    m_lengthLimitReached = reached;
    emit lengthLimitReachedChanged();
}

void FakeAudioApi::setMicrophoneLost(bool lost)
{
    if (lost == m_microphoneLost)
        return;
    m_microphoneLost = lost;
    emit microphoneLostChanged();
}

void FakeAudioApi::fakeSetVadSeries(const QString &name, const QVariantList &points)
{
    // The real object hands out QPointF values; keep that shape.
    QVariantList series;
    for (const QVariant &point : points) {
        if (point.metaType() == QMetaType::fromType<QPointF>()) {
            series.append(point);
            continue;
        }
        // A point written in QML as {x: 1, y: 0.5} arrives as a map and becomes QPointF(1, 0.5). A
        // missing coordinate reads as 0.
        const QVariantMap map = point.toMap();
        series.append(QPointF(map.value(QStringLiteral("x")).toDouble(), map.value(QStringLiteral("y")).toDouble()));
    }
    m_vadSeries.insert(name, series);
}

void FakeAudioApi::fakeClearCalls()
{
    m_calls.clear();
    emit callsChanged();
}

// Gives one argument list per call, oldest first: stopRecording(true) called twice gives [[true],
// [true]]. A call without arguments still adds an empty list, so the length is the number of
// calls.
QVariantList FakeAudioApi::callsOf(const QString &method) const
{
    QVariantList arguments;
    for (const QVariant &call : m_calls) {
        const QVariantMap map = call.toMap();
        if (map.value(QStringLiteral("method")).toString() == method)
            arguments.append(map.value(QStringLiteral("arguments")));
    }
    return arguments;
}

bool FakeAudioApi::requestAudioPermission()
{
    record(QStringLiteral("requestAudioPermission"));
    return m_fakePermissionAtOnce;
}

void FakeAudioApi::startRecording(int durationSeconds, int minimumRecordLength, int maximumRecordLength)
{
    // The lengths are only logged. No timer ends the take; the test or the page has to.
    record(QStringLiteral("startRecording"), {durationSeconds, minimumRecordLength, maximumRecordLength});
    if (m_isRecording)
        return;
    // The last take's error and length limit are cleared even if the open then fails. A lost
    // microphone stays reported until a take ends for another reason.
    setLastSaveError(QString());
    setLengthLimitReached(false);
    countOpen(!m_fakeOpenFails);
    if (m_fakeOpenFails)
        return;
    fakeSetVoiceDetected(false);
    fakeSetAudioLevel(0);
    fakeSetRecording(true);
}

void FakeAudioApi::stopRecording(bool isAutoStop)
{
    record(QStringLiteral("stopRecording"), {isAutoStop});
    if (m_isRecording)
        endTake(isAutoStop ? StoppedAutomatically : StoppedByUser);
}

void FakeAudioApi::discardRecording()
{
    record(QStringLiteral("discardRecording"));
    if (m_isRecording)
        endTake(Discarded);
}

QString FakeAudioApi::saveWavFile(const QString &fileName)
{
    record(QStringLiteral("saveWavFile"), {fileName});
    setLastSaveError(m_fakeSavePath.isEmpty() ? m_fakeSaveError : QString());
    // The error text is already set when this is emitted. A take can therefore report twice: once
    // when it stops and again when saving it fails.
    if (m_fakeSavePath.isEmpty())
        emit takeEnded(SaveFailed);
    return m_fakeSavePath;
}

void FakeAudioApi::play(const QString &filePath)
{
    record(QStringLiteral("play"), {filePath});
    // A fault left by the last playback is cleared before playing turns on.
    if (m_playbackFault != NoPlaybackFault) {
        m_playbackFault = NoPlaybackFault;
        emit playbackFaultChanged();
    }
    fakeSetPlaying(true);
}

void FakeAudioApi::playBeep(double frequencyHz, int durationMs, double amplitude)
{
    record(QStringLiteral("playBeep"), {frequencyHz, durationMs, amplitude});
}

void FakeAudioApi::stopBeep()
{
    record(QStringLiteral("stopBeep"));
}

void FakeAudioApi::playDoubleBeep(double freq1, int dur1, double freq2, int dur2, double amp)
{
    record(QStringLiteral("playDoubleBeep"), {freq1, dur1, freq2, dur2, amp});
}

void FakeAudioApi::stopPlayback()
{
    record(QStringLiteral("stopPlayback"));
    fakeSetPlaying(false);
}

void FakeAudioApi::calibrateVadEnergy()
{
    record(QStringLiteral("calibrateVadEnergy"));
    if (m_isRecording)
        return;
    // A missing microphone skips the hold, and a room that is too loud is reported after it.
    // Either way the finished signal still follows with the preset threshold.
    if (m_fakeMicrophoneMissing) {
        emit calibrationMicrophoneUnavailable();
    } else if (!holdCalibration()) {
        // The calibration was cancelled or this object was deleted during the hold, so no member
        // may be touched from here on.
        return;
    } else if (m_fakeRoomTooLoud) {
        emit calibrationRoomTooLoud();
    }
    emit calibrationFinishedEnergy(m_fakeEnergyThreshold);
}

void FakeAudioApi::calibrateVadAutocorrelation()
{
    record(QStringLiteral("calibrateVadAutocorrelation"));
    if (m_isRecording)
        return;
    if (m_fakeMicrophoneMissing) {
        emit calibrationMicrophoneUnavailable();
    } else {
        if (!holdCalibration())
            return;
        // The gate is announced before the threshold, and not at all when the microphone is
        // missing.
        emit calibrationEnergyGateChanged(m_fakeEnergyGate);
    }
    emit calibrationFinishedAutocorrelation(m_fakeAutocorrelationThreshold);
}

void FakeAudioApi::cancelCalibration()
{
    record(QStringLiteral("cancelCalibration"));
    if (!m_holdLoop)
        return;
    // Only marks the hold and ends its loop. The cancelled signal comes from holdCalibration once
    // that loop has returned.
    m_holdCancelled = true;
    m_holdLoop->quit();
}

// Returns true if the calibration should go on to its result. The nested loop blocks the caller
// but keeps events running, so the test can act meanwhile.
bool FakeAudioApi::holdCalibration()
{
    if (!m_fakeCalibrationHolds)
        return true;
    const QPointer<FakeAudioApi> self(this);
    QEventLoop loop;
    m_holdLoop = &loop;
    m_holdCancelled = false;
    // Deleting the object during the hold ends the loop too. The guarded pointer is then null, and
    // the function leaves without touching members.
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    // A test that never ends the hold must fail, not hang.
    QTimer::singleShot(10000, &loop, [&loop] {
        qWarning("FakeAudioApi: a held calibration was never ended; ending it");
        loop.quit();
    });
    emit fakeCalibratingChanged();
    loop.exec();
    if (!self)
        return false;
    // The loop lives on this stack frame, so the pointer must be cleared before anyone can use it
    // again.
    m_holdLoop = nullptr;
    emit fakeCalibratingChanged();
    // Reads and resets the mark in one step. A hold that timed out isn't marked, so it finishes
    // like a normal calibration.
    if (!std::exchange(m_holdCancelled, false))
        return true;
    emit calibrationCancelled();
    return false;
}

// The logging methods call this first, so a call is kept even when it then does nothing, such as a
// stop while idle.
void FakeAudioApi::record(const QString &method, const QVariantList &arguments)
{
    m_calls.append(QVariantMap{{QStringLiteral("method"), method}, {QStringLiteral("arguments"), arguments}});
    emit callsChanged();
}

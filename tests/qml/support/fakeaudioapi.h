#pragma once

#include <QEventLoop>
#include <QObject>
#include <QQmlParserStatus>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

// Stands in for AudioApi in QML tests and screenshots: the same properties,
// signals and slots (with their defaults), no device behind them. Every slot
// call is recorded in `calls`; the fake* members let a test drive what a
// device would (a take that stops itself, the voice detector, the level
// meter, the end of a playback). A fake created by a component reports
// itself to the engine's `fakes` registry, so a test can reach instances it
// did not create.
class FakeAudioApi : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(bool isRecording READ isRecording NOTIFY isRecordingChanged FINAL)
    Q_PROPERTY(double audioLevel READ audioLevel NOTIFY isAudioLevelChanged FINAL)
    Q_PROPERTY(bool isPlaying READ isPlaying NOTIFY isPlayingChanged FINAL)
    Q_PROPERTY(bool isVoiceDetected READ isVoiceDetected NOTIFY isVoiceDetectedChanged FINAL)
    Q_PROPERTY(int vadMethod READ vadMethod WRITE setVadMethod NOTIFY vadMethodChanged FINAL)
    Q_PROPERTY(QString lastSaveError READ lastSaveError NOTIFY lastSaveErrorChanged FINAL)
    Q_PROPERTY(bool microphoneLost READ microphoneLost NOTIFY microphoneLostChanged FINAL)
    Q_PROPERTY(bool microphoneUnavailable READ microphoneUnavailable NOTIFY microphoneUnavailableChanged FINAL)
    Q_PROPERTY(bool microphoneStillUnavailable READ microphoneStillUnavailable NOTIFY microphoneUnavailableChanged FINAL)
    Q_PROPERTY(bool lengthLimitReached READ lengthLimitReached NOTIFY lengthLimitReachedChanged FINAL)
    Q_PROPERTY(int playbackFault READ playbackFault NOTIFY playbackFaultChanged FINAL)
    Q_PROPERTY(QVariantList calls READ calls NOTIFY callsChanged FINAL)
    Q_PROPERTY(QString fakeSavePath MEMBER m_fakeSavePath NOTIFY fakeSavePathChanged FINAL)
    // The cause that lastSaveError reports while fakeSavePath is empty.
    Q_PROPERTY(QString fakeSaveError MEMBER m_fakeSaveError NOTIFY fakeSavePathChanged FINAL)
    // A microphone that cannot be opened: startRecording() records nothing
    // and reports the microphone unavailable.
    Q_PROPERTY(bool fakeOpenFails MEMBER m_fakeOpenFails NOTIFY fakeOpenFailsChanged FINAL)
    // What the calibrations report, inside the call as the real object does.
    // Without a microphone each reports calibrationMicrophoneUnavailable and
    // then only its threshold (the real object's stored fallback).
    Q_PROPERTY(double fakeEnergyThreshold MEMBER m_fakeEnergyThreshold NOTIFY fakeCalibrationChanged FINAL)
    Q_PROPERTY(double fakeEnergyGate MEMBER m_fakeEnergyGate NOTIFY fakeCalibrationChanged FINAL)
    Q_PROPERTY(double fakeAutocorrelationThreshold MEMBER m_fakeAutocorrelationThreshold NOTIFY fakeCalibrationChanged FINAL)
    Q_PROPERTY(bool fakeMicrophoneMissing MEMBER m_fakeMicrophoneMissing NOTIFY fakeCalibrationChanged FINAL)
    // The energy calibration reports calibrationRoomTooLoud before its result.
    Q_PROPERTY(bool fakeRoomTooLoud MEMBER m_fakeRoomTooLoud NOTIFY fakeCalibrationChanged FINAL)
    // requestAudioPermission() answers this; false leaves the answer to a
    // later permissionResultReceived that the test emits.
    Q_PROPERTY(bool fakePermissionAtOnce MEMBER m_fakePermissionAtOnce NOTIFY fakeCalibrationChanged FINAL)
    // A calibration that measures as the real one does: it waits in a nested
    // event loop until cancelCalibration() or fakeFinishCalibration().
    Q_PROPERTY(bool fakeCalibrationHolds MEMBER m_fakeCalibrationHolds NOTIFY fakeCalibrationChanged FINAL)
    Q_PROPERTY(bool fakeCalibrating READ fakeCalibrating NOTIFY fakeCalibratingChanged FINAL)

public:
    enum PlaybackFault { NoPlaybackFault, OutputLost, FileMissing };
    Q_ENUM(PlaybackFault)
    enum TakeEnd { StoppedByUser, StoppedAutomatically, Discarded, DeviceLost, SaveFailed };
    Q_ENUM(TakeEnd)

    explicit FakeAudioApi(QObject *parent = nullptr);

    bool isRecording() const { return m_isRecording; }
    double audioLevel() const { return m_audioLevel; }
    bool isPlaying() const { return m_isPlaying; }
    bool isVoiceDetected() const { return m_isVoiceDetected; }
    int vadMethod() const { return m_vadMethod; }
    void setVadMethod(int method);
    QString lastSaveError() const { return m_lastSaveError; }
    bool microphoneLost() const { return m_microphoneLost; }
    bool microphoneUnavailable() const { return m_failedOpens > 0; }
    bool microphoneStillUnavailable() const { return m_failedOpens > 1; }
    bool lengthLimitReached() const { return m_lengthLimitReached; }
    int playbackFault() const { return m_playbackFault; }
    bool fakeCalibrating() const { return m_holdLoop != nullptr; }
    QVariantList calls() const { return m_calls; }

    void classBegin() override;
    void componentComplete() override {}

    // Test controls.
    // false ends a running take as the detector would (StoppedAutomatically).
    Q_INVOKABLE void fakeSetRecording(bool recording);
    Q_INVOKABLE void fakeSetAudioLevel(double level);
    Q_INVOKABLE void fakeSetVoiceDetected(bool detected);
    Q_INVOKABLE void fakeSetPlaying(bool playing);
    // The microphone goes away mid-take: the take ends as the real object
    // ends it, with microphoneLost set first.
    Q_INVOKABLE void fakeLoseMicrophone();
    // The take reaches the longest length it was started with and ends.
    Q_INVOKABLE void fakeReachLengthLimit();
    // The playback ends early, as the real object ends it: the fault first,
    // then isPlaying false (also when nothing played, as for a missing file).
    Q_INVOKABLE void fakeEndPlayback(int fault);
    // Ends a held calibration with its results.
    Q_INVOKABLE void fakeFinishCalibration();
    // name: "A", "U", "V", "Corr", "CorrU"; points: list of {x, y} or QPointF.
    Q_INVOKABLE void fakeSetVadSeries(const QString &name, const QVariantList &points);
    Q_INVOKABLE void fakeClearCalls();
    // The calls of one slot, each as its list of arguments.
    Q_INVOKABLE QVariantList callsOf(const QString &method) const;

public slots:
    bool requestAudioPermission();
    void startRecording(int durationSeconds = -1, int minimumRecordLength = -1, int maximumRecordLength = -1);
    void stopRecording(bool isAutoStop = false);
    void discardRecording();
    QVariantList getVadA() const { return m_vadSeries.value(QStringLiteral("A")).toList(); }
    QVariantList getVadU() const { return m_vadSeries.value(QStringLiteral("U")).toList(); }
    QVariantList getVadV() const { return m_vadSeries.value(QStringLiteral("V")).toList(); }
    QVariantList getVadCorr() const { return m_vadSeries.value(QStringLiteral("Corr")).toList(); }
    QVariantList getVadCorrU() const { return m_vadSeries.value(QStringLiteral("CorrU")).toList(); }
    QVariantList getVadCorrV() const { return {}; }
    QString saveWavFile(const QString &fileName = QString());
    void play(const QString &filePath);
    void playBeep(double frequencyHz = 440, int durationMs = 100, double amplitude = 0.5);
    void stopBeep();
    void playDoubleBeep(double freq1 = 880, int dur1 = 60, double freq2 = 440, int dur2 = 120, double amp = 0.5);
    void stopPlayback();
    void calibrateVadEnergy();
    void calibrateVadAutocorrelation();
    void cancelCalibration();

signals:
    void isRecordingChanged();
    void takeEnded(int reason);
    void isAudioLevelChanged();
    void isPlayingChanged();
    void isVoiceDetectedChanged();
    void vadMethodChanged();
    void permissionResultReceived(bool permissionGranted);
    void calibrationFinishedEnergy(double threshold);
    void calibrationFinishedAutocorrelation(double threshold);
    void calibrationEnergyGateChanged(double threshold);
    void calibrationMicrophoneUnavailable();
    void calibrationRoomTooLoud();
    void beepFinished();
    void lastSaveErrorChanged();
    void microphoneLostChanged();
    void microphoneUnavailableChanged();
    void lengthLimitReachedChanged();
    void playbackFaultChanged();
    void calibrationCancelled();

    void callsChanged();
    void fakeSavePathChanged();
    void fakeOpenFailsChanged();
    void fakeCalibrationChanged();
    void fakeCalibratingChanged();

private:
    void record(const QString &method, const QVariantList &arguments = {});
    void setRecording(bool recording);
    void endTake(TakeEnd reason);
    void setLastSaveError(const QString &error);
    void setMicrophoneLost(bool lost);
    void countOpen(bool opened);
    void setLengthLimitReached(bool reached);
    // False when the held calibration was cancelled (or this object went).
    bool holdCalibration();

    bool m_isRecording = false;
    double m_audioLevel = 0;
    bool m_isPlaying = false;
    bool m_isVoiceDetected = false;
    int m_vadMethod = 0;
    QString m_fakeSavePath;
    QString m_fakeSaveError = QStringLiteral("no space left on device");
    QString m_lastSaveError;
    bool m_microphoneLost = false;
    int m_failedOpens = 0;
    bool m_lengthLimitReached = false;
    PlaybackFault m_playbackFault = NoPlaybackFault;
    bool m_fakeCalibrationHolds = false;
    QEventLoop *m_holdLoop = nullptr;
    bool m_holdCancelled = false;
    bool m_fakeOpenFails = false;
    double m_fakeEnergyThreshold = 10000;
    double m_fakeEnergyGate = 0.02;
    double m_fakeAutocorrelationThreshold = 0.3;
    bool m_fakeMicrophoneMissing = false;
    bool m_fakeRoomTooLoud = false;
    bool m_fakePermissionAtOnce = true;
    QVariantList m_calls;
    QVariantMap m_vadSeries;
};

#pragma once

#include "api/beepplayer.h"
#include "services/wavfileservice.h"

#include <QAudioFormat>
#include <QByteArray>
#include <QElapsedTimer>
#include <QMediaPlayer>
#include <QObject>
#include <QString>
#include <QVariantList>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

struct AppSettings;
class AudioCaptureSource;
class AudioDevices;
class MediaPlayback;
class QEventLoop;
class QIODevice;
class QTimer;
class VADAutocorrelationService;
class VADEnergyService;

// The interface's audio object: records the microphone (8000 Hz, mono,
// 16 bit) with a level meter, voice detection and an automatic stop after
// the configured silence, saves the take as a WAV file, calibrates the two
// voice detectors, plays files and sounds beeps. Every interface element
// that needs audio makes its own; instances share only the settings file,
// the data directory and the platform's devices. Everything runs on the GUI
// thread and every signal is delivered inside the call that causes it.
class AudioApi : public QObject
{
    Q_OBJECT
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
    // A PlaybackFault (an int, so that a stand-in object can offer it alike).
    Q_PROPERTY(int playbackFault READ playbackFault NOTIFY playbackFaultChanged FINAL)

public:
    // Why the last playback ended before its end, or never began.
    enum PlaybackFault {
        NoPlaybackFault,
        OutputLost,  // the player failed, or its position stopped advancing
        FileMissing, // there was no file to play
    };
    Q_ENUM(PlaybackFault)

    // Why a take ended, as takeEnded reports it (an int there, so that a
    // stand-in object can offer the signal alike).
    enum TakeEnd {
        StoppedByUser,        // stopRecording() by the caller
        StoppedAutomatically, // the detector heard silence, or the take reached its longest length
        Discarded,            // discardRecording(): nothing of it is to be kept
        DeviceLost,           // the microphone failed or stopped delivering
        SaveFailed,           // saveWavFile() could not store the ended take
    };
    Q_ENUM(TakeEnd)

    static constexpr int kSampleRate = 8000;   // [Hz] of every capture
    static constexpr int kHop = 64;            // [samples] between detector frames
    static constexpr int kMarginMs = 300;      // [ms] kept around the voiced span
    static constexpr int kOnsetMs = 40;        // [ms] of speech frames before voice counts
    // [ms] without a byte from the microphone after which a take counts as
    // lost: devices deliver every few tens of milliseconds, and a suspended
    // or hung one keeps signalling with nothing to read.
    static constexpr int kStallMs = 5000;
    // [ms] a playing file's position may stand still before the playback
    // counts as lost: more than a loaded machine takes to start a player.
    static constexpr int kPlaybackStallMs = 3000;
    static constexpr int kPlaybackCheckMs = 250;

    explicit AudioApi(QObject *parent = nullptr);
    // With other devices than the platform's (tests).
    explicit AudioApi(std::shared_ptr<AudioDevices> devices, QObject *parent = nullptr);
    ~AudioApi() override;

    bool isRecording() const;
    double audioLevel() const { return m_audioLevel; }
    bool isPlaying() const;
    bool isVoiceDetected() const { return m_isVoiceDetected; }
    int vadMethod() const { return m_vadMethod; }
    void setVadMethod(int method);

    // The raw samples of the current or last take.
    const QByteArray &captureBuffer() const { return m_captureBuffer; }

    // Why the last saveWavFile() failed, in words for the user ("no space
    // left on device"); "" after a successful save and from the next start.
    // The take's audio stays until that start, so a failed save can simply
    // be tried again.
    QString lastSaveError() const { return m_lastSaveError; }
    // Whether the last take ended because the microphone failed or stopped
    // delivering audio (it is then ended as a stop by the user would end
    // it, and what was captured can be saved); false again once a later
    // take ends with the microphone still delivering.
    bool microphoneLost() const { return m_microphoneLost; }
    // Whether the last startRecording() could not open the microphone;
    // false again from the next start that opens it. Every start looks the
    // device up afresh, so a device that came back is used.
    bool microphoneUnavailable() const { return m_failedOpens > 0; }
    // Whether the last two starts or more in a row could not open it. The
    // toolkit stops reconnecting to a sound server that was gone for more
    // than a few seconds, so trying again may not help until a restart.
    bool microphoneStillUnavailable() const { return m_failedOpens > 1; }
    // Whether the last take was ended because it reached the longest take
    // given to startRecording() without stopping by itself; false again
    // from the next start.
    bool lengthLimitReached() const { return m_lengthLimitReached; }
    // NoPlaybackFault again from the next play().
    int playbackFault() const { return m_playbackFault; }

public slots:
    bool requestAudioPermission();
    // minimumRecordLength: the shortest voiced span the detector may end
    // [samples]; maximumRecordLength: the take ends when it holds this many
    // samples [samples]; -1 for none.
    void startRecording(int durationSeconds = -1, int minimumRecordLength = -1, int maximumRecordLength = -1);
    void stopRecording(bool isAutoStop = false);
    // Ends a running take as stopRecording() does, but reports it Discarded,
    // so that whoever keeps takes lets this one go. Nothing when not recording.
    void discardRecording();
    QVariantList getVadA() const;
    QVariantList getVadU() const;
    QVariantList getVadV() const;
    QVariantList getVadCorr() const;
    QVariantList getVadCorrU() const;
    QVariantList getVadCorrV() const;
    QString saveWavFile(const QString &fileName = QString());
    void play(const QString &filePath);
    void playBeep(double frequencyHz = 440, int durationMs = 100, double amplitude = 0.5);
    void stopBeep();
    void playDoubleBeep(double freq1 = 880, int dur1 = 60, double freq2 = 440, int dur2 = 120, double amp = 0.5);
    void stopPlayback();
    void calibrateVadEnergy();
    void calibrateVadAutocorrelation();
    // Ends a running calibration at once: it reports calibrationCancelled
    // instead of a result, so the stored thresholds stay. Nothing when no
    // calibration runs.
    void cancelCalibration();

signals:
    void isRecordingChanged();
    // Right after isRecordingChanged at the end of every take, with why it
    // ended (a TakeEnd); again with SaveFailed when saving the take fails.
    // A take that ends because this object is destroyed reports nothing.
    void takeEnded(int reason);
    void isAudioLevelChanged();
    void isPlayingChanged();
    void isVoiceDetectedChanged();
    void vadMethodChanged();
    void permissionResultReceived(bool permissionGranted);
    void calibrationFinishedEnergy(double threshold);
    void calibrationFinishedAutocorrelation(double threshold);
    void calibrationEnergyGateChanged(double threshold);
    // Before the fallback result of a calibration that could not open the
    // microphone: the result is then the stored threshold, nothing measured.
    void calibrationMicrophoneUnavailable();
    // Before the result of an energy calibration whose threshold lies above
    // what singing reaches: the detector would not hear the user.
    void calibrationRoomTooLoud();
    void beepFinished();
    void lastSaveErrorChanged();
    void microphoneLostChanged();
    void microphoneUnavailableChanged();
    void lengthLimitReachedChanged();
    void playbackFaultChanged();
    // In place of the result signals of a calibration that was cancelled.
    void calibrationCancelled();

private:
    // Lets the tests feed the per-frame decision with exact detector values.
    friend class AudioApiTestAccess;

    using SampleSink = std::function<void(const std::vector<int16_t> &samples)>;
    enum class Listening { Finished, Cancelled, Destroyed };

    void processVadFrame(int frameIndex, double energyValue, double correlationValue);
    void setAudioLevel(double value);
    void setVoiceDetected(bool detected);

    void resetDetectors(const AppSettings &settings);
    void onCaptureReady(QIODevice *device, int durationSeconds, uint64_t take);
    void onCaptureLost(const QString &reason, uint64_t take);
    void finishTake(TakeEnd reason);
    void setLastSaveError(const QString &error);
    void setPlaybackFault(PlaybackFault fault);
    void checkPlaybackProgress();
    // Ends the playback as if it had finished, for the given fault.
    void abandonPlayback(PlaybackFault fault, const QString &reason);
    void setMicrophoneLost(bool lost);
    void countOpen(bool opened);
    void setLengthLimitReached(bool reached);
    bool endAtLengthLimit();
    void dropRejectedSpan();
    bool passFramesToDecision(const std::vector<double> &energy, const std::vector<double> &correlation,
                              uint64_t take);
    void applyRollingWindow(int durationSeconds);
    bool voicedSpanKnown() const;
    // [start, end) of the voiced span with its margins, in samples of the take.
    std::pair<int64_t, int64_t> voicedSpanSamples() const;
    void cropToVoicedSpan();
    void releaseCaptureSource();
    QString freeTimestampName() const;

    // The calibration time on a source of its own, ended early by a cancel
    // or a failing source. Destroyed: this object went away meanwhile, and
    // nothing of it may be touched then.
    Listening listenForCalibration(AudioCaptureSource *source, QIODevice *device, int durationMs,
                                   const SampleSink &sink);
    AudioCaptureSource *createCaptureSource();
    struct CalibrationInput
    {
        AudioCaptureSource *source = nullptr;
        QIODevice *device = nullptr; // null when the microphone did not open
    };
    // A source of its own for a calibration. When the microphone does not
    // open, the calibration ends at once: calibrationMicrophoneUnavailable,
    // then the stored threshold as its result through `finished`.
    CalibrationInput openCalibrationInput(const char *detector, double storedThreshold,
                                          void (AudioApi::*finished)(double));

    std::shared_ptr<AudioDevices> m_devices;
    AudioCaptureSource *m_audioSource = nullptr;
    QAudioFormat m_captureFormat;
    QByteArray m_captureBuffer;
    QByteArray m_captureCarry; // the first byte of a sample split between chunks
    int64_t m_droppedBytes = 0;
    bool m_isRecording = false;
    double m_audioLevel = 0.0;
    QString m_dataDir;
    WavFileService m_wavFileService;
    MediaPlayback *m_mediaPlayer = nullptr;
    bool m_isPlaying = false;
    PlaybackFault m_playbackFault = NoPlaybackFault;
    QTimer *m_playbackWatch = nullptr; // polls the position while playing
    qint64 m_lastPlaybackPosition = -1;  // [ms]
    QElapsedTimer m_sincePlaybackAdvanced;
    BeepPlayer m_beepPlayer;
    bool m_autoStopRecording = false;
    int m_autoStopSilenceDuration = 2000; // [ms]
    bool m_isVoiceDetected = false;
    VADEnergyService *m_energyVad = nullptr;
    VADAutocorrelationService *m_autocorrelationVad = nullptr;
    int m_vadMethod = 0;
    int m_voiceStartFrame = -1;
    int m_lastVoiceFrame = -1;
    int64_t m_silenceFrames = 0;
    int m_speechFrames = 0;
    int m_minimumRecordLength = -1; // [samples]
    int m_maximumRecordLength = -1; // [samples]
    uint64_t m_take = 0;            // counts started takes, so a stale chunk loop can tell
    QTimer *m_stallTimer = nullptr; // restarted by every chunk that brings bytes
    QString m_lastSaveError;
    bool m_microphoneLost = false;
    int m_failedOpens = 0; // starts in a row that could not open the microphone
    bool m_lengthLimitReached = false;
    QEventLoop *m_calibrationLoop = nullptr; // the running calibration's wait
    bool m_calibrationCancelled = false;
};

#pragma once

// Audio devices for tests: a capture source whose chunks the test pushes (any
// size, odd byte counts included), a tone sink whose state reports the test
// controls, and a media player that only reports states.
//
//   auto devices = std::make_shared<FakeAudioDevices>();
//   AudioApi api(devices);
//   api.startRecording();
//   devices->lastCapture()->push(bytes);          // one readyRead per push
//   devices->lastCapture()->fail("unplugged");     // the device goes away
//   devices->lastToneSink()->report(QAudio::IdleState);
//
// captureFails / toneFails make start() fail as a machine without an audio
// server does; toneAutoIdle makes every started tone report Idle through the
// event loop; captureFeed is pushed, in chunks of captureFeedChunk bytes,
// through the event loop after each capture starts (for calibrations, which
// block their caller).

#include "services/audiodevice/audiocapturesource.h"
#include "services/audiodevice/audiodevices.h"
#include "services/audiodevice/mediaplayback.h"
#include "services/audiodevice/tonesink.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QUrl>

class FakeCaptureDevice : public QIODevice
{
    Q_OBJECT

public:
    using QIODevice::QIODevice;

    void push(const QByteArray &bytes);
    qint64 pending() const { return m_pending.size(); }
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_pending.size() + QIODevice::bytesAvailable(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_pending;
};

class FakeAudioDevices;

class FakeCaptureSource : public AudioCaptureSource
{
    Q_OBJECT

public:
    FakeCaptureSource(FakeAudioDevices *devices, QObject *parent);
    ~FakeCaptureSource() override;

    QIODevice *start() override;
    void stop() override;
    qint64 bytesAvailable() const override;

    // Delivers the bytes as one chunk; ignored unless started.
    void push(const QByteArray &bytes);
    // The device goes away: the started capture reports its failure.
    void fail(const QString &reason);
    void pushInChunks(const QByteArray &bytes, int chunkBytes);
    bool isStarted() const { return m_started; }
    int stopCount() const { return m_stopCount; }

private:
    FakeAudioDevices *m_devices;
    bool m_runsLoopOnClose;
    FakeCaptureDevice m_device;
    bool m_started = false;
    int m_stopCount = 0;
};

class FakeToneSink : public ToneSink
{
    Q_OBJECT

public:
    FakeToneSink(bool fails, bool autoIdle, bool runsLoopOnClose, QObject *parent);
    ~FakeToneSink() override;

    void start(QIODevice *source) override;
    void stop() override;
    QAudio::State state() const override { return m_state; }
    QAudio::Error error() const override { return m_error; }

    void report(QAudio::State state);
    const QByteArray &played() const { return m_played; }

private:
    bool m_fails;
    bool m_autoIdle;
    bool m_runsLoopOnClose;
    QAudio::State m_state = QAudio::StoppedState;
    QAudio::Error m_error = QAudio::NoError;
    QByteArray m_played;
};

class FakeMediaPlayback : public MediaPlayback
{
    Q_OBJECT

public:
    using MediaPlayback::MediaPlayback;

    void setSource(const QUrl &source) override { m_source = source; }
    void play() override { report(QMediaPlayer::PlayingState); }
    void stop() override { report(QMediaPlayer::StoppedState); }
    qint64 position() const override { return m_position; }

    void report(QMediaPlayer::PlaybackState state) { emit playbackStateChanged(state); }
    void fail(const QString &reason) { emit failed(reason); }
    void setPosition(qint64 ms) { m_position = ms; }
    QUrl source() const { return m_source; }

private:
    QUrl m_source;
    qint64 m_position = 0;
};

class FakeAudioDevices : public AudioDevices
{
public:
    AudioCaptureSource *createCaptureSource(const QAudioFormat &format, QObject *parent) override;
    ToneSink *createToneSink(const QAudioFormat &format, QObject *parent) override;
    MediaPlayback *createMediaPlayback(QObject *parent) override;

    FakeCaptureSource *lastCapture() const { return m_captures.isEmpty() ? nullptr : m_captures.last().data(); }
    FakeToneSink *lastToneSink() const { return m_toneSinks.isEmpty() ? nullptr : m_toneSinks.last().data(); }
    FakeMediaPlayback *lastPlayback() const { return m_playbacks.isEmpty() ? nullptr : m_playbacks.last().data(); }
    const QList<QPointer<FakeCaptureSource>> &captures() const { return m_captures; }
    const QList<QPointer<FakeToneSink>> &toneSinks() const { return m_toneSinks; }
    QAudioFormat lastCaptureFormat() const { return m_captureFormat; }
    QAudioFormat lastToneFormat() const { return m_toneFormat; }

    bool captureFails = false;
    bool toneFails = false;
    bool toneAutoIdle = false;
    // Capture sources and tone sinks deliver queued deletions while they are
    // destroyed, as Qt's PulseAudio devices do when they close their streams.
    bool devicesRunLoopOnClose = false;
    QByteArray captureFeed;
    int captureFeedChunk = 512;

private:
    QList<QPointer<FakeCaptureSource>> m_captures;
    QList<QPointer<FakeToneSink>> m_toneSinks;
    QList<QPointer<FakeMediaPlayback>> m_playbacks;
    QAudioFormat m_captureFormat;
    QAudioFormat m_toneFormat;
};

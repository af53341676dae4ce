#include "fakeaudiodevices.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <cstring>

void FakeCaptureDevice::push(const QByteArray &bytes)
{
    m_pending.append(bytes);
    emit readyRead();
}

// Takes bytes from the front: with 5 pending and maxSize 3, it copies 3 and keeps 2. An empty
// buffer gives 0, not an error.
qint64 FakeCaptureDevice::readData(char *data, qint64 maxSize)
{
    const qint64 count = std::min<qint64>(maxSize, m_pending.size());
    if (count > 0)
        std::memcpy(data, m_pending.constData(), static_cast<std::size_t>(count));
    m_pending.remove(0, static_cast<qsizetype>(count));
    return count;
}

namespace {

void runLoopAsOnClose()
{
    // A null receiver covers all objects of this thread that wait for deleteLater, so they die
    // while the calling destructor is still running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

FakeCaptureSource::FakeCaptureSource(FakeAudioDevices *devices, QObject *parent)
    : AudioCaptureSource(parent)
    , m_devices(devices)
    , m_runsLoopOnClose(devices->devicesRunLoopOnClose)
{
}

FakeCaptureSource::~FakeCaptureSource()
{
    if (m_runsLoopOnClose)
        runLoopAsOnClose();
}

QIODevice *FakeCaptureSource::start()
{
    if (m_devices->captureFails)
        return nullptr;
    // Unbuffered, or QIODevice could read ahead and bytesAvailable(), which counts just the
    // pending bytes, would report too little.
    m_device.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    m_started = true;
    if (!m_devices->captureFeed.isEmpty()) {
        const QByteArray feed = m_devices->captureFeed;
        const int chunk = m_devices->captureFeedChunk;
        // Queued, so the caller gets the device and can connect to readyRead before the first
        // chunk.
        QMetaObject::invokeMethod(
            this, [this, feed, chunk] { pushInChunks(feed, chunk); }, Qt::QueuedConnection);
    }
    return &m_device;
}

void FakeCaptureSource::stop()
{
    m_started = false;
    ++m_stopCount;
}

qint64 FakeCaptureSource::bytesAvailable() const
{
    return m_device.pending();
}

void FakeCaptureSource::push(const QByteArray &bytes)
{
    if (m_started)
        m_device.push(bytes);
}

void FakeCaptureSource::fail(const QString &reason)
{
    if (!m_started)
        return;
    // Cleared before the signal, so that slots see a stopped source and a second fail() does
    // nothing.
    m_started = false;
    emit failed(reason);
}

void FakeCaptureSource::pushInChunks(const QByteArray &bytes, int chunkBytes)
{
    // 1200 bytes in chunks of 512 arrive as 512, 512 and 176. A slot may stop the capture between
    // chunks, hence the check of m_started.
    for (qsizetype i = 0; i < bytes.size() && m_started; i += chunkBytes)
        push(bytes.mid(i, chunkBytes));
}

FakeToneSink::FakeToneSink(bool fails, bool autoIdle, bool runsLoopOnClose, QObject *parent)
    : ToneSink(parent)
    , m_fails(fails)
    , m_autoIdle(autoIdle)
    , m_runsLoopOnClose(runsLoopOnClose)
{
}

FakeToneSink::~FakeToneSink()
{
    if (m_runsLoopOnClose)
        runLoopAsOnClose();
}

void FakeToneSink::start(QIODevice *source)
{
    if (m_fails) {
        // No stateChanged here: the caller learns of the failure from state() and error().
        m_state = QAudio::StoppedState;
        m_error = QAudio::OpenError;
        return;
    }
    m_played = source->readAll();
    report(QAudio::ActiveState);
    if (m_autoIdle)
        QMetaObject::invokeMethod(
            this, [this] { report(QAudio::IdleState); }, Qt::QueuedConnection);
}

void FakeToneSink::stop()
{
    if (m_state != QAudio::StoppedState)
        report(QAudio::StoppedState);
}

void FakeToneSink::report(QAudio::State state)
{
    m_state = state;
    emit stateChanged(state);
}

AudioCaptureSource *FakeAudioDevices::createCaptureSource(const QAudioFormat &format, QObject *parent)
{
    m_captureFormat = format;
    auto *source = new FakeCaptureSource(this, parent);
    m_captures.append(source);
    return source;
}

ToneSink *FakeAudioDevices::createToneSink(const QAudioFormat &format, QObject *parent)
{
    m_toneFormat = format;
    auto *sink = new FakeToneSink(toneFails, toneAutoIdle, devicesRunLoopOnClose, parent);
    m_toneSinks.append(sink);
    return sink;
}

MediaPlayback *FakeAudioDevices::createMediaPlayback(QObject *parent)
{
    auto *playback = new FakeMediaPlayback(parent);
    m_playbacks.append(playback);
    return playback;
}

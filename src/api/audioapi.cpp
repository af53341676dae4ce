/*
 * Records takes, ends them by voice detection, saves and plays them, and calibrates the two
 * detectors. Captured bytes go into one buffer and, as whole samples, through both detectors,
 * whose frame values drive the onset and silence counts that may stop a take. A running take ends
 * in finishTake, unless the object is destroyed; there the buffer and the saved metrics are
 * cropped to the voiced span, after which saveWavFile can write the buffer. Each take has a
 * number, by which late notifications of an earlier one are told apart. Calibration listens
 * through a source of its own in a nested event loop.
 */
#include "api/audioapi.h"

#include "api/helpers/settings.h"
#include "api/settingsapi.h"
#include "log/qtlog.h"
#include "services/audiodevice/audiocapturesource.h"
#include "services/audiodevice/mediaplayback.h"
#include "services/audiodevice/qtaudiodevices.h"
#include "services/vadautocorrelationservice.h"
#include "services/vadcalibration.h"
#include "services/vadenergyservice.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointF>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <span>
#include <utility>

namespace {

// Widened before the multiplication and divided last, so that neither overflow nor early rounding
// changes the count: 8000 Hz and 300 ms would give 2400 samples.
constexpr int64_t kMarginSamples = int64_t(AudioApi::kSampleRate) * AudioApi::kMarginMs / 1000;
constexpr int64_t kBytesPerSample = 2;
constexpr double kFullScaleLevel = 4000.0; // mean absolute sample that reads as level 1
// The fallbacks stand in for stored values that are not above zero. The off value lies below the
// on value, as it does for stored thresholds of ordinary size.
constexpr double kAutoCorrFallbackOn = 0.45;
constexpr double kAutoCorrFallbackOff = 0.35;
constexpr double kAutoCorrFallbackGate = 0.02;

// Whole 16-bit samples of the byte stream: a byte left over from the previous
// chunk comes first, and a byte left over now waits for the next chunk, so
// samples stay aligned however the device cuts its chunks.
std::vector<int16_t> takeWholeSamples(QByteArray &carry, const QByteArray &chunk)
{
    QByteArray bytes = carry + chunk;
    const qsizetype count = bytes.size() / kBytesPerSample;
    std::vector<int16_t> samples(static_cast<std::size_t>(count));
    if (count > 0)
        std::memcpy(samples.data(), bytes.constData(), static_cast<std::size_t>(count * kBytesPerSample));
    // At most one byte stays behind: 7 bytes give three samples and carry one.
    carry = bytes.mid(count * kBytesPerSample);
    return samples;
}

// The x of each point is the index in the series, not a time.
QVariantList toPoints(const std::vector<double> &series)
{
    QVariantList points;
    points.reserve(static_cast<qsizetype>(series.size()));
    for (std::size_t i = 0; i < series.size(); ++i)
        points.append(QVariant::fromValue(QPointF(static_cast<double>(i), series[i])));
    return points;
}

// Every format not named here, Int16 among them, counts as 16 bits.
int bitsPerSample(QAudioFormat::SampleFormat format)
{
    switch (format) {
    case QAudioFormat::UInt8:
        return 8;
    case QAudioFormat::Int32:
    case QAudioFormat::Float:
        return 32;
    default:
        return 16;
    }
}

} // namespace

AudioApi::AudioApi(QObject *parent)
    : AudioApi(std::make_shared<QtAudioDevices>(), parent)
{
}

// Members are initialised in the order the class declares them, so m_devices must be declared
// before m_beepPlayer and m_dataDir before m_wavFileService, which are built from them.
AudioApi::AudioApi(std::shared_ptr<AudioDevices> devices, QObject *parent)
    : QObject(parent)
    , m_devices(std::move(devices))
    , m_captureFormat(AudioDevices::monoFormat(kSampleRate))
    , m_dataDir(Settings::getAppDataDir())
    , m_wavFileService(m_dataDir.toStdString())
    , m_beepPlayer(m_devices)
{
    m_energyVad = new VADEnergyService(this);
    m_stallTimer = new QTimer(this);
    // Each chunk with data restarts this single-shot timer, so it fires only after a gap of the
    // full interval.
    m_stallTimer->setSingleShot(true);
    m_stallTimer->setInterval(kStallMs);
    // The take number is read when the timer fires, not when it is connected, so the loss is
    // reported for the take running at that moment.
    connect(m_stallTimer, &QTimer::timeout, this, [this] {
        onCaptureLost(QStringLiteral("no audio arrived for %1 ms").arg(m_stallTimer->interval()), m_take);
    });
    m_autocorrelationVad = new VADAutocorrelationService(this);
    m_mediaPlayer = m_devices->createMediaPlayback(this);
    m_playbackWatch = new QTimer(this);
    m_playbackWatch->setInterval(kPlaybackCheckMs);
    connect(m_playbackWatch, &QTimer::timeout, this, &AudioApi::checkPlaybackProgress);
    connect(m_mediaPlayer, &MediaPlayback::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState state) {
        const bool playing = state == QMediaPlayer::PlayingState;
        // Paused and stopped both count as not playing, so a change between them is no news.
        if (playing == m_isPlaying)
            return;
        m_isPlaying = playing;
        if (playing) {
            // The position and the clock are taken afresh, so that a standstill is measured from
            // this start and not from an earlier playback.
            m_lastPlaybackPosition = m_mediaPlayer->position();
            m_sincePlaybackAdvanced.start();
            m_playbackWatch->start();
        } else {
            m_playbackWatch->stop();
        }
        emit isPlayingChanged();
    });
    connect(m_mediaPlayer, &MediaPlayback::failed, this,
            [this](const QString &reason) { abandonPlayback(OutputLost, reason); });
    connect(&m_beepPlayer, &BeepPlayer::finished, this, &AudioApi::beepFinished);
}

AudioApi::~AudioApi()
{
    // A running take simply ends: no stop steps, no signals, nothing saved.
    if (m_audioSource) {
        // Disconnected before the stop, so that nothing the source reports while stopping reaches
        // an object under destruction.
        m_audioSource->disconnect(this);
        m_audioSource->stop();
    }
}

bool AudioApi::isRecording() const
{
    QLOG_DEBUG << "Start: isRecording";
    QLOG_DEBUG << "Finish: isRecording - result=" << m_isRecording;
    return m_isRecording;
}

bool AudioApi::isPlaying() const
{
    QLOG_DEBUG << "Start: isPlaying";
    QLOG_DEBUG << "Finish: isPlaying - result=" << m_isPlaying;
    return m_isPlaying;
}

// A change counts for the frames judged from then on, and lasts until startRecording takes the
// method from the settings again.
void AudioApi::setVadMethod(int method)
{
    if (method == m_vadMethod)
        return;
    m_vadMethod = method;
    emit vadMethodChanged();
}

bool AudioApi::requestAudioPermission()
{
    // The desktop needs no permission request.
    return true;
}

// ---------------------------------------------------------------- capture

void AudioApi::startRecording(int durationSeconds, int minimumRecordLength, int maximumRecordLength)
{
    QLOG_DEBUG << "Start: startRecording - durationSeconds=" << durationSeconds;
    if (m_isRecording) {
        QLOG_DEBUG << "Finish: startRecording - Already recording";
        return;
    }
    const AppSettings settings = Settings::loadSettings();
    // -1 stands for a frame not known yet; voicedSpanKnown tests for it.
    m_voiceStartFrame = -1;
    m_lastVoiceFrame = -1;
    m_silenceFrames = 0;
    m_speechFrames = 0;
    m_autoStopRecording = settings.autoStopRecording;
    m_autoStopSilenceDuration = settings.autoStopSilenceDuration;
    m_vadMethod = settings.vadMethod;
    m_minimumRecordLength = minimumRecordLength;
    m_maximumRecordLength = maximumRecordLength;
    resetDetectors(settings);
    setVoiceDetected(false);
    // The previous take is gone from here on, even if the microphone then fails to open, so it
    // must have been saved before.
    m_captureBuffer.clear();
    m_captureCarry.clear();
    m_droppedBytes = 0;
    setAudioLevel(0.0);
    setLastSaveError(QString());
    setLengthLimitReached(false);

    releaseCaptureSource();
    m_audioSource = createCaptureSource();
    QIODevice *device = m_audioSource->start();
    // A failed opening leaves isRecording false and emits no takeEnded; it shows only in the count
    // of failed openings.
    if (!device) {
        QLOG_WARNING << "Failed to open microphone for recording";
        releaseCaptureSource();
        countOpen(false);
        return;
    }
    countOpen(true);
    // The two lambdas below keep a copy of this number. A notification still under way from an
    // earlier source then no longer matches m_take and is ignored.
    const uint64_t take = ++m_take;
    connect(device, &QIODevice::readyRead, this,
            [this, device, durationSeconds, take] { onCaptureReady(device, durationSeconds, take); });
    connect(m_audioSource, &AudioCaptureSource::failed, this,
            [this, take](const QString &reason) { onCaptureLost(reason, take); });
    // Started before the first chunk, so that a microphone that opens but never delivers also ends
    // the take as lost.
    m_stallTimer->start();
    m_isRecording = true;
    emit isRecordingChanged();
    QLOG_DEBUG << "Finish: startRecording - Recording started";
}

// Gives both detectors a fresh start with the stored thresholds. Each has an on and an off
// threshold, the off one usually lower, so that a voice once heard survives small dips.
void AudioApi::resetDetectors(const AppSettings &settings)
{
    m_energyVad->reset();
    // Negative values and NaN become 0, since the comparison is false for both.
    const double vadThreshold = settings.vadThreshold > 0.0 ? settings.vadThreshold : 0.0;
    m_energyVad->setCalibratedThreshold(vadThreshold);
    m_energyVad->setOnThreshold(vadThreshold);
    // A threshold of 1000 turns speech on above 1000 and keeps it on down to 900.
    m_energyVad->setOffThreshold(0.9 * vadThreshold);

    m_autocorrelationVad->reset();
    m_autocorrelationVad->setSampleRate(kSampleRate);
    m_autocorrelationVad->setMinF0(settings.autoCorrMinF0);
    m_autocorrelationVad->setMaxF0(settings.autoCorrMaxF0);
    const double on = settings.autoCorrThreshold;
    m_autocorrelationVad->setOnThreshold(on > 0.0 ? on : kAutoCorrFallbackOn);
    // A stored 0.5 gives an off threshold of 0.4, a stored 0.05 gives 0 because the difference may
    // not turn negative. The on and off fallbacks are chosen by the same test, so they come as a
    // pair.
    m_autocorrelationVad->setOffThreshold(on > 0.0 ? std::max(on - 0.1, 0.0) : kAutoCorrFallbackOff);
    const double gate = settings.autoCorrEnergyThreshold;
    m_autocorrelationVad->setEnergyGate(gate > 0.0 ? gate : kAutoCorrFallbackGate);
}

AudioCaptureSource *AudioApi::createCaptureSource()
{
    return m_devices->createCaptureSource(m_captureFormat, this);
}

// May be called with no source open. The timer is stopped in either case, so that it cannot report
// a stall for a capture that is over.
void AudioApi::releaseCaptureSource()
{
    m_stallTimer->stop();
    if (!m_audioSource)
        return;
    // Released later: the stop may come from inside the source's own
    // data-ready notification (the automatic stop).
    m_audioSource->disconnect(this);
    m_audioSource->stop();
    AudioDevices::releaseLater(m_audioSource);
    m_audioSource = nullptr;
}

// Handles one delivery of the microphone: buffer first, then both detectors, then the decisions
// that may end the take, and the level and the rolling window last. A chunk is therefore already
// in the buffer when the take it ends is cropped.
void AudioApi::onCaptureReady(QIODevice *device, int durationSeconds, uint64_t take)
{
    // The source can be gone or replaced by the time a queued notification arrives; the pointer is
    // used in the next statement.
    if (!m_isRecording || !m_audioSource || take != m_take)
        return;
    const QByteArray chunk = device->read(m_audioSource->bytesAvailable());
    // Only real data restarts the timer, so notifications without bytes still run into the stall.
    if (!chunk.isEmpty())
        m_stallTimer->start();
    // The buffer takes the raw chunk, an odd last byte included, while the detectors get whole
    // samples only. Both still see the same bytes in the same order.
    m_captureBuffer.append(chunk);
    const std::vector<int16_t> samples = takeWholeSamples(m_captureCarry, chunk);
    // A single byte may complete no sample. The level is then set to zero, and the division by the
    // sample count below is never reached with 0.
    if (samples.empty()) {
        setAudioLevel(0.0);
        applyRollingWindow(durationSeconds);
        return;
    }
    int64_t sum = 0;
    // Taken in 32 bits, because 32768, the magnitude of the lowest sample, does not fit into 16.
    for (const int16_t s : samples)
        sum += std::abs(static_cast<int32_t>(s));

    const auto count = static_cast<int64_t>(samples.size());
    // Both detectors run whatever the method is: the hybrid methods need both series, and
    // finishTake saves the metrics of both.
    const std::vector<double> energy = m_energyVad->processAudioSamples(samples.data(), count);
    const std::vector<double> correlation = m_autocorrelationVad->processAudioSamples(samples.data(), count);
    // False means that this take is over and perhaps another is running, so the level and the
    // buffer must be left alone.
    if (m_autoStopRecording && !passFramesToDecision(energy, correlation, take))
        return;
    // Checked after the voice decision, so a pause found in the same chunk ends the take as an
    // ordinary automatic stop, without the length limit flag.
    if (endAtLengthLimit())
        return;

    // A mean absolute sample of 1000 reads as 0.25; anything above 4000 is held at 1.
    const double level = static_cast<double>(sum) / static_cast<double>(count) / kFullScaleLevel;
    setAudioLevel(std::min(level, 1.0));
    applyRollingWindow(durationSeconds);
}

// Passes the new frames to processVadFrame one at a time, and returns false as soon as the take
// they belong to is no longer the running one.
bool AudioApi::passFramesToDecision(const std::vector<double> &energy, const std::vector<double> &correlation,
                                    uint64_t take)
{
    // A handler of a signal emitted on the way may have stopped this take,
    // or even stopped it and started the next one.
    const auto stillRunning = [this, take] { return m_isRecording && take == m_take; };
    using Method = SettingsApi::VadMethod;
    if (m_vadMethod == static_cast<int>(Method::Autocorrelation)) {
        // The count is read after the chunk was processed, so the new frames are its last ones: 12
        // frames with 3 new ones start at index 9.
        const int first = m_autocorrelationVad->frameCount() - static_cast<int>(correlation.size());
        for (std::size_t k = 0; k < correlation.size(); ++k) {
            processVadFrame(first + static_cast<int>(k), 0.0, correlation[k]);
            if (!stillRunning())
                return false;
        }
        return true;
    }
    const int first = m_energyVad->nextVIndex() - static_cast<int>(energy.size());
    const std::vector<double> &liveU = m_autocorrelationVad->seriesU();
    for (std::size_t k = 0; k < energy.size(); ++k) {
        const int frame = first + static_cast<int>(k);
        double u = 0.0;
        // The two detectors need not have reached the same frame, so the correlation is looked up
        // by frame number. A frame that has none yet, or the plain energy method, goes on with 0.
        if (m_vadMethod != static_cast<int>(Method::Energy) && frame >= 0 && frame < m_autocorrelationVad->frameCount())
            u = liveU[static_cast<std::size_t>(frame)];
        processVadFrame(frame, energy[k], u);
        if (!stillRunning())
            return false;
    }
    return true;
}

void AudioApi::applyRollingWindow(int durationSeconds)
{
    // Zero or a negative duration keeps the whole take.
    if (durationSeconds <= 0)
        return;
    const int64_t limit = int64_t(durationSeconds) * kSampleRate * kBytesPerSample;
    const int64_t excess = m_captureBuffer.size() - limit;
    if (excess <= 0)
        return;
    // An even count keeps the buffer starting on a sample boundary.
    const int64_t removed = std::min<int64_t>(excess + (excess % 2), m_captureBuffer.size());
    m_captureBuffer.remove(0, static_cast<qsizetype>(removed));
    // The bytes gone from the front are summed up, because cropToVoicedSpan needs them to turn
    // positions in the take into positions in the buffer.
    m_droppedBytes += removed;
}

// Judges one frame. Before the onset it counts speech frames in a row, after it silent frames in a
// row; the first count sets the start of the voiced span, the second one may stop the take. Frames
// must therefore arrive in order.
void AudioApi::processVadFrame(int frameIndex, double energyValue, double correlationValue)
{
    // Before the onset a value must pass the on threshold, afterwards the off threshold is enough.
    const bool energySpeech = m_isVoiceDetected ? energyValue > m_energyVad->offThreshold()
                                                : energyValue > m_energyVad->onThreshold();
    const bool correlationSpeech = m_autocorrelationVad->isSpeech(correlationValue, m_isVoiceDetected);
    // Stays false for a method value outside the enum, so such a value never leads to an onset.
    bool speech = false;
    switch (static_cast<SettingsApi::VadMethod>(m_vadMethod)) {
    case SettingsApi::VadMethod::Energy:
        speech = energySpeech;
        break;
    case SettingsApi::VadMethod::Autocorrelation:
        speech = correlationSpeech;
        break;
    case SettingsApi::VadMethod::HybridAnd:
        speech = energySpeech && correlationSpeech;
        break;
    case SettingsApi::VadMethod::HybridOr:
        speech = energySpeech || correlationSpeech;
        break;
    }

    if (speech) {
        if (!m_isVoiceDetected) {
            ++m_speechFrames;
            // Multiplied out on both sides, which avoids the rounding of a division. With a hop of
            // 80 samples, 8000 Hz and 50 ms the fifth frame would pass: 5 * 80 * 1000 equals 8000
            // * 50.
            if (int64_t(m_speechFrames) * kHop * 1000 < int64_t(kSampleRate) * kOnsetMs)
                return;
            // Goes back to the first frame of the run: an onset confirmed at frame 14 as the fifth
            // speech frame starts at 10.
            m_voiceStartFrame = frameIndex - m_speechFrames + 1;
            m_isVoiceDetected = true;
            emit isVoiceDetectedChanged();
            QLOG_DEBUG << "AutoStop: Voice detected at frame " << frameIndex << " | V="
                       << QString::number(energyValue, 'f', 2) << " corr=" << QString::number(correlationValue, 'f', 3)
                       << " | autoStop=" << m_autoStopSilenceDuration << "ms";
            // A handler of the signal above may have stopped the take, in which case the span must
            // not be changed any more.
            if (!m_isRecording)
                return;
        }
        m_lastVoiceFrame = frameIndex;
        // One speech frame starts the count again, so only an unbroken pause ends the take.
        m_silenceFrames = 0;
        return;
    }

    if (!m_isVoiceDetected) {
        // A gap before the onset also starts over, so that scattered short noises do not add up to
        // a voice.
        m_speechFrames = 0;
        return;
    }
    ++m_silenceFrames;
    const int64_t silenceMs = m_silenceFrames * kHop * 1000 / kSampleRate;
    if (m_silenceFrames % 5 == 0)
        QLOG_DEBUG << QStringLiteral("AutoStop: Silence cumulated: %1ms / %2ms threshold")
                          .arg(silenceMs)
                          .arg(m_autoStopSilenceDuration);
    if (silenceMs >= m_autoStopSilenceDuration) {
        QLOG_DEBUG << QStringLiteral("AutoStop: Silence limit reached (%1ms). Stopping.").arg(silenceMs);
        // The stop may be refused because the voiced part was too short; the counters are then
        // reset and the capture goes on.
        stopRecording(true);
    }
}

// Depends on the voice flag, so it has to be asked before the flag is cleared at the end of a
// take. It is false for takes without automatic stop, which are therefore kept whole.
bool AudioApi::voicedSpanKnown() const
{
    return m_autoStopRecording && m_isVoiceDetected && m_voiceStartFrame >= 0 && m_lastVoiceFrame >= 0;
}

// Ends the take on request or after a pause. Only the automatic stop is held to the minimum
// length; a stop by the user goes through however short the take is.
void AudioApi::stopRecording(bool isAutoStop)
{
    QLOG_DEBUG << "Start: stopRecording";
    if (!m_isRecording) {
        QLOG_DEBUG << "Finish: stopRecording - Not recording";
        return;
    }
    if (isAutoStop && m_minimumRecordLength > 0) {
        const int64_t length = voicedSpanKnown()
                                   ? (int64_t(m_lastVoiceFrame) - m_voiceStartFrame + 1) * kHop
                                   : m_captureBuffer.size() / kBytesPerSample + 2 * kMarginSamples;
        // Both sides are samples, and a known span counts without its margins, both end frames
        // included: frames 10 to 19 are ten hops.
        if (length < m_minimumRecordLength) {
            // Back to the state before an onset, but within the same take: the detectors are not
            // reset, so the frame numbers run on and still fit the buffer together with
            // m_droppedBytes.
            m_voiceStartFrame = -1;
            m_lastVoiceFrame = -1;
            m_silenceFrames = 0;
            m_speechFrames = 0;
            m_isVoiceDetected = false;
            emit isVoiceDetectedChanged();
            QLOG_DEBUG << "Auto-stop: Recording too short (" << length << " < " << m_minimumRecordLength
                       << "), resetting VAD and continuing";
            dropRejectedSpan();
            return;
        }
    }
    // The microphone delivered until this stop.
    setMicrophoneLost(false);
    finishTake(isAutoStop ? StoppedAutomatically : StoppedByUser);
}

// Ends the take by the same steps as a stop and differs in the reason reported. The buffer is not
// emptied here but by the next startRecording.
void AudioApi::discardRecording()
{
    QLOG_DEBUG << "Start: discardRecording";
    if (!m_isRecording) {
        QLOG_DEBUG << "Finish: discardRecording - Not recording";
        return;
    }
    setMicrophoneLost(false);
    finishTake(Discarded);
}

// A rejected span belongs to no take: only what may become the margin
// before the next onset stays, so a later take holds the span that ends it
// and nothing of an earlier cough or knock.
void AudioApi::dropRejectedSpan()
{
    const int64_t kept = kBytesPerSample * kMarginSamples;
    int64_t removed = m_captureBuffer.size() - kept;
    // Rounded down to whole samples, since removing 7 bytes would leave the buffer starting in the
    // middle of a sample; 6 go instead.
    removed -= removed % kBytesPerSample;
    if (removed <= 0)
        return;
    m_captureBuffer.remove(0, static_cast<qsizetype>(removed));
    // Counted like the bytes of the rolling window, so that a later voiced span is still found at
    // its right place.
    m_droppedBytes += removed;
    QLOG_DEBUG << "Auto-stop: dropped the rejected span," << removed << "bytes";
}

// A take that never ends by itself (a room too loud for the detector to
// hear silence, or to hear singing at all) ends when it is as long as a
// take may be.
bool AudioApi::endAtLengthLimit()
{
    // The limit is in samples, and 0 or less means none. It is held against what the buffer
    // contains now, so bytes dropped by the rolling window or with a rejected span do not count.
    if (m_maximumRecordLength <= 0 || m_captureBuffer.size() / kBytesPerSample < m_maximumRecordLength)
        return false;
    QLOG_WARNING << "The take reached its longest length of" << m_maximumRecordLength
                 << "samples without stopping by itself; ending it";
    // Both flags are set before finishTake, so that they are up to date when its takeEnded goes
    // out.
    setLengthLimitReached(true);
    setMicrophoneLost(false);
    finishTake(StoppedAutomatically);
    return true;
}

void AudioApi::onCaptureLost(const QString &reason, uint64_t take)
{
    // The source's failure and the stall timer can report the same loss. The first report ends the
    // take, and the second is turned away here.
    if (!m_isRecording || take != m_take)
        return;
    QLOG_WARNING << "The microphone was lost during the take:" << reason << "- ending it with the"
                 << m_captureBuffer.size() << "bytes captured";
    setMicrophoneLost(true);
    finishTake(DeviceLost);
}

// The end of a take, whoever ends it: the capture stops and the take keeps
// its voiced span as far as one was detected.
void AudioApi::finishTake(TakeEnd reason)
{
    // The capture goes first, so that no further chunk can reach the buffer while it is cropped.
    releaseCaptureSource();
    setAudioLevel(0.0);
    m_isRecording = false;
    if (voicedSpanKnown())
        cropToVoicedSpan();
    // The metrics are saved in full first and cropped afterwards, to the span the buffer was
    // cropped to.
    m_energyVad->updateSavedMetrics();
    m_autocorrelationVad->updateSavedMetrics();
    if (voicedSpanKnown()) {
        const auto [startSample, endSample] = voicedSpanSamples();
        // Rounded down to the frame that holds the sample: at a hop of 80, sample 2450 would fall
        // into frame 30.
        const int64_t startFrame = startSample / kHop;
        const int64_t endFrame = endSample / kHop;
        m_energyVad->cropSavedMetrics(static_cast<int>(startFrame), static_cast<int>(endFrame));
        m_autocorrelationVad->cropSavedMetrics(static_cast<int>(startFrame), static_cast<int>(endFrame));
    }
    // Not earlier, because the two voicedSpanKnown calls above depend on this flag.
    setVoiceDetected(false);
    QLOG_DEBUG << "Finish: stopRecording - Recording stopped";
    emit isRecordingChanged();
    // Sent last, when the buffer and the metrics have their final form, so a handler can save the
    // take right away.
    emit takeEnded(reason);
}

void AudioApi::setLastSaveError(const QString &error)
{
    if (error == m_lastSaveError)
        return;
    m_lastSaveError = error;
    emit lastSaveErrorChanged();
}

void AudioApi::countOpen(bool opened)
{
    const int before = m_failedOpens;
    // Counts failures in a row and stops at 2, so a third one changes nothing and emits nothing.
    // One success sets the count back to 0.
    m_failedOpens = opened ? 0 : std::min(m_failedOpens + 1, 2);
    if (before != m_failedOpens)
        emit microphoneUnavailableChanged();
}

void AudioApi::setLengthLimitReached(bool reached)
{
    if (reached == m_lengthLimitReached)
        return;
    m_lengthLimitReached = reached;
    emit lengthLimitReachedChanged();
}

void AudioApi::setPlaybackFault(PlaybackFault fault)
{
    if (fault == m_playbackFault)
        return;
    m_playbackFault = fault;
    emit playbackFaultChanged();
}

// A player that lost its output device may stay "playing" for ever without
// moving on; a position that stands still counts as such a loss.
void AudioApi::checkPlaybackProgress()
{
    const qint64 position = m_mediaPlayer->position();
    // Any difference counts as progress, a jump backwards too.
    if (position != m_lastPlaybackPosition) {
        m_lastPlaybackPosition = position;
        m_sincePlaybackAdvanced.start();
        return;
    }
    if (m_sincePlaybackAdvanced.elapsed() >= kPlaybackStallMs)
        abandonPlayback(OutputLost, QStringLiteral("the position stood at %1 ms for %2 ms")
                                        .arg(position)
                                        .arg(m_sincePlaybackAdvanced.elapsed()));
}

// Ends playback on a lost output, a standstill or a missing file. With nothing playing, as for a
// missing file on an idle player, only the fault is reported.
void AudioApi::abandonPlayback(PlaybackFault fault, const QString &reason)
{
    QLOG_WARNING << qPrintable(QStringLiteral("Playback ended early: %1").arg(reason));
    m_playbackWatch->stop();
    // The fault first, so that whoever reacts to the end can tell why.
    setPlaybackFault(fault);
    const bool wasPlaying = m_isPlaying;
    // Cleared before the stop, so that the player's own state change finds nothing new and
    // isPlayingChanged is emitted once, below.
    m_isPlaying = false;
    m_mediaPlayer->stop();
    if (wasPlaying)
        emit isPlayingChanged();
}

void AudioApi::setMicrophoneLost(bool lost)
{
    if (lost == m_microphoneLost)
        return;
    m_microphoneLost = lost;
    emit microphoneLostChanged();
}

// 300 ms before the first voiced frame and after the end of the last one.
std::pair<int64_t, int64_t> AudioApi::voicedSpanSamples() const
{
    // The start is held at the beginning of the take, while the end may lie past the captured
    // samples and is limited by cropToVoicedSpan. With a hop of 80 and a margin of 2400, frames 10
    // to 50 would give 0 to 80 * 52 + 2400 = 6560.
    return {std::max<int64_t>(0, kHop * int64_t(m_voiceStartFrame) - kMarginSamples),
            kHop * (int64_t(m_lastVoiceFrame) + 2) + kMarginSamples};
}

void AudioApi::cropToVoicedSpan()
{
    // The rolling window may have dropped the front of the take meanwhile.
    const auto [startSample, endSample] = voicedSpanSamples();
    // Span positions count from the start of the take, the buffer starts m_droppedBytes later:
    // with 2000 bytes dropped, sample 3000 lies at byte 4000. A start that was itself dropped
    // becomes 0.
    const int64_t startByte = std::max<int64_t>(0, kBytesPerSample * startSample - m_droppedBytes);
    const int64_t endByte = kBytesPerSample * endSample - m_droppedBytes;
    const int64_t length = std::min<int64_t>(endByte, m_captureBuffer.size()) - startByte;
    // Nothing of the span is left in the buffer, for instance because the rolling window has
    // passed it; the buffer then stays as it is.
    if (length <= 0)
        return;
    m_captureBuffer = m_captureBuffer.mid(static_cast<qsizetype>(startByte), static_cast<qsizetype>(length));
    QLOG_DEBUG << "AutoStop: Cropped buffer to length " << length << " bytes";
}

void AudioApi::setAudioLevel(double value)
{
    const double a = std::abs(m_audioLevel);
    const double b = std::abs(value);
    // A relative comparison: differences up to 1e-12 of the smaller magnitude count as equal.
    // Against a level of 0 every other value is a change, and 0 against 0 is none.
    if (std::abs(m_audioLevel - value) * 1e12 <= std::min(a, b))
        return;
    m_audioLevel = value;
    emit isAudioLevelChanged();
}

void AudioApi::setVoiceDetected(bool detected)
{
    if (detected == m_isVoiceDetected)
        return;
    m_isVoiceDetected = detected;
    emit isVoiceDetectedChanged();
}

// ------------------------------------------------------------ saved take

QString AudioApi::saveWavFile(const QString &fileName)
{
    QLOG_DEBUG << "Start: saveWavFile - fileName=" << fileName;
    const QString name = fileName.isEmpty() ? freeTimestampName() : fileName;
    // Whole samples only: a WAV data chunk holds no half sample.
    const qsizetype size = m_captureBuffer.size() - m_captureBuffer.size() % kBytesPerSample;
    const QByteArray bytes = m_captureBuffer.left(size);
    AudioFormat format;
    format.sampleRate = m_captureFormat.sampleRate();
    format.channels = m_captureFormat.channelCount();
    format.bitsPerSample = bitsPerSample(m_captureFormat.sampleFormat());
    std::string failure;
    const std::string path = m_wavFileService.writeWaveFile(
        name.toStdString(), std::span<const char>(bytes.constData(), static_cast<std::size_t>(bytes.size())), format,
        &failure);
    const QString result = QString::fromStdString(path);
    // An empty path is the service's sign of failure. The buffer is left untouched, so the same
    // take can be saved again.
    if (result.isEmpty())
        QLOG_WARNING << "The take could not be saved:" << QString::fromStdString(failure) << "- keeping its"
                     << bytes.size() << "bytes for another try";
    // Set before takeEnded is emitted, so that a handler can read the reason. A success clears the
    // error of an earlier try.
    setLastSaveError(result.isEmpty() ? QString::fromStdString(failure) : QString());
    QLOG_DEBUG << "Finish: saveWavFile - result=" << result;
    if (result.isEmpty())
        emit takeEnded(SaveFailed);
    return result;
}

QString AudioApi::freeTimestampName() const
{
    // Two takes saved within one second must not share a file.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss"));
    const QDir records(m_dataDir + QStringLiteral("/data/records"));
    QString name = stamp;
    // A name already in use gets _2 first, then _3, until one is free.
    for (int n = 2; QFileInfo::exists(records.filePath(name + QStringLiteral(".wav"))); ++n)
        name = stamp + QStringLiteral("_") + QString::number(n);
    return name;
}

// Like the other getters here it returns the saved series, which finishTake updates at the end of
// a take and crops when a voiced span is known, not the running one.
QVariantList AudioApi::getVadA() const
{
    return toPoints(m_energyVad->savedA());
}

QVariantList AudioApi::getVadU() const
{
    return toPoints(m_energyVad->savedU());
}

QVariantList AudioApi::getVadV() const
{
    return toPoints(m_energyVad->savedV());
}

QVariantList AudioApi::getVadCorr() const
{
    return toPoints(m_autocorrelationVad->savedC());
}

QVariantList AudioApi::getVadCorrU() const
{
    return toPoints(m_autocorrelationVad->savedU());
}

QVariantList AudioApi::getVadCorrV() const
{
    return {};
}

// -------------------------------------------------------------- playback

void AudioApi::play(const QString &filePath)
{
    QLOG_DEBUG << "Start: play - filePath=" << filePath;
    if (!m_mediaPlayer) {
        QLOG_CRITICAL << "QMediaPlayer is not initialized";
        return;
    }
    // Relative names are resolved against the data directory; QDir::filePath returns an absolute
    // path unchanged.
    const QString path = QDir(Settings::getAppDataDir()).filePath(filePath);
    // Cleared before the file test, so that a fault seen afterwards belongs to this attempt.
    setPlaybackFault(NoPlaybackFault);
    if (!QFileInfo(path).isFile()) {
        // The player would report a missing file late or never.
        abandonPlayback(FileMissing, QStringLiteral("no file at %1").arg(path));
        QLOG_DEBUG << "Finish: play";
        return;
    }
    m_mediaPlayer->setSource(QUrl::fromLocalFile(path));
    m_mediaPlayer->play();
    QLOG_DEBUG << "Finish: play";
}

void AudioApi::stopPlayback()
{
    QLOG_DEBUG << "Start: stopPlayback";
    if (m_mediaPlayer)
        m_mediaPlayer->stop();
    QLOG_DEBUG << "Finish: stopPlayback";
}

void AudioApi::playBeep(double frequencyHz, int durationMs, double amplitude)
{
    QLOG_DEBUG << "Start: playBeep - freq=" << frequencyHz << " dur=" << durationMs << " amp=" << amplitude;
    // The second tone is given as 0 Hz for 0 ms; playDoubleBeep fills the same two arguments.
    m_beepPlayer.playBeep(frequencyHz, durationMs, amplitude, 0, 0);
    QLOG_DEBUG << "Finish: playBeep";
}

void AudioApi::playDoubleBeep(double freq1, int dur1, double freq2, int dur2, double amp)
{
    QLOG_DEBUG << "Start: playDoubleBeep - freq1=" << freq1 << " dur1=" << dur1 << " freq2=" << freq2
               << " dur2=" << dur2 << " amp=" << amp;
    m_beepPlayer.playBeep(freq1, dur1, amp, freq2, dur2);
    QLOG_DEBUG << "Finish: playDoubleBeep";
}

void AudioApi::stopBeep()
{
    m_beepPlayer.stop();
}

// ----------------------------------------------------------- calibration

AudioApi::CalibrationInput AudioApi::openCalibrationInput(const char *detector, double storedThreshold,
                                                          void (AudioApi::*finished)(double))
{
    // Separate from m_audioSource, so a calibration leaves the members of a take alone. When it
    // opens, listenForCalibration stops and releases it; when it does not, it is released below.
    AudioCaptureSource *source = createCaptureSource();
    QIODevice *device = source->start();
    if (device)
        return {source, device};
    AudioDevices::releaseLater(source);
    QLOG_WARNING << detector << "calibration could not open the microphone; keeping the stored threshold"
                 << storedThreshold;
    emit calibrationMicrophoneUnavailable();
    // Calls whichever finished signal the caller passed, with the stored threshold, so that a
    // listener waiting for the end gets one and the value does not change. The null device
    // returned below tells the caller to leave.
    emit(this->*finished)(storedThreshold);
    return {};
}

AudioApi::Listening AudioApi::listenForCalibration(AudioCaptureSource *source, QIODevice *device,
                                                   int durationMs, const SampleSink &sink)
{
    // The nested loop lets other slots run, and one of them may delete this object. The QPointer
    // turns null then, which is the only way to notice it afterwards.
    const QPointer<AudioApi> self(this);
    QEventLoop loop;
    // Points to a local variable for cancelCalibration to use, so it has to be cleared before this
    // method returns.
    m_calibrationLoop = &loop;
    m_calibrationCancelled = false;
    QTimer timer;
    timer.setSingleShot(true);
    // A negative time would start no timer and never end the calibration.
    timer.setInterval(std::max(durationMs, 0));
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    // The caller waiting in the loop must not outlive this object's end.
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    // A microphone that fails ends the listening with what it delivered.
    connect(source, &AudioCaptureSource::failed, &loop, [&loop](const QString &reason) {
        QLOG_WARNING << "The microphone was lost during the calibration:" << reason;
        loop.quit();
    });
    QByteArray carry;
    // The lambda refers to locals of this method. Its context is the loop, so the connection
    // cannot outlast the call.
    connect(device, &QIODevice::readyRead, &loop, [device, &carry, &sink] {
        const std::vector<int16_t> samples = takeWholeSamples(carry, device->readAll());
        if (!samples.empty())
            sink(samples);
    });
    timer.start();
    loop.exec();
    // The object is gone, so not even the loop pointer may be cleared; the callers return without
    // touching a member as well.
    if (!self)
        return Listening::Destroyed;
    m_calibrationLoop = nullptr;
    source->disconnect(this);
    source->stop();
    AudioDevices::releaseLater(source);
    // Read and reset in one step, so the cancellation does not carry over.
    if (!std::exchange(m_calibrationCancelled, false))
        return Listening::Finished;
    QLOG_INFO << "Calibration cancelled; the stored thresholds stay";
    emit calibrationCancelled();
    return Listening::Cancelled;
}

// Has no effect unless a calibration is listening. It only asks the loop to end;
// calibrationCancelled is emitted by listenForCalibration after the loop has returned.
void AudioApi::cancelCalibration()
{
    QLOG_DEBUG << "Start: cancelCalibration";
    if (m_calibrationLoop) {
        m_calibrationCancelled = true;
        m_calibrationLoop->quit();
    }
    QLOG_DEBUG << "Finish: cancelCalibration - running=" << (m_calibrationLoop != nullptr);
}

void AudioApi::calibrateVadEnergy()
{
    QLOG_DEBUG << "Start: calibrateVad";
    // A running take keeps the microphone to itself. No signal is emitted here, so a caller must
    // not wait for a finished one.
    if (m_isRecording) {
        QLOG_DEBUG << "Finish: calibrateVad - Already recording, skipping";
        return;
    }
    const AppSettings settings = Settings::loadSettings();
    const CalibrationInput input =
        openCalibrationInput("Energy", settings.vadThreshold, &AudioApi::calibrationFinishedEnergy);
    if (!input.device) {
        QLOG_DEBUG << "Finish: calibrateVad - Failed to open audio device";
        return;
    }
    // A detector of its own, so that m_energyVad keeps the series of the last take.
    VADEnergyService detector;
    detector.prepareForCalibration();
    std::vector<double> values;
    const Listening end = listenForCalibration(input.source, input.device, settings.vadCalibrationDurationMs,
                                               [&detector, &values](const std::vector<int16_t> &samples) {
                                                   const auto v = detector.processAudioSamples(
                                                       samples.data(), static_cast<int64_t>(samples.size()));
                                                   values.insert(values.end(), v.begin(), v.end());
                                               });
    // Cancelled has already been announced, and after Destroyed no member may be used, so both
    // leave without a word.
    if (end != Listening::Finished)
        return;
    const double threshold = VadCalibration::energyThreshold(values, settings.vadThreshold);
    QLOG_DEBUG << "Calibration done: threshold=" << threshold << " (from" << static_cast<qint64>(values.size())
               << "frames)";
    // Without a single frame nothing was heard of the room, so no warning is given.
    if (!values.empty() && VadCalibration::tooLoudForSinging(threshold)) {
        QLOG_WARNING << "The room is too loud for the energy detector to hear singing: threshold" << threshold
                     << "above" << VadCalibration::kLoudestRoomThreshold;
        emit calibrationRoomTooLoud();
    }
    // The threshold is only announced here, not stored; a take gets its threshold from the
    // settings when it starts.
    emit calibrationFinishedEnergy(threshold);
    QLOG_DEBUG << "Finish: calibrateVad";
}

void AudioApi::calibrateVadAutocorrelation()
{
    QLOG_DEBUG << "Start: calibrateVadAutocorrelation";
    if (m_isRecording) {
        QLOG_DEBUG << "Finish: calibrateVadAutocorrelation - Already recording, skipping";
        return;
    }
    const AppSettings settings = Settings::loadSettings();
    const CalibrationInput input = openCalibrationInput("Autocorrelation", settings.autoCorrThreshold,
                                                        &AudioApi::calibrationFinishedAutocorrelation);
    if (!input.device) {
        QLOG_DEBUG << "Finish: calibrateVadAutocorrelation - Failed to open audio device";
        return;
    }
    VADAutocorrelationService detector;
    // The gate is one of the two results of this calibration, so the stored one is not applied to
    // the frames it is to be derived from.
    detector.setEnergyGate(0.0);
    detector.setSampleRate(kSampleRate);
    detector.setMinF0(settings.autoCorrMinF0);
    detector.setMaxF0(settings.autoCorrMaxF0);
    const Listening end = listenForCalibration(input.source, input.device, settings.vadCalibrationDurationMs,
                                               [&detector](const std::vector<int16_t> &samples) {
                                                   detector.processAudioSamples(samples.data(),
                                                                                static_cast<int64_t>(samples.size()));
                                               });
    if (end != Listening::Finished)
        return;
    // Has to come before savedU is read below; seriesR0 is read from the detector directly.
    detector.updateSavedMetrics();

    // The stored threshold goes along as the value to fall back on; a count of 0 in the result
    // tells that no frame contributed.
    const VadCalibration::Result threshold = VadCalibration::autocorrelationThreshold(
        detector.savedU(), settings.autoCorrThresholdK, settings.autoCorrThreshold);
    if (threshold.count == 0)
        QLOG_DEBUG << "Autocorrelation calibration: no U(n) values collected, using default threshold";
    else
        QLOG_DEBUG << "Autocorrelation calibration:" << "mean U(n)=" << QString::number(threshold.mean, 'f', 4)
                   << " threshold=" << QString::number(threshold.value, 'f', 4) << " (from"
                   << static_cast<qint64>(threshold.count) << "frames)";

    const VadCalibration::Result gate =
        VadCalibration::energyGate(detector.seriesR0(), settings.autoCorrEnergyThreshold);
    if (gate.count == 0)
        QLOG_DEBUG << "No R0 values collected for energy threshold, using default: " << gate.value;
    else
        QLOG_DEBUG << "Energy threshold from R0 values:" << "mean R0=" << QString::number(gate.mean, 'f', 6)
                   << " stddev R0=" << QString::number(gate.deviation, 'f', 6)
                   << " energyThreshold=" << QString::number(gate.value, 'f', 6) << " (from"
                   << static_cast<qint64>(gate.count) << "frames)";
    // Sent before the finished signal, so that whoever acts on the end of the calibration already
    // has both values.
    emit calibrationEnergyGateChanged(gate.value);
    emit calibrationFinishedAutocorrelation(threshold.value);
    QLOG_DEBUG << "Finish: calibrateVadAutocorrelation";
}

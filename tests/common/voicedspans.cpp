/*
 * Plays PCM audio through fake capture devices into the real AudioApi and reads back how it splits
 * the sound into spans. Rejected span lengths come only from its log text, so record() swaps in a
 * Qt message handler for the duration of a run. The handler and its target list are process-wide,
 * so recordings must not overlap. Calibration feeds noise the same way and saves the resulting
 * thresholds in the settings.
 */
#include "voicedspans.h"

#include "api/audioapi.h"
#include "api/helpers/settings.h"
#include "fakeaudiodevices.h"

#include <QRegularExpression>

#include <climits>
#include <memory>

namespace scoring {

namespace {

// 512 bytes are 256 16-bit samples, which last 32 ms at 8 kHz.
constexpr int kChunkBytes = 512; // 32 ms, as a sound server delivers them

// The rejected spans' lengths, read from the audio object's own log line.
std::vector<int> *g_spans = nullptr;

void collectSpans(QtMsgType, const QMessageLogContext &, const QString &message)
{
    // Must match the log wording exactly, or the span lists stay empty; padding before the number
    // is allowed.
    static const QRegularExpression tooShort(QStringLiteral("Recording too short \\( *(\\d+) +< "));
    const QRegularExpressionMatch match = tooShort.match(message);
    if (match.hasMatch() && g_spans)
        g_spans->push_back(match.captured(1).toInt());
}

} // namespace

QByteArray pcmBytes(const std::vector<int16_t> &samples)
{
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(samples.size() * 2));
    for (const int16_t sample : samples) {
        const auto value = static_cast<uint16_t>(sample);
        // Low byte first: -2 is 0xFFFE and becomes FE FF.
        bytes.append(static_cast<char>(value & 0xFF));
        bytes.append(static_cast<char>(value >> 8));
    }
    return bytes;
}

Recording record(const QByteArray &audio, int minimumLength)
{
    Recording result;
    g_spans = &result.rejectedSpans;
    const QtMessageHandler previous = qInstallMessageHandler(collectSpans);
    {
        auto devices = std::make_shared<FakeAudioDevices>();
        AudioApi api(devices);
        api.startRecording(-1, minimumLength);
        if (FakeCaptureSource *capture = devices->lastCapture())
            capture->pushInChunks(audio, kChunkBytes);
        // Read before stopRecording(), which would hide whether the recording ended by itself.
        result.stoppedItself = !api.isRecording();
        api.stopRecording();
    }
    // Restored after the inner block, so messages logged while the AudioApi is destroyed are still
    // collected.
    qInstallMessageHandler(previous);
    g_spans = nullptr;
    return result;
}

std::vector<int> voicedSpans(const QByteArray &audio)
{
    // The largest minimum makes the automatic stop reject every span and
    // report its length, so one recording measures them all.
    return record(audio, INT_MAX).rejectedSpans;
}

void calibrateDetectors(const QByteArray &noise)
{
    auto devices = std::make_shared<FakeAudioDevices>();
    devices->captureFeed = noise;
    devices->captureFeedChunk = kChunkBytes;
    AudioApi api(devices);
    AppSettings settings = Settings::loadSettings();
    // A threshold whose signal has not arrived by saveSettings() keeps its loaded value.
    QObject::connect(&api, &AudioApi::calibrationFinishedEnergy, [&settings](double t) { settings.vadThreshold = t; });
    QObject::connect(&api, &AudioApi::calibrationEnergyGateChanged,
                     [&settings](double t) { settings.autoCorrEnergyThreshold = t; });
    QObject::connect(&api, &AudioApi::calibrationFinishedAutocorrelation,
                     [&settings](double t) { settings.autoCorrThreshold = t; });
    api.calibrateVadEnergy();
    api.calibrateVadAutocorrelation();
    Settings::saveSettings(settings);
}

} // namespace scoring

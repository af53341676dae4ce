// The real device path against a private PulseAudio server whose null sink's
// monitor is the default input (scripts/test.sh starts it and sets
// TARVIK_PULSE_TEST). A sung phrase played into the sink is recorded by the
// audio object, which must hear the voice, stop by itself after the silence
// and keep the phrase with the right pitch; a beep must end by the output's
// own report and be heard at its frequency.

#include "audiotestsupport.h"
#include "dsp/rapt.h"
#include "logcapture.h"
#include "services/helpers/wavereader.h"
#include "services/helpers/wavewriter.h"
#include "services/wavfileservice.h"
#include "signals.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr double kFs = 8000.0; // [Hz]

std::vector<double> samplesOf(const QByteArray &bytes)
{
    std::vector<double> x(static_cast<std::size_t>(bytes.size() / 2));
    for (std::size_t i = 0; i < x.size(); ++i) {
        int16_t s = 0;
        std::memcpy(&s, bytes.constData() + 2 * i, sizeof s);
        x[i] = s;
    }
    return x;
}

bool writeWav(const QString &path, const std::vector<double> &x)
{
    std::vector<char> bytes;
    bytes.reserve(x.size() * 2);
    for (const double v : x) {
        const auto s = static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
        bytes.push_back(static_cast<char>(s & 0xFF));
        bytes.push_back(static_cast<char>((s >> 8) & 0xFF));
    }
    WaveFilePtr file = makeWaveFileFromRawData(bytes, 1, static_cast<uint32_t>(kFs), 16, {}, {}, {});
    return file && saveWaveFile(file.get(), path.toStdString());
}

// Lag [samples] at which `part` best matches `whole` (normalised
// cross-correlation over the voiced energy, coarse steps then fine).
long bestOffset(const std::vector<double> &whole, const std::vector<double> &part)
{
    const long range = static_cast<long>(whole.size()) - static_cast<long>(part.size());
    const auto score = [&](long lag) {
        double sum = 0.0;
        double energy = 0.0;
        for (std::size_t i = 0; i < part.size(); i += 2) {
            const double w = whole[static_cast<std::size_t>(lag) + i];
            sum += w * part[i];
            energy += w * w;
        }
        return energy > 0.0 ? sum / std::sqrt(energy) : 0.0;
    };
    long best = 0;
    double bestScore = -1e300;
    for (long lag = 0; lag <= range; lag += 4) {
        const double s = score(lag);
        if (s > bestScore) {
            bestScore = s;
            best = lag;
        }
    }
    const long from = std::max(0L, best - 4);
    const long to = std::min(range, best + 4);
    for (long lag = from; lag <= to; ++lag) {
        const double s = score(lag);
        if (s > bestScore) {
            bestScore = s;
            best = lag;
        }
    }
    return best;
}

double centsBetween(double a, double b)
{
    return 1200.0 * std::log2(a / b);
}

} // namespace

class TestAudioPulse : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void phraseIsRecordedAndStopsByItself();
    void beepIsHeard();
    void stoppedSourceEndsTheTake();

private:
    std::unique_ptr<AudioDataDir> m_dir;
};

void TestAudioPulse::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("TARVIK_PULSE_TEST"))
        QSKIP("Needs the private PulseAudio server that scripts/test.sh starts");
    AudioDataDir::setUpApplication();
}

void TestAudioPulse::init()
{
    m_dir = std::make_unique<AudioDataDir>();
}

void TestAudioPulse::cleanup()
{
    m_dir.reset();
}

void TestAudioPulse::phraseIsRecordedAndStopsByItself()
{
    AudioDataDir::writeSettings([](AppSettings &s) {
        s.autoStopRecording = true;
        s.vadMethod = 1;
        s.autoCorrThreshold = 0.3;
        s.autoCorrMinF0 = 80.0;
        s.autoCorrMaxF0 = 300.0;
        s.autoStopSilenceDuration = 1000;
    });
    // 1 s of silence, a 1.6 s sung glide with vibrato, 4 s of silence.
    const std::vector<synth::Segment> segments{
        {1.0, 0.0},
        {1.6, 180.0, 240.0, 40.0, 5.5, synth::Vowel::A},
        {4.0, 0.0},
    };
    const synth::Signal played = synth::render(segments, kFs, 5000.0);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("phrase.wav"));
    QVERIFY(writeWav(file, played.x));

    AudioApi recorder;
    QSignalSpy voice(&recorder, &AudioApi::isVoiceDetectedChanged);
    recorder.startRecording();
    QVERIFY2(recorder.isRecording(), "the private server's input did not open");

    QProcess player;
    player.start(QStringLiteral("paplay"), {file});
    QVERIFY(player.waitForStarted(5000));
    const bool stopped = waitFor([&recorder] { return !recorder.isRecording(); }, 20000);
    player.waitForFinished(10000);
    QVERIFY2(stopped, "the recording did not stop by itself");
    QVERIFY(voice.size() >= 2);
    QCOMPARE(voice.first().size(), 0);

    const QString takePath = recorder.saveWavFile(QStringLiteral("take"));
    QVERIFY(!takePath.isEmpty());
    WaveFilePtr takeFile = waveOpenFile(takePath.toStdString());
    QVERIFY(takeFile);
    const std::vector<double> take = WavFileService::readWaveData(takeFile.get());

    // Cropped around the phrase: longer than the phrase, far shorter than the
    // whole file with its 5 s of silence.
    const double seconds = static_cast<double>(take.size()) / kFs;
    QVERIFY2(seconds > 1.6 && seconds < 1.6 + 2.0, qPrintable(QString::number(seconds)));

    // The take's pitch against the played file's over the frames voiced in
    // both, after lining the take up with the file.
    const long offset = bestOffset(played.x, take);
    dsp::RaptOptions options;
    options.f0Min = 80.0;
    options.f0Max = 400.0;
    const std::vector<double> takeF0 = dsp::rapt(take, options);
    const std::vector<double> playedF0 = dsp::rapt(played.x, options);
    const long frameOffset = std::lround(static_cast<double>(offset) / options.shift);
    std::vector<double> errors;
    for (std::size_t i = 0; i < takeF0.size(); ++i) {
        const long j = static_cast<long>(i) + frameOffset;
        if (j < 0 || j >= static_cast<long>(playedF0.size()))
            continue;
        if (takeF0[i] > 0.0 && playedF0[static_cast<std::size_t>(j)] > 0.0)
            errors.push_back(std::abs(centsBetween(takeF0[i], playedF0[static_cast<std::size_t>(j)])));
    }
    // At least most of the sung 1.6 s must be voiced in both.
    QVERIFY2(errors.size() > static_cast<std::size_t>(0.8 * 1.6 * kFs / options.shift),
             qPrintable(QString::number(errors.size())));
    double sum = 0.0;
    for (const double e : errors)
        sum += e;
    const double meanError = sum / static_cast<double>(errors.size());
    std::sort(errors.begin(), errors.end());
    const double p90 = errors[errors.size() * 9 / 10];
    qInfo("take %.2f s, %zu frames voiced in both, pitch error mean %.1f cents, 90th percentile %.1f cents",
          seconds, errors.size(), meanError, p90);
    QVERIFY2(meanError <= 20.0, qPrintable(QString::number(meanError)));
    QVERIFY2(p90 <= 20.0, qPrintable(QString::number(p90)));
}

void TestAudioPulse::beepIsHeard()
{
    AudioDataDir::writeSettings([](AppSettings &s) { s.autoStopRecording = false; });
    AudioApi recorder;
    recorder.startRecording();
    QVERIFY(recorder.isRecording());
    // The input is open once it delivers: a beep before that is heard in part.
    QVERIFY2(waitFor([&recorder] { return !recorder.captureBuffer().isEmpty(); }, 10000), "the input delivered nothing");
    AudioApi beeper;
    QSignalSpy finished(&beeper, &AudioApi::beepFinished);
    const LogCapture log;
    QElapsedTimer clock;
    clock.start();
    beeper.playBeep(440.0, 600, 0.5);
    QVERIFY(finished.wait(10000));
    const qint64 finishedAfter = clock.elapsed();
    QVERIFY(finishedAfter >= 600);
    // Ended by the output's own report, not given up on.
    QVERIFY(!log.containsPart(QStringLiteral("did not report the end")));
    QVERIFY(!log.containsPart(QStringLiteral("Failed to open audio output")));
    // The capture runs behind the output, the more so on a loaded machine:
    // it holds the whole beep once a quiet stretch follows a loud one.
    const auto heardToItsEnd = [&recorder] {
        const std::vector<double> x = samplesOf(recorder.captureBuffer());
        const auto loud = std::find_if(x.rbegin(), x.rend(), [](double v) { return std::abs(v) > 2000.0; });
        return loud != x.rend() && std::distance(x.rbegin(), loud) > static_cast<long>(kFs / 10);
    };
    QVERIFY2(waitFor(heardToItsEnd, 10000), "the capture never held the end of the beep");
    recorder.stopRecording();

    // The loud stretch of the capture, by zero crossings.
    const std::vector<double> x = samplesOf(recorder.captureBuffer());
    double peak = 0.0;
    for (const double v : x)
        peak = std::max(peak, std::abs(v));
    QVERIFY2(peak > 2000.0, qPrintable(QString::number(peak)));
    std::size_t first = 0;
    std::size_t last = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (std::abs(x[i]) > peak / 2) {
            first = first == 0 ? i : first;
            last = i;
        }
    }
    QVERIFY(last > first + static_cast<std::size_t>(0.4 * kFs));
    int crossings = 0;
    std::size_t firstCrossing = 0;
    std::size_t lastCrossing = 0;
    std::size_t longestPeriod = 0; // [samples]
    for (std::size_t i = first + 1; i <= last; ++i) {
        if (x[i - 1] < 0.0 && x[i] >= 0.0) {
            if (crossings > 0)
                longestPeriod = std::max(longestPeriod, i - lastCrossing);
            firstCrossing = crossings == 0 ? i : firstCrossing;
            lastCrossing = i;
            ++crossings;
        }
    }
    // A busy machine delays the output's pulls; the tone must not break off.
    QVERIFY2(longestPeriod < static_cast<std::size_t>(1.5 * kFs / 440.0),
             qPrintable(QStringLiteral("the beep broke off for %1 ms").arg(1000.0 * longestPeriod / kFs)));
    const double frequency = (crossings - 1) * kFs / static_cast<double>(lastCrossing - firstCrossing);
    qInfo("beep heard at %.2f Hz, finished after %lld ms", frequency, static_cast<long long>(finishedAfter));
    QVERIFY2(std::abs(frequency - 440.0) < 440.0 * 0.01, qPrintable(QString::number(frequency)));
}

// The input stops delivering mid-take (its source suspended on the server):
// the take ends by itself with what was captured, the microphone counts as
// lost, and the take saves.
void TestAudioPulse::stoppedSourceEndsTheTake()
{
    AudioDataDir::writeSettings([](AppSettings &s) { s.autoStopRecording = false; });
    const auto suspend = [](bool suspended) {
        return QProcess::execute(QStringLiteral("pactl"), {QStringLiteral("suspend-source"), QStringLiteral("vmic"),
                                                           suspended ? QStringLiteral("1") : QStringLiteral("0")});
    };
    AudioApi recorder;
    AudioApiTestAccess::setStallLimit(recorder, 2000);
    recorder.startRecording();
    QVERIFY2(recorder.isRecording(), "the private server's input did not open");
    QVERIFY(waitFor([&recorder] { return recorder.captureBuffer().size() >= 8000; }, 5000));
    const LogCapture log;
    QCOMPARE(suspend(true), 0);
    const bool ended = waitFor([&recorder] { return !recorder.isRecording(); }, 15000);
    const qsizetype captured = recorder.captureBuffer().size();
    QCOMPARE(suspend(false), 0);
    QVERIFY2(ended, "the take did not end when its source stopped");
    QVERIFY(recorder.microphoneLost());
    QVERIFY(log.containsPart(QStringLiteral("The microphone was lost during the take:")));
    const QString path = recorder.saveWavFile(QStringLiteral("lost"));
    QVERIFY(!path.isEmpty());
    QCOMPARE(QFileInfo(path).size(), 44 + captured);
    qInfo("%lld bytes captured before the source stopped delivering", static_cast<long long>(captured));

    // The source is back: the next take records again, and its end clears
    // the report of the loss.
    recorder.startRecording();
    QVERIFY(recorder.isRecording());
    QVERIFY(waitFor([&recorder] { return recorder.captureBuffer().size() >= 1600; }, 5000));
    recorder.stopRecording();
    QVERIFY(!recorder.microphoneLost());
}

QTEST_GUILESS_MAIN(TestAudioPulse)
#include "tst_audiopulse.moc"

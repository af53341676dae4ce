// Alignment timings. The distance fill of a 5 s lesson against a 10 s take
// (m = 1250, n = 2500 frames, the seven streams of the practice screen with
// dimensions 1, 1, 1, 513, 26, 1, 1) straight from the definition and with
// the tiled expansion, side by side, with the largest relative difference of
// a cell as the counter "max_rel_diff"; the whole alignment (fill, recurrence,
// path); and the take side of the practice screen's analysis of a 5 s take
// through the interface object. Thread count from OMP_NUM_THREADS.

#include "api/analysisapi.h"
#include "api/wavfileapi.h"
#include "log/logger.h"
#include "services/cdtwservice.h"
#include "services/framedistancematrix.h"
#include "signals.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

namespace {

using Side = CDTWService::Side;
using Stream = CDTWService::Stream;

// Smooth random streams in 0..1, like normalised features.
Stream featureStream(std::mt19937 &random, std::size_t frames, std::size_t dims)
{
    std::normal_distribution<double> step(0.0, 0.05);
    Stream stream(frames, std::vector<double>(dims));
    std::vector<double> value(dims, 0.5);
    for (auto &frame : stream) {
        for (std::size_t d = 0; d < dims; ++d) {
            value[d] = std::clamp(value[d] + step(random), 0.0, 1.0);
            frame[d] = value[d];
        }
    }
    return stream;
}

struct Problem
{
    Side templ;
    Side signal;
    std::vector<double> weights;
    std::vector<double> scale;
};

const Problem &practiceProblem()
{
    static const Problem problem = [] {
        Problem p;
        std::mt19937 random(42);
        for (std::size_t dims : {1, 1, 1, 513, 26, 1, 1}) {
            p.templ.push_back(featureStream(random, 1250, dims));
            p.signal.push_back(featureStream(random, 2500, dims));
            p.weights.push_back(1.0 / 7);
        }
        p.scale.assign(514, 1.0);
        for (std::size_t d = 1; d < p.scale.size(); ++d)
            p.scale[d] = 1.0 / std::sqrt(static_cast<double>(d));
        return p;
    }();
    return problem;
}

double maxRelativeDifference(const std::vector<double> &a, const std::vector<double> &b)
{
    double worst = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        worst = std::max(worst, std::fabs(a[i] - b[i]) / std::max(std::fabs(b[i]), 1e-300));
    return worst;
}

void distanceFill(benchmark::State &state, bool direct)
{
    const Problem &p = practiceProblem();
    const FrameDistanceMatrix matrix(p.templ, p.signal, p.weights, p.scale);
    std::vector<double> result;
    for (auto _ : state) {
        result = direct ? matrix.fillDirect() : matrix.fill();
        benchmark::DoNotOptimize(result.data());
    }
    static const std::vector<double> reference = matrix.fillDirect();
    state.counters["max_rel_diff"] = maxRelativeDifference(result, reference);
}

void BM_DistanceFillDirect(benchmark::State &state)
{
    distanceFill(state, true);
}

void BM_DistanceFillTiled(benchmark::State &state)
{
    distanceFill(state, false);
}

void BM_Alignment(benchmark::State &state)
{
    const Problem &p = practiceProblem();
    for (auto _ : state) {
        CDTWService service(p.templ, p.signal, std::vector<double>(7, 1.0), 1, 1, 1, {}, {}, false);
        service.compute();
        benchmark::DoNotOptimize(service.path.data());
    }
}

// --- The take side of the practice screen ---------------------------------

QString writeTake(const QString &folder, const QString &name, double cents)
{
    std::vector<synth::Segment> segments{{0.5, 0.0}};
    for (double f0 : {196.0, 220.0, 261.6, 329.6, 293.7, 246.9, 220.0, 196.0})
        segments.push_back({0.5, f0 * std::pow(2.0, cents / 1200.0), 0.0, 30.0});
    const synth::Signal signal = synth::render(segments, 8000.0);
    QByteArray data;
    for (double x : signal.x) {
        const auto v = static_cast<int16_t>(std::clamp(std::lround(x), -32768L, 32767L));
        data.append(static_cast<char>(v & 0xFF));
        data.append(static_cast<char>((v >> 8) & 0xFF));
    }
    QByteArray file("RIFF");
    const auto put32 = [&file](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            file.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    put32(static_cast<uint32_t>(36 + data.size()));
    file.append("WAVEfmt ");
    put32(16);
    file.append(QByteArray::fromHex("01000100401f0000803e000002001000"));
    file.append("data");
    put32(static_cast<uint32_t>(data.size()));
    file.append(data);
    const QString path = folder + QLatin1Char('/') + name;
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(file);
    return path;
}

struct Lesson
{
    QVariantList pitch;
    QVariantList pitchLog;
    QVariantList cues;
    QVariantMap ump;
    int size = 0;
};

// range(0) 0: the streams the default settings need beyond pitch and log
// pitch are not extracted (empty lists take no part); 1: all seven streams.
void BM_TakeAnalysis(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString lessonPath = writeTake(folder.path(), QStringLiteral("lesson.wav"), 0.0);
    const QString takePath = writeTake(folder.path(), QStringLiteral("take.wav"), 30.0);
    const bool allStreams = state.range(0) != 0;
    WavFileApi api;
    AnalysisApi analysis;
    const QVariant lessonFile = api.openWavFile(lessonPath);
    Lesson lesson;
    lesson.pitch = api.getScoringPitch(lessonFile);
    lesson.pitchLog = api.getPitch(lessonFile, "RAPT", 32, 8000, 80, 500, 0, "LOG_F0", "max", "Linear");
    lesson.size = 8 * 4000 + 4000;
    for (int i = 0; i < 8; ++i)
        lesson.cues.append(QVariantMap{{"id", i + 1}, {"label", "n"}, {"position", 4000 + i * 4000},
                                       {"length", 3000}, {"type", 1}});
    lesson.ump = api.getScoringUMP(lesson.pitch, lesson.cues, lesson.size);
    QVariantList lessonSpec, lessonCep, lessonAmp, lessonAmpD, lessonPitchD;
    if (allStreams) {
        lessonSpec = api.getSpec(lessonFile, 1024, 32, 8000, "RAPT", 80, 500, 0, true);
        lessonCep = api.getCepstr(lessonFile, 1024, 32, 8000, 25, "RAPT", 80, 500, 0, true);
        lessonAmp = api.getAmplitude(lessonFile, 256, 32);
        lessonAmpD = api.getAmplitudeDerivative(lessonFile, 256, 32);
        lessonPitchD = api.getPitchDerivative(lessonFile, "RAPT", 32, 8000, 80, 500, 0, "PITCH");
    }
    for (auto _ : state) {
        const QVariant take = api.openWavFile(takePath);
        const QVariantList pitch = api.getScoringPitch(take);
        const QVariantList pitchLog = api.getPitch(take, "RAPT", 32, 8000, 80, 500, 0, "LOG_F0", "max", "Linear");
        QVariantList spec, cep, amp, ampD, pitchD;
        if (allStreams) {
            spec = api.getSpec(take, 1024, 32, 8000, "RAPT", 80, 500, 0, true);
            cep = api.getCepstr(take, 1024, 32, 8000, 25, "RAPT", 80, 500, 0, true);
            amp = api.getAmplitude(take, 256, 32);
            ampD = api.getAmplitudeDerivative(take, 256, 32);
            pitchD = api.getPitchDerivative(take, "RAPT", 32, 8000, 80, 500, 0, "PITCH");
        }
        const QVariantMap aligned = api.getDP(lessonAmp, lessonAmpD, lesson.pitch, lesson.pitchLog, lessonPitchD,
                                              lessonSpec, lessonCep, amp, ampD, pitch, pitchLog, pitchD, spec, cep,
                                              pitch, {});
        const QVariantMap ump = api.getScoringUMP(aligned.value("pitch").toList(), lesson.cues, lesson.size);
        const QVariantMap score =
            analysis.compareUMP(lesson.ump.value("ump").toList(), ump.value("ump").toList(),
                                lesson.ump.value("cuePoints").toList(), ump.value("cuePoints").toList(), 80, 500);
        if (!score.value("valid").toBool())
            state.SkipWithError("no valid score");
        benchmark::DoNotOptimize(score);
    }
}

} // namespace

BENCHMARK(BM_DistanceFillDirect)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_DistanceFillTiled)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_Alignment)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_TakeAnalysis)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    // Timings without the log's output (both sides of the log).
    Logger::setSink(nullptr);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

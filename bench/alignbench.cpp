// Alignment timings. The distance fill of a 5 s lesson against a 10 s take
// (m = 1250, n = 2500 frames, all seven streams the alignment can take, of
// dimensions 1, 1, 1, 513, 26, 1, 1) straight from the definition and with
// the tiled expansion, side by side, with the largest relative difference of
// a cell as the counter "max_rel_diff"; the whole alignment (fill, recurrence,
// path); and the take side of the practice screen's analysis of a 5 s take
// through the interface object. Thread count from OMP_NUM_THREADS.

#include "api/analysisapi.h"
#include "api/helpers/settings.h"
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
#include <omp.h>

#include <cmath>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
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

// Fills the whole matrix into memory touched beforehand, so that only the
// computation is timed (first-touching 25 MB costs ~200 ms here).
void distanceFill(benchmark::State &state, bool direct)
{
    const Problem &p = practiceProblem();
    const FrameDistanceMatrix matrix(p.templ, p.signal, p.weights, p.scale);
    const std::size_t n = matrix.signalFrames();
    static std::vector<double> result(matrix.templateFrames() * n, 0.0);
    for (auto _ : state) {
        if (direct)
            matrix.fillRowsDirect(0, n, result.data());
        else
            matrix.fillRows(0, n, result.data());
        benchmark::DoNotOptimize(result.data());
    }
    static const std::vector<double> reference = matrix.fillDirect();
    state.counters["max_rel_diff"] = maxRelativeDifference(result, reference);
    if (direct)
        return;
    // Bit-identity: 1 against 8 threads, and the first 100 signal frames
    // alone (one thread) against the same rows of 101 frames (threads).
    const int threads = omp_get_max_threads();
    omp_set_num_threads(1);
    const std::vector<double> one = matrix.fill();
    omp_set_num_threads(8);
    const std::vector<double> eight = matrix.fill();
    Side below = p.signal;
    Side above = p.signal;
    for (std::size_t s = 0; s < p.signal.size(); ++s) {
        below[s].resize(100);
        above[s].resize(101);
    }
    const std::vector<double> rowsBelow = FrameDistanceMatrix(p.templ, below, p.weights, p.scale).fill();
    const std::vector<double> rowsAbove = FrameDistanceMatrix(p.templ, above, p.weights, p.scale).fill();
    omp_set_num_threads(threads);
    state.counters["same_1_8_threads"] = one == eight && one == result ? 1 : 0;
    state.counters["same_100_101"] = std::equal(rowsBelow.begin(), rowsBelow.end(), rowsAbove.begin()) ? 1 : 0;
}

void BM_DistanceFillDirect(benchmark::State &state)
{
    distanceFill(state, true);
}

void BM_DistanceFillTiled(benchmark::State &state)
{
    distanceFill(state, false);
}

// range(0) 0: compute only (the streams copied in untimed); 1: construction
// (copying all seven streams) and compute. Counters: the phases of compute.
void BM_Alignment(benchmark::State &state)
{
    const Problem &p = practiceProblem();
    const bool withCopy = state.range(0) != 0;
    CDTWService::Timings sum;
    for (auto _ : state) {
        if (!withCopy)
            state.PauseTiming();
        std::optional<CDTWService> service;
        service.emplace(p.templ, p.signal, std::vector<double>(7, 1.0), 1, 1, 1, std::vector<double>{},
                        std::vector<double>{}, false);
        if (!withCopy)
            state.ResumeTiming();
        service->compute();
        benchmark::DoNotOptimize(service->path.data());
        state.PauseTiming();
        sum.distances += service->timings().distances;
        sum.loop += service->timings().loop;
        sum.path += service->timings().path;
        sum.init += service->timings().init;
        service.reset();
        state.ResumeTiming();
    }
    using benchmark::Counter;
    state.counters["fill_ms"] = Counter(sum.distances, Counter::kAvgIterations);
    state.counters["dp_ms"] = Counter(sum.loop, Counter::kAvgIterations);
    state.counters["path_ms"] = Counter(sum.path, Counter::kAvgIterations);
    state.counters["init_ms"] = Counter(sum.init, Counter::kAvgIterations);
}

double cpuMilliseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The practice page's alignment alone: a take of range(0) seconds against a
// lesson as long, with the default streams (pitch, log pitch, a 26-value
// cepstrum; 4 ms frames). Counters: the process's CPU time (all threads,
// OpenMP workers waiting included) and the calling thread's, per alignment.
void BM_PageAlignment(benchmark::State &state)
{
    const auto frames = static_cast<std::size_t>(state.range(0)) * 250;
    std::mt19937 random(7);
    Side templ;
    Side signal;
    for (std::size_t dims : {1, 1, 26}) {
        templ.push_back(featureStream(random, frames, dims));
        signal.push_back(featureStream(random, frames, dims));
    }
    double process = 0.0;
    double thread = 0.0;
    CDTWService::Timings sum;
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<CDTWService> service;
        service.emplace(templ, signal, std::vector<double>(3, 1.0), 1, 1, 1, std::vector<double>{},
                        std::vector<double>{}, false);
        state.ResumeTiming();
        const double processStart = cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        const double threadStart = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        service->compute();
        thread += cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - threadStart;
        process += cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - processStart;
        benchmark::DoNotOptimize(service->path.data());
        state.PauseTiming();
        sum.distances += service->timings().distances;
        sum.loop += service->timings().loop;
        service.reset();
        state.ResumeTiming();
    }
    using benchmark::Counter;
    state.counters["process_cpu_ms"] = Counter(process, Counter::kAvgIterations);
    state.counters["thread_cpu_ms"] = Counter(thread, Counter::kAvgIterations);
    state.counters["fill_ms"] = Counter(sum.distances, Counter::kAvgIterations);
    state.counters["dp_ms"] = Counter(sum.loop, Counter::kAvgIterations);
}

// --- The take side of the practice screen ---------------------------------

// A 5 s take: half a second of silence, eight sung notes of 0.5 s, half a
// second of silence.
QString writeTake(const QString &folder, const QString &name, double cents)
{
    std::vector<synth::Segment> segments{{0.5, 0.0}};
    for (double f0 : {196.0, 220.0, 261.6, 329.6, 293.7, 246.9, 220.0, 196.0})
        segments.push_back({0.5, f0 * std::pow(2.0, cents / 1200.0), 0.0, 30.0});
    segments.push_back({0.5, 0.0});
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

// The streams of one file as the practice page asks for them with the
// default settings; `all` false: only pitch and log pitch (the others stay
// empty and take no part in the alignment). The spectrum and the cepstrum
// stay native (FeatureFrames), as the page keeps them.
struct Streams
{
    QVariantList pitch, pitchLog, pitchDerivative, amplitude, amplitudeDerivative;
    std::shared_ptr<QObject> spectrum, cepstrum;

    static QVariant frames(const std::shared_ptr<QObject> &kept) { return QVariant::fromValue(kept.get()); }
};

Streams extract(WavFileApi &api, const QVariant &file, bool all, std::map<std::string, double> *cpu = nullptr)
{
    static const AppSettings d = Settings::getDefaultSettings();
    const QString tracker = QString::fromStdString(d.algorithm);
    const QString smoothing = QString::fromStdString(d.amplitudeSmoothing);
    const int shift = static_cast<int>(d.frameShift);
    Streams s;
    const auto timed = [cpu](const char *name, auto &&call) {
        const double start = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        call();
        if (cpu)
            (*cpu)[name] += cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - start;
    };
    timed("pitch_ms", [&] { s.pitch = api.getScoringPitch(file); });
    if (!all || d.dpUsePitchLog || d.dpUsePitchLogAsMask)
        timed("logpitch_ms", [&] {
            s.pitchLog = api.getPitch(file, tracker, d.frameShift, d.sampleRate, d.minF0, d.maxF0, d.voicingThreshold,
                                      "LOG_F0", "None", "None", "None", 0, 0, 0);
        });
    if (!all)
        return s;
    if (d.dpUsePitchDerivative)
        timed("derivative_ms", [&] {
            s.pitchDerivative = api.getPitchDerivative(file, tracker, d.frameShift, d.sampleRate, d.minF0, d.maxF0,
                                                       d.voicingThreshold, "LOG_F0");
        });
    if (d.dpUseAmplitude)
        timed("amplitude_ms", [&] {
            s.amplitude = api.getAmplitude(file, d.amplitudeWindow, d.amplitudeShift, smoothing,
                                           d.amplitudeSmoothingWindowSize, d.amplitudeGaussianSmoothingSigma);
        });
    if (d.dpUseAmplitudeDerivative)
        timed("amplitude_derivative_ms", [&] {
            s.amplitudeDerivative = api.getAmplitudeDerivative(file, d.amplitudeWindow, d.amplitudeShift, smoothing,
                                                               d.amplitudeSmoothingWindowSize,
                                                               d.amplitudeGaussianSmoothingSigma);
        });
    if (d.dpUseSpectrum)
        timed("spectrum_ms", [&] {
            s.spectrum.reset(api.getSpecFrames(file, d.specFftLength, shift, d.sampleRate, tracker, d.minF0, d.maxF0,
                                               d.voicingThreshold, d.specF0Refinement));
        });
    if (d.dpUseCepstrum)
        timed("cepstrum_ms", [&] {
            s.cepstrum.reset(api.getCepstrFrames(file, d.specFftLength, shift, d.sampleRate, d.cepstrNumOrder, tracker,
                                                 d.minF0, d.maxF0, d.voicingThreshold, d.specF0Refinement));
        });
    return s;
}

// The take side of the practice screen for a 5 s take against a 5 s lesson,
// default settings. range(0) 0: pitch, log pitch, alignment on those two,
// UMP and comparison; 1: every stream the default settings switch on (at
// present pitch, log pitch and cepstrum). Counters: CPU of each step on the
// calling thread, and the process's CPU (all threads, including OpenMP
// workers waiting) per take.
void BM_TakeAnalysis(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString lessonPath = writeTake(folder.path(), QStringLiteral("lesson.wav"), 0.0);
    const QString takePath = writeTake(folder.path(), QStringLiteral("take.wav"), 30.0);
    const bool all = state.range(0) != 0;
    WavFileApi api;
    AnalysisApi analysis;
    const Streams lesson = extract(api, api.openWavFile(lessonPath), all);
    const int lessonSize = 40000;
    QVariantList cues;
    for (int i = 0; i < 8; ++i)
        cues.append(QVariantMap{{"id", i + 1}, {"label", "n"}, {"position", 4000 + i * 4000}, {"length", 3000},
                                {"type", 1}});
    const QVariantMap lessonUmp = api.getScoringUMP(lesson.pitch, cues, lessonSize);
    std::map<std::string, double> cpu;
    double process = 0.0;
    int count = 0;
    for (auto _ : state) {
        // A new file each time: a handle remembers what was extracted from it.
        state.PauseTiming();
        const QString fresh = folder.filePath(QStringLiteral("take-%1.wav").arg(count++));
        QFile::copy(takePath, fresh);
        state.ResumeTiming();
        const double processStart = cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
        const Streams take = extract(api, api.openWavFile(fresh), all, &cpu);
        double start = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        const QVariantMap aligned =
            api.getDP(lesson.amplitude, lesson.amplitudeDerivative, lesson.pitch, lesson.pitchLog,
                      lesson.pitchDerivative, Streams::frames(lesson.spectrum), Streams::frames(lesson.cepstrum),
                      take.amplitude, take.amplitudeDerivative, take.pitch, take.pitchLog, take.pitchDerivative,
                      Streams::frames(take.spectrum), Streams::frames(take.cepstrum), take.pitch, {});
        cpu["dp_ms"] += cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - start;
        start = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        const QVariantMap ump = api.getScoringUMP(aligned.value("pitch").toList(), cues, lessonSize);
        const QVariantMap score = analysis.compareUMP(
            lessonUmp.value("ump").toList(), ump.value("ump").toList(), lessonUmp.value("cuePoints").toList(),
            ump.value("cuePoints").toList(), Settings::getDefaultSettings().minF0, Settings::getDefaultSettings().maxF0);
        cpu["ump_compare_ms"] += cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - start;
        process += cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - processStart;
        if (!score.value("valid").toBool())
            state.SkipWithError("no valid score");
        benchmark::DoNotOptimize(score);
    }
    using benchmark::Counter;
    for (const auto &[name, total] : cpu)
        state.counters[name] = Counter(total, Counter::kAvgIterations);
    state.counters["process_cpu_ms"] = Counter(process, Counter::kAvgIterations);
}

} // namespace

BENCHMARK(BM_DistanceFillDirect)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_DistanceFillTiled)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_Alignment)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_PageAlignment)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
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

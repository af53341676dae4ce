// CPU time of the spectrum and cepstrum services at the application's
// defaults (8000 Hz, shift 32 samples, FFT 1024, order 25, RAPT from 80 to
// 500 Hz) on a sung take. The counter "audio_s_per_cpu_s" is seconds of audio
// per second of CPU time; 1000 / counter is the CPU time [ms] per second of
// audio. The services log as in the application, into application.log in the
// working directory.

#include "services/pitchservice.h"
#include "services/specservice.h"
#include "signals.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr double kFs = 8000.0;
constexpr int kShift = 32;
constexpr int kFftLength = 1024;
constexpr int kOrder = 25;

// The synthetic corpus (notes, glides, vibrato with their pauses), repeated
// and cut to `seconds` of audio.
std::vector<double> take(double seconds)
{
    std::vector<double> corpus;
    for (const synth::NamedSignal &s : synth::benchmarkCorpus()) {
        const synth::Signal signal = synth::render(s.segments, kFs);
        corpus.insert(corpus.end(), signal.x.begin(), signal.x.end());
    }
    const auto length = static_cast<std::size_t>(seconds * kFs);
    std::vector<double> x;
    while (x.size() < length)
        x.insert(x.end(), corpus.begin(), corpus.end());
    x.resize(length);
    return x;
}

std::vector<double> f0Of(const std::vector<double> &x)
{
    PitchService pitch;
    return pitch.getPitch(x, PitchAlgorithm::RAPT, kShift, kFs, 80.0, 500.0, 0.0, PitchOutputFormat::F0);
}

// Runs `body` (which returns the frames it made) once per iteration over a
// take of range(0) seconds, with F0 refinement when range(1) is 1.
template<typename Body>
void overTake(benchmark::State &state, Body body)
{
    const std::vector<double> x = take(static_cast<double>(state.range(0)));
    const std::vector<double> f0 = f0Of(x);
    const bool refine = state.range(1) != 0;
    for (auto _ : state) {
        const auto frames = body(x, f0, refine);
        if (frames.empty())
            state.SkipWithError("no frames");
        benchmark::DoNotOptimize(frames.data());
    }
    state.counters["audio_s_per_cpu_s"] =
        benchmark::Counter(static_cast<double>(x.size()) / kFs, benchmark::Counter::kIsIterationInvariantRate);
}

void getSpec(benchmark::State &state)
{
    overTake(state, [](const std::vector<double> &x, const std::vector<double> &f0, bool refine) {
        SpecService service;
        return service.getSpec(x, f0, kFftLength, kShift, kFs, refine);
    });
}

void getCepstr(benchmark::State &state)
{
    overTake(state, [](const std::vector<double> &x, const std::vector<double> &f0, bool refine) {
        SpecService service;
        return service.getCepstr(x, f0, kFftLength, kShift, kFs, kOrder, refine);
    });
}

// What the interface's spectrum request costs beyond reading the file: its
// own F0 extraction, then the envelope.
void spectrumPath(benchmark::State &state)
{
    overTake(state, [](const std::vector<double> &x, const std::vector<double> &, bool refine) {
        SpecService service;
        return service.getSpec(x, f0Of(x), kFftLength, kShift, kFs, refine);
    });
}

} // namespace

BENCHMARK(getSpec)->ArgNames({"seconds", "refine"})->ArgsProduct({{1, 10}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(getCepstr)->ArgNames({"seconds", "refine"})->ArgsProduct({{1, 10}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(spectrumPath)->ArgNames({"seconds", "refine"})->ArgsProduct({{10}, {0, 1}})->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();

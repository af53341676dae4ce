// Timings of the signal-processing library on the synthetic corpus at
// 8000 Hz. The counter "audio_s_per_cpu_s" is seconds of audio tracked per
// second of CPU time; 1000 / counter is the CPU time [ms] per second of audio.

#include "dsp/fft.h"
#include "dsp/pitchextraction.h"
#include "signals.h"

#include <benchmark/benchmark.h>

#include <complex>
#include <vector>

namespace {

constexpr double kFs = 8000.0;

// All corpus signals one after the other; noisy when asked.
const std::vector<double> &corpus(bool noisy)
{
    static const std::vector<double> clean = [] {
        std::vector<double> x;
        for (const synth::NamedSignal &s : synth::benchmarkCorpus()) {
            const synth::Signal signal = synth::render(s.segments, kFs);
            x.insert(x.end(), signal.x.begin(), signal.x.end());
        }
        return x;
    }();
    static const std::vector<double> withNoise = [] {
        std::vector<double> x;
        for (const synth::NamedSignal &s : synth::benchmarkCorpus()) {
            synth::Signal signal = synth::render(s.segments, kFs);
            synth::addWhiteNoise(signal, 20.0);
            x.insert(x.end(), signal.x.begin(), signal.x.end());
        }
        return x;
    }();
    return noisy ? withNoise : clean;
}

// range(0): algorithm; range(1): 1 for 20 dB SNR. The F0 range is the
// application's default (80 .. 500 Hz) widened to the corpus (70 .. 800 Hz).
void trackCorpus(benchmark::State &state)
{
    const auto algorithm = static_cast<dsp::PitchExtraction::Algorithm>(state.range(0));
    const std::vector<double> &x = corpus(state.range(1) != 0);
    const dsp::PitchExtraction extraction(32, kFs, 70.0, 800.0, 0.0, algorithm);
    std::vector<double> f0;
    for (auto _ : state) {
        if (!extraction.Run(x, &f0, nullptr, nullptr))
            state.SkipWithError("Run failed");
        benchmark::DoNotOptimize(f0.data());
    }
    state.counters["audio_s_per_cpu_s"]
        = benchmark::Counter(static_cast<double>(x.size()) / kFs, benchmark::Counter::kIsIterationInvariantRate);
}

// The note grid (80 .. 960 Hz, five vowels, steady and with vibrato, 114 s)
// at the settings' defaults, 80 .. 1000 Hz; range(1): 1 for white noise at 10 dB SNR.
void trackNoteGrid(benchmark::State &state)
{
    const auto algorithm = static_cast<dsp::PitchExtraction::Algorithm>(state.range(0));
    std::vector<double> x;
    for (const synth::NamedSignal &s : synth::noteGrid()) {
        synth::Signal signal = synth::render(s.segments, kFs);
        if (state.range(1) != 0)
            synth::addWhiteNoise(signal, 10.0);
        x.insert(x.end(), signal.x.begin(), signal.x.end());
    }
    const dsp::PitchExtraction extraction(32, kFs, 80.0, 1000.0, 0.0, algorithm);
    std::vector<double> f0;
    for (auto _ : state) {
        if (!extraction.Run(x, &f0, nullptr, nullptr))
            state.SkipWithError("tracking failed");
        benchmark::DoNotOptimize(f0.data());
    }
    state.counters["audio_s_per_cpu_s"]
        = benchmark::Counter(static_cast<double>(x.size()) / kFs, benchmark::Counter::kIsIterationInvariantRate);
}

// The settings' defaults: shift 32, 80 .. 1000 Hz, threshold 0, on one second of a note.
void trackOneSecond(benchmark::State &state)
{
    const auto algorithm = static_cast<dsp::PitchExtraction::Algorithm>(state.range(0));
    synth::Segment note;
    note.duration = 1.0;
    note.f0Start = 220.0;
    const std::vector<double> x = synth::render({note}, kFs).x;
    const dsp::PitchExtraction extraction(32, kFs, 80.0, 1000.0, 0.0, algorithm);
    std::vector<double> f0;
    for (auto _ : state) {
        extraction.Run(x, &f0, nullptr, nullptr);
        benchmark::DoNotOptimize(f0.data());
    }
    state.counters["audio_s_per_cpu_s"] = benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate);
}

void realFftForward(benchmark::State &state)
{
    const auto size = static_cast<int>(state.range(0));
    dsp::RealFft fft(size);
    std::vector<double> x(static_cast<size_t>(size), 1.0);
    std::vector<std::complex<double>> spectrum(static_cast<size_t>(fft.bins()));
    for (auto _ : state) {
        fft.forward(x, spectrum);
        benchmark::DoNotOptimize(spectrum.data());
    }
}

} // namespace

BENCHMARK(trackCorpus)
    ->ArgNames({"algorithm", "noisy"})
    ->ArgsProduct({{dsp::PitchExtraction::kRapt, dsp::PitchExtraction::kSwipe, dsp::PitchExtraction::kReaper,
                    dsp::PitchExtraction::kDio, dsp::PitchExtraction::kHarvest},
                   {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(trackOneSecond)
    ->ArgName("algorithm")
    ->Arg(dsp::PitchExtraction::kRapt)
    ->Arg(dsp::PitchExtraction::kSwipe)
    ->Arg(dsp::PitchExtraction::kReaper)
    ->Arg(dsp::PitchExtraction::kDio)
    ->Arg(dsp::PitchExtraction::kHarvest)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(trackNoteGrid)
    ->ArgNames({"algorithm", "noisy"})
    ->ArgsProduct({{dsp::PitchExtraction::kRapt, dsp::PitchExtraction::kSwipe, dsp::PitchExtraction::kReaper,
                    dsp::PitchExtraction::kDio, dsp::PitchExtraction::kHarvest},
                   {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(realFftForward)->RangeMultiplier(2)->Range(256, 8192);

BENCHMARK_MAIN();

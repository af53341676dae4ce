// tarvik_noisyroombench: from which calibrated threshold on does the energy
// detector no longer hear singing? For every shipped lesson and a range of
// pink-noise levels, the energy detector is calibrated on the noise alone
// (two seconds, the default calibration time, measured as the calibration
// measures it), and a faithful take sung over the same noise (one second of
// noise before it, three after) is recorded through the audio object's
// automatic stop with that threshold and the practice page's minimum length.
// It prints, per noise level, the thresholds and how many takes stopped by
// themselves, and then, for candidate limits, how many rooms a limit would
// call too loud among those where the take stopped and those where it did not.
//
//   tarvik_noisyroombench [--every n]
//
// The log goes to application.log in a temporary working directory.
// bench/README.md has the results.

#include "api/helpers/settings.h"
#include "faulttakes.h"
#include "lessonwriter.h"
#include "noise.h"
#include "quietdatadir.h"
#include "services/vadcalibration.h"
#include "services/vadenergyservice.h"
#include "voicedspans.h"

#include <QCoreApplication>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 8000; // [Hz]

// Pink noise (-3 dB per octave, P. Kellet's sum of first-order low-passes)
// of the given RMS [16-bit units].
std::vector<double> pinkNoise(std::size_t count, double rms, uint64_t seed)
{
    constexpr std::array<double, 6> kPole = {0.99886, 0.99332, 0.96900, 0.86650, 0.55000, -0.7616};
    constexpr std::array<double, 6> kGain = {0.0555179, 0.0750759, 0.1538520, 0.3104856, 0.5329522, -0.0168980};
    std::array<double, 7> state{};
    voice::Noise gauss(seed);
    std::vector<double> pink(count);
    double power = 0.0;
    for (double &v : pink) {
        const double white = gauss.gaussian();
        double sum = 0.0;
        for (std::size_t k = 0; k < kPole.size(); ++k) {
            state[k] = kPole[k] * state[k] + kGain[k] * white;
            sum += state[k];
        }
        v = sum + state[6] + 0.5362 * white;
        state[6] = 0.115926 * white;
        power += v * v;
    }
    const double scale = rms / std::sqrt(power / static_cast<double>(count));
    for (double &v : pink)
        v *= scale;
    return pink;
}

std::vector<int16_t> mixed(const std::vector<int16_t> &voice, std::size_t offset, const std::vector<double> &noise)
{
    std::vector<int16_t> out(noise.size());
    for (std::size_t i = 0; i < noise.size(); ++i) {
        double v = noise[i];
        if (i >= offset && i - offset < voice.size())
            v += voice[i - offset];
        out[i] = static_cast<int16_t>(std::clamp(std::round(v), -32768.0, 32767.0));
    }
    return out;
}

double energyThreshold(const std::vector<int16_t> &noise)
{
    VADEnergyService detector;
    detector.prepareForCalibration();
    const std::vector<double> v = detector.processAudioSamples(noise.data(), static_cast<int64_t>(noise.size()));
    return VadCalibration::energyThreshold(v, Settings::getDefaultSettings().vadThreshold);
}

// The median V of the energy detector over the take alone, within its sung
// span [16-bit units]: what singing reaches against a threshold.
double singingV(const std::vector<int16_t> &take)
{
    VADEnergyService detector;
    std::vector<double> v = detector.processAudioSamples(take.data(), static_cast<int64_t>(take.size()));
    std::erase_if(v, [](double x) { return x <= 1.0; });
    if (v.empty())
        return 0.0;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// The RMS [16-bit units] of the take's voiced part (samples above 1 % of the peak envelope).
double voiceRms(const std::vector<int16_t> &take)
{
    double power = 0.0;
    std::size_t count = 0;
    for (const int16_t s : take) {
        if (std::abs(s) < 4)
            continue;
        power += double(s) * s;
        ++count;
    }
    return count > 0 ? std::sqrt(power / static_cast<double>(count)) : 0.0;
}

struct Run
{
    double noiseRms = 0.0;
    double threshold = 0.0;
    bool stopped = false;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QuietDataDir quiet;

    int every = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::string(argv[i]) == "--every" && i + 1 < argc)
            every = std::max(1, std::atoi(argv[++i]));
    }

    const std::vector<double> levels = {64, 128, 256, 384, 512, 768, 1024, 1536, 2048, 3072};
    const std::vector<lessons::Lesson> set = lessons::lessonSet();
    std::vector<Run> runs;
    std::vector<double> voices;
    std::vector<double> singing;
    for (std::size_t index = 0; index < set.size(); index += static_cast<std::size_t>(every)) {
        const voice::SungLine line = lessons::LessonWriter::renderLesson(set[index]);
        const double seconds = static_cast<double>(line.samples.size()) / kRate;
        const std::vector<int16_t> take =
            lessons::FaultTakes::render(set, index, lessons::Fault::Faithful, seconds).samples;
        voices.push_back(voiceRms(take));
        singing.push_back(singingV(take));
        AppSettings settings = Settings::getDefaultSettings();
        const int minimum = static_cast<int>(std::floor(line.samples.size() * settings.minimumRecordLengthPercent));
        for (std::size_t l = 0; l < levels.size(); ++l) {
            const uint64_t seed = 1000 * index + l;
            const std::vector<double> room = pinkNoise(2 * kRate, levels[l], seed);
            const std::vector<int16_t> calibration = mixed({}, 0, room);
            Run run;
            run.noiseRms = levels[l];
            run.threshold = energyThreshold(calibration);
            settings.vadMethod = 0;
            settings.vadThreshold = run.threshold;
            Settings::saveSettings(settings);
            const std::vector<double> noise = pinkNoise(take.size() + 4 * kRate, levels[l], seed + 500);
            const std::vector<int16_t> audio = mixed(take, kRate, noise);
            run.stopped = scoring::record(scoring::pcmBytes(audio), minimum).stoppedItself;
            runs.push_back(run);
        }
        std::fprintf(stderr, "lesson %zu of %zu\n", index + 1, set.size());
    }

    std::sort(voices.begin(), voices.end());
    std::sort(singing.begin(), singing.end());
    std::printf("lessons: %zu; voiced RMS of the takes: min %.0f, median %.0f, max %.0f;\n"
                "median V of a take alone: min %.0f, median %.0f, max %.0f\n\n",
                voices.size(), voices.front(), voices[voices.size() / 2], voices.back(), singing.front(),
                singing[singing.size() / 2], singing.back());
    std::printf("%10s %10s %10s %10s %10s\n", "noise RMS", "thr min", "thr median", "thr max", "stopped");
    for (const double level : levels) {
        std::vector<double> thresholds;
        int stopped = 0;
        for (const Run &run : runs) {
            if (run.noiseRms != level)
                continue;
            thresholds.push_back(run.threshold);
            stopped += run.stopped ? 1 : 0;
        }
        std::sort(thresholds.begin(), thresholds.end());
        std::printf("%10.0f %10.0f %10.0f %10.0f %6d/%zu\n", level, thresholds.front(),
                    thresholds[thresholds.size() / 2], thresholds.back(), stopped, thresholds.size());
    }

    std::printf("\n%21s %10s\n", "threshold", "stopped");
    const std::vector<double> edges = {0, 200, 300, 400, 500, 600, 700, 800, 1000, 1200, 1600, 1e9};
    for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
        int inBin = 0;
        int stopped = 0;
        for (const Run &run : runs) {
            if (run.threshold < edges[b] || run.threshold >= edges[b + 1])
                continue;
            ++inBin;
            stopped += run.stopped ? 1 : 0;
        }
        std::printf("%10.0f .. %7.0f %6d/%-4d\n", edges[b], edges[b + 1], stopped, inBin);
    }

    std::printf("\n%10s %22s %22s\n", "limit", "stopped, called loud", "not stopped, missed");
    int stoppedTotal = 0;
    int failedTotal = 0;
    for (const Run &run : runs)
        (run.stopped ? stoppedTotal : failedTotal) += 1;
    for (const double limit : {300.0, 400.0, 500.0, 600.0, 700.0, 800.0, 1000.0, 1200.0, 1500.0, 2000.0}) {
        int wronglyLoud = 0;
        int missed = 0;
        for (const Run &run : runs) {
            if (run.stopped && run.threshold > limit)
                ++wronglyLoud;
            if (!run.stopped && run.threshold <= limit)
                ++missed;
        }
        std::printf("%10.0f %15d/%-6d %15d/%-6d\n", limit, wronglyLoud, stoppedTotal, missed, failedTotal);
    }
    return 0;
}

// tarvik_accuracy: accuracy of our trackers on the extended benchmark corpus
// (every signal under every recording condition), without touching the disk.
// Developer tool for tuning; the comparison with other trackers is
// compare_sptk.py.
//
// usage: tarvik_accuracy [shift=32] [minF0=70] [maxF0=800] [threshold=0]
//                        [tracker=-1 (all)] [seed=12345]
// Prints one line per tracker, signal and condition, then one pooled line per
// tracker and condition ("all_<condition>").

#include "dsp/pitchextraction.h"
#include "signals.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

void print(const char *tracker, const std::string &signal, const synth::Accuracy &a)
{
    std::printf("%-8s %-18s %8.2f %8.2f %8.2f\n", tracker, signal.c_str(), 100.0 * a.grossErrorRate,
                a.fineErrorCents, 100.0 * a.voicingErrorRate);
}

} // namespace

int main(int argc, char **argv)
{
    const int shift = argc > 1 ? std::atoi(argv[1]) : 32;
    const double minF0 = argc > 2 ? std::atof(argv[2]) : 70.0;
    const double maxF0 = argc > 3 ? std::atof(argv[3]) : 800.0;
    const double threshold = argc > 4 ? std::atof(argv[4]) : 0.0;
    const int only = argc > 5 ? std::atoi(argv[5]) : -1;
    const auto seed = static_cast<unsigned>(argc > 6 ? std::strtoul(argv[6], nullptr, 10) : 12345ul);
    constexpr double kFs = 8000.0;
    std::printf("%-8s %-18s %8s %8s %8s\n", "tracker", "signal", "GPE%", "FPE ct", "VDE%");
    const char *names[] = {"RAPT", "SWIPE'", "REAPER", "DIO", "Harvest"};
    for (int index = 0; index < 5; ++index) {
        if (only >= 0 && only != index)
            continue;
        const auto algorithm = static_cast<dsp::PitchExtraction::Algorithm>(index);
        const dsp::PitchExtraction extraction(shift, kFs, minF0, maxF0, threshold, algorithm);
        if (!extraction.IsValid())
            continue;
        // Pooled frames per condition.
        std::map<std::string, std::pair<std::vector<double>, std::vector<double>>> pooled;
        for (const synth::Condition &condition : synth::benchmarkConditions()) {
            for (const synth::NamedSignal &named : synth::extendedCorpus()) {
                synth::Signal signal = synth::render(named.segments, kFs);
                synth::applyCondition(signal, condition, seed);
                std::vector<double> f0;
                if (!extraction.Run(signal.x, &f0, nullptr, nullptr)) {
                    std::printf("run failed\n");
                    return 1;
                }
                const std::vector<double> truth = synth::referenceF0(signal, shift);
                print(names[index], named.name + "_" + condition.name, synth::compare(truth, f0));
                auto &[allTruth, allF0] = pooled[condition.name];
                allTruth.insert(allTruth.end(), truth.begin(), truth.end());
                allF0.insert(allF0.end(), f0.begin(), f0.end());
            }
        }
        for (const synth::Condition &condition : synth::benchmarkConditions()) {
            const auto &[allTruth, allF0] = pooled[condition.name];
            print(names[index], "all_" + condition.name, synth::compare(allTruth, allF0));
        }
    }
    return 0;
}

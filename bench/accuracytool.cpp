// tarvik_accuracy: accuracy of our trackers on the benchmark corpus, without
// touching the disk. Developer tool for tuning; the comparison with other
// trackers is compare_sptk.py.

#include "dsp/pitchextraction.h"
#include "signals.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    const int shift = argc > 1 ? std::atoi(argv[1]) : 32;
    const double minF0 = argc > 2 ? std::atof(argv[2]) : 70.0;
    const double maxF0 = argc > 3 ? std::atof(argv[3]) : 800.0;
    const double threshold = argc > 4 ? std::atof(argv[4]) : 0.0;
    std::printf("%-8s %-16s %8s %8s %8s\n", "tracker", "signal", "GPE%", "FPE ct", "VDE%");
    const char *names[] = {"RAPT", "SWIPE'", "REAPER", "DIO", "Harvest"};
    for (int index = 0; index < 5; ++index) {
        const auto algorithm = static_cast<dsp::PitchExtraction::Algorithm>(index);
        if (argc > 5 && std::atoi(argv[5]) != index)
            continue;
        const dsp::PitchExtraction extraction(shift, 8000.0, minF0, maxF0, threshold, algorithm);
        if (!extraction.IsValid())
            continue;
        for (const synth::NamedSignal &named : synth::benchmarkCorpus()) {
            for (const bool noisy : {false, true}) {
                synth::Signal signal = synth::render(named.segments, 8000.0);
                if (noisy)
                    synth::addWhiteNoise(signal, 20.0);
                std::vector<double> f0;
                if (!extraction.Run(signal.x, &f0, nullptr, nullptr)) {
                    std::printf("run failed\n");
                    return 1;
                }
                const synth::Accuracy a = synth::compare(synth::referenceF0(signal, shift), f0);
                std::printf("%-8s %-16s %8.2f %8.2f %8.2f\n", names[index],
                            (named.name + (noisy ? "_snr20" : "_clean")).c_str(), 100.0 * a.grossErrorRate,
                            a.fineErrorCents, 100.0 * a.voicingErrorRate);
            }
        }
    }
    return 0;
}

// tarvik_accuracy: accuracy of our trackers on the extended benchmark corpus
// (every signal under every recording condition), without touching the disk.
// Developer tool for tuning; the comparison with other trackers is
// compare_sptk.py.
//
// usage: tarvik_accuracy [shift=32] [minF0=70] [maxF0=800] [threshold=0]
//                        [tracker=-1 (all)] [seed=12345] [signal prefix]
// Prints one line per tracker, signal and condition, then pooled lines per
// tracker and condition: "all_<condition>" (every signal), "notegrid_"
// (grid_* and gridvib_*), "ensemble_" (ensemble*), "run_" (coloratura),
// "humphrase_", "singers_", "softafterloud_" (subito*, dim*, echo*), "bass_",
// "tails_" (release tails), "clip_" (clip6, clip12, clip20).
// Columns: GPE, FPE and VDE; "voiced", the share of the truly voiced frames
// the tracker voices; "kept", the share of the truly voiced frames the
// tracker voices without the level gate that it still voices with it; RPA,
// the share of the truly voiced frames voiced within 50 cents; flips, runs
// of 30 ms or more over 20 % off; lost notes of all notes (synth::noteAccuracy);
// "soft", the share of the truly voiced frames more than 15 dB below the
// loudest singing that the tracker voices (- where there are none).

#include "dsp/pitchextraction.h"
#include "signals.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// Frames this far below the loudest singing count as soft [dB].
constexpr double kSoftDb = -15.0;

struct Frames
{
    std::vector<double> truth;
    std::vector<double> gated;
    std::vector<double> ungated;
    std::vector<bool> soft; // the note's level is more than -kSoftDb below the loudest

    void append(const Frames &other)
    {
        truth.insert(truth.end(), other.truth.begin(), other.truth.end());
        gated.insert(gated.end(), other.gated.begin(), other.gated.end());
        ungated.insert(ungated.end(), other.ungated.begin(), other.ungated.end());
        soft.insert(soft.end(), other.soft.begin(), other.soft.end());
    }
};

std::vector<bool> softFrames(const synth::Signal &signal, int shift)
{
    std::vector<bool> soft;
    for (std::size_t i = 0; i < signal.levelDb.size(); i += static_cast<std::size_t>(shift))
        soft.push_back(signal.levelDb[i] < kSoftDb);
    return soft;
}

// Share of the soft truly voiced frames that are voiced; -1 without any.
double softShare(const Frames &f)
{
    std::size_t soft = 0, voiced = 0;
    for (std::size_t i = 0; i < f.truth.size() && i < f.gated.size() && i < f.soft.size(); ++i) {
        if (f.truth[i] > 0.0 && f.soft[i]) {
            ++soft;
            voiced += f.gated[i] > 0.0 ? 1 : 0;
        }
    }
    return soft > 0 ? static_cast<double>(voiced) / static_cast<double>(soft) : -1.0;
}

// Share of the truly voiced frames voiced without the gate that stay voiced with it.
double kept(const Frames &f)
{
    std::size_t before = 0, after = 0;
    for (std::size_t i = 0; i < f.truth.size() && i < f.gated.size() && i < f.ungated.size(); ++i) {
        if (f.truth[i] > 0.0 && f.ungated[i] > 0.0) {
            ++before;
            after += f.gated[i] > 0.0 ? 1 : 0;
        }
    }
    return before > 0 ? static_cast<double>(after) / static_cast<double>(before) : 1.0;
}

void print(const char *tracker, const std::string &signal, const Frames &f, double frameSeconds)
{
    const synth::Accuracy a = synth::compare(f.truth, f.gated);
    const synth::NoteAccuracy n = synth::noteAccuracy(f.truth, f.gated, frameSeconds);
    std::printf("%-8s %-22s %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f %6zu %4zu/%-4zu", tracker, signal.c_str(),
                100.0 * a.grossErrorRate, a.fineErrorCents, 100.0 * a.voicingErrorRate, 100.0 * a.voicedShare,
                100.0 * kept(f), 100.0 * n.rawPitchAccuracy, n.flips, n.lostNotes, n.notes);
    const double soft = softShare(f);
    if (soft >= 0.0)
        std::printf(" %8.2f\n", 100.0 * soft);
    else
        std::printf(" %8s\n", "-");
}

std::vector<double> run(const dsp::PitchExtraction &extraction, const std::vector<double> &x)
{
    std::vector<double> f0;
    if (!extraction.Run(x, &f0, nullptr, nullptr)) {
        std::printf("run failed\n");
        std::exit(1);
    }
    return f0;
}

// Signals pooled per condition besides "all_": name prefix, group.
struct Group
{
    const char *prefix;
    const char *label;
};
constexpr Group kGroups[] = {{"grid", "notegrid_"},         {"ensemble", "ensemble_"},   {"run_", "run_"},
                             {"humphrase", "humphrase_"},    {"singers_", "singers_"},    {"subito", "softafterloud_"},
                             {"dim", "softafterloud_"},      {"echo", "softafterloud_"},  {"bass_", "bass_"},
                             {"releases", "tails_"},      {"clip", "clip_"}};

bool startsWith(const std::string &s, const std::string &prefix)
{
    return s.compare(0, prefix.size(), prefix) == 0;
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
    const std::string prefix = argc > 7 ? argv[7] : "";
    constexpr double kFs = 8000.0;
    const double frameSeconds = shift / kFs;
    std::printf("%-8s %-22s %8s %8s %8s %8s %8s %8s %6s %9s %8s\n", "tracker", "signal", "GPE%", "FPE ct", "VDE%",
                "voiced%", "kept%", "RPA%", "flips", "lost/notes", "soft%");
    const char *names[] = {"RAPT", "SWIPE'", "REAPER", "DIO", "Harvest"};
    const std::vector<synth::Condition> conditions = synth::benchmarkConditions();
    for (int index = 0; index < 5; ++index) {
        if (only >= 0 && only != index)
            continue;
        const auto algorithm = static_cast<dsp::PitchExtraction::Algorithm>(index);
        const dsp::PitchExtraction extraction(shift, kFs, minF0, maxF0, threshold, algorithm);
        dsp::PitchExtraction ungated(shift, kFs, minF0, maxF0, threshold, algorithm);
        ungated.SetLevelGate(false);
        if (!extraction.IsValid())
            continue;
        std::map<std::string, Frames> pooled; // by group and condition
        for (const synth::Condition &condition : conditions) {
            for (const synth::NamedSignal &named : synth::extendedCorpus()) {
                if (!startsWith(named.name, prefix))
                    continue;
                synth::Signal signal = synth::render(named, kFs);
                synth::applyCondition(signal, condition, seed);
                Frames f{synth::referenceF0(signal, shift), run(extraction, signal.x), run(ungated, signal.x),
                         softFrames(signal, shift)};
                print(names[index], named.name + "_" + condition.name, f, frameSeconds);
                pooled["all_" + condition.name].append(f);
                for (const Group &group : kGroups) {
                    if (startsWith(named.name, group.prefix))
                        pooled[group.label + condition.name].append(f);
                }
            }
        }
        std::vector<std::string> labels{"all_"};
        for (const Group &group : kGroups) {
            if (std::find(labels.begin(), labels.end(), group.label) == labels.end())
                labels.emplace_back(group.label);
        }
        for (const std::string &label : labels) {
            for (const synth::Condition &condition : conditions) {
                const auto it = pooled.find(label + condition.name);
                if (it != pooled.end())
                    print(names[index], it->first, it->second, frameSeconds);
            }
        }
    }
    return 0;
}

// tarvik_synth: writes the extended benchmark corpus for the comparison
// script. For every signal and condition (clean; white noise at 20 dB; white,
// pink, white with mains hum, and babble at 10 dB) it writes <name>.wav (16-bit
// PCM), <name>.f32 (raw little-endian float, for tools that read that) and
// <name>.ref (true F0 [Hz] per frame of the given shift, 0 when unvoiced).

#include "signals.h"
#include "monowav.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

int main(int argc, char **argv)
{
    monowav::logProblemsToStderr();
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: tarvik_synth outdir [shift=32] [fs=8000]\n");
        return 2;
    }
    const std::string dir = argv[1];
    const int shift = argc > 2 ? std::atoi(argv[2]) : 32;
    const double fs = argc > 3 ? std::atof(argv[3]) : 8000.0;
    if (shift <= 0 || fs <= 0.0) {
        std::fprintf(stderr, "tarvik_synth: shift and fs must be positive\n");
        return 2;
    }
    for (const synth::Condition &condition : synth::benchmarkConditions()) {
        for (const synth::NamedSignal &named : synth::extendedCorpus()) {
            synth::Signal signal = synth::render(named, fs);
            synth::applyCondition(signal, condition);
            const std::string base = dir + "/" + named.name + "_" + condition.name;
            std::string error;
            if (!monowav::write(base + ".wav", {fs, signal.x}, &error)) {
                std::fprintf(stderr, "tarvik_synth: %s\n", error.c_str());
                return 1;
            }
            std::ofstream raw(base + ".f32", std::ios::binary | std::ios::trunc);
            for (double v : signal.x) {
                const float f = static_cast<float>(v);
                raw.write(reinterpret_cast<const char *>(&f), sizeof f);
            }
            std::ofstream ref(base + ".ref", std::ios::trunc);
            for (double v : synth::referenceF0(signal, shift))
                ref << v << '\n';
            if (!raw || !ref) {
                std::fprintf(stderr, "tarvik_synth: cannot write %s.*\n", base.c_str());
                return 1;
            }
            std::printf("%s\n", base.c_str());
        }
    }
    return 0;
}

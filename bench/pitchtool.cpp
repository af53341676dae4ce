// tarvik_pitch: runs one pitch tracker over a 16-bit PCM mono WAV file and
// prints one F0 value [Hz] per frame (0 when unvoiced). Developer tool.

#include "dsp/pitchextraction.h"
#include "monowav.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void usage()
{
    std::fprintf(stderr,
                 "usage: tarvik_pitch [-a algorithm] [-s shift] [-L minF0] [-H maxF0] [-t threshold] file.wav\n"
                 "  -a  0 RAPT (default), 1 SWIPE', 2 REAPER, 3 DIO, 4 Harvest\n"
                 "  -s  frame shift [samples], default 32\n"
                 "  -L  lowest F0 [Hz], default 80\n"
                 "  -H  highest F0 [Hz], default 500\n"
                 "  -t  voicing threshold, default 0.0 (see dsp/pitchextraction.h)\n");
}

} // namespace

int main(int argc, char **argv)
{
    monowav::logProblemsToStderr();
    int algorithm = 0;
    int shift = 32;
    double minF0 = 80.0;
    double maxF0 = 500.0;
    double threshold = 0.0;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "-a") == 0 && hasValue)
            algorithm = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "-s") == 0 && hasValue)
            shift = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "-L") == 0 && hasValue)
            minF0 = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "-H") == 0 && hasValue)
            maxF0 = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "-t") == 0 && hasValue)
            threshold = std::atof(argv[++i]);
        else if (argv[i][0] != '-' && path.empty())
            path = argv[i];
        else {
            usage();
            return 2;
        }
    }
    if (path.empty() || algorithm < 0 || algorithm > 4) {
        usage();
        return 2;
    }
    monowav::Wave wave;
    std::string error;
    if (!monowav::read(path, &wave, &error)) {
        std::fprintf(stderr, "tarvik_pitch: %s\n", error.c_str());
        return 1;
    }
    const dsp::PitchExtraction extraction(shift, wave.fs, minF0, maxF0, threshold,
                                          static_cast<dsp::PitchExtraction::Algorithm>(algorithm));
    if (!extraction.IsValid()) {
        std::fprintf(stderr, "tarvik_pitch: invalid parameters for this algorithm and sample rate\n");
        return 1;
    }
    std::vector<double> f0;
    std::vector<double> epochs;
    int polarity = 0;
    if (!extraction.Run(wave.samples, &f0, &epochs, &polarity)) {
        std::fprintf(stderr, "tarvik_pitch: extraction failed (input too short or not finite?)\n");
        return 1;
    }
    // The same text as printf("%.4f\n") per value, formatted into one buffer:
    // printf's formatting was a few per cent of a RAPT run on a corpus file,
    // which the comparison with SPTK (binary floats out) counts as ours.
    std::string text;
    text.reserve(f0.size() * 12);
    char line[64];
    for (double v : f0) {
        const auto [end, ec] = std::to_chars(line, line + sizeof line - 1, v, std::chars_format::fixed, 4);
        if (ec != std::errc()) {
            std::fprintf(stderr, "tarvik_pitch: cannot format %g\n", v);
            return 1;
        }
        *end = '\n';
        text.append(line, end + 1);
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

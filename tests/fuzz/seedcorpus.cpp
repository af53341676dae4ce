// wav_seed_corpus <folder>: writes the WAV tests' fixture files, a take and a
// lesson made by the writer into <folder>, as the fuzzer's seed corpus.

#include "log/logger.h"
#include "services/helpers/wavewriter.h"
#include "wavfixtures.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char **argv)
{
    // A tool run leaves no log file behind.
    Logger::setSink(nullptr);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    for (const wavfixture::NamedFile &file : wavfixture::seedFiles()) {
        std::ofstream out(folder / (file.name + ".wav"), std::ios::binary);
        out.write(file.bytes.data(), static_cast<std::streamsize>(file.bytes.size()));
        if (!out)
            return 1;
    }
    const wavfixture::Bytes samples = wavfixture::samples(200);
    const uint32_t positions[] = {10, 50};
    const uint32_t lengths[] = {30, 40};
    const std::string labels[] = {"n", "post"};
    WaveFilePtr lesson = makeWaveFileFromRawData(samples, 1, 8000, 16, positions, lengths, labels);
    WaveFilePtr take = makeWaveFileFromRawData(samples, 1, 8000, 8, {}, {}, {});
    const bool saved = saveWaveFile(lesson.get(), (folder / "writer-lesson.wav").string())
                       && saveWaveFile(take.get(), (folder / "writer-take.wav").string());
    return saved ? 0 : 1;
}

/*
 * Converts between mono 16-bit WAV files and vectors of doubles; both directions report failure by
 * returning false with a message that names the path.
 */
#include "monowav.h"

#include "log/logger.h"
#include "services/helpers/wavebyteorder.h"
#include "services/helpers/wavereader.h"
#include "services/helpers/wavewriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace monowav {

void logProblemsToStderr()
{
    Logger::setSink([](Logger::Level level, const std::string &line) {
        // Relies on the levels being declared in order of rising severity.
        if (level >= Logger::Warning)
            std::fprintf(stderr, "%s\n", line.c_str());
    });
}

bool read(const std::string &path, Wave *wave, std::string *error)
{
    const WaveFilePtr file = waveOpenFile(path);
    // Both chunks are dereferenced below, so a file lacking either must be turned away here.
    if (!file || !file->formatChunk || !file->dataChunk) {
        *error = path + ": not a readable PCM WAV file";
        return false;
    }
    const FormatChunk &format = *file->formatChunk;
    if (littleEndianBytesToUInt16(format.numberOfChannels) != 1
        || littleEndianBytesToUInt16(format.significantBitsPerSample) != 16) {
        *error = path + ": not 16-bit PCM mono";
        return false;
    }
    // *wave is first touched here, so a refused file leaves the caller's old contents in place.
    wave->fs = littleEndianBytesToUInt32(format.sampleRate);
    wave->samples = waveformDataToVector(file->dataChunk->waveformData, 16);
    return true;
}

bool write(const std::string &path, const Wave &wave, std::string *error)
{
    std::vector<char> pcm;
    pcm.reserve(wave.samples.size() * 2);
    for (const double v : wave.samples) {
        // Clamping precedes the cast because converting an out-of-range double to int16_t is
        // undefined; 40000 becomes 32767. The unsigned type gives plain bytes, low one first: -1.6
        // rounds to -2, 0xFFFE, stored as FE FF.
        const auto sample = static_cast<uint16_t>(static_cast<int16_t>(std::clamp(std::round(v), -32768.0, 32767.0)));
        pcm.push_back(static_cast<char>(sample & 0xff));
        pcm.push_back(static_cast<char>(sample >> 8));
    }
    // The rate is passed on in whole hertz, so 11025.4 becomes 11025.
    const WaveFilePtr file =
        makeWaveFileFromRawData(pcm, 1, static_cast<uint32_t>(std::lround(wave.fs)), 16, {}, {}, {});
    if (!file || !saveWaveFile(file.get(), path)) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace monowav

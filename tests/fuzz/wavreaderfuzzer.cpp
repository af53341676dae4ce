// Feeds arbitrary bytes to the WAV reader as a file, then reads the result
// the way the program does. A file that loads is rebuilt through the
// builders and written, and the written file must load again with the same
// samples and cue points.

#include "log/logger.h"
#include "services/helpers/wavebyteorder.h"
#include "services/helpers/wavechunkbuilders.h"
#include "services/helpers/wavereader.h"
#include "services/helpers/wavewriter.h"
#include "services/wavfileservice.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

WaveFilePtr readBytes(std::vector<char> &bytes)
{
    WaveFilePtr waveFile = initWaveFile();
    waveFile->file.reset(fmemopen(bytes.data(), bytes.size(), "rb"));
    if (!waveFile->file)
        return nullptr;
    return processFile(std::move(waveFile));
}

std::vector<char> writeToMemory(WaveFile &waveFile)
{
    char *buffer = nullptr;
    size_t size = 0;
    waveFile.file.reset(open_memstream(&buffer, &size));
    const bool saved = saveWaveFile(&waveFile, "");
    if (!saved)
        waveFile.file.reset();
    std::vector<char> bytes(buffer, buffer + size);
    std::free(buffer);
    if (!saved)
        std::abort();
    return bytes;
}

void checkRoundTrip(const WaveFile &source)
{
    WaveFilePtr copy = waveCloneFile(&source);
    std::vector<LtxtChunk> ltxt;
    std::vector<LablChunk> labl;
    if (!copy->listChunks.empty()) {
        ltxt = std::move(copy->listChunks.front().ltxtChunks);
        labl = std::move(copy->listChunks.front().lablChunks);
    }
    WaveFilePtr rebuilt = makeWaveFile(makeWaveHeader(0), std::move(copy->formatChunk), std::move(copy->dataChunk),
                                       std::move(copy->cueChunk), std::move(ltxt), std::move(labl));
    // Too large for one RIFF file, or nothing but "WAVE", which the reader
    // rightly refuses as empty.
    if (!rebuilt || littleEndianBytesToUInt32(rebuilt->header->chunkDataSize) <= 4)
        return;
    std::vector<char> written = writeToMemory(*rebuilt);
    WaveFilePtr reread = readBytes(written);
    if (!reread)
        std::abort();
    if (WavFileService::readWaveData(reread.get()) != WavFileService::readWaveData(rebuilt.get()))
        std::abort();
    if (WavFileService::readCuePoints(reread.get()).size() != WavFileService::readCuePoints(rebuilt.get()).size())
        std::abort();
}

} // namespace

// Formatted lines would only be thrown away: the log is switched off before
// the first input.
extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    Logger::setSink(nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    std::vector<char> bytes(data, data + size);
    WaveFilePtr waveFile = readBytes(bytes);
    if (!waveFile)
        return 0;
    WavFileService::readWaveData(waveFile.get());
    WavFileService::readCuePoints(waveFile.get());
    if (waveFile->header)
        checkRoundTrip(*waveFile);
    return 0;
}

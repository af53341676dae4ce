#pragma once

// In-memory records of a RIFF/WAVE file. Every numeric field that stands in
// the file is held as its little-endian bytes and converted only through the
// byte-order functions (wavebyteorder.h). WaveHeader, FormatChunk and
// CuePoint are byte-for-byte images of the file, so each is read and written
// as one block.
//
// Ownership is by value: a WaveFile owns every record it points to, and the
// arrays and texts inside them. A text or array that the file does not have
// is empty (where a C layout would hold a null pointer).

#include <cstdint>
#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <vector>

struct WaveHeader
{
    char chunkID[4];       // "RIFF"
    char chunkDataSize[4]; // RIFF size: every byte after this field
    char riffType[4];      // "WAVE"
};

struct FormatChunk
{
    char chunkID[4]; // "fmt "
    char chunkDataSize[4];
    char compressionCode[2]; // 1 = PCM, the only code accepted
    char numberOfChannels[2];
    char sampleRate[4];            // [Hz]
    char averageBytesPerSecond[4]; // sampleRate * blockAlign
    char blockAlign[2];            // [bytes] per frame, all channels
    char significantBitsPerSample[2];
};

struct DataChunk
{
    char chunkID[4]; // "data"
    char chunkDataSize[4];
    std::vector<char> waveformData; // exactly chunkDataSize sample bytes
};

struct CuePoint
{
    char cuePointID[4];
    char playOrderPosition[4]; // [samples]; the position the program uses
    char dataChunkID[4];       // "data"
    char chunkStart[4];
    char blockStart[4];
    char frameOffset[4]; // [samples]
};

struct CueChunk
{
    char chunkID[4]; // "cue "
    char chunkDataSize[4];
    char cuePointsCount[4];
    std::vector<CuePoint> cuePoints; // in file order
};

struct LtxtChunk
{
    char chunkID[4]; // "ltxt"
    char chunkDataSize[4];
    char cuePointID[4];
    char sampleLength[4]; // [samples] length of the cue point's region
    char purposeID[4];    // "rgn "
    char country[2];
    char language[2];
    char dialect[2];
    char codePage[2];
    std::vector<char> text; // zero-filled to an even length; empty when absent
};

struct LablChunk
{
    char chunkID[4]; // "labl"
    char chunkDataSize[4];
    char cuePointID[4];
    std::vector<char> text; // zero-filled to an even length; empty when absent
};

// One "LIST" chunk. The sub-chunk counts are the sizes of the two arrays.
struct ListChunk
{
    char chunkID[4]; // "LIST"
    char chunkDataSize[4];
    char typeID[4]; // "adtl" for cue labels
    std::vector<LtxtChunk> ltxtChunks;
    std::vector<LablChunk> lablChunks;
};

struct WaveFileStreamCloser
{
    void operator()(std::FILE *file) const
    {
        if (file)
            std::fclose(file);
    }
};

// One WAV file in memory. A missing chunk is a null record; the list count is
// the size of listChunks. A WaveFile crosses to the interface as an opaque
// handle, so it stays a plain struct.
struct WaveFile
{
    std::string fileName; // copy of the path; empty when opened from a descriptor
    std::unique_ptr<std::FILE, WaveFileStreamCloser> file;
    std::unique_ptr<WaveHeader> header;
    std::unique_ptr<FormatChunk> formatChunk;
    std::unique_ptr<DataChunk> dataChunk;
    std::unique_ptr<CueChunk> cueChunk;
    std::vector<ListChunk> listChunks; // in file order
};

// Releases through waveCloseFile, so every WaveFile leaves the same log lines
// however its owner lets go of it.
struct WaveFileCloser
{
    void operator()(WaveFile *waveFile) const;
};
using WaveFilePtr = std::unique_ptr<WaveFile, WaveFileCloser>;

static_assert(sizeof(WaveHeader) == 12, "WaveHeader must be the file's 12 header bytes");
static_assert(sizeof(FormatChunk) == 24, "FormatChunk must be the file's 24-byte fmt chunk");
static_assert(sizeof(CuePoint) == 24, "CuePoint must be the file's 24-byte cue point");

// A new zeroed record, or null when there is no memory for it: the layer
// reports a failed allocation as a null result, never as an exception.
template<typename Record>
std::unique_ptr<Record> allocateRecord()
{
    try {
        return std::make_unique<Record>();
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

// A text field as a string: up to its first zero byte or the end of its
// buffer, whichever comes first, so an unterminated text is never over-read.
std::string waveText(const std::vector<char> &text);

/*
 * Turns the bytes of a RIFF/WAVE stream into the records of a WaveFile, and decodes, copies and
 * releases such objects. The two open functions attach a stream and hand the WaveFile to
 * processFile, which loads the whole input into memory, checks the 12-byte header and then walks
 * the chunks with one ByteCursor shared by the per-chunk readers. A reader starts just after the
 * 4-byte identifier and has to leave the cursor at the next identifier, or the walk loses its
 * place. Text records attach to the newest list, so the LIST header must come before them. A
 * failing step logs its reason and ends the walk, and the caller gets null instead of a
 * half-filled WaveFile.
 */
#include "services/helpers/wavereader.h"

#include "log/log.h"
#include "services/helpers/wavebyteorder.h"
#include "services/helpers/wavechunkbuilders.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <span>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// The walk is split into one function per chunk kind, but its lines belong to
// processFile, so they carry that name.
#define WALK_DEBUG LOG_AS(Debug, "processFile")
#define WALK_WARNING LOG_AS(Warning, "processFile")
#define WALK_CRITICAL LOG_AS(Critical, "processFile")

namespace {

// The largest file a 32-bit RIFF size can describe: the 8 bytes before the
// size and 2^32 - 1 after it. Anything longer is not a RIFF file, and the
// bound keeps a device or a pipe that never ends from exhausting memory.
constexpr uint64_t kMaxInputBytes = 8ull + std::numeric_limits<uint32_t>::max();
// Lives on the stack of readWholeStream as its transfer buffer, so raising it raises stack use
// there.
constexpr size_t kReadBlockBytes = 64 * 1024;

// Continue covers a chunk that was skipped as well as one that was stored. Fail is returned after
// the reason has been logged, so callers pass it up without a message of their own.
enum class Step { Continue, Fail };

// Position in the bytes of the file. Every read is checked against what
// remains, so no read can run past the end of the buffer.
class ByteCursor
{
public:
    // Holds a view, not a copy: the vector behind it must outlive the cursor and must not be
    // resized while the cursor is in use.
    explicit ByteCursor(std::span<const char> bytes)
        : m_bytes(bytes)
    {
    }

    // Cannot underflow, because m_position stays at or below the size: read relies on a prior has,
    // skip clamps, and stepBack only returns over bytes already read.
    uint64_t remaining() const { return m_bytes.size() - m_position; }
    // Compares against what is left instead of adding count to the position, so a huge 64-bit
    // count cannot wrap around and pass.
    bool has(uint64_t count) const { return count <= remaining(); }
    const char *here() const { return m_bytes.data() + m_position; }

    // Copies count bytes and advances; the caller has checked has(count).
    void read(char *out, size_t count)
    {
        if (count == 0) // an empty file has no buffer to copy from
            return;
        std::memcpy(out, here(), count);
        m_position += count;
    }

    // Leaves the raw little-endian bytes in field and returns the decoded value, so a record keeps
    // the file's own bytes while the walk works with the number. The caller must have checked
    // has(4).
    uint32_t readUInt32(char *field)
    {
        read(field, 4);
        return littleEndianBytesToUInt32(field);
    }

    // Skips forward, stopping at the end of the file.
    void skip(uint64_t count) { m_position += static_cast<size_t>(std::min(count, remaining())); }
    // Has no check of its own: count must not exceed the bytes consumed so far, or the position
    // wraps below zero.
    void stepBack(size_t count) { m_position -= count; }

private:
    std::span<const char> m_bytes;
    size_t m_position = 0;
};

// A WaveFile opened from a descriptor has no name, so its log lines show "null" in that place.
std::string inputName(const WaveFile &waveFile)
{
    return waveFile.fileName.empty() ? std::string("null") : waveFile.fileName;
}

// Identifiers are four bytes without a terminator, so the length has to be given explicitly.
std::string idText(const char *id)
{
    return std::string(id, 4);
}

// Reads the whole stream from its current position. A regular file is sized
// up front; anything else is read until its end, within kMaxInputBytes.
bool readWholeStream(WaveFile &waveFile, std::vector<char> &bytes)
{
    std::FILE *file = waveFile.file.get();
    struct stat info {};
    // The stat result only serves an early refusal and the reserve below. If fstat fails, or the
    // input is not a regular file, the loop alone enforces the limit.
    if (fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode)) {
        if (static_cast<uint64_t>(info.st_size) > kMaxInputBytes) {
            WALK_WARNING << "[processFile] Input file is too large for a RIFF file";
            return false;
        }
        // Saves regrowing the vector while reading. It does not fix the length: the loop still
        // reads to the real end, so a file that grew meanwhile is taken in up to the limit. A
        // failed allocation here or in insert is caught by processFile.
        bytes.reserve(static_cast<size_t>(info.st_size));
    }
    char block[kReadBlockBytes];
    while (true) {
        const size_t count = std::fread(block, 1, sizeof block, file);
        // Tested before the insert, so the vector does not grow past the limit even when the input
        // has no end.
        if (bytes.size() + count > kMaxInputBytes) {
            WALK_WARNING << "[processFile] Input file is too large for a RIFF file";
            return false;
        }
        bytes.insert(bytes.end(), block, block + count);
        // A short block means either the end of the input or a read error; fread does not tell
        // them apart, which is why ferror is asked after the loop.
        if (count < sizeof block)
            break;
    }
    if (std::ferror(file)) {
        WALK_CRITICAL << "[processFile] Error reading input file " << inputName(waveFile);
        return false;
    }
    return true;
}

// Gives the byte counts as they stood at the failed check. Callers run that check before they
// allocate or copy, so a false size in the file costs a log line and no memory.
Step failTruncated(const WaveFile &waveFile, const char *id, uint64_t needed, uint64_t remaining)
{
    WALK_CRITICAL << "[processFile] Chunk \"" << idText(id) << "\" needs " << needed << " bytes but only " << remaining
                  << " remain in input file " << inputName(waveFile);
    return Step::Fail;
}

// No memory for `what`: the walk ends with a logged message naming it.
Step outOfMemory(const char *what)
{
    WALK_CRITICAL << "[processFile] Memory Allocation Error: Could not allocate memory for Wave File " << what;
    return Step::Fail;
}

// Runs `store`, which allocates; a failed allocation ends the walk.
template <typename Store>
Step storing(const char *what, Store store)
{
    try {
        store();
    } catch (const std::bad_alloc &) {
        return outOfMemory(what);
    }
    return Step::Continue;
}

// Fills the header record first and judges it afterwards. The order of the tests decides which
// message is logged: RIFF, then WAVE, then the size.
Step readHeader(WaveFile &waveFile, ByteCursor &cursor)
{
    waveFile.header = allocateRecord<WaveHeader>();
    if (!waveFile.header)
        return outOfMemory("Header");
    // Bytes that a file shorter than 12 bytes lacks stay zero and match nothing.
    cursor.read(reinterpret_cast<char *>(waveFile.header.get()),
                static_cast<size_t>(std::min<uint64_t>(sizeof(WaveHeader), cursor.remaining())));
    const WaveHeader &header = *waveFile.header;
    if (std::memcmp(header.chunkID, "RIFF", 4) != 0) {
        WALK_WARNING << "[processFile] Input file is not a RIFF file";
        return Step::Fail;
    }
    if (std::memcmp(header.riffType, "WAVE", 4) != 0) {
        WALK_WARNING << "[processFile] Input file is not a WAVE file";
        return Step::Fail;
    }
    // The size minus "WAVE", taken as signed 32 bits, must leave room for chunks.
    const auto chunkBytes = static_cast<int32_t>(littleEndianBytesToUInt32(header.chunkDataSize) - 4u);
    // A size of 36 leaves 32 and passes; 4 leaves 0, and 2 wraps to -2, so both are refused. The
    // size is used for this test alone: the walk runs to the end of the bytes, not to the end this
    // field declares.
    if (chunkBytes <= 0) {
        WALK_WARNING << "[processFile] Input file is an empty WAVE file";
        return Step::Fail;
    }
    return Step::Continue;
}

// Checks the size through a local copy first, then goes back and reads identifier, size and the 16
// fixed bytes into the record in one piece. A second format chunk in the same file replaces the
// first.
Step readFormatChunk(WaveFile &waveFile, ByteCursor &cursor)
{
    WALK_DEBUG << "[processFile] Found FMT chunk";
    char sizeField[4];
    if (!cursor.has(4))
        return failTruncated(waveFile, "fmt ", 4, cursor.remaining());
    const uint32_t size = cursor.readUInt32(sizeField);
    // The record needs 16 body bytes. This test also keeps the subtraction of 16 further down from
    // wrapping.
    if (size < 16) {
        WALK_WARNING << "[processFile] Format chunk is shorter than 16 bytes: chunkDataSize " << size;
        return Step::Fail;
    }
    if (!cursor.has(size))
        return failTruncated(waveFile, "fmt ", size, cursor.remaining());
    auto format = allocateRecord<FormatChunk>();
    if (!format)
        return outOfMemory("Format Chunk");
    // Goes back over the identifier and the size, 4 bytes each, because FormatChunk begins with
    // them. The has(size) test above, with size at least 16, covers the rest of the record.
    cursor.stepBack(8);
    cursor.read(reinterpret_cast<char *>(format.get()), sizeof(FormatChunk));
    waveFile.formatChunk = std::move(format);
    // Code 1 is plain PCM, the one encoding whose bytes waveformDataToVector can turn into samples
    // directly.
    if (littleEndianBytesToUInt16(waveFile.formatChunk->compressionCode) != 1) {
        WALK_WARNING << "[processFile] Compressed audio formats are not supported";
        return Step::Fail;
    }
    // Extension bytes after the fixed 16 are dropped, pad byte included: size 18 skips 2 bytes,
    // and size 17 has 1 extra byte and skips 2 as well.
    const uint64_t extra = size - 16u;
    cursor.skip(extra + extra % 2);
    return Step::Continue;
}

// The samples are copied out of the file buffer, since that buffer is gone once processFile
// returns. The record is handed to waveFile last, after everything in it is complete, and replaces
// the one from an earlier data chunk.
Step readDataChunk(WaveFile &waveFile, ByteCursor &cursor)
{
    WALK_DEBUG << "[processFile] Found DATA chunk";
    if (!cursor.has(4))
        return failTruncated(waveFile, "data", 4, cursor.remaining());
    auto data = allocateRecord<DataChunk>();
    if (!data)
        return outOfMemory("Data Chunk");
    std::memcpy(data->chunkID, "data", 4);
    const uint32_t size = cursor.readUInt32(data->chunkDataSize);
    if (!cursor.has(size))
        return failTruncated(waveFile, "data", size, cursor.remaining());
    if (storing("Data Chunk", [&] { data->waveformData.assign(cursor.here(), cursor.here() + size); }) == Step::Fail)
        return Step::Fail;
    // Moves over the samples and the pad byte of an odd size. The sum is taken in 64 bits, so the
    // largest size cannot wrap to 0, and a pad byte missing at the end of the file is tolerated
    // because skip clamps.
    cursor.skip(size + uint64_t{size % 2});
    waveFile.dataChunk = std::move(data);
    return Step::Continue;
}

void logCuePoint(const CuePoint &point)
{
    WALK_DEBUG << "[processFile] Read CUE POINT cuePointID " << littleEndianBytesToUInt32(point.cuePointID);
    WALK_DEBUG << "[processFile] Read CUE POINT playOrderPosition "
               << littleEndianBytesToUInt32(point.playOrderPosition);
    WALK_DEBUG << "[processFile] Read CUE POINT dataChunkID " << idText(point.dataChunkID);
    WALK_DEBUG << "[processFile] Read CUE POINT chunkStart " << littleEndianBytesToUInt32(point.chunkStart);
    WALK_DEBUG << "[processFile] Read CUE POINT blockStart " << littleEndianBytesToUInt32(point.blockStart);
    WALK_DEBUG << "[processFile] Read CUE POINT frameOffset " << littleEndianBytesToUInt32(point.frameOffset);
}

// Reads size and count, then that many fixed-size points. The cursor ends right behind the last
// point, so the next identifier is expected there.
Step readCueChunk(WaveFile &waveFile, ByteCursor &cursor)
{
    WALK_DEBUG << "[processFile] Found CUE chunk";
    if (!cursor.has(8))
        return failTruncated(waveFile, "cue ", 8, cursor.remaining());
    auto cue = allocateRecord<CueChunk>();
    if (!cue)
        return outOfMemory("Cue Chunk");
    std::memcpy(cue->chunkID, "cue ", 4);
    cursor.readUInt32(cue->chunkDataSize);
    const uint32_t count = cursor.readUInt32(cue->cuePointsCount);
    // The count, not the declared size, says how many bytes follow.
    const uint64_t pointBytes = uint64_t{count} * sizeof(CuePoint);
    // Has to come before the resize: it ties the count to bytes that are really present, so a
    // false count cannot ask for gigabytes. The product is 64 bits wide, because a 32-bit one
    // could wrap to a small number and pass.
    if (!cursor.has(pointBytes))
        return failTruncated(waveFile, "cue ", pointBytes, cursor.remaining());
    if (storing("Cue Chunk", [&] { cue->cuePoints.resize(count); }) == Step::Fail)
        return Step::Fail;
    for (uint32_t i = 0; i < count; ++i) {
        WALK_DEBUG << "Found CUE POINT " << i;
        cursor.read(reinterpret_cast<char *>(&cue->cuePoints[i]), sizeof(CuePoint));
        logCuePoint(cue->cuePoints[i]);
    }
    WALK_DEBUG << "[processFile] Read CUE chunkID " << idText(cue->chunkID);
    WALK_DEBUG << "[processFile] Read CUE chunkDataSize " << littleEndianBytesToUInt32(cue->chunkDataSize);
    WALK_DEBUG << "[processFile] Read CUE cuePointsCount " << count;
    waveFile.cueChunk = std::move(cue);
    return Step::Continue;
}

// The list's body is not skipped: its sub-chunks are met by the walk as if
// they stood at the top level, and the list's size bounds nothing.
Step readListChunk(WaveFile &waveFile, ByteCursor &cursor)
{
    WALK_DEBUG << "[processFile] Found LIST chunk";
    if (!cursor.has(8))
        return failTruncated(waveFile, "LIST", 8, cursor.remaining());
    ListChunk list{};
    std::memcpy(list.chunkID, "LIST", 4);
    const uint32_t size = cursor.readUInt32(list.chunkDataSize);
    cursor.read(list.typeID, 4);
    // The entry must exist before the walk goes on, since the ltxt and labl readers append to
    // listChunks.back(). The local list is moved from here, which is why the log line below reads
    // the type from the vector.
    if (storing("LIST chunk", [&] { waveFile.listChunks.push_back(std::move(list)); }) == Step::Fail)
        return Step::Fail;
    WALK_DEBUG << "[processFile] Read LIST chunkID LIST";
    WALK_DEBUG << "[processFile] Read LIST chunkDataSize " << size;
    WALK_DEBUG << "[processFile] Read LIST typeID " << idText(waveFile.listChunks.back().typeID);
    return Step::Continue;
}

// Skips a chunk by its declared size and pad byte; the skip ends at the end
// of the file, where the walk then ends.
Step skipChunk(ByteCursor &cursor)
{
    // Fewer than 4 bytes cannot hold a size. Using them up makes has(4) in walkChunks false, so
    // stray bytes at the end of a file end the walk without an error.
    if (!cursor.has(4)) {
        cursor.skip(cursor.remaining());
        return Step::Continue;
    }
    char sizeField[4];
    const uint32_t size = cursor.readUInt32(sizeField);
    cursor.skip(size + uint64_t{size % 2});
    return Step::Continue;
}

// Reads a sub-chunk's text: to_odd(size) - fieldBytes bytes, the pad byte of
// an odd size included. A pad byte missing at the very end of the file reads
// as zero; any other shortfall refuses the chunk.
Step readSubChunkText(const WaveFile &waveFile, ByteCursor &cursor, const char *id, uint32_t size,
                      uint32_t fieldBytes, std::vector<char> &text)
{
    // to_odd wraps at the largest size; the walk itself counts in 64 bits.
    to_odd(size);
    // With fieldBytes 4, size 9 pads to 10 and leaves 6 text bytes, while size 4 leaves none.
    // fieldBytes is even at both callers, so a padded size above it means size itself is above it
    // and the subtraction below cannot wrap.
    const uint64_t paddedBytes = uint64_t{size} + size % 2;
    if (paddedBytes <= fieldBytes)
        return Step::Continue;
    const uint64_t textBytes = paddedBytes - fieldBytes;
    const uint64_t declaredBytes = uint64_t{size} - fieldBytes;
    if (!cursor.has(declaredBytes))
        return failTruncated(waveFile, id, declaredBytes, cursor.remaining());
    // Can fall short of textBytes by the pad byte alone, since the check above has covered the
    // declared bytes. The vector is filled with zeros first, so that missing byte stays zero.
    const auto available = static_cast<size_t>(std::min(textBytes, cursor.remaining()));
    try {
        text.assign(static_cast<size_t>(textBytes), '\0');
    } catch (const std::bad_alloc &) {
        // The joined string is a temporary that lives until the call has returned, long enough for
        // the message to be logged.
        return outOfMemory((idText(id) + " text").c_str());
    }
    cursor.read(text.data(), available);
    return Step::Continue;
}

void logLtxtChunk(const LtxtChunk &ltxt)
{
    WALK_DEBUG << "[processFile] Read LTXT chunkID " << idText(ltxt.chunkID);
    WALK_DEBUG << "[processFile] Read LTXT chunkDataSize " << littleEndianBytesToUInt32(ltxt.chunkDataSize);
    WALK_DEBUG << "[processFile] Read LTXT cuePointID " << littleEndianBytesToUInt32(ltxt.cuePointID);
    WALK_DEBUG << "[processFile] Read LTXT sampleLength " << littleEndianBytesToUInt32(ltxt.sampleLength);
    WALK_DEBUG << "[processFile] Read LTXT purposeID " << idText(ltxt.purposeID);
    WALK_DEBUG << "[processFile] Read LTXT country " << littleEndianBytesToUInt16(ltxt.country);
    WALK_DEBUG << "[processFile] Read LTXT language " << littleEndianBytesToUInt16(ltxt.language);
    WALK_DEBUG << "[processFile] Read LTXT dialect " << littleEndianBytesToUInt16(ltxt.dialect);
    WALK_DEBUG << "[processFile] Read LTXT codePage " << littleEndianBytesToUInt16(ltxt.codePage);
}

// The new record is built in a local and appended once its text has been read, so a failure
// part-way leaves no partial entry in the list.
Step readLtxtChunk(WaveFile &waveFile, ByteCursor &cursor)
{
    WALK_DEBUG << "[processFile] Found LTXT chunk";
    WALK_DEBUG << "[processFile] listCount " << waveFile.listChunks.size();
    // Without a list there is no entry to append to, and back() on an empty vector is undefined.
    // The chunk is passed over by its size and the walk goes on.
    if (waveFile.listChunks.empty()) {
        WALK_WARNING << "[processFile] Found LTXT chunk outside a LIST chunk, skipped";
        return skipChunk(cursor);
    }
    // The declared bytes ahead of the text: cue point, sample length and purpose at 4 bytes each,
    // then country, language, dialect and code page at 2 bytes each, 12 + 8 = 20. The size field
    // itself is not among them, hence the 4 added in the check.
    constexpr uint32_t kFieldBytes = 20;
    if (!cursor.has(4 + kFieldBytes))
        return failTruncated(waveFile, "ltxt", 4 + kFieldBytes, cursor.remaining());
    LtxtChunk ltxt{};
    std::memcpy(ltxt.chunkID, "ltxt", 4);
    const uint32_t size = cursor.readUInt32(ltxt.chunkDataSize);
    // Read field by field because the record also holds a vector and so cannot be filled as one
    // block. The order of these calls is the order of the fields in the file.
    cursor.read(ltxt.cuePointID, 4);
    cursor.read(ltxt.sampleLength, 4);
    cursor.read(ltxt.purposeID, 4);
    cursor.read(ltxt.country, 2);
    cursor.read(ltxt.language, 2);
    cursor.read(ltxt.dialect, 2);
    cursor.read(ltxt.codePage, 2);
    WALK_DEBUG << "[processFile] LTXT dataSize " << size;
    if (readSubChunkText(waveFile, cursor, "ltxt", size, kFieldBytes, ltxt.text) == Step::Fail)
        return Step::Fail;
    if (ltxt.text.empty())
        WALK_DEBUG << "[processFile] LTXT text <skip>";
    else
        WALK_DEBUG << "[processFile] LTXT text " << waveText(ltxt.text);
    logLtxtChunk(ltxt);
    return storing("LTXT chunk", [&] { waveFile.listChunks.back().ltxtChunks.push_back(std::move(ltxt)); });
}

// Follows the same course as readLtxtChunk, with the cue point identifier as its one fixed field
// of 4 bytes.
Step readLablChunk(WaveFile &waveFile, ByteCursor &cursor)
{
    WALK_DEBUG << "[processFile] Found LABL chunk";
    if (waveFile.listChunks.empty()) {
        WALK_WARNING << "[processFile] Found LABL chunk outside a LIST chunk, skipped";
        return skipChunk(cursor);
    }
    constexpr uint32_t kFieldBytes = 4;
    if (!cursor.has(4 + kFieldBytes))
        return failTruncated(waveFile, "labl", 4 + kFieldBytes, cursor.remaining());
    LablChunk labl{};
    std::memcpy(labl.chunkID, "labl", 4);
    const uint32_t size = cursor.readUInt32(labl.chunkDataSize);
    cursor.read(labl.cuePointID, 4);
    WALK_DEBUG << "[processFile] LABL dataSize " << size;
    if (readSubChunkText(waveFile, cursor, "labl", size, kFieldBytes, labl.text) == Step::Fail)
        return Step::Fail;
    if (labl.text.empty())
        WALK_DEBUG << "[processFile] LABL text <skip>";
    else
        WALK_DEBUG << "[processFile] LABL text " << waveText(labl.text);
    WALK_DEBUG << "[processFile] Read LABL chunkID " << idText(labl.chunkID);
    WALK_DEBUG << "[processFile] Read LABL chunkDataSize " << size;
    WALK_DEBUG << "[processFile] Read LABL cuePointID " << littleEndianBytesToUInt32(labl.cuePointID);
    return storing("LABL chunk", [&] { waveFile.listChunks.back().lablChunks.push_back(std::move(labl)); });
}

// Compares all four bytes, case and trailing blank included, so "fmt " and "cue " must keep their
// blank. To support another chunk, add a reader that leaves the cursor behind its chunk and its
// pad byte.
Step readChunk(WaveFile &waveFile, ByteCursor &cursor, const char *id)
{
    if (std::memcmp(id, "fmt ", 4) == 0)
        return readFormatChunk(waveFile, cursor);
    if (std::memcmp(id, "data", 4) == 0)
        return readDataChunk(waveFile, cursor);
    if (std::memcmp(id, "cue ", 4) == 0)
        return readCueChunk(waveFile, cursor);
    if (std::memcmp(id, "LIST", 4) == 0)
        return readListChunk(waveFile, cursor);
    if (std::memcmp(id, "ltxt", 4) == 0)
        return readLtxtChunk(waveFile, cursor);
    if (std::memcmp(id, "labl", 4) == 0)
        return readLablChunk(waveFile, cursor);
    WALK_WARNING << "[processFile] Found unsuppoted chunk " << idText(id);
    return skipChunk(cursor);
}

// Every step consumes at least the 4 identifier bytes, so the walk ends.
bool walkChunks(WaveFile &waveFile, ByteCursor &cursor)
{
    while (cursor.has(4)) {
        char id[4];
        cursor.read(id, 4);
        if (readChunk(waveFile, cursor, id) == Step::Fail)
            return false;
    }
    return true;
}

// Turns a failed allocation into null, which the callers test, so that bad_alloc does not escape
// from initWaveFile. The release() hands the object over to the pointer type that WaveFilePtr
// stands for.
WaveFilePtr allocateWaveFile()
{
    try {
        return WaveFilePtr(std::make_unique<WaveFile>().release());
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

// Needs bitDepth / 8 readable bytes and one of the four depths that waveformDataToVector lets
// through; the default branch is therefore the 32-bit case.
double sampleAt(const unsigned char *bytes, uint16_t bitDepth)
{
    switch (bitDepth) {
    case 8:
        // Eight-bit samples are stored unsigned with silence at 128: 0 becomes -128, 128 becomes 0
        // and 255 becomes 127.
        return static_cast<int>(bytes[0]) - 128;
    case 16:
        return static_cast<int16_t>(littleEndianBytesToUInt16(reinterpret_cast<const char *>(bytes)));
    case 24:
        // Only the top byte carries the sign; the lower two are added as unsigned. FF FF FF gives
        // -65536 + 65280 + 255 = -1, and 00 00 80 gives -8388608.
        return static_cast<int8_t>(bytes[2]) * 65536 + bytes[1] * 256 + bytes[0];
    default:
        return static_cast<int32_t>(littleEndianBytesToUInt32(reinterpret_cast<const char *>(bytes)));
    }
}

} // namespace

WaveFilePtr initWaveFile()
{
    LOG_DEBUG << "Start: initWaveFile";
    WaveFilePtr waveFile = allocateWaveFile();
    LOG_DEBUG << "Finish: initWaveFile";
    return waveFile;
}

// Takes ownership, so each null return also releases the WaveFile and whatever was read into it.
// The caller must go on with the returned pointer, not the one it passed in.
WaveFilePtr processFile(WaveFilePtr waveFile)
{
    LOG_DEBUG << "Start: processFile";
    if (!waveFile)
        return nullptr;
    std::vector<char> bytes;
    if (!waveFile->file) {
        WALK_CRITICAL << "[processFile] Error reading input file " << inputName(*waveFile);
        return nullptr;
    }
    try {
        if (!readWholeStream(*waveFile, bytes))
            return nullptr;
    } catch (const std::bad_alloc &) {
        WALK_CRITICAL << "[processFile] Memory Allocation Error: Could not allocate memory for Wave File";
        return nullptr;
    }
    // The cursor looks into bytes, which is not changed from here on. The readers copy what they
    // keep, so the buffer may go when this function returns.
    ByteCursor cursor(bytes);
    if (readHeader(*waveFile, cursor) == Step::Fail)
        return nullptr;
    // The walk appends to this vector, and back() must mean a list of this file, so entries from
    // before the call have to go first.
    waveFile->listChunks.clear();
    if (!walkChunks(*waveFile, cursor))
        return nullptr;
    LOG_DEBUG << "Finish: processFile - result=success";
    return waveFile;
}

WaveFilePtr waveOpenFile(const std::string &path)
{
    LOG_DEBUG << "Start: waveOpenFile - path=" << path;
    WaveFilePtr waveFile = initWaveFile();
    if (!waveFile) {
        LOG_CRITICAL << "[waveOpenFile] Memory Allocation Error: Could not allocate memory for Wave File";
        LOG_DEBUG << "Finish: waveOpenFile - result=nullptr (allocation failed)";
        return nullptr;
    }
    // Set before the open so that the messages about a failed open or read can name the file.
    waveFile->fileName = path;
    // Only a regular file is read: a FIFO or a device could block the open
    // or never end. O_NONBLOCK keeps the open itself from waiting on a FIFO.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat info {};
    // Asks the open descriptor and not the path, so the answer holds for the very file that will
    // be read, even if the path is replaced in between.
    const bool regular = fd >= 0 && fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    if (regular)
        waveFile->file.reset(fdopen(fd, "rb"));
    if (!waveFile->file) {
        // Reached with a valid descriptor when the file is not regular or fdopen failed. In both
        // cases no stream has taken the descriptor over, so it has to be closed by hand; after a
        // successful fdopen the stream owns it.
        if (fd >= 0)
            close(fd);
        LOG_CRITICAL << "[waveOpenFile] Could not open input file " << waveFile->fileName;
        waveFile.reset();
        LOG_DEBUG << "Finish: waveOpenFile - result=nullptr (file open failed)";
        return nullptr;
    }
    waveFile = processFile(std::move(waveFile));
    // The records are complete copies, so the stream is no longer needed. Closing it also matters
    // for saving: saveWaveFile writes into a stream that is still open and uses a temporary file
    // when there is none.
    if (waveFile)
        waveFile->file.reset();
    LOG_DEBUG << "Finish: waveOpenFile - result=" << (waveFile ? "success" : "failed");
    return waveFile;
}

WaveFilePtr waveOpenHFile(int fd)
{
    LOG_DEBUG << "Start: wave OpenHFile - handle=" << fd;
    WaveFilePtr waveFile = initWaveFile();
    if (!waveFile) {
        LOG_CRITICAL << "[waveOpenHFile] Memory Allocation Error: Could not allocate memory for Wave File";
        LOG_DEBUG << "Finish: waveOpenHFile - result=nullptr (allocation failed)";
        return nullptr;
    }
    waveFile->file.reset(fdopen(fd, "rb"));
    if (!waveFile->file) {
        LOG_CRITICAL << "[waveOpenHFile] Could not open input file null";
        waveFile.reset();
        LOG_DEBUG << "Finish: waveOpenHFile - result=nullptr (file open failed)";
        return nullptr;
    }
    waveFile = processFile(std::move(waveFile));
    LOG_DEBUG << "Finish: waveOpenHFile - result=" << (waveFile ? "success" : "failed");
    return waveFile;
}

void waveCloseFile(WaveFile *waveFile)
{
    LOG_DEBUG << "Start: waveCloseFile";
    if (!waveFile) {
        LOG_DEBUG << "Finish: waveCloseFile - waveFile was nullptr";
        return;
    }
    // Takes the object over at once, so the struct itself is freed on return, after the members
    // released below. The caller's pointer is dangling from then on.
    const std::unique_ptr<WaveFile> owned(waveFile);
    owned->file.reset();
    owned->formatChunk.reset();
    owned->header.reset();
    owned->dataChunk.reset();
    owned->cueChunk.reset();
    owned->listChunks.clear();
    owned->fileName.clear();
    LOG_DEBUG << "Finish: waveCloseFile";
}

// Neither the stream nor the file name is copied, so saving the copy goes through the path given
// to saveWaveFile. On an early null return, what was built so far is released with copy.
WaveFilePtr waveCloneFile(const WaveFile *source)
{
    if (!source)
        return nullptr;
    WaveFilePtr copy = initWaveFile();
    if (!copy)
        return nullptr;
    // A source without a header still gets one in the copy, with a size of 0.
    copy->header = makeWaveHeader(source->header ? littleEndianBytesToUInt32(source->header->chunkDataSize) : 0);
    if (!copy->header)
        return nullptr;
    if (const FormatChunk *format = source->formatChunk.get()) {
        copy->formatChunk = makeFormatChunk(littleEndianBytesToUInt16(format->numberOfChannels),
                                            littleEndianBytesToUInt32(format->sampleRate),
                                            littleEndianBytesToUInt16(format->significantBitsPerSample));
        if (!copy->formatChunk)
            return nullptr;
    }
    if (const DataChunk *data = source->dataChunk.get()) {
        copy->dataChunk = makeDataChunk(data->waveformData);
        if (!copy->dataChunk)
            return nullptr;
    }
    std::vector<LtxtChunk> ltxtCopies;
    std::vector<LablChunk> lablCopies;
    if (const CueChunk *cue = source->cueChunk.get()) {
        std::vector<CuePoint> points;
        for (const CuePoint &point : cue->cuePoints)
            points.push_back(makeCuePoint(littleEndianBytesToUInt32(point.cuePointID),
                                          littleEndianBytesToUInt32(point.playOrderPosition),
                                          littleEndianBytesToUInt32(point.chunkStart),
                                          littleEndianBytesToUInt32(point.blockStart),
                                          littleEndianBytesToUInt32(point.frameOffset)));
        copy->cueChunk = makeCueChunk(std::move(points));
        if (!copy->cueChunk)
            return nullptr;
        // Stands inside the cue branch, so text records are copied only when there are cue points;
        // a source without a cue chunk yields a list with no records.
        if (!source->listChunks.empty()) {
            const ListChunk &list = source->listChunks.front();
            const size_t count = cue->cuePoints.size();
            // Bounded by the number of cue points and matched by place, not by cue point
            // identifier: with 3 cue points and 5 records, the first 3 are copied.
            for (size_t i = 0; i < std::min(count, list.ltxtChunks.size()); ++i) {
                const LtxtChunk &ltxt = list.ltxtChunks[i];
                // Stays unset when the source has no text, so the builder is told "no text" and
                // not given an empty string.
                std::optional<std::string> text;
                if (!ltxt.text.empty())
                    text = waveText(ltxt.text);
                ltxtCopies.push_back(makeLtxtChunk(
                    littleEndianBytesToUInt32(ltxt.cuePointID), littleEndianBytesToUInt32(ltxt.sampleLength),
                    littleEndianBytesToUInt16(ltxt.country), littleEndianBytesToUInt16(ltxt.language),
                    littleEndianBytesToUInt16(ltxt.dialect), littleEndianBytesToUInt16(ltxt.codePage), text));
            }
            for (size_t i = 0; i < std::min(count, list.lablChunks.size()); ++i) {
                const LablChunk &labl = list.lablChunks[i];
                std::optional<std::string> text;
                if (!labl.text.empty())
                    text = waveText(labl.text);
                lablCopies.push_back(makeLablChunk(littleEndianBytesToUInt32(labl.cuePointID), text));
            }
        }
    }
    // Added even when both vectors are empty. Such a list does no harm to a saved file, as the
    // writer leaves out lists without sub-chunks.
    copy->listChunks.push_back(makeListChunk(std::move(ltxtCopies), std::move(lablCopies)));
    return copy;
}

std::vector<double> waveformDataToVector(std::span<const char> data, uint16_t bitDepth)
{
    LOG_DEBUG << "Start: waveformDataToVector - byteSize=" << data.size() << ", bitDepth=" << bitDepth;
    std::vector<double> samples;
    if (bitDepth == 8 || bitDepth == 16 || bitDepth == 24 || bitDepth == 32) {
        const size_t sampleBytes = bitDepth / 8;
        // Integer division drops an incomplete last sample: 10 bytes at 24 bits give 3 samples,
        // and the tenth byte is left out. This also keeps sampleAt within the data.
        const size_t count = data.size() / sampleBytes;
        LOG_DEBUG << "bit depth" << bitDepth;
        samples.reserve(count);
        const auto *bytes = reinterpret_cast<const unsigned char *>(data.data());
        for (size_t i = 0; i < count; ++i)
            samples.push_back(sampleAt(bytes + i * sampleBytes, bitDepth));
    } else {
        LOG_WARNING << "Unsupported bit depth:" << bitDepth;
    }
    LOG_DEBUG << "Finish: waveformDataToVector - samples.size=" << samples.size();
    return samples;
}

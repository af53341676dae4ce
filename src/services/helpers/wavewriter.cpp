/*
 * Builds WaveFile objects from parts or raw samples and writes them out as RIFF/WAVE files. The
 * make functions work out the RIFF size from the chunks they are given; the save functions write
 * the records with the sizes they already hold, in a fixed order. Saving takes one of two ways:
 * into the stream the WaveFile still has open, or into a temporary file beside the target that is
 * renamed over it once it is complete. Both ways share writeAllRecords and finishStream, which
 * turn errno into the caller's error code, so errno must be picked up before any clean-up call can
 * change it.
 */
#include "services/helpers/wavewriter.h"

#include "log/log.h"
#include "services/helpers/wavebyteorder.h"
#include "services/helpers/wavechunkbuilders.h"
#include "services/helpers/wavereader.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>
#include <chrono>
#include <new>
#include <random>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

// The record writers are split out of saveWaveFile, but their lines belong to
// it, so they carry its name.
#define SAVE_DEBUG LOG_AS(Debug, "saveWaveFile")
#define SAVE_CRITICAL LOG_AS(Critical, "saveWaveFile")

namespace {

// Writes the fields of one record kind: each field is announced with
// "<prefix><name> <value>" and a failed write names the kind and the field.
class FieldWriter
{
public:
    FieldWriter(std::FILE *file, const char *prefix, const char *kind)
        : m_file(file)
        , m_prefix(prefix)
        , m_kind(kind)
    {
    }

    bool id(const char *name, const char *bytes)
    {
        SAVE_DEBUG << m_prefix << name << ' ' << std::string(bytes, 4);
        return put(name, bytes, 4);
    }

    bool uint32(const char *name, const char *bytes)
    {
        SAVE_DEBUG << m_prefix << name << ' ' << littleEndianBytesToUInt32(bytes);
        return put(name, bytes, 4);
    }

    bool uint16(const char *name, const char *bytes)
    {
        SAVE_DEBUG << m_prefix << name << ' ' << littleEndianBytesToUInt16(bytes);
        return put(name, bytes, 2);
    }

    // A sub-chunk's text: size - fieldBytes bytes, then a pad byte when the
    // size is odd, so the file stays walkable whatever the record holds.
    bool text(const std::vector<char> &text, uint32_t size, uint32_t fieldBytes)
    {
        // A size below the fixed fields counts as no text instead of wrapping. With size 9 and
        // fieldBytes 4, 5 text bytes and one zero are written, the same 6 bytes that the reader
        // keeps for such a chunk.
        const uint64_t textBytes = size > fieldBytes ? size - fieldBytes : 0;
        // A record that declares more text than it holds is refused here, before fwrite could read
        // past the vector.
        if (textBytes > text.size())
            return fail("text");
        if (!put("text", text.data(), static_cast<size_t>(textBytes)))
            return false;
        if (size % 2 == 1) {
            const char zero = '\0';
            return put("text", &zero, 1);
        }
        return true;
    }

private:
    bool put(const char *name, const char *bytes, size_t count)
    {
        // The test for 0 comes first so that the data pointer of an empty vector, which may be
        // null, is not passed to fwrite.
        if (count == 0 || std::fwrite(bytes, 1, count, m_file) == count)
            return true;
        return fail(name);
    }

    bool fail(const char *name)
    {
        SAVE_CRITICAL << "[saveWaveFile] Error writing " << m_kind << " (" << name << ") to output file";
        return false;
    }

    std::FILE *m_file;
    const char *m_prefix;
    const char *m_kind;
};

bool writeBlock(std::FILE *file, const void *bytes, size_t count)
{
    return count == 0 || std::fwrite(bytes, 1, count, file) == count;
}

// Writes as many sample bytes as the size field says, even when the vector holds more, so that the
// size in the file matches what follows it.
bool writeDataChunk(std::FILE *file, const DataChunk &data)
{
    SAVE_DEBUG << "[saveWaveFile] Write DATA chunk";
    if (!writeBlock(file, data.chunkID, 4)) {
        SAVE_CRITICAL << "[saveWaveFile] Error writing data chunk (chunkID) to output file";
        return false;
    }
    if (!writeBlock(file, data.chunkDataSize, 4)) {
        SAVE_CRITICAL << "[saveWaveFile] Error writing data chunk (chunkDataSize) to output file";
        return false;
    }
    const uint32_t size = littleEndianBytesToUInt32(data.chunkDataSize);
    // A size that claims more bytes than the record holds is refused rather
    // than read past the samples.
    if (size > data.waveformData.size() || !writeBlock(file, data.waveformData.data(), size)) {
        SAVE_CRITICAL << "[saveWaveFile] Size data chunk (waveformData) " << size;
        SAVE_CRITICAL << "[saveWaveFile] Error writing data chunk (waveformData) to output file";
        return false;
    }
    const char zero = '\0';
    // Chunks start at even offsets, so an odd size is followed by one zero byte. That byte is not
    // counted in the chunk's own size, but makeWaveFile does count it in the RIFF size.
    if (size % 2 == 1 && !writeBlock(file, &zero, 1)) {
        SAVE_CRITICAL << "[saveWaveFile] Error writing padding character to output file";
        return false;
    }
    return true;
}

// Writes the stored count and then every point in the vector without comparing the two. They have
// to agree, because readCueChunk trusts the count to find the chunk that follows.
bool writeCueChunk(std::FILE *file, const CueChunk &cue)
{
    SAVE_DEBUG << "[saveWaveFile] Write CUE chunk";
    FieldWriter chunk(file, "[saveWaveFile] Write CUE ", "cue chunk");
    if (!chunk.id("chunkID", cue.chunkID) || !chunk.uint32("chunkDataSize", cue.chunkDataSize)
        || !chunk.uint32("cuePointsCount", cue.cuePointsCount))
        return false;
    for (size_t i = 0; i < cue.cuePoints.size(); ++i) {
        const CuePoint &point = cue.cuePoints[i];
        SAVE_DEBUG << "[saveWaveFile] Write CUE POINT " << i;
        FieldWriter fields(file, "[saveWaveFile] Write CUE POINT ", "cue point");
        if (!fields.uint32("cuePointID", point.cuePointID) || !fields.uint32("playOrderPosition", point.playOrderPosition)
            || !fields.id("dataChunkID", point.dataChunkID) || !fields.uint32("chunkStart", point.chunkStart)
            || !fields.uint32("blockStart", point.blockStart) || !fields.uint32("frameOffset", point.frameOffset))
            return false;
    }
    return true;
}

bool writeLtxtChunk(std::FILE *file, const LtxtChunk &ltxt, size_t index)
{
    SAVE_DEBUG << "[saveWaveFile] Write LTXT chunk " << index;
    FieldWriter fields(file, "[saveWaveFile] Write LTXT ", "LTXT chunk");
    if (!fields.id("chunkID", ltxt.chunkID) || !fields.uint32("chunkDataSize", ltxt.chunkDataSize)
        || !fields.uint32("cuePointID", ltxt.cuePointID) || !fields.uint32("sampleLength", ltxt.sampleLength)
        || !fields.id("purposeID", ltxt.purposeID) || !fields.uint16("country", ltxt.country)
        || !fields.uint16("language", ltxt.language) || !fields.uint16("dialect", ltxt.dialect)
        || !fields.uint16("codePage", ltxt.codePage))
        return false;
    if (ltxt.text.empty()) {
        SAVE_DEBUG << "[saveWaveFile] LTXT text <skip>";
        return true;
    }
    SAVE_DEBUG << "[saveWaveFile] Write LTXT text " << waveText(ltxt.text);
    // The 20 is the number of declared bytes written before the text, three fields of 4 and four
    // of 2. It must match kFieldBytes in readLtxtChunk, or text lengths shift between saving and
    // loading.
    return fields.text(ltxt.text, littleEndianBytesToUInt32(ltxt.chunkDataSize), 20);
}

bool writeLablChunk(std::FILE *file, const LablChunk &labl, size_t index)
{
    SAVE_DEBUG << "[saveWaveFile] Write LABL chunk " << index;
    FieldWriter fields(file, "[saveWaveFile] Write LABL ", "LABL chunk");
    if (!fields.id("chunkID", labl.chunkID) || !fields.uint32("chunkDataSize", labl.chunkDataSize)
        || !fields.uint32("cuePointID", labl.cuePointID))
        return false;
    if (labl.text.empty()) {
        SAVE_DEBUG << "[saveWaveFile] LABL text <skip>";
        return true;
    }
    SAVE_DEBUG << "[saveWaveFile] Write LABL text " << waveText(labl.text);
    return fields.text(labl.text, littleEndianBytesToUInt32(labl.chunkDataSize), 4);
}

// A list without sub-chunks is not written at all.
bool writeListChunk(std::FILE *file, const ListChunk &list)
{
    // Agrees with makeWaveFile, which adds nothing to the RIFF size for an empty list. The two
    // conditions have to be changed together.
    if (list.ltxtChunks.empty() && list.lablChunks.empty())
        return true;
    FieldWriter fields(file, "[saveWaveFile] Write LIST ", "list chunk");
    if (!fields.id("chunkID", list.chunkID) || !fields.uint32("chunkDataSize", list.chunkDataSize)
        || !fields.id("typeID", list.typeID))
        return false;
    // Writes the ltxt records first and the labl records after them, so sub-chunks that were
    // interleaved in a source file come out grouped by kind.
    for (size_t j = 0; j < list.ltxtChunks.size(); ++j)
        if (!writeLtxtChunk(file, list.ltxtChunks[j], j))
            return false;
    for (size_t j = 0; j < list.lablChunks.size(); ++j)
        if (!writeLablChunk(file, list.lablChunks[j], j))
            return false;
    return true;
}

// The order is fixed: header, format, data, cue, lists, whatever order a source file had. Records
// that are absent are passed over, and the first failure stops the writing.
bool writeRecords(std::FILE *file, const WaveFile &waveFile)
{
    if (waveFile.header) {
        SAVE_DEBUG << "[saveWaveFile] Write HEADER chunk";
        if (!writeBlock(file, waveFile.header.get(), sizeof(WaveHeader))) {
            SAVE_CRITICAL << "[saveWaveFile] Error writing header to output file";
            return false;
        }
    }
    if (waveFile.formatChunk) {
        SAVE_DEBUG << "[saveWaveFile] Write FMT chunk";
        if (!writeBlock(file, waveFile.formatChunk.get(), sizeof(FormatChunk))) {
            SAVE_CRITICAL << "[saveWaveFile] Error writing format chunk to output file";
            return false;
        }
    }
    if (waveFile.dataChunk && !writeDataChunk(file, *waveFile.dataChunk))
        return false;
    if (waveFile.cueChunk && !writeCueChunk(file, *waveFile.cueChunk))
        return false;
    if (!waveFile.listChunks.empty())
        SAVE_DEBUG << "[saveWaveFile] Write LIST chunk";
    for (const ListChunk &list : waveFile.listChunks)
        if (!writeListChunk(file, list))
            return false;
    return true;
}

// The cause of the system call that just failed; a failure that set no code
// (a record that claims more bytes than it holds) counts as an I/O error.
std::error_code lastSystemError()
{
    // Relies on the caller having set errno to 0 before the operation, otherwise a leftover code
    // from an earlier call would be reported as the cause.
    return {errno != 0 ? errno : EIO, std::generic_category()};
}

// Buffered bytes reach the disk only here, so a full disk may show up now.
bool finishStream(std::FILE *file, const std::string &filePath, std::error_code &error)
{
    // A stream without a descriptor (in memory) or one that cannot be synced
    // (a pipe) has nothing further to make durable.
    const int fd = fileno(file);
    errno = 0;
    // Flush comes before fsync, since fsync knows nothing of bytes still in the stream's buffer.
    // EINVAL is how fsync reports a descriptor that cannot be synced, and clearing errno above
    // keeps an old EINVAL from passing for it.
    const bool flushed = std::fflush(file) == 0 && (fd < 0 || fsync(fd) == 0 || errno == EINVAL);
    if (!flushed)
        error = lastSystemError();
    errno = 0;
    const bool closed = std::fclose(file) == 0;
    if (!closed && !error)
        error = lastSystemError();
    if (flushed && closed)
        return true;
    SAVE_CRITICAL << "[saveWaveFile] Error closing output file " << filePath;
    return false;
}

bool writeAllRecords(std::FILE *file, const WaveFile &waveFile, std::error_code &error)
{
    errno = 0;
    if (writeRecords(file, waveFile))
        return true;
    error = lastSystemError();
    return false;
}

// Here filePath serves the log messages alone; the bytes go wherever the stream points. If writing
// the records fails, the stream stays with the WaveFile.
bool saveIntoOpenStream(WaveFile &waveFile, const std::string &filePath, std::error_code &error)
{
    if (!writeAllRecords(waveFile.file.get(), waveFile, error))
        return false;
    // release() gives up ownership before finishStream closes the stream, so it is not closed a
    // second time with the WaveFile. A later save of the same object then finds no stream and goes
    // through a temporary file.
    if (!finishStream(waveFile.file.release(), filePath, error))
        return false;
    SAVE_DEBUG << "Finish: saveWaveFile";
    return true;
}

constexpr char kTemporaryPrefix[] = ".wav-";
constexpr char kTemporarySuffix[] = ".part";
// Tied to the 16 in the "%016llx" format and to the length test in isTemporaryTakeName; all three
// must change together.
constexpr std::size_t kTemporaryDigits = 16; // lower-case hexadecimal

// A new, hidden file beside filePath, created exclusively and never through a
// link, so that nothing planted under a guessable name is written through.
// Its name is short whatever the target's, so any name that fits as ".wav"
// can be saved. Returns the descriptor (-1 on failure) and sets tempPath.
int createTemporaryFile(const std::string &filePath, std::string &tempPath)
{
    const auto slash = filePath.find_last_of('/');
    // Keeps the trailing slash: "takes/a.wav" gives "takes/", and a bare "a.wav" gives an empty
    // folder, meaning the current directory. The temporary file has to be in the target's folder
    // because rename does not work across file systems.
    const std::string folder = slash == std::string::npos ? std::string() : filePath.substr(0, slash + 1);
    // The name only has to differ from what is there: a taken one, whoever
    // made it, is skipped by the exclusive create.
    const auto seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    // Mixing the process id into the upper half makes two processes that start at the same clock
    // value draw different names.
    std::mt19937_64 names(seed ^ (static_cast<uint64_t>(getpid()) << 32));
    constexpr int kAttempts = 100;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        char digits[kTemporaryDigits + 1];
        std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(names()));
        tempPath = folder + kTemporaryPrefix + digits + kTemporarySuffix;
        const int fd = open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        // Only a name that is already taken is worth another try; other errors, such as a missing
        // folder, would just repeat. After a failure tempPath may name somebody else's file, so
        // the caller must not remove it unless a descriptor came back.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

// The target keeps its old content until the rename at the end, so a failure at any earlier point
// costs the temporary file and nothing else.
bool saveThroughTemporaryFile(const WaveFile &waveFile, const std::string &filePath, std::error_code &error)
{
    std::string tempPath;
    std::FILE *file = nullptr;
    errno = ENOENT; // an empty path names no file
    if (!filePath.empty()) {
        const int fd = createTemporaryFile(filePath, tempPath);
        file = fd >= 0 ? fdopen(fd, "wb") : nullptr;
        if (fd >= 0 && !file) {
            // Taken before close and remove, either of which could overwrite errno.
            error = lastSystemError();
            close(fd);
            std::remove(tempPath.c_str());
        }
    }
    if (!file) {
        // Skipped when the fdopen branch has already stored its cause. Otherwise errno still comes
        // from the failed create, or is the ENOENT set above for an empty path.
        if (!error)
            error = lastSystemError();
        SAVE_CRITICAL << "[saveWaveFile] Could not open output file " << filePath;
        return false;
    }
    if (!writeAllRecords(file, waveFile, error)) {
        // The error code is already stored by writeAllRecords, so the result of this close does
        // not matter; the incomplete file is removed next.
        std::fclose(file);
        std::remove(tempPath.c_str());
        return false;
    }
    if (!finishStream(file, filePath, error)) {
        // No fclose here, as finishStream has closed the stream even though it reports failure.
        std::remove(tempPath.c_str());
        return false;
    }
    // Comes after the flush, sync and close, so the name changes over to a complete file. Rename
    // replaces an existing target in one step, and readers see either the old file or the new one.
    if (std::rename(tempPath.c_str(), filePath.c_str()) != 0) {
        error = lastSystemError();
        SAVE_CRITICAL << "[saveWaveFile] Could not replace output file " << filePath;
        std::remove(tempPath.c_str());
        return false;
    }
    SAVE_DEBUG << "Finish: saveWaveFile";
    return true;
}

} // namespace

WaveFilePtr makeWaveFile(std::unique_ptr<WaveHeader> header, std::unique_ptr<FormatChunk> formatChunk,
                         std::unique_ptr<DataChunk> dataChunk, std::unique_ptr<CueChunk> cueChunk,
                         std::vector<LtxtChunk> ltxtChunks, std::vector<LablChunk> lablChunks)
{
    // The header is the one part that is required; the other three pointers may be null and are
    // then left out of the size and the file. All parts are taken over, so a null return releases
    // them as well.
    if (!header)
        return nullptr;
    WaveFilePtr waveFile = initWaveFile();
    if (!waveFile)
        return nullptr;
    // Starts with the 4 bytes of "WAVE"; each chunk adds 8 for its identifier and size. A 16-byte
    // format and 5 data bytes give 4 + 24 + (8 + 5 + 1) = 42. The sum has 64 bits, so that an
    // excess can be seen before it is cut down to 32.
    uint64_t riffSize = 4;
    if (formatChunk)
        riffSize += 8 + uint64_t{littleEndianBytesToUInt32(formatChunk->chunkDataSize)};
    if (dataChunk) {
        const uint32_t size = littleEndianBytesToUInt32(dataChunk->chunkDataSize);
        riffSize += 8 + uint64_t{size} + size % 2;
    }
    if (cueChunk)
        riffSize += 8 + uint64_t{littleEndianBytesToUInt32(cueChunk->chunkDataSize)};
    ListChunk list = makeListChunk(std::move(ltxtChunks), std::move(lablChunks));
    if (!list.ltxtChunks.empty() || !list.lablChunks.empty())
        riffSize += 8 + uint64_t{littleEndianBytesToUInt32(list.chunkDataSize)};
    // A size that does not fit 32 bits would be written as a wrong one.
    if (riffSize > std::numeric_limits<uint32_t>::max())
        return nullptr;
    // Overwrites whatever size the header came with, so callers may pass one made with 0.
    uint32ToLittleEndianBytes(static_cast<uint32_t>(riffSize), header->chunkDataSize);
    waveFile->header = std::move(header);
    waveFile->formatChunk = std::move(formatChunk);
    waveFile->dataChunk = std::move(dataChunk);
    waveFile->cueChunk = std::move(cueChunk);
    try {
        waveFile->listChunks.push_back(std::move(list));
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
    return waveFile;
}

WaveFilePtr makeWaveFileFromRawData(std::span<const char> data, uint16_t channels, uint32_t sampleRate,
                                    uint16_t bits, std::span<const uint32_t> positions,
                                    std::span<const uint32_t> lengths, std::span<const std::string> labels)
{
    // The three spans are read by the same index below, so unequal lengths would read past the
    // shorter ones.
    if (lengths.size() != positions.size() || labels.size() != positions.size()) {
        LOG_CRITICAL << "makeWaveFileFromRawData: positions, lengths and labels differ in count";
        return nullptr;
    }
    auto header = makeWaveHeader(0);
    auto formatChunk = makeFormatChunk(channels, sampleRate, bits);
    auto dataChunk = makeDataChunk(data);
    if (!header || !formatChunk || !dataChunk)
        return nullptr;
    // Without positions there is no cue chunk at all, as opposed to one with a count of 0.
    if (positions.empty())
        return makeWaveFile(std::move(header), std::move(formatChunk), std::move(dataChunk), nullptr, {}, {});
    std::vector<CuePoint> points;
    std::vector<LtxtChunk> ltxtChunks;
    std::vector<LablChunk> lablChunks;
    for (size_t i = 0; i < positions.size(); ++i) {
        // Identifiers count from 1 and tie three records together: the cue point holds the
        // position, the ltxt record the length and the labl record the label. Positions {100, 400}
        // give cue points 1 and 2 at frames 100 and 400.
        const auto id = static_cast<uint32_t>(i + 1);
        points.push_back(makeCuePoint(id, positions[i], 0, 0, positions[i]));
        ltxtChunks.push_back(makeLtxtChunk(id, lengths[i], 0, 0, 0, 0, std::nullopt));
        lablChunks.push_back(makeLablChunk(id, labels[i]));
    }
    auto cueChunk = makeCueChunk(std::move(points));
    if (!cueChunk)
        return nullptr;
    return makeWaveFile(std::move(header), std::move(formatChunk), std::move(dataChunk), std::move(cueChunk),
                        std::move(ltxtChunks), std::move(lablChunks));
}

// Recognises names made by createTemporaryFile, such as ".wav-0123456789abcdef.part". It expects
// the bare file name, since a folder in front would break the length and prefix tests.
bool isTemporaryTakeName(const std::string &name)
{
    const std::string prefix = kTemporaryPrefix;
    const std::string suffix = kTemporarySuffix;
    // The exact length, 5 + 16 + 5 = 26, is tested first, so prefix and suffix cannot overlap and
    // the substr below covers just the digits. Upper-case hexadecimal is refused because it is not
    // produced there.
    if (name.size() != prefix.size() + kTemporaryDigits + suffix.size() || !name.starts_with(prefix)
        || !name.ends_with(suffix))
        return false;
    const std::string digits = name.substr(prefix.size(), kTemporaryDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

bool saveWaveFile(WaveFile *waveFile, const std::string &filePath)
{
    std::error_code error;
    return saveWaveFile(waveFile, filePath, error);
}

bool saveWaveFile(WaveFile *waveFile, const std::string &filePath, std::error_code &error)
{
    LOG_DEBUG << "Start: saveWaveFile - filePath=" << filePath;
    // Cleared first because the steps below test error to see whether a cause is already stored; a
    // leftover code would hide the real one.
    error.clear();
    if (!waveFile) {
        LOG_CRITICAL << "[saveWaveFile] WaveFile is null";
        error = std::make_error_code(std::errc::invalid_argument);
        return false;
    }
    // The new name is kept even if the save then fails. An empty path leaves the old name, and can
    // succeed only through an open stream, as the other way reports it as ENOENT.
    if (!filePath.empty())
        waveFile->fileName = filePath;
    if (waveFile->file)
        return saveIntoOpenStream(*waveFile, filePath, error);
    return saveThroughTemporaryFile(*waveFile, filePath, error);
}

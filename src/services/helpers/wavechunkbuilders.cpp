/*
 * Builds the WAV records in memory, filling in identifiers, numbers and chunk sizes. A chunk size
 * counts what follows the size field, so texts are padded before their chunk is sized, and
 * makeListChunk adds up the sizes already stored in its sub-chunks. Sub-chunks must therefore be
 * complete before they are put into a list.
 */
#include "services/helpers/wavechunkbuilders.h"

#include "services/helpers/wavebyteorder.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Three 4-byte fields and four 2-byte fields: 12 + 8 = 20.
constexpr uint32_t kLtxtFieldBytes = 20; // cuePointID .. codePage
constexpr uint32_t kLablFieldBytes = 4;  // cuePointID
// A text longer than this could not be counted in a 32-bit chunk size.
constexpr size_t kMaxTextBytes = std::numeric_limits<uint32_t>::max() - 64;

// The array type fits four-character literals such as "fmt ", whose trailing space counts; the
// terminator is not copied.
void setID(char *field, const char (&id)[5])
{
    std::memcpy(field, id, 4);
}

// The text, its terminator and zero fill up to an even length.
std::vector<char> paddedText(std::string_view text)
{
    // Longer text is cut. Limiting the length before the cast keeps length + 1 and its rounding
    // within 32 bits.
    const size_t length = std::min(text.size(), kMaxTextBytes);
    // The terminator is counted before rounding up to even: "abc" takes 4 bytes, "abcd" takes 6,
    // and an empty text still takes 2.
    const uint32_t padded = to_odd(static_cast<uint32_t>(length + 1));
    std::vector<char> buffer(padded, '\0');
    std::copy_n(text.data(), length, buffer.begin());
    return buffer;
}

} // namespace

std::unique_ptr<WaveHeader> makeWaveHeader(uint32_t size)
{
    auto header = allocateRecord<WaveHeader>();
    if (!header)
        return nullptr;
    setID(header->chunkID, "RIFF");
    uint32ToLittleEndianBytes(size, header->chunkDataSize);
    setID(header->riffType, "WAVE");
    return header;
}

std::unique_ptr<FormatChunk> makeFormatChunk(uint16_t channels, uint32_t sampleRate, uint16_t bits)
{
    auto format = allocateRecord<FormatChunk>();
    if (!format)
        return nullptr;
    // For 16-bit stereo this is 2 * 2 = 4 bytes per frame, and at 44100 Hz the byte rate is
    // 176400.
    const auto blockAlign = static_cast<uint16_t>((bits / 8) * channels);
    setID(format->chunkID, "fmt ");
    // The fields after the size field: 2 + 2 + 4 + 4 + 2 + 2 = 16 bytes.
    uint32ToLittleEndianBytes(16, format->chunkDataSize);
    uint16ToLittleEndianBytes(1, format->compressionCode);
    uint16ToLittleEndianBytes(channels, format->numberOfChannels);
    uint32ToLittleEndianBytes(sampleRate, format->sampleRate);
    uint32ToLittleEndianBytes(sampleRate * blockAlign, format->averageBytesPerSecond);
    uint16ToLittleEndianBytes(blockAlign, format->blockAlign);
    uint16ToLittleEndianBytes(bits, format->significantBitsPerSample);
    return format;
}

std::unique_ptr<DataChunk> makeDataChunk(std::span<const char> bytes)
{
    // Checked before the size is narrowed to 32 bits, where a larger count would wrap.
    if (bytes.size() > std::numeric_limits<uint32_t>::max())
        return nullptr;
    // Copying the samples can run out of memory as well as creating the record, so both stand
    // inside the try.
    try {
        auto data = std::make_unique<DataChunk>();
        setID(data->chunkID, "data");
        uint32ToLittleEndianBytes(static_cast<uint32_t>(bytes.size()), data->chunkDataSize);
        data->waveformData.assign(bytes.begin(), bytes.end());
        return data;
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

CuePoint makeCuePoint(uint32_t cuePointID, uint32_t playOrderPosition, uint32_t chunkStart, uint32_t blockStart,
                      uint32_t frameOffset)
{
    CuePoint point{};
    uint32ToLittleEndianBytes(cuePointID, point.cuePointID);
    uint32ToLittleEndianBytes(playOrderPosition, point.playOrderPosition);
    setID(point.dataChunkID, "data");
    uint32ToLittleEndianBytes(chunkStart, point.chunkStart);
    uint32ToLittleEndianBytes(blockStart, point.blockStart);
    uint32ToLittleEndianBytes(frameOffset, point.frameOffset);
    return point;
}

std::unique_ptr<CueChunk> makeCueChunk(std::vector<CuePoint> points)
{
    auto cue = allocateRecord<CueChunk>();
    if (!cue)
        return nullptr;
    // Read before the points are moved away below, since the moved-from vector no longer holds
    // them.
    const auto count = static_cast<uint32_t>(points.size());
    setID(cue->chunkID, "cue ");
    // 24 bytes per point plus 4 for the count field: three points give 76.
    uint32ToLittleEndianBytes(24 * count + 4, cue->chunkDataSize);
    uint32ToLittleEndianBytes(count, cue->cuePointsCount);
    cue->cuePoints = std::move(points);
    return cue;
}

LtxtChunk makeLtxtChunk(uint32_t cuePointID, uint32_t sampleLength, uint16_t country, uint16_t language,
                        uint16_t dialect, uint16_t codePage, std::optional<std::string_view> text)
{
    LtxtChunk ltxt{};
    setID(ltxt.chunkID, "ltxt");
    uint32ToLittleEndianBytes(cuePointID, ltxt.cuePointID);
    uint32ToLittleEndianBytes(sampleLength, ltxt.sampleLength);
    setID(ltxt.purposeID, "rgn ");
    uint16ToLittleEndianBytes(country, ltxt.country);
    uint16ToLittleEndianBytes(language, ltxt.language);
    uint16ToLittleEndianBytes(dialect, ltxt.dialect);
    uint16ToLittleEndianBytes(codePage, ltxt.codePage);
    // An absent text adds nothing and leaves the size at 20, whereas an empty one adds its 2
    // padded bytes.
    if (text)
        ltxt.text = paddedText(*text);
    uint32ToLittleEndianBytes(kLtxtFieldBytes + static_cast<uint32_t>(ltxt.text.size()), ltxt.chunkDataSize);
    return ltxt;
}

LablChunk makeLablChunk(uint32_t cuePointID, std::optional<std::string_view> text)
{
    LablChunk labl{};
    setID(labl.chunkID, "labl");
    uint32ToLittleEndianBytes(cuePointID, labl.cuePointID);
    if (text)
        labl.text = paddedText(*text);
    // "Intro" pads to 6 bytes, so the chunk size is 10.
    uint32ToLittleEndianBytes(kLablFieldBytes + static_cast<uint32_t>(labl.text.size()), labl.chunkDataSize);
    return labl;
}

ListChunk makeListChunk(std::vector<LtxtChunk> ltxtChunks, std::vector<LablChunk> lablChunks)
{
    ListChunk list{};
    setID(list.chunkID, "LIST");
    setID(list.typeID, "adtl");
    // Starts with the 4 bytes of typeID. Each sub-chunk adds its own size plus 8 for its
    // identifier and size field: one ltxt without text and one labl "Intro" give 4 + 28 + 18 = 50.
    uint32_t size = 4;
    for (const LtxtChunk &ltxt : ltxtChunks)
        size += littleEndianBytesToUInt32(ltxt.chunkDataSize) + 8;
    for (const LablChunk &labl : lablChunks)
        size += littleEndianBytesToUInt32(labl.chunkDataSize) + 8;
    uint32ToLittleEndianBytes(size, list.chunkDataSize);
    // Moved only after the loops above have read the sizes.
    list.ltxtChunks = std::move(ltxtChunks);
    list.lablChunks = std::move(lablChunks);
    return list;
}

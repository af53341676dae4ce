/*
 * Reads and writes 16-bit PCM mono WAV files, with the samples held as unscaled doubles. Both
 * directions go through one byte string in memory: reading loads the whole file and walks its
 * chunks up to the data chunk, writing builds header and samples and puts them out in one call.
 * Multi-byte fields are assembled byte by byte, so the machine's own byte order plays no part. A
 * failure returns false and fills *error, so that pointer must be valid.
 */
#include "wavfile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace devwav {

namespace {

uint32_t le32(const unsigned char *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

uint16_t le16(const unsigned char *p)
{
    // The bytes are promoted to int before the shift, so nothing is lost: 0x34 0x12 gives 0x1234.
    return uint16_t(p[0] | p[1] << 8);
}

void put32(std::string &out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

void put16(std::string &out, uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
}

} // namespace

bool read(const std::string &path, Wave *wave, std::string *error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot open " + path;
        return false;
    }
    in.seekg(0, std::ios::end);
    const std::streamoff fileSize = in.tellg();
    in.seekg(0, std::ios::beg);
    std::string bytes(fileSize > 0 ? static_cast<size_t>(fileSize) : 0, '\0');
    if (fileSize < 0 || !in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
        *error = "cannot read " + path;
        return false;
    }
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.data());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
        *error = path + " is not a RIFF/WAVE file";
        return false;
    }
    bool haveFormat = false;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const std::string id = bytes.substr(pos, 4);
        const uint32_t size = le32(data + pos + 4);
        const size_t body = pos + 8;
        // body is at most bytes.size() by the loop condition, so this subtraction cannot wrap,
        // while body + size could where size_t has 32 bits.
        if (size > bytes.size() - body) {
            *error = path + ": chunk '" + id + "' runs past the end of the file";
            return false;
        }
        if (id == "fmt ") {
            // The size test comes first, so that the three reads stay inside the chunk.
            if (size < 16 || le16(data + body) != 1 || le16(data + body + 2) != 1 || le16(data + body + 14) != 16) {
                *error = path + ": only 16-bit PCM mono is supported";
                return false;
            }
            wave->fs = le32(data + body + 4);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                *error = path + ": data chunk before fmt chunk";
                return false;
            }
            wave->samples.resize(size / 2);
            // The cast brings back the sign: bytes ff ff read as 65535 and become -1.
            for (size_t i = 0; i < wave->samples.size(); ++i)
                wave->samples[i] = static_cast<int16_t>(le16(data + body + 2 * i));
            return true;
        }
        // Chunks are padded to an even length and the pad byte is not in size: a size of 5 moves
        // on by 8 + 5 + 1 = 14 bytes.
        pos = body + size + (size & 1);
    }
    *error = path + ": no data chunk";
    return false;
}

bool write(const std::string &path, const Wave &wave, std::string *error)
{
    const auto dataBytes = static_cast<uint32_t>(wave.samples.size() * 2);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // The RIFF size leaves out its own field and the tag before it: 44 - 8 = 36 header bytes, plus
    // the samples.
    put32(out, 36 + dataBytes);
    out += "WAVEfmt ";
    put32(out, 16);
    put16(out, 1);
    put16(out, 1);
    put32(out, static_cast<uint32_t>(std::lround(wave.fs)));
    put32(out, static_cast<uint32_t>(std::lround(wave.fs)) * 2);
    put16(out, 2);
    put16(out, 16);
    out += "data";
    put32(out, dataBytes);
    for (double v : wave.samples)
        put16(out, static_cast<uint16_t>(static_cast<int16_t>(std::clamp(std::round(v), -32768.0, 32767.0))));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file || !file.write(out.data(), static_cast<std::streamsize>(out.size()))) {
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace devwav

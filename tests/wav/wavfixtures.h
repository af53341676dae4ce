#pragma once

// WAV files built byte by byte for the reader's tests and, written into a
// folder by wav_seed_corpus, as the fuzzer's seed corpus. Plain C++ so that
// the fuzz build can use it without Qt.

#include <cstdint>
#include <string>
#include <vector>

namespace wavfixture {

using Bytes = std::vector<char>;

inline void put32(Bytes &out, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

inline void put16(Bytes &out, uint16_t value)
{
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

inline void putId(Bytes &out, const char *id)
{
    out.insert(out.end(), id, id + 4);
}

inline void append(Bytes &out, const Bytes &more)
{
    out.insert(out.end(), more.begin(), more.end());
}

// A chunk whose head declares size, followed by body as given (the body may
// be shorter or longer than declared: hostile files are built this way).
inline Bytes rawChunk(const char *id, uint32_t size, const Bytes &body)
{
    Bytes out;
    putId(out, id);
    put32(out, size);
    append(out, body);
    return out;
}

// A well-formed chunk: the true body size and a pad byte after an odd body.
inline Bytes chunk(const char *id, const Bytes &body)
{
    Bytes out = rawChunk(id, static_cast<uint32_t>(body.size()), body);
    if (body.size() % 2 == 1)
        out.push_back('\0');
    return out;
}

inline Bytes fmtBody(uint16_t code = 1, uint16_t channels = 1, uint32_t sampleRate = 8000, uint16_t bits = 16)
{
    Bytes out;
    put16(out, code);
    put16(out, channels);
    put32(out, sampleRate);
    put32(out, sampleRate * channels * (bits / 8));
    put16(out, static_cast<uint16_t>(channels * (bits / 8)));
    put16(out, bits);
    return out;
}

inline Bytes fmtChunk()
{
    return chunk("fmt ", fmtBody());
}

inline Bytes samples(size_t count, char first = 1)
{
    Bytes out;
    for (size_t i = 0; i < count; ++i)
        out.push_back(static_cast<char>(first + static_cast<char>(i)));
    return out;
}

inline Bytes dataChunk(size_t byteCount)
{
    return chunk("data", samples(byteCount));
}

struct Cue
{
    uint32_t id;
    uint32_t position;    // playOrderPosition [samples]
    uint32_t frameOffset; // [samples]
};

inline Bytes cuePoint(const Cue &cue)
{
    Bytes out;
    put32(out, cue.id);
    put32(out, cue.position);
    putId(out, "data");
    put32(out, 0);
    put32(out, 0);
    put32(out, cue.frameOffset);
    return out;
}

inline Bytes cueChunk(const std::vector<Cue> &cues)
{
    Bytes body;
    put32(body, static_cast<uint32_t>(cues.size()));
    for (const Cue &cue : cues)
        append(body, cuePoint(cue));
    return chunk("cue ", body);
}

// An ltxt sub-chunk whose text field holds textBytes zero bytes.
inline Bytes ltxtChunk(uint32_t id, uint32_t sampleLength, uint32_t textBytes = 0)
{
    Bytes body;
    put32(body, id);
    put32(body, sampleLength);
    putId(body, "rgn ");
    for (int i = 0; i < 4; ++i)
        put16(body, 0);
    body.resize(body.size() + textBytes, '\0');
    return chunk("ltxt", body);
}

// A labl sub-chunk with the text zero-terminated and zero-filled to an even length.
inline Bytes lablChunk(uint32_t id, const std::string &text)
{
    Bytes body;
    put32(body, id);
    body.insert(body.end(), text.begin(), text.end());
    body.push_back('\0');
    if (text.size() % 2 == 0)
        body.push_back('\0');
    return chunk("labl", body);
}

inline Bytes listChunk(const char *type, const std::vector<Bytes> &subChunks)
{
    Bytes body;
    putId(body, type);
    for (const Bytes &sub : subChunks)
        append(body, sub);
    return chunk("LIST", body);
}

// "RIFF", the size (the true one unless given), "WAVE", the chunks.
inline Bytes riff(const std::vector<Bytes> &chunks, int64_t riffSize = -1)
{
    Bytes body;
    for (const Bytes &c : chunks)
        append(body, c);
    Bytes out;
    putId(out, "RIFF");
    put32(out, riffSize >= 0 ? static_cast<uint32_t>(riffSize) : static_cast<uint32_t>(body.size() + 4));
    putId(out, "WAVE");
    append(out, body);
    return out;
}

// "RIFF" 40 "WAVE", "fmt " 16 (PCM, mono, 8000 Hz, 16 bits), "data" 4.
inline Bytes minimalFile()
{
    return riff({fmtChunk(), dataChunk(4)});
}

// A lesson: three cue points stored out of order, one adtl list with their
// region lengths and labels "p", "n" and "t".
inline Bytes lessonFile()
{
    return riff({fmtChunk(), dataChunk(64),
                  cueChunk({{2, 20, 20}, {1, 4, 4}, {3, 40, 40}}),
                  listChunk("adtl", {ltxtChunk(1, 16), ltxtChunk(2, 20), ltxtChunk(3, 8), lablChunk(1, "p"),
                                     lablChunk(2, "n"), lablChunk(3, "t")})});
}

struct NamedFile
{
    std::string name;
    Bytes bytes;
};

// Well-formed and hostile files; each is also a seed of the fuzzer.
inline std::vector<NamedFile> seedFiles()
{
    Bytes hugeData;
    append(hugeData, fmtChunk());
    append(hugeData, rawChunk("data", 0xFFFFFFF0u, samples(16)));
    Bytes hugeCue;
    put32(hugeCue, 0x0AAAAAABu);
    append(hugeCue, cuePoint({1, 0, 0}));
    Bytes bigLtxt = ltxtChunk(1, 0);
    bigLtxt[4] = bigLtxt[5] = bigLtxt[6] = bigLtxt[7] = static_cast<char>(0xFF);
    return {
        {"minimal", minimalFile()},
        {"lesson", lessonFile()},
        {"fmt-18", riff({chunk("fmt ", [] { Bytes b = fmtBody(); b.resize(18, '\0'); return b; }()), dataChunk(4)})},
        {"fmt-40-extensible", riff({chunk("fmt ", [] { Bytes b = fmtBody(0xFFFE); b.resize(40, '\0'); return b; }()),
                                    dataChunk(4)})},
        {"odd-data-then-cue", riff({fmtChunk(), dataChunk(3), cueChunk({{1, 1, 1}})})},
        {"cue-and-list-before-data",
         riff({cueChunk({{1, 0, 0}}), listChunk("adtl", {ltxtChunk(1, 2), lablChunk(1, "n")}), fmtChunk(),
               dataChunk(4)})},
        {"info-list", riff({fmtChunk(), dataChunk(4), listChunk("INFO", {chunk("INAM", samples(5))})})},
        {"ltxt-21", riff({fmtChunk(), dataChunk(4), listChunk("adtl", {ltxtChunk(1, 9, 1)})})},
        {"huge-data-size", riff({hugeData})},
        {"cue-count-0x0AAAAAAB", riff({fmtChunk(), dataChunk(4), chunk("cue ", hugeCue)})},
        {"ltxt-size-max", riff({fmtChunk(), dataChunk(4), listChunk("adtl", {bigLtxt})})},
        {"ltxt-before-list", riff({fmtChunk(), dataChunk(4), ltxtChunk(1, 5), lablChunk(1, "n")})},
        {"truncated-fmt", [] { Bytes b = riff({fmtChunk()}); b.resize(b.size() - 6); return b; }()},
        {"zero-length", {}},
    };
}

} // namespace wavfixture

/*
 * Turns notes into a synthetic sung take and a take into the bytes of a RIFF file. sing() builds
 * the voice segments and the regions side by side from one running time, so the labels match the
 * sound. wavBytes() fills each chunk body first, because a chunk states its size ahead of its
 * content. The rate stands in kFs and again in the format chunk, so both must change together.
 */
#include "lessonwav.h"

#include "signals.h"

#include <algorithm>
#include <cmath>

namespace lessonwav {

namespace {

constexpr double kFs = 8000.0;

// Lowest byte first, higher bytes dropped: 8000 (0x1F40) in 4 bytes becomes 40 1F 00 00.
void put(std::vector<char> &out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void putId(std::vector<char> &out, const char *id)
{
    // Reads exactly four characters, so shorter ids need trailing spaces, as in "fmt ".
    out.insert(out.end(), id, id + 4);
}

void putChunk(std::vector<char> &out, const char *id, const std::vector<char> &body)
{
    putId(out, id);
    put(out, static_cast<uint32_t>(body.size()), 4);
    out.insert(out.end(), body.begin(), body.end());
    // Chunks start at even offsets. The padding byte is not part of the stated size: a 7-byte body
    // says 7 and takes 8.
    if (body.size() % 2 == 1)
        out.push_back('\0');
}

uint32_t samplesOf(double seconds)
{
    return static_cast<uint32_t>(std::lround(seconds * kFs));
}

} // namespace

Take sing(const std::vector<Note> &notes, double leadingSilence, double trailingSilence, double cents, double tempo)
{
    // 1200 cents double the frequency; 0 leaves it unchanged.
    const double factor = std::pow(2.0, cents / 1200.0);
    std::vector<synth::Segment> segments;
    segments.push_back({leadingSilence, 0.0});
    Take take;
    double time = leadingSilence;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const double duration = notes[i].duration * tempo;
        synth::Segment segment;
        segment.duration = duration;
        segment.f0Start = notes[i].f0 * factor;
        segment.f0End = segment.f0Start;
        segment.vowel = synth::Vowel::A;
        segments.push_back(segment);
        const double head = i == 0 ? duration / 4 : 0.0;
        if (i == 0)
            take.regions.push_back({"p", samplesOf(time), samplesOf(head)});
        // A first note of 0.45 s gives "p" 900 samples and "n1" 2700. The last nucleus ends 0.1 s
        // early to make room for "t", so 0.6 s gives 4000 samples. The last note must be long
        // enough for that, as lengths are unsigned.
        take.regions.push_back({"n" + std::to_string(i + 1), samplesOf(time + head), samplesOf(duration - head - (i + 1 == notes.size() ? 0.1 : 0.0))});
        time += duration;
    }
    take.regions.push_back({"t", samplesOf(time - 0.1), samplesOf(0.1)});
    segments.push_back({trailingSilence, 0.0});
    take.samples = synth::render(segments, kFs).x;
    return take;
}

std::vector<char> wavBytes(const Take &take)
{
    std::vector<char> fmt;
    // In order: PCM, one channel, samples per second, bytes per second (8000 x 2), bytes per
    // frame, bits per sample.
    put(fmt, 1, 2);
    put(fmt, 1, 2);
    put(fmt, 8000, 4);
    put(fmt, 16000, 4);
    put(fmt, 2, 2);
    put(fmt, 16, 2);

    std::vector<char> data;
    // Clamped first, since put() keeps just the low 16 bits and a louder sample would wrap around.
    for (double sample : take.samples)
        put(data, static_cast<uint32_t>(static_cast<int32_t>(std::clamp(std::lround(sample), -32768L, 32767L))), 2);

    std::vector<char> cue;
    put(cue, static_cast<uint32_t>(take.regions.size()), 4);
    std::vector<char> adtl;
    putId(adtl, "adtl");
    for (std::size_t i = 0; i < take.regions.size(); ++i) {
        const uint32_t id = static_cast<uint32_t>(i + 1);
        const Region &region = take.regions[i];
        // The id ties the cue point to its "ltxt" and "labl" entries; a cue point has no length
        // field, so the length goes into "ltxt".
        put(cue, id, 4);
        put(cue, region.position, 4);
        putId(cue, "data");
        put(cue, 0, 4);
        put(cue, 0, 4);
        put(cue, region.position, 4);
        std::vector<char> ltxt;
        put(ltxt, id, 4);
        put(ltxt, region.length, 4);
        putId(ltxt, "rgn ");
        put(ltxt, 0, 4);
        put(ltxt, 0, 4);
        putChunk(adtl, "ltxt", ltxt);
        std::vector<char> labl;
        put(labl, id, 4);
        labl.insert(labl.end(), region.label.begin(), region.label.end());
        labl.push_back('\0');
        putChunk(adtl, "labl", labl);
    }

    std::vector<char> body;
    putId(body, "WAVE");
    putChunk(body, "fmt ", fmt);
    putChunk(body, "data", data);
    if (!take.regions.empty()) {
        putChunk(body, "cue ", cue);
        putChunk(body, "LIST", adtl);
    }
    std::vector<char> file;
    putId(file, "RIFF");
    put(file, static_cast<uint32_t>(body.size()), 4);
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

std::vector<Note> risingLine()
{
    return {{196.0, 0.45}, {220.0, 0.45}, {261.6, 0.45}, {329.6, 0.6}};
}

std::vector<Note> fallingLine()
{
    // The pitches are mirrored, the durations are not: the long note stays last.
    return {{329.6, 0.45}, {261.6, 0.45}, {220.0, 0.45}, {196.0, 0.6}};
}

} // namespace lessonwav

/*
 * Renders the lessons and test takes in memory on several threads, then writes the finished lines
 * to disk one by one from the calling thread. writeAll drives both stages and collects each
 * written path in one set. That set decides which older WAV files may be deleted, so the cleanup
 * has to follow both writing loops.
 */
#include "lessonwriter.h"

#include "services/helpers/wavewriter.h"
#include "voicesynth.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>
#include <thread>

namespace lessons {

namespace {

std::vector<char> pcmBytes(const std::vector<int16_t> &samples)
{
    std::vector<char> bytes;
    bytes.reserve(samples.size() * 2);
    for (const int16_t sample : samples) {
        // Going through the unsigned type makes the split plain for negative samples: -2 becomes
        // 0xFFFE and is stored as FE, FF. WAV wants the low byte first, whatever the byte order of
        // the machine.
        const auto value = static_cast<uint16_t>(sample);
        bytes.push_back(static_cast<char>(value & 0xFF));
        bytes.push_back(static_cast<char>(value >> 8));
    }
    return bytes;
}

// Entry i of positions, lengths and labels describes one cue point, so the three lists must have
// equal length. An empty rendering is refused before any folder is made.
bool write(const voice::SungLine &line, const std::string &path, const std::vector<uint32_t> &positions,
           const std::vector<uint32_t> &lengths, const std::vector<std::string> &labels)
{
    if (line.samples.empty())
        return false;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    // The error code is tested and not the return value, because create_directories also returns
    // false when the folder already exists.
    if (error)
        return false;
    const std::vector<char> bytes = pcmBytes(line.samples);
    const WaveFilePtr file = makeWaveFileFromRawData(bytes, 1, static_cast<uint32_t>(voice::SungLine::kSampleRate),
                                                     16, positions, lengths, labels);
    return file && saveWaveFile(file.get(), path);
}

// Removes WAV files below folder that the set no longer has, so that a
// renamed lesson does not linger in the build.
void removeStale(const std::filesystem::path &folder, const std::set<std::filesystem::path> &written)
{
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error))
        return;
    // Paths are gathered first and removed after the walk, since deleting files during a directory
    // iteration leaves it open what the iterator still visits.
    std::vector<std::filesystem::path> stale;
    // Entries are matched by path, not by file identity, so folder and the written paths must
    // start from the same base. With different spellings of the root, files just written would
    // look stale.
    for (const auto &entry : std::filesystem::recursive_directory_iterator(folder, error))
        if (entry.is_regular_file() && entry.path().extension() == ".wav" && !written.count(entry.path()))
            stale.push_back(entry.path());
    for (const std::filesystem::path &path : stale)
        std::filesystem::remove(path, error);
}

// Renders items [0, count) on all cores. Each rendering depends only on its
// own score and seed, so the result does not depend on the thread count.
std::vector<voice::SungLine> renderAll(std::size_t count, const std::function<voice::SungLine(std::size_t)> &render)
{
    // Sized before the threads start, so the vector never reallocates and each thread assigns to
    // its own elements without a lock.
    std::vector<voice::SungLine> lines(count);
    // hardware_concurrency may return 0 when the count is unknown; the lower bound still gives one
    // worker.
    const std::size_t workers = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 8);
    std::vector<std::thread> threads;
    for (std::size_t w = 0; w < workers; ++w)
        threads.emplace_back([&lines, &render, w, workers] {
            // Workers step through the items in strides: with 3 workers and 8 items, worker 0
            // takes 0, 3, 6, worker 1 takes 1, 4, 7 and worker 2 takes 2, 5. No index is shared.
            for (std::size_t i = w; i < lines.size(); i += workers)
                lines[i] = render(i);
        });
    // The threads hold references to lines and render, so they must end before this function
    // returns.
    for (std::thread &thread : threads)
        thread.join();
    return lines;
}

} // namespace

voice::SungLine LessonWriter::renderLesson(const Lesson &lesson)
{
    return voice::VoiceSynth::render(lesson.performance);
}

voice::SungLine LessonWriter::renderTake(const TestTake &take)
{
    switch (take.kind) {
    case TakeKind::Silent:
        // Of the performance, a silent take uses the seed alone.
        return voice::VoiceSynth::silence(2.5, take.performance.seed);
    case TakeKind::VeryShort:
        return voice::VoiceSynth::trimmed(voice::VoiceSynth::render(take.performance), 0.05);
    // These three kinds are rendered alike; what sets them apart has to be in the score already.
    case TakeKind::NearCopy:
    case TakeKind::Transposed:
    case TakeKind::Inverted:
        break;
    }
    return voice::VoiceSynth::render(take.performance);
}

bool LessonWriter::writeLesson(const Lesson &lesson, const voice::SungLine &line, const std::string &path)
{
    std::vector<uint32_t> positions;
    std::vector<uint32_t> lengths;
    std::vector<std::string> labels;
    // Appends to all three lists at once, which keeps their indices in step.
    const auto add = [&](const voice::Region &region, const std::string &label) {
        positions.push_back(region.start);
        lengths.push_back(region.length);
        labels.push_back(label);
    };
    if (lesson.leadAndRelease)
        add(line.lead, "p1");
    // Labels count from 1. Two nuclei with lead and release give p1, n1, n2, t1, in that order.
    for (std::size_t i = 0; i < line.nuclei.size(); ++i)
        add(line.nuclei[i], "n" + std::to_string(i + 1));
    if (lesson.leadAndRelease)
        add(line.release, "t1");
    return write(line, path, positions, lengths, labels);
}

bool LessonWriter::writeTake(const voice::SungLine &line, const std::string &path)
{
    return write(line, path, {}, {}, {});
}

int LessonWriter::writeAll(const std::string &root)
{
    const std::filesystem::path base(root);
    std::set<std::filesystem::path> written;
    const std::vector<Lesson> set = lessonSet();
    const std::vector<TestTake> takes = testTakes();
    // Rendering runs in parallel; the WAV layer is written from one thread.
    const std::vector<voice::SungLine> lessonLines =
        renderAll(set.size(), [&set](std::size_t i) { return renderLesson(set[i]); });
    const std::vector<voice::SungLine> takeLines =
        renderAll(takes.size(), [&takes](std::size_t i) { return renderTake(takes[i]); });
    for (std::size_t i = 0; i < set.size(); ++i) {
        const std::filesystem::path path = base / set[i].path();
        // A failure returns before the cleanup, so files from an earlier run stay in place.
        if (!writeLesson(set[i], lessonLines[i], path.string())) {
            std::cerr << "Cannot write the lesson " << path << "\n";
            return -1;
        }
        written.insert(path);
    }
    for (std::size_t i = 0; i < takes.size(); ++i) {
        const TestTake &take = takes[i];
        const std::filesystem::path path = base / "data" / "test" / take.fileName;
        if (!writeTake(takeLines[i], path.string())) {
            std::cerr << "Cannot write the test take " << path << "\n";
            return -1;
        }
        written.insert(path);
    }
    removeStale(base / "data" / "patterns", written);
    removeStale(base / "data" / "test", written);
    // Counts distinct paths, lessons and takes together; removed files do not enter into it.
    return static_cast<int>(written.size());
}

} // namespace lessons

#pragma once

// The built-in lesson set and the test takes, as scores for the voice
// synthesiser. Everything here is data: rendering and writing live in
// LessonWriter, so tests can inspect the set without touching the disk.

#include "performance.h"

#include <string>
#include <vector>

namespace lessons {

struct Lesson
{
    std::string folder;  // below data/patterns: category, then the group folders
    std::string title;   // the text the practice page shows as the title
    voice::Performance performance;
    bool leadAndRelease = false; // also mark the onset ("p1") and the release ("t1")

    // The syllables, one caption per nucleus, in order.
    std::vector<std::string> captions() const;
    // "(<title>)  <caption>, <caption>, ....wav": the practice page takes the
    // title from the parentheses and the nucleus captions from the rest.
    std::string fileName() const;
    // Relative to the data directory: "data/patterns/<folder>/<file name>".
    std::string path() const;
};

enum class TakeKind { NearCopy, Transposed, Inverted, Silent, VeryShort };

struct TestTake
{
    std::string fileName;    // below data/test
    std::string lessonPath;  // the lesson it is a take of, as Lesson::path()
    TakeKind kind = TakeKind::NearCopy;
    voice::Performance performance; // unused for a silent take
};

std::vector<Lesson> lessonSet();
std::vector<TestTake> testTakes();

} // namespace lessons

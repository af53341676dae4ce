#pragma once

// Renders lessons and test takes with the voice synthesiser and writes them
// as 8000 Hz mono 16-bit WAV files through the application's WAV layer.

#include "lessonset.h"
#include "sungline.h"

#include <string>

namespace lessons {

class LessonWriter
{
public:
    LessonWriter() = delete;

    static voice::SungLine renderLesson(const Lesson &lesson);
    static voice::SungLine renderTake(const TestTake &take);

    // Cue points on the nuclei, labelled "n1", "n2", ..., each with its
    // region length; with the lead and release regions "p1" and "t1" when the
    // lesson asks for them. Parent folders are created. False on failure.
    static bool writeLesson(const Lesson &lesson, const voice::SungLine &line, const std::string &path);
    // A take has no cue points, like a recording.
    static bool writeTake(const voice::SungLine &line, const std::string &path);

    // Writes the whole set below root: data/patterns/... and data/test/....
    // Returns the number of files written, or -1 after the first failure
    // (reported on standard error).
    static int writeAll(const std::string &root);
};

} // namespace lessons

// tarvik_lessons <folder>: writes the built-in lesson set into
// <folder>/data/patterns and the test takes into <folder>/data/test.
// The build runs it with the executable's folder.

#include "lessonwriter.h"
#include "log/logger.h"

#include <cstdio>
#include <iostream>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::cerr << "Usage: " << argv[0] << " <folder>\n";
        return 2;
    }
    // The WAV layer logs every chunk it writes; a build step speaks only
    // when something goes wrong.
    Logger::setSink([](Logger::Level level, const std::string &line) {
        if (level >= Logger::Warning)
            std::fprintf(stderr, "%s\n", line.c_str());
    });
    const int count = lessons::LessonWriter::writeAll(argv[1]);
    if (count < 0)
        return 1;
    std::cout << "Wrote " << count << " lesson and test files below " << argv[1] << "\n";
    return 0;
}

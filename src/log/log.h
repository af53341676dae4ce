#pragma once

// Call-site macros of the standard-string side of the log. Each expands to a
// temporary entry that carries the caller's source file, line and bare
// function name; the line is written when the statement ends:
//     LOG_DEBUG << "Start: getPitch - inputWaveData.size=" << x.size();
// Items follow each other directly. Includes no Qt header, so code without Qt
// (WAV layer, contour toolkit) can log; the Qt-string side is log/qtlog.h.

#include "log/logstream.h"

// Only the file name reaches the line, so pass just that where the compiler
// can: the entry then costs the same wherever the tree is checked out.
#ifdef __FILE_NAME__
#define TARVIK_LOG_FILE __FILE_NAME__
#else
#define TARVIK_LOG_FILE __FILE__
#endif

#define LOG_DEBUG LogStream(Logger::Debug, TARVIK_LOG_FILE, __LINE__, __func__)
#define LOG_INFO LogStream(Logger::Info, TARVIK_LOG_FILE, __LINE__, __func__)
#define LOG_WARNING LogStream(Logger::Warning, TARVIK_LOG_FILE, __LINE__, __func__)
#define LOG_CRITICAL LogStream(Logger::Critical, TARVIK_LOG_FILE, __LINE__, __func__)

// An entry under a given function name, for helpers that write lines on
// behalf of the operation they serve: LOG_AS(Debug, "processFile") << ...;
#define LOG_AS(level, function) LogStream(Logger::level, TARVIK_LOG_FILE, __LINE__, function)

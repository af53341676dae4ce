#pragma once

// Call-site macros of the Qt-string side of the log: items are separated by a
// blank and strings appear quoted, as QDebug renders them:
//     QLOG_WARNING << "Failed to copy" << source << "to" << destination;
// Includes the standard-string side too, so Qt code needs only this header.

#include "log/log.h"
#include "log/qtlogstream.h"

#define QLOG_DEBUG QtLogStream(QtLogger::Debug, QStringLiteral(TARVIK_LOG_FILE), __LINE__, QString::fromLatin1(__func__))
#define QLOG_INFO QtLogStream(QtLogger::Info, QStringLiteral(TARVIK_LOG_FILE), __LINE__, QString::fromLatin1(__func__))
#define QLOG_WARNING QtLogStream(QtLogger::Warning, QStringLiteral(TARVIK_LOG_FILE), __LINE__, QString::fromLatin1(__func__))
#define QLOG_CRITICAL QtLogStream(QtLogger::Critical, QStringLiteral(TARVIK_LOG_FILE), __LINE__, QString::fromLatin1(__func__))

// The Qt-string form of LOG_AS; the function name is a QString.
#define QLOG_AS(level, function) QtLogStream(QtLogger::level, QStringLiteral(TARVIK_LOG_FILE), __LINE__, function)

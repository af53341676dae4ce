/*
 * Turns each slot call into one temporary QtLogStream at the matching level. The temporary dies at
 * the end of its statement and its destructor writes the line, so the entry is out before the slot
 * returns.
 */
#include "log/qmllogger.h"

#include "log/qtlogstream.h"

QmlLogger::QmlLogger(QObject *parent)
    : QObject(parent)
{
}

void QmlLogger::debug(const QString &message, const QString &file, int line, const QString &function)
{
    QtLogStream(QtLogger::Debug, file, line, function) << message;
}

void QmlLogger::info(const QString &message, const QString &file, int line, const QString &function)
{
    QtLogStream(QtLogger::Info, file, line, function) << message;
}

void QmlLogger::warning(const QString &message, const QString &file, int line, const QString &function)
{
    QtLogStream(QtLogger::Warning, file, line, function) << message;
}

void QmlLogger::critical(const QString &message, const QString &file, int line, const QString &function)
{
    QtLogStream(QtLogger::Critical, file, line, function) << message;
}

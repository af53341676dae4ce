/*
 * Writes one collected entry from the destructor, first through Qt's message logger and then to
 * the shared FileLogger.
 */
#include "log/qtlogstream.h"

#include "log/filelogger.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMessageLogger>

QtLogStream::QtLogStream(QtLogger::Level level, const QString &file, int line, const QString &function)
    : m_level(level)
    , m_file(file)
    , m_line(line)
    , m_function(function)
{
}

QtLogStream::~QtLogStream()
{
    const QString time = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz"));
    const QString head = QStringLiteral("%1 %2:%3 [%4]").arg(time, QFileInfo(m_file).fileName()).arg(m_line).arg(m_function);
    // Both texts go in through one arg() call, so a "%1" inside the message stays as text instead
    // of being replaced.
    const QString line = QStringLiteral("%1 %2").arg(head, m_message);

    const QMessageLogger console;
    switch (m_level) {
    // noquote() because string items were already quoted when streamed; quoting again would escape
    // them twice.
    case QtLogger::Debug:
        console.debug().noquote() << line;
        break;
    case QtLogger::Info:
        console.info().noquote() << line;
        break;
    case QtLogger::Warning:
        console.warning().noquote() << line;
        break;
    case QtLogger::Critical:
        console.critical().noquote() << line;
        break;
    }

    FileLogger::getInstance().writeLine(line.toStdString());
}

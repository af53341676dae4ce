#pragma once

#include "log/qtlogger.h"

#include <QDebug>
#include <QString>

// One Qt-string log entry. Every item after the first is preceded by one
// blank; items are rendered as QDebug renders them without automatic spacing,
// so strings appear quoted and escaped while literals stay bare.
class QtLogStream
{
public:
    QtLogStream(QtLogger::Level level, const QString &file, int line, const QString &function);
    ~QtLogStream();

    QtLogStream(const QtLogStream &) = delete;
    QtLogStream &operator=(const QtLogStream &) = delete;

    template<typename T>
    QtLogStream &operator<<(const T &value)
    {
        if (!m_message.isEmpty())
            m_message += QLatin1Char(' ');
        QDebug(&m_message).nospace() << value;
        return *this;
    }

private:
    QtLogger::Level m_level;
    QString m_file;
    int m_line;
    QString m_function;
    QString m_message;
};

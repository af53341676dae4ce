#pragma once

#include <QObject>
#include <QString>

// The interface's way into the log: each slot writes the message as one
// quoted item with the caller's file, line and function.
class QmlLogger : public QObject
{
    Q_OBJECT

public:
    explicit QmlLogger(QObject *parent = nullptr);

public slots:
    void debug(const QString &message, const QString &file, int line, const QString &function);
    void info(const QString &message, const QString &file, int line, const QString &function);
    void warning(const QString &message, const QString &file, int line, const QString &function);
    void critical(const QString &message, const QString &file, int line, const QString &function);
};

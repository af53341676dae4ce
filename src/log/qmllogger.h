#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The interface's way into the log: each slot writes the message as one
// quoted item with the caller's file, line and function.
class QmlLogger : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit QmlLogger(QObject *parent = nullptr);

    static QmlLogger *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

public slots:
    void debug(const QString &message, const QString &file, int line, const QString &function);
    void info(const QString &message, const QString &file, int line, const QString &function);
    void warning(const QString &message, const QString &file, int line, const QString &function);
    void critical(const QString &message, const QString &file, int line, const QString &function);
};

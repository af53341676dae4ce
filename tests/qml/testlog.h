#pragma once

#include <QObject>
#include <QStringList>

// The QML tests' view of "application.log" in the working directory.
class TestLog : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Every line written so far, without line ends.
    Q_INVOKABLE QStringList lines() const;
    Q_INVOKABLE QString lastLine() const;
    // Logs `message` through Logger from a separate engine, from a snippet
    // that is no QML file: a call with no QML frame to attribute it to.
    Q_INVOKABLE void infoWithoutQmlCaller(const QString &message) const;
    // The last line that contains `text`, or an empty string.
    Q_INVOKABLE QString lastLineWith(const QString &text) const;
};

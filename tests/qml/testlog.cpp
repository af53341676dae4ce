/*
 * Reads the log afresh from the working directory on each query, so a test sees what has been
 * flushed by then, and can write an entry from a throw-away QML engine.
 */
#include "testlog.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>

#include <memory>

QStringList TestLog::lines() const
{
    QFile file(QStringLiteral("application.log"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // Blank lines are dropped, and a message that spans several lines becomes several entries.
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString TestLog::lastLineWith(const QString &text) const
{
    const QStringList all = lines();
    for (auto it = all.crbegin(); it != all.crend(); ++it) {
        if (it->contains(text))
            return *it;
    }
    return {};
}

QString TestLog::lastLine() const
{
    const QStringList all = lines();
    return all.isEmpty() ? QString() : all.last();
}

void TestLog::infoWithoutQmlCaller(const QString &message) const
{
    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QQmlComponent component(&engine);
    component.setData("import QtQml\nimport tarvik\n"
                      "QtObject { property string message; Component.onCompleted: Logger.info(message) }\n",
                      QUrl(QStringLiteral("snippet")));
    // Initial properties are set before Component.onCompleted runs, so the snippet logs the given
    // text, which needs no escaping into QML source.
    const std::unique_ptr<QObject> object(component.createWithInitialProperties({{QStringLiteral("message"), message}}));
    if (!object)
        qWarning("%s", qPrintable(component.errorString()));
}

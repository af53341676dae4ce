#pragma once

// A throw-away data directory: APPIMAGE points into a temporary folder, so the
// data directory becomes <tmp>/by.morvath/Solvane and no user data is touched.

#include "log/filelogger.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

class DataDirFixture
{
public:
    // Once per test program, before the first fixture.
    static void setUpApplication()
    {
        // As at start-up: the log is truncated now, not at the first line
        // some test captures.
        FileLogger::getInstance().reopen();
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("by.morvath"));
        QCoreApplication::setApplicationName(QStringLiteral("Solvane"));
    }

    DataDirFixture()
    {
        qputenv("APPIMAGE", QFile::encodeName(m_root.path() + QStringLiteral("/Solvane.AppImage")));
        QDir().mkpath(dataDir());
    }

    DataDirFixture(const DataDirFixture &) = delete;
    DataDirFixture &operator=(const DataDirFixture &) = delete;

    ~DataDirFixture() { qunsetenv("APPIMAGE"); }

    QString root() const { return m_root.path(); }
    QString dataDir() const { return m_root.path() + QStringLiteral("/by.morvath/Solvane"); }
    QString path(const QString &relative) const { return dataDir() + QLatin1Char('/') + relative; }
    QString statisticsFile() const { return path(QStringLiteral("statistics.json")); }

    void writeFile(const QString &relative, const QByteArray &bytes = QByteArray("RIFF")) const
    {
        const QString target = path(relative);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile file(target);
        if (file.open(QIODevice::WriteOnly))
            file.write(bytes);
    }

    QByteArray readFile(const QString &relative) const
    {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QJsonObject readStatisticsJson() const
    {
        return QJsonDocument::fromJson(readFile(QStringLiteral("statistics.json"))).object();
    }

    void writeStatisticsJson(const QByteArray &json) const { writeFile(QStringLiteral("statistics.json"), json); }

private:
    QTemporaryDir m_root;
};

#pragma once

// A throw-away data directory with a settings file, and access to the audio
// object's per-frame decision for exact detector values.

#include "api/audioapi.h"
#include "api/helpers/settings.h"
#include "log/filelogger.h"

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTemporaryDir>

class AudioApiTestAccess
{
public:
    static void frame(AudioApi &api, int frameIndex, double energyValue, double correlationValue)
    {
        api.processVadFrame(frameIndex, energyValue, correlationValue);
    }
};

class AudioDataDir
{
public:
    static void setUpApplication()
    {
        FileLogger::getInstance().reopen();
        QStandardPaths::setTestModeEnabled(true);
        QCoreApplication::setOrganizationName(QStringLiteral("by.morvath"));
        QCoreApplication::setApplicationName(QStringLiteral("Solvane"));
    }

    AudioDataDir() { qputenv("APPIMAGE", QFile::encodeName(m_root.filePath(QStringLiteral("Solvane.AppImage")))); }
    ~AudioDataDir() { qunsetenv("APPIMAGE"); }
    AudioDataDir(const AudioDataDir &) = delete;
    AudioDataDir &operator=(const AudioDataDir &) = delete;

    QString dataDir() const { return m_root.filePath(QStringLiteral("by.morvath/Solvane")); }
    QString records() const { return dataDir() + QStringLiteral("/data/records"); }

    // Settings for the next start: the defaults changed by `change`.
    template<typename Change>
    static void writeSettings(Change change)
    {
        AppSettings settings = Settings::getDefaultSettings();
        change(settings);
        Settings::saveSettings(settings);
    }

private:
    QTemporaryDir m_root;
};

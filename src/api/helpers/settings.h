#pragma once

#include "api/helpers/appsettings.h"

#include <QString>

// The data directory and the settings file. Nothing is cached: every call
// looks at the environment and the file system afresh, so a value saved by
// one object is what the next load anywhere returns.
class Settings
{
public:
    Settings() = delete;

    // Absolute path of the data directory, created on the way.
    static QString getAppDataDir();
    static QString getSettingsFilePath();
    // Beside an AppImage: copies settings.ini, data/patterns and data/test
    // from the executable's folder where missing and creates data/records.
    static void seedBundledAppImageFiles();

    static AppSettings getDefaultSettings();
    static AppSettings loadSettings();
    static void saveSettings(const AppSettings &settings);
};

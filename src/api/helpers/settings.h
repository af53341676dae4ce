#pragma once

#include "api/helpers/appsettings.h"

#include <QLocale>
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

    // What a first start shows: the desktop's language (the default locale)
    // where a catalogue for it lies beside the executable, else English,
    // the language of the source texts.
    static QString firstStartLanguage(const QLocale &desktop = QLocale());
    // The stored defaults, with the first start's language and its title.
    static AppSettings getDefaultSettings();
    // The name a language goes by in itself ("English", "Русский"); empty
    // for a code the application has no catalogue for.
    static QString ownLanguageName(const QString &code);
    // A language title that is the own name of a language was not typed by
    // the user: it names the interface language and follows it. Returns
    // whether the title changed; a title of the user's own stays.
    static bool retitleForLanguage(AppSettings &settings);
    static AppSettings loadSettings();
    static void saveSettings(const AppSettings &settings);
};

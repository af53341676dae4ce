/*
 * Runs start-up in a fixed order: file-size signal and log before the application object, the
 * engine last.
 */
#include "api/helpers/settings.h"
#include "startup.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    StartUp::ignoreFileSizeSignal();
    StartUp::openLog();
    QGuiApplication app(argc, argv);
    StartUp::configureApplication();
    Settings::seedBundledAppImageFiles();
    StartUp::removeInterruptedSaves();
    return StartUp::runEngine(StartUp::mainWindowUrl());
}

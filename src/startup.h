#pragma once

#include <QUrl>

// The steps of bringing the process up, kept out of main() so that tests can
// run them (a broken main window must end the event loop with -1).
class StartUp
{
public:
    StartUp() = delete;

    // A write past the file-size limit then fails with an error that the
    // writer handles (and cleans up after) instead of killing the process.
    // The very first step.
    static void ignoreFileSizeSignal();
    // Truncates "application.log" in the working directory; before the
    // application object exists.
    static void openLog();
    // Identity, window icon, the three icon fonts and the controls' style.
    // Needs the application object, before any engine loads a control.
    static void configureApplication();
    // The controls' style, on its own for the test runner.
    static void applyStyle();
    // Removes what saves cut short by an earlier run left in the recordings
    // folder. After the data directory is known (the application's identity).
    static void removeInterruptedSaves();
    // Builds the engine, loads the window and runs the event loop. Returns the
    // loop's result: -1 when the root object cannot be created.
    static int runEngine(const QUrl &mainWindow);

    static QUrl mainWindowUrl();

private:
    static void registerIconFonts();
};

#pragma once

// A throw-away data directory with a settings file, and access to the audio
// object's per-frame decision for exact detector values, and a wait for a
// state that the event loop brings about.

#include "api/audioapi.h"
#include "api/helpers/settings.h"
#include "datadirfixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <functional>

class AudioApiTestAccess
{
public:
    static void frame(AudioApi &api, int frameIndex, double energyValue, double correlationValue)
    {
        api.processVadFrame(frameIndex, energyValue, correlationValue);
    }

    // [ms] without audio after which a take counts as lost.
    static void setStallLimit(AudioApi &api, int ms) { api.m_stallTimer->setInterval(ms); }
};

// The audio tests' data directory: where takes are saved, and a settings
// file for the next start.
class AudioDataDir : public DataDirFixture
{
public:
    QString records() const { return dataDir() + QStringLiteral("/data/records"); }

    // Settings for the next start: the defaults changed by `change`.
    template<typename Change>
    static void writeSettings(Change change)
    {
        AppSettings settings = Settings::getDefaultSettings();
        change(settings);
        Settings::saveSettings(settings);
    }
};

// Runs the event loop until `condition` holds or `timeoutMs` has passed;
// whether it holds in the end.
inline bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition() && clock.elapsed() < timeoutMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return condition();
}

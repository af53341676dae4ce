#pragma once

// The practice page's road from a lesson and a take to the two scores,
// through the interface objects with the page's own calls and arguments:
// the scoring pitch and the streams the settings switch on, the alignment
// (getDP) with the distance limit of a microphone take, the take's UMP
// contour cut with the lesson's cues, and the comparison. Settings come from
// the settings file, as the page and the native side read them.
//
// A file's streams are extracted once, with the switches of one settings
// record, and can then be scored under other settings: getDP takes a pair
// only when its switch is on (and the lesson's list is not empty), and the
// log pitch serves as the mask whenever the mask switch is on, as on the
// page.

#include "api/analysisapi.h"
#include "api/helpers/appsettings.h"
#include "api/wavfileapi.h"

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <map>
#include <string>

namespace scoring {

struct Streams
{
    QVariantList pitch; // the scoring pitch
    QVariantList pitchLog, pitchDerivative, amplitude, amplitudeDerivative, spectrum, cepstrum;
};

struct Lesson
{
    Streams streams;
    QVariantList cues;   // in samples, as getCuePoints gives them
    int samples = 0;     // the lesson's sample count
    QVariantMap ump;     // getScoringUMP of the lesson's pitch
};

// Thread CPU time [ms] each extraction took, by stream name ("pitch",
// "pitchLog", "pitchDerivative", "amplitude", "spectrum", "cepstrum").
using Timings = std::map<std::string, double>;

// The scoring pitch and the streams `settings` switches on, with the page's
// arguments; `timings`, when given, receives the CPU time of each extraction.
Streams extract(WavFileApi &api, const QString &path, const AppSettings &settings, Timings *timings = nullptr);
Lesson analyseLesson(WavFileApi &api, const QString &path, const AppSettings &settings);

struct Score
{
    double cost = 0.0;     // getDP's "minFinalCost"
    bool valid = false;    // aligned and compared, with finite scores
    double similarity = 0.0; // [%]
    double tonalError = 0.0; // [%]
    double alignMs = 0.0;  // thread CPU time of getDP
};

// The take against the lesson. The distance limit is not applied here: a
// microphone take is dropped when droppedByLimit says so.
Score score(WavFileApi &api, AnalysisApi &analysis, const Lesson &lesson, const Streams &take,
            const AppSettings &settings);

// A microphone take whose alignment cost reaches the limit is neither scored
// nor stored (a limit of 0 or less switches the check off).
bool droppedByLimit(const Score &score, double limit);

// Thread CPU time in milliseconds.
double threadCpuMs();

} // namespace scoring

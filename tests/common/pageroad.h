#pragma once

// A take scored by the practice page's own objects: FeatureStreams,
// LessonAnalysis and TakeAnalysis in a QML engine, as the page creates them,
// by default without the statistics object (nothing is stored). What the page shows is
// what this reports: the similarity and tonal error of a kept take, or no
// score when the take is dropped by the distance limit or cannot be
// compared.
//
// The settings are those of the settings file when the lesson is opened
// (openLesson or reloadSettings). The file handles and what was extracted
// from them live in the road's analysis object, so a take scored again
// under other settings reuses its pitch tracks and envelopes as a page
// would. One road belongs to the thread that made it (the engine too).

#include <QString>

#include <cmath>
#include <memory>

class QObject;
class QQmlEngine;
class StatisticsApi;
class WavFileApi;

namespace scoring {

struct Score
{
    double cost = NAN;        // the alignment's "minFinalCost"; NaN when it did not run
    bool kept = false;        // scored and shown (not dropped, valid)
    double similarity = 0.0;  // Melodic Similarity [%] of a kept take
    double tonalError = 0.0;  // Tonal Error [%] of a kept take
    double cpuMs = 0.0;       // thread CPU time of the take's analysis [ms]
};

class PageRoad
{
public:
    enum class History { NotStored, Stored };

    // Stored: every kept take is registered and the history reloaded, as on
    // the page, in the data directory of the moment.
    explicit PageRoad(History history = History::NotStored);
    ~PageRoad();
    PageRoad(const PageRoad &) = delete;
    PageRoad &operator=(const PageRoad &) = delete;

    // Analyses the lesson with the settings file as it is now.
    bool openLesson(const QString &path);
    // The page made afresh with the settings file as it is now, the lesson
    // analysed again (from the kept handles).
    bool reloadSettings();
    // The take as the page scores it; `microphone` applies the distance limit.
    Score score(const QString &takePath, bool microphone = true);
    // The last error of the scene (empty when it was made).
    QString error() const { return m_error; }
    // What the analysis object last refused, as the page would show it.
    QString analysisError() const;

private:
    bool makeScene();

    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<WavFileApi> m_wav;
    std::unique_ptr<StatisticsApi> m_statistics; // null when nothing is stored
    std::unique_ptr<QObject> m_scene;
    QString m_lessonPath;
    QString m_error;
};

// Thread CPU time in milliseconds.
double threadCpuMs();

} // namespace scoring

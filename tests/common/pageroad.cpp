/*
 * Loads the page's analysis objects as a QML scene, drives them by properties and method calls,
 * and reads the score back from the take object. A lesson has to be opened before score() can give
 * a result. Each change of lesson or settings replaces the scene, while the engine, the file
 * analysis object and the statistics object stay.
 */
#include "pageroad.h"

#include "api/statisticsapi.h"
#include "api/wavfileapi.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QVariant>

#include <ctime>

namespace scoring {

namespace {

// The practice page's objects as it declares them; the analysis object of
// files is handed in, so that it outlives a scene made for other settings.
constexpr char kScene[] = R"(
import QtQuick
import by.tarvik.analysis 1.0
import by.tarvik.settings 1.0
import by.tarvik.wavfile 1.0
import tarvik

QtObject {
    id: scene

    property WavFileApi wav: null
    property SettingsApi settings: SettingsApi {}
    property AnalysisApi analysis: AnalysisApi {}
    property FeatureStreams streams: FeatureStreams { settings: scene.settings; api: scene.wav }
    property LessonAnalysis lesson: LessonAnalysis { streams: scene.streams }
    property TakeAnalysis take: TakeAnalysis {
        lesson: scene.lesson
        analysis: scene.analysis
    }
}
)";

QObject *child(const QObject &scene, const char *name)
{
    // The name must be a property declared in kScene, otherwise the result is null.
    return scene.property(name).value<QObject *>();
}

} // namespace

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // 2 s and 500000000 ns give 2500 ms. Time spent waiting or in other threads does not count.
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

PageRoad::PageRoad(History history)
    : m_engine(std::make_unique<QQmlEngine>())
    , m_wav(std::make_unique<WavFileApi>())
    , m_statistics(history == History::Stored ? std::make_unique<StatisticsApi>() : nullptr)
{
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
}

PageRoad::~PageRoad()
{
    // Member order alone would destroy the engine after the API objects. Here the scene goes
    // first, then the engine, while the objects handed to the scene still exist.
    m_scene.reset();
    m_engine.reset();
}

bool PageRoad::makeScene()
{
    // The old scene goes first, so a failed creation leaves none and score() then returns an empty
    // result.
    m_scene.reset();
    QQmlComponent component(m_engine.get());
    component.setData(kScene, QUrl(QStringLiteral("qrc:/scoring/PageScene.qml")));
    m_scene.reset(component.create());
    if (!m_scene) {
        m_error = component.errorString();
        return false;
    }
    m_error.clear();
    m_scene->setProperty("wav", QVariant::fromValue(m_wav.get()));
    // Null for History::NotStored, so the take object has no statistics object to store into.
    child(*m_scene, "take")->setProperty("statistics", QVariant::fromValue(m_statistics.get()));
    return true;
}

bool PageRoad::openLesson(const QString &path)
{
    m_lessonPath = path;
    return reloadSettings();
}

bool PageRoad::reloadSettings()
{
    if (!makeScene())
        return false;
    QObject *lesson = child(*m_scene, "lesson");
    // The path has to be set before run. True is returned once the scene exists, whatever the
    // analysis found; analysisError() tells about that.
    lesson->setProperty("filePath", m_lessonPath);
    QMetaObject::invokeMethod(lesson, "run");
    return true;
}

QString PageRoad::analysisError() const
{
    return m_wav->analysisError();
}

Score PageRoad::score(const QString &takePath, bool microphone)
{
    Score result;
    if (!m_scene)
        return result;
    QObject *take = child(*m_scene, "take");
    // A take refused before its alignment leaves the earlier take's cost.
    take->setProperty("lastAlignmentCost", NAN);
    const double start = threadCpuMs();
    // The scene lives in this thread, so the call runs directly and its CPU time falls between the
    // two readings.
    QMetaObject::invokeMethod(take, "updateUserUMP", Q_ARG(QString, takePath), Q_ARG(bool, microphone));
    result.cpuMs = threadCpuMs() - start;
    result.cost = take->property("lastAlignmentCost").toDouble();
    result.kept = take->property("hasSimilarityScore").toBool();
    // A take that is not kept still reports its cost, but its similarity and tonal error stay 0.
    if (result.kept) {
        result.similarity = take->property("shapeSimilarity").toDouble();
        result.tonalError = take->property("tonalErrorPercent").toDouble();
    }
    return result;
}

} // namespace scoring

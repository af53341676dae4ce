// The analysis view after a settings change, through its own QML road: a
// 10 s lesson and a 10 s take open in the page with the default switches, a
// setting changes, and the time runs until the page's update has run and the
// window has rendered the frame that shows it. Two changes: the spectrogram
// colour scheme (no analysis setting) and the lowest F0 (every pitch-bound
// stream and the alignment again). Run it from a scratch folder: the page
// logs to application.log there.

#include "datadirfixture.h"
#include "lessonwav.h"
#include "quickbench.h"

#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickWindow>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

namespace {

// Twenty notes of 0.48 s after and before 0.2 s of silence: 10 s.
std::vector<lessonwav::Note> tenSecondLine()
{
    std::vector<lessonwav::Note> notes;
    const double steps[] = {0, 2, 4, 5, 7, 9, 7, 5, 4, 2};
    for (int i = 0; i < 20; ++i)
        notes.push_back({196.0 * std::exp2(steps[i % 10] / 12.0), 0.48});
    return notes;
}

QByteArray bytesOf(const std::vector<char> &bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

constexpr char kPage[] = R"(
import QtQuick
import tarvik
AppWindow {
    id: window
    property alias page: page
    width: 1280
    height: 900
    pageArea: page
    TemplatePage {
        id: page
        anchors.fill: parent
    }
}
)";

struct Scene
{
    DataDirFixture dataDir;
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QObject *page = nullptr;
    QObject *settings = nullptr;

    Scene()
    {
        const std::vector<lessonwav::Note> notes = tenSecondLine();
        dataDir.writeFile(QStringLiteral("data/patterns/ten.wav"),
                          bytesOf(lessonwav::wavBytes(lessonwav::sing(notes, 0.2, 0.2))));
        dataDir.writeFile(QStringLiteral("data/records/ten-take.wav"),
                          bytesOf(lessonwav::wavBytes(lessonwav::sing(notes, 0.3, 0.1, 30.0, 0.98))));
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(kPage, QUrl(QStringLiteral("qrc:/bench/AnalysisView.qml")));
        // The files are set before completion, as a push with initial
        // properties sets them.
        QObject *created = component.beginCreate(engine.rootContext());
        if (!created)
            qFatal("%s", qPrintable(component.errorString()));
        page = created->property("page").value<QObject *>();
        page->setProperty("referenceFilePath", dataDir.path(QStringLiteral("data/patterns/ten.wav")));
        page->setProperty("userFilePath", dataDir.path(QStringLiteral("data/records/ten-take.wav")));
        component.completeCreate();
        window.reset(qobject_cast<QQuickWindow *>(created));
        settings = window->property("settingsApi").value<QObject *>();
        window->show();
        window->grabWindow();
    }

    int updates() const { return page->property("updateCount").toInt(); }

    // The setting's change, then the turn of the event loop that runs the
    // page's update, then the frame. Gives the milliseconds the update took
    // by the page's own clock, without the wait for it and the frame.
    double change(const char *setting, const QVariant &value)
    {
        const int before = updates();
        QElapsedTimer waited;
        waited.start();
        // As QML writes it: an enumeration takes its number.
        if (!QQmlProperty::write(settings, QString::fromLatin1(setting), value))
            qFatal("cannot set %s", setting);
        while (updates() == before) {
            if (waited.elapsed() > 10000)
                qFatal("no update after changing %s", setting);
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        benchmark::DoNotOptimize(window->grabWindow());
        return page->property("lastUpdateMs").toDouble();
    }
};

// Made by the first benchmark that needs it, dropped before the application.
std::optional<Scene> &sceneSlot()
{
    static std::optional<Scene> slot;
    return slot;
}

Scene &scene()
{
    std::optional<Scene> &slot = sceneSlot();
    if (!slot)
        slot.emplace();
    return *slot;
}

void dropScene()
{
    sceneSlot().reset();
}

// Each iteration moves the setting between two values.
void updateAfter(benchmark::State &state, const char *setting, const QVariant &first, const QVariant &second)
{
    Scene &s = scene();
    double updates = 0;
    for (auto _ : state)
        updates += s.change(setting, s.settings->property(setting).toDouble() == first.toDouble() ? second : first);
    state.counters["update_ms"] = updates / static_cast<double>(state.iterations());
    state.counters["requests"] = static_cast<double>(s.page->property("requested").toList().size());
}
BENCHMARK_CAPTURE(updateAfter, specColorScheme, "specColorScheme", 1, 2)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(updateAfter, minF0, "minF0", 70.0, 71.0)->Unit(benchmark::kMillisecond)->MinTime(3.0);

constexpr char kStack[] = R"(
import QtQuick
import QtQuick.Controls
import tarvik
AppWindow {
    id: window
    width: 1280
    height: 900
    pageArea: stack
    StackView {
        id: stack
        anchors.fill: parent
        initialItem: Item {}
    }
    function openView(lesson, take, atOnce) {
        const page = stack.push(Qt.resolvedUrl("qrc:/qt/qml/tarvik/ui/pages/TemplatePage.qml"),
                                { referenceFilePath: lesson, userFilePath: take }, StackView.Immediate)
        // The order before the page showed first: everything inside the push.
        if (atOnce)
            page.initialize()
        return page
    }
    function closeView() {
        stack.pop(null, StackView.Immediate)
    }
}
)";

// The click on "Advanced" as the practice page makes it: a push of the view
// on the window's stack with the lesson and the take. first_frame_ms runs
// from the push to the first frame the window shows after it; charts_ms to
// the frame that shows every chart filled (the page's update has run and the
// window's next frame has painted its charts).
struct StackScene
{
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    QString lesson;
    QString take;

    explicit StackScene(const DataDirFixture &dataDir)
        : lesson(dataDir.path(QStringLiteral("data/patterns/ten.wav")))
        , take(dataDir.path(QStringLiteral("data/records/ten-take.wav")))
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData(kStack, QUrl(QStringLiteral("qrc:/bench/AnalysisStack.qml")));
        window.reset(qobject_cast<QQuickWindow *>(component.create()));
        if (!window)
            qFatal("%s", qPrintable(component.errorString()));
        window->show();
        window->grabWindow();
    }

    struct Times
    {
        double firstFrame;
        double charts;
    };

    Times open(bool atOnce)
    {
        int frames = 0;
        const QMetaObject::Connection counting =
            QObject::connect(window.get(), &QQuickWindow::frameSwapped, [&frames] { ++frames; });
        QElapsedTimer clock;
        clock.start();
        QVariant page;
        QMetaObject::invokeMethod(window.get(), "openView", Q_RETURN_ARG(QVariant, page), Q_ARG(QVariant, lesson),
                                  Q_ARG(QVariant, take), Q_ARG(QVariant, atOnce));
        auto *view = page.value<QObject *>();
        while (frames == 0) {
            if (clock.elapsed() > 30000)
                qFatal("no frame after the push");
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        const double firstFrame = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        while (!view->property("initialized").toBool()) {
            if (clock.elapsed() > 30000)
                qFatal("the view did not read its files");
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        const int before = frames;
        window->update();
        while (frames == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        const double charts = static_cast<double>(clock.nsecsElapsed()) / 1e6;
        QObject::disconnect(counting);
        QMetaObject::invokeMethod(window.get(), "closeView");
        QCoreApplication::processEvents();
        return {firstFrame, charts};
    }
};

void BM_OpenView(benchmark::State &state)
{
    Scene &s = scene();
    // A window of its own, gone before the application is; one opening
    // first, so that every timed one finds the page's types loaded.
    StackScene stack(s.dataDir);
    const bool atOnce = state.range(0) != 0;
    stack.open(atOnce);
    double firstFrame = 0;
    double charts = 0;
    for (auto _ : state) {
        const StackScene::Times times = stack.open(atOnce);
        std::fprintf(stderr, "open atOnce=%d first_frame_ms=%.0f charts_ms=%.0f\n", atOnce ? 1 : 0,
                     times.firstFrame, times.charts);
        firstFrame += times.firstFrame;
        charts += times.charts;
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["first_frame_ms"] = firstFrame / n;
    state.counters["charts_ms"] = charts / n;
}
BENCHMARK(BM_OpenView)->ArgName("atOnce")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return runQuickBenchmarks(argc, argv, &DataDirFixture::setUpApplication, &dropScene);
}

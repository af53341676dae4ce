// Long lists of the interface, offscreen at 1280 x 900 on the software scene
// graph: the first layout of a page until its first frame, one filter or
// search change until the next frame, and the cost of the rows themselves
// (time and resident memory of 200 play buttons, each of which may own a
// player). The data directory is a temporary tree that the benchmark fills:
// 2,000 lessons in one category and 1,000 takes, a third of them scored.

#include "api/statisticsapi.h"
#include "startup.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <memory>
#include <unistd.h>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 900;
constexpr int kLessons = 2000;
constexpr int kTakes = 1000;
constexpr int kDeletedTakes = 500;

QTemporaryDir &dataRoot()
{
    static QTemporaryDir root;
    return root;
}

QString dataDir()
{
    return dataRoot().path() + QStringLiteral("/by.morvath/Solvane");
}

void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("RIFF") != 4)
        qFatal("cannot write %s", qPrintable(path));
}

QString takeName(int i)
{
    return QStringLiteral("2026-01-01_%1-%2-%3.wav")
        .arg(10 + i / 3600, 2, 10, QLatin1Char('0'))
        .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(i % 60, 2, 10, QLatin1Char('0'));
}

// The statistics file: the lessons' tree, every third lesson scored, and
// the given history.
void writeStatistics(const QJsonArray &history)
{
    QJsonArray groups;
    for (int g = 0; g < 10; ++g) {
        QJsonArray files;
        for (int i = g; i < kLessons; i += 10) {
            if (i % 3 != 0)
                continue;
            const double result = 30 + (i * 7) % 70;
            files.append(QJsonObject{{"type", "file"}, {"name", QStringLiteral("Phrase %1.wav").arg(i)},
                                     {"avg_result", result}, {"best_result", result},
                                     {"results", QJsonArray{result}}, {"errors", QJsonArray{QJsonValue()}}});
        }
        groups.append(QJsonObject{{"type", "folder"}, {"name", QStringLiteral("Group %1").arg(g)}, {"items", files}});
    }
    const QJsonObject patterns{{"type", "folder"}, {"name", "patterns"},
                               {"items", QJsonArray{QJsonObject{{"type", "folder"}, {"name", "Big"}, {"items", groups}}}}};
    const QJsonObject data{{"type", "folder"}, {"name", "data"}, {"items", QJsonArray{patterns}}};
    QFile statistics(dataDir() + QStringLiteral("/statistics.json"));
    if (!statistics.open(QIODevice::WriteOnly))
        qFatal("cannot write the statistics");
    statistics.write(QJsonDocument(QJsonObject{{"items", QJsonArray{data}}, {"history", history}}).toJson());
}

// `count` takes, those whose index `scored` accepts with a history entry.
QJsonArray layTakes(int count, bool (*scored)(int))
{
    QJsonArray history;
    for (int i = 0; i < count; ++i) {
        const QString name = takeName(i);
        touch(dataDir() + QStringLiteral("/data/records/") + name);
        if (scored(i))
            history.append(QJsonObject{{"userRecordPath", QStringLiteral("data/records/") + name},
                                       {"patternPath", QStringLiteral("data/patterns/Big/Group 0/Phrase %1.wav").arg(i)},
                                       {"result", 40 + i % 60}, {"date", "2026-01-01T10:00:00"}});
    }
    return history;
}

// Lessons "Phrase <n>.wav" in ten groups of one category, every third one
// scored; takes with a history entry for every third one.
void layData()
{
    for (int i = 0; i < kLessons; ++i) {
        const QString group = QStringLiteral("Group %1").arg(i % 10);
        const QString name = QStringLiteral("Phrase %1.wav").arg(i);
        touch(dataDir() + QStringLiteral("/data/patterns/Big/") + group + QLatin1Char('/') + name);
    }
    writeStatistics(layTakes(kTakes, [](int i) { return i % 3 == 0; }));
}

long residentKiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields.at(1).toLong() * (sysconf(_SC_PAGESIZE) / 1024) : 0;
}

struct Window
{
    QQmlEngine engine;
    QQuickWindow window;

    Window()
    {
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        window.resize(kWidth, kHeight);
        window.show();
    }

    std::unique_ptr<QQuickItem> create(const QByteArray &qml)
    {
        QQmlComponent component(&engine);
        component.setData(qml, QUrl(QStringLiteral("qrc:/bench/Scene.qml")));
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
        if (!item)
            qFatal("%s", qPrintable(component.errorString()));
        item->setParentItem(window.contentItem());
        item->setSize(QSizeF(kWidth, kHeight));
        return item;
    }

    void frame() { benchmark::DoNotOptimize(window.grabWindow()); }
};

constexpr char kLessonList[] = R"(
import QtQuick
import tarvik
TemplateFilesPage { categoryPath: "Big"; categoryName: "Big" }
)";

void BM_LessonListFirstLayout(benchmark::State &state)
{
    Window window;
    for (auto _ : state) {
        auto page = window.create(kLessonList);
        window.frame();
        state.PauseTiming();
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LessonListFirstLayout)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// One property of the lesson list switched between two values, until the
// frame that shows each.
void switchLessonList(benchmark::State &state, const char *property, const char *first, const char *second)
{
    Window window;
    auto page = window.create(kLessonList);
    window.frame();
    const char *values[] = {first, second};
    int i = 0;
    for (auto _ : state) {
        page->setProperty(property, QString::fromLatin1(values[i++ % 2]));
        window.frame();
    }
}

void BM_LessonListFilterChange(benchmark::State &state)
{
    switchLessonList(state, "currentFilter", "noScore", "all");
}
BENCHMARK(BM_LessonListFilterChange)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Another group of 200 lessons opened, the one open before closing.
void BM_LessonListOpenGroup(benchmark::State &state)
{
    switchLessonList(state, "unfoldedCategory", "Group 1", "Group 2");
}
BENCHMARK(BM_LessonListOpenGroup)->Unit(benchmark::kMillisecond)->MinTime(2.0);

constexpr char kRecords[] = R"(
import QtQuick
import tarvik
RecordsPage {}
)";

void BM_RecordsFirstLayout(benchmark::State &state)
{
    Window window;
    long added = 0;
    for (auto _ : state) {
        const long before = residentKiB();
        auto page = window.create(kRecords);
        window.frame();
        state.PauseTiming();
        added = std::max(added, residentKiB() - before);
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["addedMiB"] = static_cast<double>(added) / 1024.0;
}
BENCHMARK(BM_RecordsFirstLayout)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A search typed into the page's own field and cleared again; a third of
// the takes match "phrase 1".
void BM_RecordsSearch(benchmark::State &state)
{
    Window window;
    auto page = window.create(kRecords);
    window.frame();
    QObject *bar = page->findChild<QObject *>(QStringLiteral("searchBar"));
    if (!bar)
        qFatal("the page has no search bar");
    const char *texts[] = {"phrase 1", ""};
    int i = 0;
    for (auto _ : state) {
        bar->setProperty("searchText", QString::fromLatin1(texts[i++ % 2]));
        window.frame();
    }
}
BENCHMARK(BM_RecordsSearch)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A scroll by one screen through the takes, until the frame that shows it.
void BM_RecordsScroll(benchmark::State &state)
{
    Window window;
    auto page = window.create(kRecords);
    window.frame();
    QObject *list = page->findChild<QObject *>(QStringLiteral("listView"));
    if (!list)
        qFatal("the page has no list");
    int step = 0;
    for (auto _ : state) {
        list->setProperty("contentY", (step++ % 20) * kHeight);
        window.frame();
    }
}
BENCHMARK(BM_RecordsScroll)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The rows' own cost: 200 play buttons made and shown once; the resident
// memory they add is reported beside the time.
void BM_PlayButtons200(benchmark::State &state)
{
    Window window;
    long added = 0;
    for (auto _ : state) {
        const long before = residentKiB();
        auto column = window.create(R"(
import QtQuick
import tarvik
Column { Repeater { model: 200; PlayButton { file: "data/records/take.wav" } } }
)");
        window.frame();
        state.PauseTiming();
        added = std::max(added, residentKiB() - before);
        column.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["addedMiB"] = static_cast<double>(added) / 1024.0;
}
BENCHMARK(BM_PlayButtons200)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// "Delete All" on the page with 500 takes, 400 of them scored, over the
// statistics of 2,000 lessons: the dialog's answer until the frame that
// shows the emptied list. Runs last: it empties the takes of the others.
void BM_RecordsDeleteAll(benchmark::State &state)
{
    Window window;
    for (auto _ : state) {
        state.PauseTiming();
        QDir(dataDir() + QStringLiteral("/data/records")).removeRecursively();
        writeStatistics(layTakes(kDeletedTakes, [](int i) { return i % 5 != 0; }));
        StatisticsApi().reloadStatistics();
        auto page = window.create(kRecords);
        window.frame();
        if (page->property("allFiles").toList().size() != kDeletedTakes)
            qFatal("the page does not list the takes");
        state.ResumeTiming();
        QMetaObject::invokeMethod(page.get(), "deleteAll");
        window.frame();
        state.PauseTiming();
        if (!page->property("allFiles").toList().isEmpty() || !StatisticsApi().getAllHistory().isEmpty())
            qFatal("takes or their history left after Delete All");
        page.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecordsDeleteAll)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    if (!dataRoot().isValid())
        qFatal("no temporary directory");
    qputenv("APPIMAGE", QFile::encodeName(dataRoot().path() + QStringLiteral("/Solvane.AppImage")));
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("by.morvath"));
    QCoreApplication::setApplicationName(QStringLiteral("Solvane"));
    StartUp::configureApplication();
    QQuickStyle::setStyle(QStringLiteral("Material"));
    layData();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

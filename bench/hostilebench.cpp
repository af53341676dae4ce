// One hostile value in settings.ini, then an 11 s lesson and an 11 s take
// through the practice page's own objects (every stream the settings switch
// on, the alignment, both UMP contours and the comparison). The value goes
// through the settings reader, as in the application, so what is timed is
// what its range lets through. Peak memory is the process's, so run one
// setting per process:
//
//     tarvik_hostilebench --setting=Pitch/frameShift=1
//     tarvik_hostilebench --setting=none            # the defaults
//
// bench/hostile.sh runs every setting of the range table at both ends.

#include "api/helpers/settingranges.h"
#include "api/helpers/settings.h"
#include "lessonwav.h"
#include "log/logger.h"
#include "pageroad.h"

#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

std::string g_setting = "none";

// Eleven seconds: 0.3 s of silence, 13 notes of 0.8 s, 0.3 s of silence.
std::vector<lessonwav::Note> elevenSeconds()
{
    std::vector<lessonwav::Note> notes;
    const double f0s[] = {196.0, 220.0, 246.9, 261.6, 293.7, 329.6, 293.7, 261.6, 246.9, 220.0, 196.0, 220.0, 196.0};
    for (double f0 : f0s)
        notes.push_back({f0, 0.8});
    return notes;
}

QString writeWav(const QString &path, const lessonwav::Take &take)
{
    const std::vector<char> bytes = lessonwav::wavBytes(take);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes.data(), static_cast<qint64>(bytes.size()));
    return path;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_HostileSetting(benchmark::State &state)
{
    QTemporaryDir folder;
    qputenv("APPIMAGE", QFile::encodeName(folder.filePath(QStringLiteral("Solvane.AppImage"))));
    if (g_setting != "none") {
        const auto equals = g_setting.find('=');
        QSettings file(Settings::getSettingsFilePath(), QSettings::IniFormat);
        file.setValue(QString::fromStdString(g_setting.substr(0, equals)),
                      QString::fromStdString(g_setting.substr(equals + 1)));
    }
    const lessonwav::Take lessonTake = lessonwav::sing(elevenSeconds(), 0.3, 0.3);
    const QString lessonPath = writeWav(folder.filePath(QStringLiteral("lesson.wav")), lessonTake);
    const QString takePath =
        writeWav(folder.filePath(QStringLiteral("take.wav")), lessonwav::sing(elevenSeconds(), 0.3, 0.3, 30.0, 1.02));

    bool refused = false;
    for (auto _ : state) {
        scoring::PageRoad road;
        road.openLesson(lessonPath);
        const scoring::Score score = road.score(takePath);
        refused = !road.analysisError().isEmpty();
        benchmark::DoNotOptimize(score);
    }
    state.counters["peak_MB"] = peakMegabytes();
    state.counters["refused"] = refused ? 1 : 0;
    state.SetLabel(g_setting);
}

} // namespace

BENCHMARK(BM_HostileSetting)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The settings file's keys ("Group/key") of every setting with a range.
void printRangedKeys()
{
    QTemporaryDir folder;
    qputenv("APPIMAGE", QFile::encodeName(folder.filePath(QStringLiteral("Solvane.AppImage"))));
    Settings::saveSettings(Settings::getDefaultSettings());
    const QSettings file(Settings::getSettingsFilePath(), QSettings::IniFormat);
    for (const QString &key : file.allKeys()) {
        QString name = key.section(QLatin1Char('/'), 1);
        if (name == QLatin1String("window") || name == QLatin1String("shift"))
            name = QStringLiteral("amplitude") + name.front().toUpper() + name.mid(1);
        if (SettingRanges::find(name.toStdString()))
            std::printf("%s\n", qPrintable(key));
    }
}

int main(int argc, char **argv)
{
    bool listKeys = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--print-keys") == 0)
            listKeys = true;
    }
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--setting=", 10) == 0) {
            g_setting = argv[i] + 10;
            for (int j = i; j + 1 < argc; ++j)
                argv[j] = argv[j + 1];
            --argc;
            break;
        }
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("by.morvath"));
    QCoreApplication::setApplicationName(QStringLiteral("Solvane"));
    Logger::setSink(nullptr);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    if (listKeys) {
        printRangedKeys();
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

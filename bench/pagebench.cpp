// The practice page's analysis of one take through its own QML road: the
// page's FeatureStreams, LessonAnalysis and TakeAnalysis in an engine, with
// the default settings (every stream they switch on), a take T seconds long
// against a lesson of the same length, each iteration a new take file (so a
// new handle: nothing extracted from an earlier take is reused). What is
// timed is TakeAnalysis.updateUserUMP(path, false) on the calling thread:
// extraction, alignment, UMP, comparison, storing the result and reloading
// the history. Counters: the process's CPU time (all threads) per take and
// the wall time (the benchmark's own time).
//
//   TARVIK_DOT_KERNEL=avx2 OMP_NUM_THREADS=2 taskset -c 2,3 ./build/bench/tarvik_pagebench

#include "lessonwav.h"
#include "log/logger.h"
#include "pageroad.h"
#include "startup.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>

namespace {

double cpuMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

const std::vector<double> kMelody{196.0, 220.0, 261.6, 329.6, 293.7, 246.9, 220.0, 196.0}; // [Hz]

// The melody's notes sung legato filling `seconds` with 0.3 s of silence at
// each end, transposed by `cents` and stretched by `tempo`.
std::vector<char> sung(double seconds, double cents, const std::vector<double> &melody = kMelody,
                       double tempo = 1.0)
{
    std::vector<lessonwav::Note> notes;
    for (double f0 : melody)
        notes.push_back({f0, (seconds - 0.6) / static_cast<double>(melody.size())});
    return lessonwav::wavBytes(lessonwav::sing(notes, 0.3, 0.3, cents, tempo));
}

bool write(const QString &path, const std::vector<char> &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

void BM_PageTakeAnalysis(benchmark::State &state)
{
    QTemporaryDir root;
    qputenv("APPIMAGE", QFile::encodeName(root.path() + QStringLiteral("/Solvane.AppImage")));
    const QString lessonPath = root.path() + QStringLiteral("/lesson.wav");
    const double seconds = static_cast<double>(state.range(0));
    const std::vector<char> take = sung(seconds, 30.0);
    if (!write(lessonPath, sung(seconds, 0.0))) {
        state.SkipWithError("cannot write the lesson");
        return;
    }
    scoring::PageRoad road(scoring::PageRoad::History::Stored);
    if (!road.openLesson(lessonPath)) {
        state.SkipWithError(qPrintable(road.error()));
        return;
    }

    double process = 0.0;
    int count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString takePath = root.path() + QStringLiteral("/take-%1.wav").arg(count++);
        if (!write(takePath, take))
            state.SkipWithError("cannot write the take");
        state.ResumeTiming();
        const double start = cpuMilliseconds();
        const scoring::Score score = road.score(takePath, false);
        process += cpuMilliseconds() - start;
        state.PauseTiming();
        if (!score.kept)
            state.SkipWithError("the take was not scored");
        QFile::remove(takePath);
        state.ResumeTiming();
    }
    state.counters["process_cpu_ms"] = benchmark::Counter(process, benchmark::Counter::kAvgIterations);
    qunsetenv("APPIMAGE");
}

// Similarity and tonal error of a take, or dashes when it is dropped.
QString scoreText(scoring::PageRoad &page, const QString &path)
{
    const scoring::Score score = page.score(path);
    if (!score.kept)
        return QStringLiteral("dropped | dropped");
    return QStringLiteral("%1 | %2").arg(score.similarity, 0, 'f', 1).arg(score.tonalError, 0, 'f', 1);
}

// The fairness table: a generated 5 s lesson against takes with known
// faults, and the shipped lessons' test takes when a data folder is given;
// microphone takes, default settings (the distance limit applies).
int fairness(const QString &shipped)
{
    QTemporaryDir root;
    qputenv("APPIMAGE", QFile::encodeName(root.path() + QStringLiteral("/Solvane.AppImage")));
    scoring::PageRoad page;
    const QString lessonPath = root.path() + QStringLiteral("/lesson.wav");
    write(lessonPath, sung(5.0, 0.0));
    page.openLesson(lessonPath);
    std::vector<double> wrongNote = kMelody;
    wrongNote[3] *= std::exp2(4.0 / 12.0);
    std::vector<double> inverted;
    for (double f0 : kMelody)
        inverted.push_back(kMelody.front() * kMelody.front() / f0);
    const struct
    {
        const char *name;
        std::vector<char> bytes;
    } takes[] = {
        {"identical to the lesson", sung(5.0, 0.0)},
        {"30 cents sharp", sung(5.0, 30.0)},
        {"a semitone sharp", sung(5.0, 100.0)},
        {"one wrong note (4th note a major third up)", sung(5.0, 0.0, wrongNote)},
        {"15 % slower", sung(5.0, 0.0, kMelody, 1.15)},
        {"the inverted melody", sung(5.0, 0.0, inverted)},
    };
    std::printf("| Take | Melodic Similarity %% | Tonal Error %% |\n|---|---|---|\n");
    int index = 0;
    for (const auto &take : takes) {
        const QString path = root.path() + QStringLiteral("/take-%1.wav").arg(index++);
        write(path, take.bytes);
        std::printf("| %s | %s |\n", take.name, qPrintable(scoreText(page, path)));
    }
    if (shipped.isEmpty())
        return 0;
    const QString ode = QStringLiteral("patterns/3 Song examples/(3 Ode to Joy, alto)  Mi, Mi, Fa, Sol, Sol, Fa, Mi, "
                                       "Re, Do, Do, Re, Mi, Mi, Re, Re.wav");
    const QString scale =
        QStringLiteral("patterns/2 Singing exercises/1 Scales/(2 Five-note scale, baritone)  Do, Re, Mi, Fa, Sol, Fa, "
                       "Mi, Re, Do.wav");
    const struct
    {
        QString lesson;
        const char *take;
    } pairs[] = {
        {ode, "test/Ode to Joy alto - near copy.wav"},
        {ode, "test/Ode to Joy alto - sung by a mezzo-soprano.wav"},
        {ode, "test/Ode to Joy alto - melody inverted.wav"},
        {scale, "test/Scale baritone - near copy, own timing.wav"},
        {scale, "test/Scale baritone - near copy, small pitch errors.wav"},
        {scale, "test/Scale baritone - a semitone higher.wav"},
        {scale, "test/Scale baritone - sung by a tenor.wav"},
        {scale, "test/Scale baritone - melody inverted.wav"},
    };
    for (const auto &pair : pairs) {
        scoring::PageRoad shippedPage;
        shippedPage.openLesson(shipped + QLatin1Char('/') + pair.lesson);
        std::printf("| %s | %s |\n", pair.take,
                    qPrintable(scoreText(shippedPage, shipped + QLatin1Char('/') + QLatin1String(pair.take))));
    }
    return 0;
}

} // namespace

BENCHMARK(BM_PageTakeAnalysis)->Arg(5)->Arg(10)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    StartUp::configureApplication();
    // Timings without the log's output (both sides of the log).
    Logger::setSink(nullptr);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    if (argc >= 2 && QByteArray(argv[1]) == "--fairness")
        // Made absolute: given as a relative folder, every shipped take
        // came out dropped.
        return fairness(argc >= 3 ? QFileInfo(QString::fromLocal8Bit(argv[2])).absoluteFilePath() : QString());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}

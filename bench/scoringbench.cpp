// tarvik_scoringbench: are the scores fair? For every shipped lesson it
// synthesises takes with known faults (tools/lessons/faulttakes.h), records
// each through the audio object's automatic stop with every detector method,
// and scores it with the practice page's own objects (tests/common/pageroad.h)
// under one or more settings. It prints, per fault class, the similarity and
// tonal error (min / median / max) and how many takes would stop by
// themselves, be kept or be dropped by the distance limit.
//
//   tarvik_scoringbench [--config before|defaults|"key=value ..."]...
//                       [--streams] [--grid] [--thresholds a,b,...]
//                       [--lessons a-b|a,b,c] [--every n] [--threads n]
//                       [--classes a,b,...] [--summary]
//   tarvik_scoringbench --pair LESSON TAKE [--config ...]...
//   tarvik_scoringbench --shipped DATA_FOLDER [--config ...]...
//
// --pair scores one file against one lesson as a microphone take; --shipped
// scores the shipped test takes against their lessons, each also
// time-stretched by sox with its pitch kept (15 % and 30 %, faster and
// slower).
//
// Every configuration is the settings record's defaults with the given keys
// of the settings file changed. "before" names the defaults this benchmark
// was first run against. The log goes to application.log in a temporary
// working directory. bench/README.md has the results.

#include "api/analysisapi.h"
#include "api/helpers/settings.h"
#include "api/wavfileapi.h"
#include "faulttakes.h"
#include "lessonwriter.h"
#include "pageroad.h"
#include "quietdatadir.h"
#include "takeeffects.h"
#include "voicedspans.h"
#include "voicesynth.h"

#include <QFile>
#include <QGuiApplication>
#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <barrier>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

namespace {

using lessons::Fault;
using lessons::FaultClass;

// One way of setting up the analysis. The overrides are applied in order and each is written over
// the last, so when a key occurs twice the later value holds. combined() and detectorSettings()
// rely on this by appending.
struct Config
{
    std::string name;
    std::vector<std::pair<QString, QString>> overrides; // settings key, value
};

// The settings this benchmark was first run against.
const Config kBefore{"before",
                     {{"minimumRecordLengthPercent", "1"},
                      {"vadThreshold", "10000"},
                      {"dtwDistanceLimit", "100"},
                      {"dpMatchCoef", "1"},
                      {"dpInsertionCoef", "1"},
                      {"dpDeletionCoef", "1"},
                      {"dpUsePitch", "true"},
                      {"dpUsePitchDerivative", "true"},
                      {"dpUsePitchLog", "true"},
                      {"dpUsePitchLogAsMask", "true"},
                      {"dpUseAmplitude", "true"},
                      {"dpUseAmplitudeDerivative", "true"},
                      {"dpUseSpectrum", "true"},
                      {"dpUseCepstrum", "true"}}};

// Anything but the two fixed names is split at spaces, so a value cannot contain one.
// "dpMatchCoef=1 dtwDistanceLimit=100" gives two overrides, and the whole text becomes the name
// shown in the tables.
Config parseConfig(const std::string &text)
{
    if (text == "before")
        return kBefore;
    if (text == "defaults")
        return {"defaults", {}};
    Config config{text, {}};
    for (const QString &pair : QString::fromStdString(text).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(QLatin1Char('='));
        // The first equals sign divides key from value; a piece without one, or with nothing
        // before it, is skipped without a message. Whether the key exists is found out later, in
        // writeSettings().
        if (equals > 0)
            config.overrides.emplace_back(pair.left(equals), pair.mid(equals + 1));
    }
    return config;
}

Config combined(const Config &base, const std::string &name, std::vector<std::pair<QString, QString>> more)
{
    Config config = base;
    config.name = name;
    // Appended after the base's own overrides, so the additions win where both name the same key.
    config.overrides.insert(config.overrides.end(), more.begin(), more.end());
    return config;
}

// The defaults, then each override written under the group that holds its key.
AppSettings writeSettings(const std::vector<std::pair<QString, QString>> &overrides)
{
    // Starting from the defaults each time wipes what the previous configuration, or a
    // calibration, left in the file. It also puts the keys there for the search below to find.
    Settings::saveSettings(Settings::getDefaultSettings());
    {
        QSettings ini(Settings::getSettingsFilePath(), QSettings::IniFormat);
        static const char *const groups[] = {"General", "Pitch", "UMP", "Amplitude", "Spectrum", "DP"};
        // A key is looked for in each group in turn and changed in the first that has it. A key no
        // group holds is reported on stderr and not written, so a misspelt setting leaves its
        // default in force and the run goes on.
        for (const auto &[key, value] : overrides) {
            bool found = false;
            for (const char *group : groups) {
                const QString path = QString::fromLatin1(group) + QLatin1Char('/') + key;
                if (ini.contains(path)) {
                    ini.setValue(path, value);
                    found = true;
                    break;
                }
            }
            if (!found)
                std::fprintf(stderr, "unknown setting %s\n", qPrintable(key));
        }
        // Written out and the object closed before the settings are read back, so that the
        // returned record already has the overrides in it.
        ini.sync();
    }
    return Settings::loadSettings();
}

// How a take is recorded: the detector method and whether its thresholds
// come from a calibration on the room's noise or are the settings' own.
struct Detector
{
    std::string name;
    // 0 energy, 1 autocorrelation, 2 both, 3 either, as main() pairs the numbers with the names.
    int method;
    bool calibrated;
    // Applied last, over the configuration and the calibration; --thresholds uses it to give a
    // detector its own vadThreshold.
    std::vector<std::pair<QString, QString>> overrides;
};

// Thresholds kept as text, since they go back into the settings file as override values.
struct Calibration
{
    QString vadThreshold, autoCorrThreshold, autoCorrEnergyThreshold;
};

// The order decides which value holds: the configuration, then the automatic stop and method, then
// the calibrated thresholds, then the detector's own. With the configuration "before" and
// --thresholds 500, vadThreshold is first 10000 and ends as 500. An uncalibrated detector without
// overrides keeps the configuration's thresholds.
std::vector<std::pair<QString, QString>> detectorSettings(const Detector &d, const Calibration &c,
                                                         const Config &base)
{
    std::vector<std::pair<QString, QString>> o = base.overrides;
    o.emplace_back("autoStopRecording", "true");
    o.emplace_back("vadMethod", QString::number(d.method));
    if (d.calibrated) {
        o.emplace_back("vadThreshold", c.vadThreshold);
        o.emplace_back("autoCorrThreshold", c.autoCorrThreshold);
        o.emplace_back("autoCorrEnergyThreshold", c.autoCorrEnergyThreshold);
    }
    o.insert(o.end(), d.overrides.begin(), d.overrides.end());
    return o;
}

// Everything measured on one take of one lesson. scores has one entry for each configuration and
// longestSpan one for each detector, in the order of main()'s two lists; the tables look both up
// by index, so the lists must not be reordered between measuring and printing.
struct TakeResult
{
    std::size_t lesson = 0;
    Fault fault = Fault::Faithful;
    int lessonSamples = 0;
    int takeSamples = 0;
    std::vector<scoring::Score> scores; // per configuration
    std::vector<int> longestSpan;       // per detector [samples], 0: voice never ended a span
};

// Runs body once for each index below count and returns when all are done. Calls overlap and come
// in no fixed order, so body may write only to what belongs to its index. A thread count below 1
// is taken as 1.
void parallelFor(std::size_t count, int threads, const std::function<void(std::size_t)> &body)
{
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < std::max(1, threads); ++w)
        workers.emplace_back([&] {
            // The OpenMP thread count is set for the calling thread, so each worker has to do it
            // itself. Without it, parallel regions inside body would start threads of their own on
            // top of these workers.
            omp_set_num_threads(1);
            // The atomic increment hands each index to exactly one worker, and a worker that
            // finishes early takes the next, so long and short jobs even out.
            for (std::size_t i = next++; i < count; i = next++)
                body(i);
        });
    for (std::thread &worker : workers)
        worker.join();
}

// NAN in all three stands for "no values"; cell() tests min for it.
struct Range
{
    double min = NAN, median = NAN, max = NAN;
};

// Takes its own copy, because sorting would otherwise disturb the caller's order. With an even
// count the median is the mean of the two middle values: 10, 20, 30, 50 gives 25.
Range range(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
    return {values.front(), median, values.back()};
}

std::string cell(const Range &r)
{
    if (std::isnan(r.min))
        return "-";
    char text[64];
    std::snprintf(text, sizeof text, "%.0f / %.0f / %.0f", r.min, r.median, r.max);
    return text;
}

// Whether the automatic stop would have accepted the take: its longest voiced span must reach the
// given share of the lesson. The share multiplies the sample count directly, so 0.5 on a lesson of
// 100001 samples asks for 50000. A span of 0 fails even when the minimum is 0.
bool passes(const TakeResult &take, std::size_t detector, double percent)
{
    const double minimum = std::max(0.0, std::floor(take.lessonSamples * percent));
    return take.longestSpan[detector] > 0 && take.longestSpan[detector] >= minimum;
}

// One row for each fault class that has takes, under one configuration. The Stopped columns use
// the spans measured once for all configurations and vary between them through the minimum length
// alone.
void printTable(const std::vector<TakeResult> &takes, std::size_t config, const Config &cfg,
                const std::vector<Detector> &detectors)
{
    // Called for the merged settings record it returns, but it rewrites the settings file too. It
    // must therefore not run while workers are scoring; main() prints after they have all been
    // joined.
    const AppSettings s = writeSettings(cfg.overrides);
    std::printf("\n### %s\n\n", cfg.name.c_str());
    std::printf("minimumRecordLengthPercent %g, dtwDistanceLimit %g, coefficients %g / %g / %g\n\n",
                s.minimumRecordLengthPercent, s.dtwDistanceLimit, s.dpMatchCoef, s.dpInsertionCoef,
                s.dpDeletionCoef);
    std::printf("| Fault class | Takes | Similarity %% min / median / max | Tonal error %% min / median / max | "
                "Cost min / median / max | Kept | Dropped |");
    for (const Detector &d : detectors)
        std::printf(" Stopped, %s |", d.name.c_str());
    std::printf("\n|---|---|---|---|---|---|---|");
    for (std::size_t i = 0; i < detectors.size(); ++i)
        std::printf("---|");
    std::printf("\n");
    for (const FaultClass &c : lessons::faultClasses()) {
        std::vector<double> similarity, error, cost;
        int count = 0, kept = 0, dropped = 0;
        std::vector<int> stopped(detectors.size(), 0);
        for (const TakeResult &take : takes) {
            if (take.fault != c.fault)
                continue;
            ++count;
            const scoring::Score &score = take.scores[config];
            // Collected before the kept test, so the cost column covers dropped takes as well,
            // while similarity and tonal error below come from kept takes alone.
            if (!std::isnan(score.cost))
                cost.push_back(score.cost);
            if (!score.kept) {
                ++dropped;
            } else {
                ++kept;
                similarity.push_back(score.similarity);
                error.push_back(score.tonalError);
            }
            // Counted apart from the score: a take can be dropped by the distance limit and still
            // count as stopped, or the reverse.
            for (std::size_t d = 0; d < detectors.size(); ++d)
                stopped[d] += passes(take, d, s.minimumRecordLengthPercent) ? 1 : 0;
        }
        if (count == 0)
            continue;
        std::string costCell;
        {
            const Range r = range(cost);
            char text[64];
            std::snprintf(text, sizeof text, "%.1f / %.1f / %.1f", r.min, r.median, r.max);
            costCell = text;
        }
        std::printf("| %s | %d | %s | %s | %s | %d | %d |", c.name, count, cell(range(similarity)).c_str(),
                    cell(range(error)).c_str(), costCell.c_str(), kept, dropped);
        for (int n : stopped)
            std::printf(" %d |", n);
        std::printf("\n");
    }
}

// One line per configuration: the separation of the fault classes the
// defaults are chosen by, and the CPU time of the page's analysis.
void printSummaryHeader()
{
    std::printf("\n| Configuration | Faithful sim. min / p5 / median | Faithful kept | Faithful error median / max | "
                "Faithful cost max | Inverted sim. median / max | Other melody sim. median / max | "
                "Lesson i + 5 sim. median / max | Speech kept, sim. max | Babble kept | Halved sim. median | "
                "Half phrase kept | Silence, noise cost min | Analysis CPU ms per 10 s |\n"
                "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
}

// Nearest rank, without interpolation, so the result is a value that occurs. For 50 values and p =
// 0.05 the rank is ceil(2.5) = 3, index 2, the third smallest. The clamp keeps p = 0 at the first
// value.
double percentile(std::vector<double> values, double p)
{
    if (values.empty())
        return NAN;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(std::clamp(std::ceil(p * static_cast<double>(values.size())) - 1.0, 0.0,
                                                           static_cast<double>(values.size() - 1)));
    return values[index];
}

// "Faithful" are the classes a teacher passes (FaultClass::faithful); a
// dropped take counts as similarity 0 here.
void printSummary(const std::vector<TakeResult> &takes, std::size_t config, const Config &cfg)
{
    std::map<Fault, std::vector<double>> similarity, cost;
    std::map<Fault, int> kept;
    std::vector<double> faithful, faithfulError, faithfulCost, silent;
    int faithfulKept = 0;
    double cpuMs = 0.0, seconds = 0.0;
    for (const TakeResult &take : takes) {
        const scoring::Score &score = take.scores[config];
        // Unlike in printTable(), where dropped takes are left out of the similarity. Counting
        // them as 0 here keeps a configuration from looking better by dropping its worst faithful
        // takes.
        const double sim = score.kept ? score.similarity : 0.0;
        similarity[take.fault].push_back(sim);
        if (!std::isnan(score.cost))
            cost[take.fault].push_back(score.cost);
        kept[take.fault] += score.kept ? 1 : 0;
        cpuMs += score.cpuMs;
        seconds += take.takeSamples / voice::SungLine::kSampleRate;
        // The tonal error of a dropped take is left out, while its similarity goes in as 0 and its
        // cost is kept. The three faithful lists can therefore differ in length.
        if (lessons::faultClass(take.fault).faithful) {
            faithful.push_back(sim);
            faithfulKept += score.kept ? 1 : 0;
            if (score.kept)
                faithfulError.push_back(score.tonalError);
            if (!std::isnan(score.cost))
                faithfulCost.push_back(score.cost);
        }
        // The lowest cost of takes without singing, to be read against the highest faithful cost:
        // a distance limit that separates the two groups has to lie between them.
        if ((take.fault == Fault::Silence || take.fault == Fault::WhiteNoise) && !std::isnan(score.cost))
            silent.push_back(score.cost);
    }
    // Indexing the map makes an empty entry for a class that was not run, which range() turns into
    // NAN and the table prints as such.
    const Range inverted = range(similarity[Fault::Inverted]);
    const Range other = range(similarity[Fault::OtherMelody]);
    const Range rotated = range(similarity[Fault::Rotated]);
    std::printf("| %s | %.0f / %.0f / %.0f | %d of %zu | %.0f / %.0f | %.1f | %.0f / %.0f | %.0f / %.0f | %.0f / %.0f | "
                "%d, %.0f | %d | %.0f | %d | %.1f | %.0f |\n",
                cfg.name.c_str(), range(faithful).min, percentile(faithful, 0.05), range(faithful).median, faithfulKept,
                faithful.size(), range(faithfulError).median, range(faithfulError).max, range(faithfulCost).max,
                inverted.median, inverted.max, other.median, other.max, rotated.median, rotated.max,
                kept[Fault::Speech], range(similarity[Fault::Speech]).max, kept[Fault::Babble],
                range(similarity[Fault::IntervalsHalved]).median, kept[Fault::HalfPhrase], range(silent).min,
                seconds > 0.0 ? cpuMs * 10.0 / seconds : 0.0);
    // Lets finished rows appear at once when the output goes to a pipe or file.
    std::fflush(stdout);
}

// The longest voiced span each detector measured, as a share of the lesson's
// length: the minimum take length must lie below the faithful takes' spans.
void printSpans(const std::vector<TakeResult> &takes, const std::vector<Detector> &detectors)
{
    std::printf("\nLongest voiced span of the automatic stop, %% of the lesson's length (min / median / max; "
                "0: the take never ended by itself):\n\n| Fault class |");
    for (const Detector &d : detectors)
        std::printf(" %s |", d.name.c_str());
    std::printf("\n|---|");
    for (std::size_t i = 0; i < detectors.size(); ++i)
        std::printf("---|");
    std::printf("\n");
    for (const FaultClass &c : lessons::faultClasses()) {
        // Classes left out by --classes have no takes and get no row.
        if (std::none_of(takes.begin(), takes.end(), [&c](const TakeResult &t) { return t.fault == c.fault; }))
            continue;
        std::printf("| %s |", c.name);
        for (std::size_t d = 0; d < detectors.size(); ++d) {
            std::vector<double> shares;
            for (const TakeResult &take : takes)
                if (take.fault == c.fault)
                    shares.push_back(100.0 * take.longestSpan[d] / take.lessonSamples);
            // One cell for each detector, in the order of the header. A span of 60000 samples in a
            // lesson of 80000 counts as 75; takes that never ended enter as 0 and pull the minimum
            // down.
            std::printf(" %s |", cell(range(shares)).c_str());
        }
        std::printf("\n");
    }
}

// Lessons whose every note is one steady pitch: what the faithful takes of
// them score.
void printOneNoteLessons(const std::vector<lessons::Lesson> &set, const std::vector<TakeResult> &takes,
                         std::size_t config)
{
    std::printf("\nLessons of one steady note (%s):\n\n| Lesson | Faithful | 15 %% slower | 15 %% faster | "
                "Another voice | Inverted |\n|---|---|---|---|---|---|\n",
                "similarity / tonal error %");
    for (std::size_t l = 0; l < set.size(); ++l) {
        std::size_t notes = 0;
        bool glides = false;
        for (const voice::Phrase &phrase : set[l].performance.phrases)
            for (const voice::Note &note : phrase.notes) {
                ++notes;
                glides = glides || note.glideTo > 0.0;
            }
        const bool scored = std::any_of(takes.begin(), takes.end(), [l](const TakeResult &t) { return t.lesson == l; });
        // Exactly one note over all phrases, without a glide. A lesson that repeats the same pitch
        // is passed over too, and so is one that --lessons or --every left out of the run.
        if (notes != 1 || glides || !scored)
            continue;
        std::printf("| %s |", set[l].title.c_str());
        for (Fault f : {Fault::Faithful, Fault::FaithfulSlower, Fault::FaithfulFaster, Fault::OtherVoice,
                        Fault::Inverted})
            for (const TakeResult &take : takes)
                if (take.lesson == l && take.fault == f) {
                    const scoring::Score &s = take.scores[config];
                    std::printf(" %.0f / %.0f |", s.similarity, s.tonalError);
                }
        std::printf("\n");
    }
}

// Similarity and tonal error of a kept take; for a dropped one the cost, which shows how far it
// lies from the distance limit.
std::string scoreText(const scoring::Score &score)
{
    char text[64];
    if (score.kept)
        std::snprintf(text, sizeof text, "%.1f / %.1f", score.similarity, score.tonalError);
    else
        std::snprintf(text, sizeof text, "dropped (cost %.1f)", score.cost);
    return text;
}

// One file against one lesson as a microphone take, under each configuration.
int scorePair(const std::vector<Config> &configs, const QString &lesson, const QString &take)
{
    std::printf("| Configuration | Melodic Similarity / Tonal Error %% | Cost |\n|---|---|---|\n");
    for (const Config &config : configs) {
        // The file is written before the page's objects are made, and each configuration gets new
        // ones, so no object set up under one configuration is used for the next.
        writeSettings(config.overrides);
        scoring::PageRoad road;
        if (!road.openLesson(lesson)) {
            std::fprintf(stderr, "%s\n", qPrintable(road.error()));
            return 1;
        }
        const scoring::Score score = road.score(take);
        std::printf("| %s | %s | %.2f |\n", config.name.c_str(), scoreText(score).c_str(), score.cost);
    }
    return 0;
}

// The shipped test takes against their lessons, at their own tempo and
// time-stretched with the pitch kept, under each configuration.
int scoreShipped(const std::vector<Config> &configs, const QString &data, const QString &scratch)
{
    const QString ode = QStringLiteral("patterns/3 Song examples/(3 Ode to Joy, alto)  Mi, Mi, Fa, Sol, Sol, Fa, Mi, "
                                       "Re, Do, Do, Re, Mi, Mi, Re, Re.wav");
    const QString scale =
        QStringLiteral("patterns/2 Singing exercises/1 Scales/(2 Five-note scale, baritone)  Do, Re, Mi, Fa, Sol, Fa, "
                       "Mi, Re, Do.wav");
    const std::pair<QString, QString> pairs[] = {
        {ode, QStringLiteral("test/Ode to Joy alto - near copy.wav")},
        {ode, QStringLiteral("test/Ode to Joy alto - sung by a mezzo-soprano.wav")},
        {ode, QStringLiteral("test/Ode to Joy alto - melody inverted.wav")},
        {scale, QStringLiteral("test/Scale baritone - near copy, own timing.wav")},
        {scale, QStringLiteral("test/Scale baritone - near copy, small pitch errors.wav")},
        {scale, QStringLiteral("test/Scale baritone - a semitone higher.wav")},
        {scale, QStringLiteral("test/Scale baritone - sung by a tenor.wav")},
        {scale, QStringLiteral("test/Scale baritone - melody inverted.wav")},
    };
    // Factors for sox's tempo effect, in the order of the table's columns. Above 1 is faster: 1.3
    // turns 13 s into 10 s, and 0.7 turns 7 s into 10 s. A change here needs the same change in
    // the header printed below.
    const double tempi[] = {1.0, 1.15, 0.85, 1.3, 0.7};
    QDir().mkpath(scratch);
    // Every stretched take once, under a name of its own.
    std::vector<std::vector<QString>> files;
    // Done once before the configurations, since the stretched sound does not depend on them;
    // files[p] keeps the takes of pair p in the order of tempi.
    for (std::size_t p = 0; p < std::size(pairs); ++p) {
        files.emplace_back();
        for (double tempo : tempi) {
            const QString source = data + QLatin1Char('/') + pairs[p].second;
            // The take at its own tempo is scored from the shipped file itself, without a pass
            // through sox. The exact comparison holds because the value is a literal from the list
            // above.
            if (tempo == 1.0) {
                files.back().push_back(source);
                continue;
            }
            const QString path = scratch + QStringLiteral("/shipped-%1-%2.wav").arg(p).arg(tempo);
            if (!lessons::TakeEffects::soxFile(source.toStdString(), path.toStdString(),
                                               {"tempo", "-s", QString::number(tempo).toStdString()}))
                std::fprintf(stderr, "sox failed on %s\n", qPrintable(source));
            // Added even when sox failed, so that the later columns stay under their headings.
            files.back().push_back(path);
        }
    }
    for (const Config &config : configs) {
        writeSettings(config.overrides);
        std::printf("\n%s (similarity / tonal error %%):\n\n| Take | at its tempo | 15 %% faster | 15 %% slower | "
                    "30 %% faster | 30 %% slower |\n|---|---|---|---|---|---|\n",
                    config.name.c_str());
        for (std::size_t p = 0; p < std::size(pairs); ++p) {
            scoring::PageRoad road;
            road.openLesson(data + QLatin1Char('/') + pairs[p].first);
            // Drops the leading "test/" from the name.
            std::printf("| %s |", qPrintable(pairs[p].second.mid(5)));
            for (const QString &file : files[p])
                std::printf(" %s |", scoreText(road.score(file)).c_str());
            std::printf("\n");
            std::fflush(stdout);
        }
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before the application object, which chooses its platform plugin when it is
    // made.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Made after the application and destroyed before it. It also moves the working directory to a
    // temporary folder, so the paths given to --pair and --shipped, which are used as they stand,
    // must be absolute.
    const QuietDataDir quiet;
    const DataDirFixture &dataDir = quiet.dataDir();

    std::vector<Config> configs;
    // The upper bound stands for "to the end"; it is cut to the last lesson once the set is known.
    std::size_t firstLesson = 0, lastLesson = 1000;
    int threads = 4;
    int every = 1;
    std::vector<QString> extraThresholds;
    std::vector<std::size_t> chosen;
    bool summaryOnly = false;
    std::vector<std::size_t> chosenClasses;
    QString pairLesson, pairTake, shipped;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--pair" && i + 2 < argc) {
            pairLesson = QString::fromLocal8Bit(argv[++i]);
            pairTake = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--shipped" && i + 1 < argc) {
            shipped = QString::fromLocal8Bit(argv[++i]);
        } else if (arg == "--classes" && i + 1 < argc) {
            // Positions in lessons::faultClasses(), counted from 0, not names.
            for (const QString &item : QString::fromLatin1(argv[++i]).split(QLatin1Char(',')))
                chosenClasses.push_back(item.toULongLong());
        } else if (arg == "--config" && i + 1 < argc) {
            configs.push_back(parseConfig(argv[++i]));
        } else if (arg == "--lessons" && i + 1 < argc) {
            // "a-b" or "a,b,c"
            const QString list = QString::fromLatin1(argv[++i]);
            // Numbers count from 0 and a range includes both ends: "2-5" is lessons 2, 3, 4 and 5.
            // A single number such as "3" sets just the start, so it runs from lesson 3 to the
            // last.
            if (list.contains(QLatin1Char(',')))
                for (const QString &item : list.split(QLatin1Char(',')))
                    chosen.push_back(item.toULongLong());
            else
                std::sscanf(argv[i], "%zu-%zu", &firstLesson, &lastLesson);
        } else if (arg == "--every" && i + 1 < argc) {
            every = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "--threads" && i + 1 < argc) {
            threads = std::atoi(argv[++i]);
        } else if (arg == "--summary") {
            summaryOnly = true;
        } else if (arg == "--streams") {
            // Each stream switch flipped in turn from the current defaults.
            const AppSettings d = Settings::getDefaultSettings();
            // Eight configurations, each differing from the defaults in one switch: a stream that
            // is on gives "without dpUsePitch" and "false", one that is off "with dpUsePitch" and
            // "true". The unchanged defaults are not among them; add --config defaults for a
            // baseline.
            const std::pair<const char *, bool> switches[] = {
                {"dpUsePitch", d.dpUsePitch},
                {"dpUsePitchLog", d.dpUsePitchLog},
                {"dpUsePitchLogAsMask", d.dpUsePitchLogAsMask},
                {"dpUsePitchDerivative", d.dpUsePitchDerivative},
                {"dpUseAmplitude", d.dpUseAmplitude},
                {"dpUseAmplitudeDerivative", d.dpUseAmplitudeDerivative},
                {"dpUseSpectrum", d.dpUseSpectrum},
                {"dpUseCepstrum", d.dpUseCepstrum}};
            for (const auto &[key, on] : switches)
                configs.push_back(combined({"defaults", {}}, std::string(on ? "without " : "with ") + key,
                                           {{key, on ? "false" : "true"}}));
        } else if (arg == "--thresholds" && i + 1 < argc) {
            for (const QString &t : QString::fromLatin1(argv[++i]).split(QLatin1Char(',')))
                extraThresholds.push_back(t);
        } else if (arg == "--grid") {
            // Insertion and deletion coefficients over the current defaults.
            for (const char *insertion : {"1", "1.01", "1.02", "1.05", "1.1", "1.2"})
                for (const char *deletion : {"1", "1.01", "1.02", "1.05", "1.1", "1.2"})
                    configs.push_back(combined({"defaults", {}},
                                               std::string("ins ") + insertion + ", del " + deletion,
                                               {{"dpInsertionCoef", insertion}, {"dpDeletionCoef", deletion}}));
        } else {
            // An option without its value ends up here too, since each test above also asks for
            // the arguments that must follow.
            std::fprintf(stderr, "unknown argument %s\n", arg.c_str());
            return 2;
        }
    }
    // Applies when none of --config, --streams or --grid gave a configuration. The first in the
    // list has a second role below: calibration and recording run under it, so the order on the
    // command line matters.
    if (configs.empty())
        configs.push_back({"defaults", {}});
    // These two modes return before any lesson is synthesised; the options for lessons, classes
    // and detectors have no effect on them.
    if (!pairLesson.isEmpty())
        return scorePair(configs, pairLesson, pairTake);
    if (!shipped.isEmpty())
        return scoreShipped(configs, shipped, dataDir.path(QStringLiteral("bench")));

    const std::vector<lessons::Lesson> set = lessons::lessonSet();
    lastLesson = std::min(lastLesson, set.size() - 1);
    // --every thins out a range but not a list given with commas: lessons 2-5 with --every 2
    // leaves 2 and 4.
    if (chosen.empty())
        for (std::size_t l = firstLesson; l <= lastLesson; l += static_cast<std::size_t>(every))
            chosen.push_back(l);

    // The detectors, calibrated as the calibration dialog does on the room's
    // noise floor of the lesson set, and uncalibrated.
    writeSettings(configs.front().overrides);
    scoring::calibrateDetectors(scoring::pcmBytes(voice::VoiceSynth::silence(3.0, 7).samples));
    // The calibration leaves its thresholds in the settings file, which the next writeSettings()
    // resets to the defaults. They are read out here so that detectorSettings() can put them back
    // for each calibrated detector.
    const AppSettings calibrated = Settings::loadSettings();
    // 17 significant digits bring a double back exactly, so the detectors run with the very
    // thresholds that were calibrated.
    const Calibration calibration{QString::number(calibrated.vadThreshold, 'g', 17),
                                  QString::number(calibrated.autoCorrThreshold, 'g', 17),
                                  QString::number(calibrated.autoCorrEnergyThreshold, 'g', 17)};
    std::printf("Calibrated on the room noise: vadThreshold %s, autoCorrThreshold %s, autoCorrEnergyThreshold %s\n",
                qPrintable(calibration.vadThreshold), qPrintable(calibration.autoCorrThreshold),
                qPrintable(calibration.autoCorrEnergyThreshold));
    std::vector<Detector> detectors = {
        {"energy, calibrated", 0, true, {}},          {"autocorrelation, calibrated", 1, true, {}},
        {"both, calibrated", 2, true, {}},            {"either, calibrated", 3, true, {}},
        {"energy, uncalibrated", 0, false, {}},       {"autocorrelation, uncalibrated", 1, false, {}},
    };
    for (const QString &t : extraThresholds)
        detectors.push_back({"energy, vadThreshold " + t.toStdString(), 0, false, {{"vadThreshold", t}}});

    std::vector<FaultClass> classes;
    // Walks the full list, so the classes keep its order and occur once, however --classes was
    // written.
    for (std::size_t c = 0; c < lessons::faultClasses().size(); ++c)
        if (chosenClasses.empty() || std::find(chosenClasses.begin(), chosenClasses.end(), c) != chosenClasses.end())
            classes.push_back(lessons::faultClasses()[c]);
    std::vector<TakeResult> results;
    double takeSeconds = 0.0;
    const QString folder = dataDir.path(QStringLiteral("bench"));
    QDir().mkpath(folder);
    for (const std::size_t l : chosen) {
        // Reached by numbers from a list with commas, which are not checked against the set
        // before.
        if (l >= set.size())
            continue;
        const lessons::Lesson &lesson = set[l];
        // A file name of its own for every lesson and take: the analysis
        // object knows a file by its path.
        const QString lessonPath = folder + QStringLiteral("/lesson-%1.wav").arg(l);
        const auto takePath = [&](std::size_t c) { return folder + QStringLiteral("/take-%1-%2.wav").arg(l).arg(c); };
        const voice::SungLine lessonLine = lessons::LessonWriter::renderLesson(lesson);
        lessons::LessonWriter::writeLesson(lesson, lessonLine, lessonPath.toStdString());
        const double lessonSeconds = lessonLine.samples.size() / voice::SungLine::kSampleRate;

        // Sized beforehand, so that each job writes to an element of its own and the vector does
        // not move while the workers run.
        std::vector<voice::SungLine> lines(classes.size());
        parallelFor(classes.size(), threads, [&](std::size_t c) {
            lines[c] = lessons::FaultTakes::render(set, l, classes[c].fault, lessonSeconds);
        });
        std::vector<TakeResult> lessonResults(classes.size());
        for (std::size_t c = 0; c < classes.size(); ++c) {
            lessons::LessonWriter::writeTake(lines[c], takePath(c).toStdString());
            TakeResult &r = lessonResults[c];
            // The scoring threads later write to scores by index, so the places must exist before
            // they start.
            r.scores.resize(configs.size());
            r.lesson = l;
            r.fault = classes[c].fault;
            r.lessonSamples = static_cast<int>(lessonLine.samples.size());
            r.takeSamples = static_cast<int>(lines[c].samples.size());
            takeSeconds += lines[c].samples.size() / voice::SungLine::kSampleRate;
        }

        // Recorded as from a microphone: room noise before the take and the
        // silence after it that the automatic stop waits for.
        const std::vector<int16_t> before = voice::VoiceSynth::silence(0.5, 11).samples;
        const std::vector<int16_t> after = voice::VoiceSynth::silence(2.5, 13).samples;
        for (const Detector &detector : detectors) {
            // The detectors read the one settings file, so they take turns. The spans are measured
            // under the first configuration alone; another configuration's voice settings do not
            // change them.
            writeSettings(detectorSettings(detector, calibration, configs.front()));
            for (std::size_t c = 0; c < classes.size(); ++c) {
                std::vector<int16_t> audio = before;
                audio.insert(audio.end(), lines[c].samples.begin(), lines[c].samples.end());
                audio.insert(audio.end(), after.begin(), after.end());
                const std::vector<int> spans = scoring::voicedSpans(scoring::pcmBytes(audio));
                // Appended once for each detector, which makes the position in longestSpan the
                // detector's index. No finished span is recorded as 0, which passes() rejects.
                lessonResults[c].longestSpan.push_back(spans.empty() ? 0 : *std::max_element(spans.begin(), spans.end()));
            }
        }

        // Scored by the page's own objects: one road a worker thread (its
        // engine lives there), every configuration in turn. The settings
        // file is rewritten only while every worker waits, since the
        // analysis reads it at each call.
        const int workers = std::max(1, threads);
        // Counts the barrier's completed rounds, two for each configuration. It is changed in the
        // completion step alone, which runs once a round while the workers are held, so it needs
        // no lock.
        std::size_t phase = 0;
        // Even rounds open a configuration and write its settings, odd ones close it. With two
        // configurations, round 0 writes configs[0], round 2 configs[1], and rounds 1 and 3 write
        // nothing.
        std::barrier sync(workers, [&]() noexcept {
            if (phase % 2 == 0)
                writeSettings(configs[phase / 2].overrides);
            ++phase;
        });
        std::vector<std::thread> pool;
        for (int w = 0; w < workers; ++w)
            pool.emplace_back([&, w] {
                omp_set_num_threads(1);
                scoring::PageRoad road;
                for (std::size_t k = 0; k < configs.size(); ++k) {
                    // Each worker must arrive exactly twice for each configuration, even one that
                    // has no take to score. A missing arrival would leave the others waiting, and
                    // an extra one would shift the rounds against the configurations.
                    sync.arrive_and_wait();
                    // The lesson is opened after the first wait, when configs[0] is already in the
                    // file. Later configurations keep the open lesson and reload the settings.
                    if (k == 0)
                        road.openLesson(lessonPath);
                    else
                        road.reloadSettings();
                    // A fixed stride gives each take to one worker: of 10 classes and 4 workers,
                    // worker 1 scores 1, 5 and 9. No two threads write to the same result, and a
                    // take stays with the same road under all configurations.
                    for (std::size_t c = static_cast<std::size_t>(w); c < classes.size(); c += workers)
                        lessonResults[c].scores[k] = road.score(takePath(c));
                    sync.arrive_and_wait();
                }
            });
        for (std::thread &worker : pool)
            worker.join();
        // The takes are needed again for each configuration, so they go once all workers are done;
        // this keeps the folder from growing with every lesson.
        for (std::size_t c = 0; c < classes.size(); ++c)
            QFile::remove(takePath(c));
        results.insert(results.end(), lessonResults.begin(), lessonResults.end());
        // Counts from 1, unlike --lessons: number 4 there is reported as lesson 5. It goes to
        // stderr, so the tables on stdout can be redirected without it.
        std::fprintf(stderr, "lesson %zu/%zu %s\n", l + 1, set.size(), lesson.title.c_str());
    }

    // Each lesson adds one result for each class, so the quotient is the number of lessons run.
    std::printf("\n%zu lessons, %zu takes, %.0f s of takes\n", results.size() / classes.size(), results.size(),
                takeSeconds);
    printSummaryHeader();
    for (std::size_t c = 0; c < configs.size(); ++c)
        printSummary(results, c, configs[c]);
    printSpans(results, detectors);
    if (summaryOnly)
        return 0;
    for (std::size_t c = 0; c < configs.size(); ++c) {
        printTable(results, c, configs[c], detectors);
        printOneNoteLessons(set, results, c);
    }
    return 0;
}

/*
 * Turns WAV files into the contours, spectra, UMP curves and alignments that the interface draws
 * and scores. openWavFile() keeps each opened file in m_files and gives out a handle, which later
 * calls pass back and fileOf() looks up again. Extraction goes through analysedSamples(), which
 * checks format and length before it reads, and then through m_memo, which lets slots share an F0
 * track or an envelope. Refusals meant for the user go through refuse() into m_analysisError,
 * where the text stays until a bounds check succeeds. The analysing slots are function try blocks,
 * so running out of memory ends in an empty result.
 */
#include "api/wavfileapi.h"

#include "api/analysisbounds.h"
#include "api/audioapi.h"
#include "api/featureframes.h"
#include "api/helpers/settingranges.h"
#include "api/helpers/settings.h"
#include "api/helpers/variantlists.h"
#include "log/qtlog.h"
#include "services/amplitudeservice.h"
#include "services/analysisinput.h"
#include "services/cdtwservice.h"
#include "services/dpservice.h"
#include "services/helpers/vectorutils.h"
#include "services/helpers/wavereader.h"
#include "services/pitchservice.h"
#include "services/specservice.h"
#include "services/umpservice.h"
#include "services/wavfileservice.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPointF>

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <utility>

using namespace variantlists;

namespace {

// The match is exact, upper and lower case included: "Harvest" is found, "HARVEST" is not. The
// caller decides what an unknown name means: pitchInput() gives up, spectral() falls back to DIO.
std::optional<PitchAlgorithm> trackerNamed(const QString &name)
{
    static const std::pair<const char *, PitchAlgorithm> names[] = {
        {"RAPT", PitchAlgorithm::RAPT},   {"SWIPE", PitchAlgorithm::SWIPE},     {"REAPER", PitchAlgorithm::REAPER},
        {"DIO", PitchAlgorithm::DIO},     {"Harvest", PitchAlgorithm::Harvest},
    };
    for (const auto &[text, algorithm] : names)
        if (name == QLatin1String(text))
            return algorithm;
    return std::nullopt;
}

// Exact match as in trackerNamed(); there is no default format, so a misspelt name ends the
// extraction in pitchInput().
std::optional<PitchOutputFormat> formatNamed(const QString &name)
{
    if (name == QLatin1String("PITCH"))
        return PitchOutputFormat::PITCH;
    if (name == QLatin1String("F0"))
        return PitchOutputFormat::F0;
    if (name == QLatin1String("LOG_F0"))
        return PitchOutputFormat::LOG_F0;
    return std::nullopt;
}

// Built only once the samples are there and both names are resolved, so whoever holds one needs no
// further checks. It owns the samples, which are moved in and not copied.
struct PitchInput
{
    std::vector<double> samples;
    PitchAlgorithm tracker;
    PitchOutputFormat format;
};

// What a pitch slot extracts from, or nothing after the slot's warning.
std::optional<PitchInput> pitchInput(const QString &slot, std::optional<std::vector<double>> samples,
                                     const QString &algorithm, const QString &outputFormat)
{
    // analysedSamples() has logged the reason already, so no second warning is written.
    if (!samples)
        return std::nullopt;
    const auto tracker = trackerNamed(algorithm);
    if (!tracker) {
        QLOG_AS(Warning, slot) << "Unknown algorithm:" << algorithm;
        return std::nullopt;
    }
    const auto format = formatNamed(outputFormat);
    if (!format) {
        QLOG_AS(Warning, slot) << "Unknown output format:" << outputFormat;
        return std::nullopt;
    }
    return PitchInput{std::move(*samples), *tracker, *format};
}

// An alignment stream from what the interface passes: with `frames`, a
// FeatureFrames object or a list of frames (lists of numbers); otherwise a
// contour or number list, one value a frame.
CDTWService::Stream streamOf(const QVariant &value, bool frames)
{
    // Each number becomes a frame of one value, which gives contours and spectra the same shape
    // for the aligner: the list 5, 6, 7 becomes three frames of width 1.
    if (!frames) {
        CDTWService::Stream stream;
        for (double number : toValues(value.toList()))
            stream.push_back({number});
        return stream;
    }
    // A variant that holds a list yields a null object pointer, and qobject_cast passes null
    // through, so lists fall to toFrames() below.
    if (const auto *packedFrames = qobject_cast<const FeatureFrames *>(value.value<QObject *>()))
        return packedFrames->frames();
    return toFrames(value);
}

// Frames as a FeatureFrames object, or null when there are none.
QObject *packed(std::vector<std::vector<double>> frames)
{
    // No parent is passed. When QML receives a parentless object from an invokable method, its
    // engine takes ownership and collects it. Callers have to expect null, which is how a refused
    // or failed extraction arrives.
    return frames.empty() ? nullptr : new FeatureFrames(std::move(frames));
}

// An analysis argument held to its setting's range, with one line when it
// had to be.
template <typename T>
T saneArgument(const QString &slot, const char *name, T value)
{
    // The check runs in double so that one function serves int and double arguments; an int
    // survives the trip exactly. `problem` stays empty when the value was within its range.
    std::string problem;
    const double sane = SettingRanges::clampArgument(name, static_cast<double>(value), problem);
    // The number is printed with the fewest digits that still read back as the same value, so one
    // just outside a limit does not look equal to it in the log.
    if (!problem.empty())
        QLOG_AS(Warning, slot) << qPrintable(QStringLiteral("Argument %1 = %2 %3")
                                                 .arg(QLatin1String(name))
                                                 .arg(QString::number(static_cast<double>(value), 'g',
                                                                      QLocale::FloatingPointShortest))
                                                 .arg(QString::fromStdString(problem)));
    // For an int argument the cast drops any fraction of the held value.
    return static_cast<T>(sane);
}

// Counts are at the analysis rate, so callers pass AnalysisInput::analysedLength() and not a count
// at the file's own rate.
double seconds(std::uint64_t samples)
{
    return static_cast<double>(samples) / AnalysisInput::kRate;
}

// A length [s] over its limit [s] as two texts that differ: the limit to
// two decimals at most, rounded down, and the length with the limit's
// decimals or as many more as it takes to read larger ("240.01" against
// "240", not "240" twice; "46.9" against "46.8", not "47").
std::pair<QString, QString> lengthOverLimit(double length, double limit)
{
    // Rounding down keeps the text from promising a length that would be refused. The 1e-6 makes
    // up for products that land just under a whole number: 0.29 * 100 comes out as
    // 28.999999999999996, which would otherwise be shown as 0.28.
    const double shownLimit = std::floor(limit * 100.0 + 1e-6) / 100.0;
    const auto text = [](double value, int decimals) {
        QString shown = QString::number(value, 'f', decimals);
        // Zeros are cut only behind a decimal point. "240.00" becomes "240." and then "240", while
        // a plain "240" must not shrink to "24".
        if (shown.contains(QLatin1Char('.'))) {
            while (shown.endsWith(QLatin1Char('0')))
                shown.chop(1);
            if (shown.endsWith(QLatin1Char('.')))
                shown.chop(1);
        }
        return shown;
    };
    const QString limitText = text(shownLimit, 2);
    const qsizetype point = limitText.indexOf(QLatin1Char('.'));
    // The search starts at the limit's own number of decimals: "46.8" has four characters with the
    // point at index 2, so 4 - 2 - 1 = 1, and "240" starts at 0.
    int decimals = point < 0 ? 0 : static_cast<int>(limitText.size() - point - 1);
    // Adds decimals until the rounded length exceeds the shown limit. For 240.01 against 240, zero
    // and one decimal both round to 240, two give 240.01 and end the loop. Four decimals are the
    // most it goes to.
    while (decimals < 4) {
        const double scale = std::pow(10.0, decimals);
        if (std::round(length * scale) / scale > shownLimit)
            break;
        ++decimals;
    }
    return {text(length, decimals), limitText};
}

// Draws a stream as index against the first value of each frame, so a spectrum is represented by
// its first bin: the frame 5, 7, 9 at index 3 becomes the point (3, 5). An empty frame is drawn at
// 0, which keeps one point for every frame.
QVariantList streamPoints(const CDTWService::Side &side)
{
    QVariantList streams;
    for (const CDTWService::Stream &stream : side) {
        QVariantList points;
        points.reserve(static_cast<qsizetype>(stream.size()));
        for (std::size_t f = 0; f < stream.size(); ++f)
            points.append(QPointF(static_cast<double>(f), stream[f].empty() ? 0.0 : stream[f].front()));
        QLOG_AS(Debug, QStringLiteral("getDP")) << "stream size=" << static_cast<qsizetype>(stream.size())
                                                << ", points size=" << points.size();
        // The explicit QVariant keeps the points together as one element. Appending the bare list
        // would pick QList's overload for lists and run all streams into one.
        streams.append(QVariant(points));
    }
    return streams;
}

} // namespace

WavFileApi::WavFileApi(QObject *parent)
    : QObject(parent)
{
    // The interface receives opened files as WaveFile handles.
    qRegisterMetaType<WaveFile *>();
}

// Handles are bare pointers to files held in m_files, so they must not be followed once this
// object is gone.
WavFileApi::~WavFileApi() = default;

// Compares the handle by address with the files held here and does not look inside it, so a
// pointer to something already destroyed is turned down without being followed. Null is returned
// silently for a variant without a file and with a warning for a handle from elsewhere; callers
// must test for it.
const WaveFile *WavFileApi::fileOf(const QVariant &waveFile) const
{
    const WaveFile *file = waveFile.value<WaveFile *>();
    if (!file)
        return nullptr;
    const auto owned = std::any_of(m_files.begin(), m_files.end(),
                                   [file](const OpenFile &open) { return open.file.get() == file; });
    if (owned)
        return file;
    QLOG_WARNING << "WaveFile handle was not opened by this WavFileApi";
    return nullptr;
}

// Looks the track up by file and key, with the lambda as the way to compute it. The samples are
// not part of the key, the file stands for them, so every other input of getPitch() has to be in
// the key or two different tracks would be taken for one. The format is fixed to F0; callers
// convert with PitchService::inFormat(), which lets one track serve all formats.
std::shared_ptr<const std::vector<double>> WavFileApi::f0Track(const WaveFile *file,
                                                               const std::vector<double> &samples,
                                                               const ExtractionMemo::F0Key &key)
{
    return m_memo.f0(file, key, [&] {
        return PitchService().getPitch(samples, key.tracker, key.frameShift, key.sampleRate, key.minF0, key.maxF0,
                                       key.voicingThreshold, PitchOutputFormat::F0);
    });
}

// `logged` carries the figures for the log, `shown` the translated sentence for the user. The log
// line is written on every refusal, but the signal goes out only when the sentence differs, so
// repeating a refusal does not stir the interface again.
void WavFileApi::refuse(const QString &slot, const QString &logged, const QString &shown)
{
    QLOG_AS(Warning, slot) << qPrintable(logged);
    if (m_analysisError == shown)
        return;
    m_analysisError = shown;
    emit analysisErrorChanged();
}

// Called when a bounds check has passed. The extraction slots do not call it, so a text they put
// up outlasts their next success.
void WavFileApi::clearAnalysisError()
{
    if (m_analysisError.isEmpty())
        return;
    m_analysisError.clear();
    emit analysisErrorChanged();
}

// Holds an alignment to two limits: the number of frame pairs, and that number times the values
// compared in each pair. A lesson of 1000 frames and a take of 2000 make 2,000,000 pairs; with two
// contours and a spectrum of 513 bins the width is 515, which makes 1,030,000,000 values. The
// caller supplies the pair limit because the two aligners used here have different ones. A side
// without streams counts as zero frames and passes.
bool WavFileApi::alignmentFits(const QString &slot, const CDTWService::Side &lesson, const CDTWService::Side &take,
                               double maxPairs)
{
    // Streams of one side may differ in length, for instance amplitude and pitch taken at
    // different shifts, so the longest one stands for the side.
    const auto longest = [](const CDTWService::Side &side) {
        std::size_t frames = 0;
        for (const CDTWService::Stream &stream : side)
            frames = std::max(frames, stream.size());
        return static_cast<double>(frames);
    };
    // The width is read from the first frame of each lesson stream, which takes the stream's other
    // frames to be as wide.
    double width = 0.0;
    for (const CDTWService::Stream &stream : lesson)
        width += stream.empty() ? 0.0 : static_cast<double>(stream.front().size());
    // The product is formed in double, where large frame counts cannot wrap around.
    const double pairs = longest(lesson) * longest(take);
    if (pairs <= maxPairs && pairs * width <= kMaxPairValues)
        return true;
    refuse(slot,
           QStringLiteral("Refused to align %1 x %2 frames of %3 values")
               .arg(longest(lesson))
               .arg(longest(take))
               .arg(width),
           tr("The take is too long to compare with this lesson."));
    return false;
}

// Called from the handlers of function try blocks, which can no longer see the body's local
// variables; that is why the slot's name is given again as a literal. The result type follows from
// `empty`, except for null pointers, where the caller has to name it: nullptr alone would deduce
// std::nullptr_t.
template <typename Result>
Result WavFileApi::outOfMemory(const char *slot, Result empty)
{
    refuse(QString::fromLatin1(slot), QStringLiteral("Not enough memory; the result is empty"),
           tr("There is not enough memory to analyse this recording."));
    return empty;
}

// formatOf() reports trouble through `refusal`; the format it returns is to be used only while
// that text is empty.
std::optional<AnalysisInput::Format> WavFileApi::convertibleFormat(const QString &slot, const WaveFile *file)
{
    std::string refusal;
    const AnalysisInput::Format format = AnalysisInput::formatOf(file, refusal);
    if (!refusal.empty()) {
        refuse(slot, QStringLiteral("Refused a file that cannot be converted for analysis: %1")
                         .arg(QString::fromStdString(refusal)),
               tr("This file cannot be analysed: only PCM WAV files of up to 8 channels with 8, 16, 24 or 32-bit "
                  "samples are supported."));
        return std::nullopt;
    }
    return format;
}

// Runs the checks from cheap to costly: handle, format, length, and only then the samples, so an
// overlong recording is refused before its audio is read into memory. An unusable format or length
// goes to the user through refuse(), while a missing file or a file without data is only logged.
std::optional<std::vector<double>> WavFileApi::analysedSamples(const QString &slot, const WaveFile *file,
                                                               double frameShift)
{
    if (!file) {
        QLOG_AS(Warning, slot) << "WaveFile is null";
        return std::nullopt;
    }
    const std::optional<AnalysisInput::Format> format = convertibleFormat(slot, file);
    if (!format)
        return std::nullopt;
    const std::uint64_t length = AnalysisInput::analysedLength(*format);
    // Held to its range here as well, because getWaveData() passes a shift it has not checked. A
    // value already within the range comes through unchanged and without a log line.
    const double shift = saneArgument(slot, "frameShift", frameShift);
    // One frame for every `shift` samples: 480,000 samples at a shift of 240 make 2000 frames.
    const double frames = static_cast<double>(length) / shift;
    if (frames > kMaxFramesPerFile || seconds(length) > kMaxSecondsPerFile) {
        // Puts both limits into seconds and shows the one that bites first. The frame limit grows
        // with the shift: halving the shift doubles the frames per second and so halves the
        // seconds allowed.
        const double limit = std::min(kMaxSecondsPerFile, kMaxFramesPerFile * shift / AnalysisInput::kRate);
        const auto [lengthText, limitText] = lengthOverLimit(seconds(length), limit);
        refuse(slot,
               QStringLiteral("Refused %1 s of audio: %2 frames, more than %3")
                   .arg(seconds(length))
                   .arg(frames)
                   .arg(kMaxFramesPerFile),
               tr("The recording is too long to analyse (%1\u00a0s; at most %2\u00a0s).").arg(lengthText, limitText));
        return std::nullopt;
    }
    AnalysisInput::Samples samples = AnalysisInput::read(file);
    if (samples.values.empty()) {
        QLOG_AS(Warning, slot) << "No wave data found";
        return std::nullopt;
    }
    // A member of a local variable is not moved on return by itself; without std::move the whole
    // recording would be copied.
    return std::move(samples.values);
}

// Returns the lesson's length and not just a yes, because the take's limit is worked out from it.
// Every way to fail goes through refuse(), so an unusable lesson always leaves a text for the
// user.
std::optional<double> WavFileApi::lessonSecondsIfUsable(const QString &slot, const WaveFile *lesson,
                                                       const AnalysisBounds &bounds)
{
    if (!lesson) {
        refuse(slot, QStringLiteral("The lesson could not be opened"),
               tr("This lesson cannot be read: its file is empty or damaged. Choose another lesson."));
        return std::nullopt;
    }
    const std::optional<AnalysisInput::Format> format = convertibleFormat(slot, lesson);
    if (!format)
        return std::nullopt;
    const double lessonSeconds = seconds(AnalysisInput::analysedLength(*format));
    // A length of zero would slip under the upper limit below, so it has to be caught on its own.
    if (!(lessonSeconds > 0.0)) {
        refuse(slot, QStringLiteral("The lesson holds no samples"),
               tr("This lesson cannot be read: its file is empty or damaged. Choose another lesson."));
        return std::nullopt;
    }
    // A lesson of exactly the limit is accepted; the comparison is strict.
    if (lessonSeconds > bounds.lessonLimit()) {
        const auto [lengthText, limitText] = lengthOverLimit(lessonSeconds, bounds.lessonLimit());
        refuse(slot,
               QStringLiteral("Refused a lesson of %1 s (at most %2 s)").arg(lessonSeconds).arg(bounds.lessonLimit()),
               tr("This lesson is too long to compare a take with (%1\u00a0s; at most %2\u00a0s). Choose a shorter lesson.")
                   .arg(lengthText, limitText));
        return std::nullopt;
    }
    return lessonSeconds;
}

// Lets the interface test a lesson before there is a take. It shares lessonSecondsIfUsable() with
// checkAnalysisBounds(), so both judge a lesson alike.
bool WavFileApi::checkLessonBounds(const QVariant &lesson)
try {
    const QString slot = QStringLiteral("checkLessonBounds");
    // The settings are loaded on each call, so a change to them counts from the next check on.
    const AnalysisBounds bounds(Settings::loadSettings());
    if (!lessonSecondsIfUsable(slot, lesson.isValid() ? fileOf(lesson) : nullptr, bounds))
        return false;
    // Removes the text an earlier, unusable lesson may have left.
    clearAnalysisError();
    return true;
} catch (const std::bad_alloc &) {
    return outOfMemory("checkLessonBounds", false);
}

// Judges the lesson first, since the take's limit depends on its length, and then measures the
// take from its format without reading the samples. The error text is cleared only when both have
// passed, so a failed check leaves its reason standing.
bool WavFileApi::checkAnalysisBounds(const QVariant &lesson, const QVariant &take)
try {
    const QString slot = QStringLiteral("checkAnalysisBounds");
    const AnalysisBounds bounds(Settings::loadSettings());
    const std::optional<double> lessonSeconds =
        lessonSecondsIfUsable(slot, lesson.isValid() ? fileOf(lesson) : nullptr, bounds);
    if (!lessonSeconds)
        return false;
    const WaveFile *takeFile = fileOf(take);
    if (!takeFile) {
        // A missing take is logged and puts up no text, unlike a missing lesson.
        QLOG_AS(Warning, slot) << "WaveFile is null";
        return false;
    }
    const std::optional<AnalysisInput::Format> takeFormat = convertibleFormat(slot, takeFile);
    if (!takeFormat)
        return false;
    const double takeSeconds = seconds(AnalysisInput::analysedLength(*takeFormat));
    // The limit belongs to this pair: the same take may fit one lesson and be too long for
    // another.
    const double limit = bounds.takeLimit(*lessonSeconds);
    if (takeSeconds > limit) {
        const auto [lengthText, limitText] = lengthOverLimit(takeSeconds, limit);
        refuse(slot,
               QStringLiteral("Refused a take of %1 s against a lesson of %2 s (at most %3 s)")
                   .arg(takeSeconds)
                   .arg(*lessonSeconds)
                   .arg(limit),
               tr("The take is too long to compare with this lesson (%1\u00a0s; at most %2\u00a0s).")
                   .arg(lengthText, limitText));
        return false;
    }
    clearAnalysisError();
    return true;
} catch (const std::bad_alloc &) {
    return outOfMemory("checkAnalysisBounds", false);
}

// Converts the lesson's samples to seconds, asks for the take's limit and converts that back to
// samples; a negative count is treated as zero. The 1e-6 counters floor(): for a limit of 46.8 s
// at a rate of 48,000, a product that came out a hair under 2,246,400 would otherwise lose a
// sample.
int WavFileApi::takeSampleLimit(int lessonSamples) const
{
    // The one rule of checkAnalysisBounds: a take ended here is compared.
    const double rate = AudioApi::kSampleRate;
    const AnalysisBounds bounds(Settings::loadSettings());
    // Limits are whole tenths of a second: a whole number of samples, but
    // for the rounding of the tenth itself.
    return static_cast<int>(std::floor(bounds.takeLimit(std::max(lessonSamples, 0) / rate) * rate + 1e-6));
}

// Gives the same handle for a file that has not changed since it was opened. That matters beyond
// the saved reading, because m_memo files its results under the WaveFile pointer and a new handle
// would start without any.
QVariant WavFileApi::openWavFile(const QString &filePath)
try {
    QLOG_DEBUG << "Start: openWavFile - filePath=" << filePath;
    // QDir::filePath() joins a relative path to the data directory and returns an absolute one as
    // it is.
    const QString path = QDir(Settings::getAppDataDir()).filePath(filePath);
    const QFileInfo info(path);
    const QDateTime modified = info.lastModified();
    for (const OpenFile &open : m_files) {
        // Size and modification time together stand for the content. A file that was rewritten is
        // opened anew while its old entry stays, so handles given out earlier remain usable;
        // isFile() keeps a deleted file from being answered from memory.
        if (open.path == path && info.isFile() && open.size == info.size() && open.modified == modified) {
            QLOG_DEBUG << "Finish: openWavFile - path=" << path << ", success=" << true;
            return handle(open.file.get());
        }
    }
    WaveFilePtr file = waveOpenFile(path.toStdString());
    // Taken before the move below, which leaves `file` empty. When m_files grows it moves the
    // owning pointers and not the WaveFile objects, so handles stay valid.
    WaveFile *opened = file.get();
    // A failed open is not stored, so the next call tries the disk again.
    if (file)
        m_files.push_back({path, info.size(), modified, std::move(file)});
    QLOG_DEBUG << "Finish: openWavFile - path=" << path << ", success=" << (opened != nullptr);
    return handle(opened);
} catch (const std::bad_alloc &) {
    return outOfMemory("openWavFile", QVariant{});
}

QVariantList WavFileApi::getCuePoints(const QVariant &waveFile)
try {
    QLOG_DEBUG << "Start: getCuePoints";
    const std::vector<CuePointData> cues = AnalysisInput::cuePoints(fileOf(waveFile));
    QLOG_INFO << "Found" << static_cast<qsizetype>(cues.size()) << "cue points";
    QVariantList maps;
    for (const CuePointData &cue : cues) {
        QLOG_DEBUG << "Cue Point" << ": ID=" << cue.id << "Label=" << QString::fromStdString(cue.label)
                   << "Position=" << cue.position << "Length=" << cue.length << "Type=" << static_cast<int>(cue.type);
        QVariantMap map = toCueMap(cue, true);
        maps.append(map);
    }
    QLOG_DEBUG << "Finish: getCuePoints - count=" << maps.size();
    return maps;
} catch (const std::bad_alloc &) {
    return outOfMemory("getCuePoints", QVariantList{});
}

// Runs getPitch() with the stored settings, so scoring does not depend on what an analysis view
// has chosen. The format is fixed to PITCH, the contour is normalized and all of it is kept, not
// just the nuclei.
QVariantList WavFileApi::getScoringPitch(const QVariant &waveFile)
try {
    const AppSettings s = Settings::loadSettings();
    return getPitch(waveFile, QString::fromStdString(s.algorithm), s.frameShift, s.sampleRate, s.minF0, s.maxF0,
                    s.voicingThreshold, QStringLiteral("PITCH"), QString::fromStdString(s.pitchNormalization),
                    QString::fromStdString(s.pitchInterpolationType), QString::fromStdString(s.pitchSmoothing),
                    s.pitchSmoothingWindowSize, s.pitchGaussianSmoothingSigma, s.pitchSplineSmoothingPenalty, true,
                    false);
} catch (const std::bad_alloc &) {
    return outOfMemory("getScoringPitch", QVariantList{});
}

// Decides by the longest unbroken voiced stretch: 40 voiced frames at a shift of 240.5 and a rate
// of 48,000 count as 40 * 240 / 48,000 = 0.2 s, which is then held against kShortestSungNote. A
// recording that cannot be analysed gives false as well, so false does not prove silence.
bool WavFileApi::holdsSinging(const QVariant &waveFile)
try {
    const QString slot = QStringLiteral("holdsSinging");
    const AppSettings s = Settings::loadSettings();
    const WaveFile *file = fileOf(waveFile);
    // The track the scoring pitch is made of, so that it is extracted once.
    const double frameShift = saneArgument(slot, "frameShift", s.frameShift);
    const std::optional<PitchInput> input = pitchInput(slot, analysedSamples(slot, file, frameShift),
                                                       QString::fromStdString(s.algorithm), QStringLiteral("PITCH"));
    // The rate is a divisor further down, so zero and negative values end here.
    if (!input || s.sampleRate <= 0.0)
        return false;
    // This key has to agree field by field with the one getPitch() builds from the same settings.
    // That is why the shift was held to its range first: an unclamped one would make a different
    // key and a second extraction.
    const auto f0 = f0Track(file, input->samples,
                            {input->tracker, frameShift, s.sampleRate, s.minF0, s.maxF0, s.voicingThreshold});
    // The tracker steps by the shift's whole part.
    const double longest =
        static_cast<double>(PitchService::longestVoicedRun(*f0)) * std::trunc(frameShift) / s.sampleRate;
    QLOG_DEBUG << "holdsSinging - longest voiced stretch" << longest << "s";
    return longest >= kShortestSungNote;
} catch (const std::bad_alloc &) {
    return outOfMemory("holdsSinging", false);
}

// Uses the stored settings for interpolation and smoothing, but fixed segment lengths: 50, 100 and
// 50 points go in as pLength, nLength and tLength. Curves to be scored against each other are
// therefore laid out on the same grid.
QVariantMap WavFileApi::getScoringUMP(const QVariantList &pitch, const QVariantList &referenceCuePoints,
                                      int referenceWaveSize)
try {
    const AppSettings s = Settings::loadSettings();
    return getUMP(pitch, referenceCuePoints, 50, 100, 50, referenceWaveSize,
                  QString::fromStdString(s.pitchInterpolationType), QString::fromStdString(s.umpSmoothing),
                  s.umpSmoothingWindowSize, s.umpGaussianSmoothingSigma, s.umpSplineSmoothingPenalty, true, false);
} catch (const std::bad_alloc &) {
    return outOfMemory("getScoringUMP", QVariantMap{});
}

QVariantList WavFileApi::getWaveData(const QVariant &waveFile, bool normalized)
try {
    QLOG_DEBUG << "Start: getWaveData - normalized=" << normalized;
    const WaveFile *file = fileOf(waveFile);
    // Stays empty when analysedSamples() refuses the recording; the steps below then run on an
    // empty vector.
    std::vector<double> samples;
    // The waveform is bounded as an analysis at the default frame shift.
    if (!file)
        samples = WavFileService::readWaveData(file);
    else if (std::optional<std::vector<double>> read =
                 analysedSamples(QStringLiteral("getWaveData"), file, AppSettings{}.frameShift))
        samples = std::move(*read);
    if (normalized)
        samples = VectorUtils::normalizeFromTo(0.0, 1.0, samples);
    QVariantList points = toContourList(samples);
    QLOG_DEBUG << "Finish: getWaveData - size=" << points.size();
    return points;
} catch (const std::bad_alloc &) {
    return outOfMemory("getWaveData", QVariantList{});
}

// Builds the contour in a fixed order: F0 track, requested format, optional cut to the nuclei,
// interpolation, smoothing, the extra pass for LOG_F0, normalization. Gaps are filled before
// smoothing so that missing frames are not averaged into their neighbours, and scaling comes last
// because the earlier steps move the lowest and highest values. The steps from interpolation on
// are skipped when the contour is empty.
QVariantList WavFileApi::getPitch(const QVariant &waveFile, const QString &algorithm, double frameShift,
                                  double sampleRate, double minF0, double maxF0, double voicingThreshold,
                                  const QString &outputFormat, const QString &normalizationMode,
                                  const QString &pitchInterpolationType, const QString &pitchSmoothing,
                                  int pitchSmoothingWindowSize, double pitchGaussianSmoothingSigma,
                                  double pitchSplineSmoothingPenalty, bool normalized, bool useOnlyN)
try {
    QLOG_DEBUG << "Start: getPitch - algorithm=" << algorithm << ", frameShift=" << frameShift
               << ", sampleRate=" << sampleRate << ", minF0=" << minF0 << ", maxF0=" << maxF0
               << ", voicingThreshold=" << voicingThreshold << ", outputFormat=" << outputFormat
               << ", normalizationMode=" << normalizationMode << ", interpolation=" << pitchInterpolationType
               << ", smoothing=" << pitchSmoothing << ", smoothingWindow=" << pitchSmoothingWindowSize
               << ", sigma=" << pitchGaussianSmoothingSigma << ", penalty=" << pitchSplineSmoothingPenalty
               << ", normalized=" << normalized << ", useOnlyN=" << useOnlyN;
    const QString slot = QStringLiteral("getPitch");
    const WaveFile *file = fileOf(waveFile);
    // Held to its range before anything uses it, so that the length check, the memo's key and the
    // cut to the nuclei all work with one value.
    frameShift = saneArgument(slot, "frameShift", frameShift);
    const std::optional<PitchInput> input =
        pitchInput(slot, analysedSamples(slot, file, frameShift), algorithm, outputFormat);
    if (!input)
        return {};
    const PitchOutputFormat format = input->format;

    // The pointer returned by f0Track() lives to the end of this statement, long enough for the
    // converted values to reach `pitch`. The shared track is const, so later steps change this
    // contour and not what other slots will get.
    std::vector<double> pitch = PitchService::inFormat(
        *f0Track(file, input->samples, {input->tracker, frameShift, sampleRate, minF0, maxF0, voicingThreshold}),
        format);
    // LOG_F0 is left whole even when useOnlyN is set.
    if (useOnlyN && format != PitchOutputFormat::LOG_F0) {
        PitchService service;
        std::vector<CuePointData> nuclei = AnalysisInput::cuePoints(file);
        std::erase_if(nuclei, [](const CuePointData &cue) { return cue.type != NUCLEUS; });
        // A file without nucleus cues keeps its full contour; cutting to an empty list of sectors
        // would have nothing to keep.
        if (!nuclei.empty())
            pitch = service.keepCuePointSectors(pitch, nuclei, frameShift, sampleRate);
    }
    if (!pitch.empty()) {
        const std::string interpolation = pitchInterpolationType.toStdString();
        if (interpolationNamed(interpolation) != InterpolationMethod::None)
            pitch = VectorUtils::interpolateMissingFrames(interpolation, pitch, true, true);
        const std::string smoothing = pitchSmoothing.toStdString();
        // Tested again because the contour has been replaced by the interpolated one. Only the
        // name that stands for None skips smoothing; a name that is not recognised is not equal to
        // None and is handed on.
        if (!pitch.empty() && smoothingNamed(smoothing) != SmoothingMethod::None)
            pitch = VectorUtils::smoothWith(smoothing, pitch, pitchSmoothingWindowSize, pitchGaussianSmoothingSigma,
                                            pitchSplineSmoothingPenalty, true);
    }
    if (!pitch.empty() && format == PitchOutputFormat::LOG_F0) {
        // The log pitch serves as a mask of the voiced stretches, so it is
        // smoothed hard, by the settings of the moment, and may be made binary.
        const AppSettings settings = Settings::loadSettings();
        QLOG_DEBUG << "Applying smoothing to LOG_F0 pitch data";
        // The threshold is passed only when the settings ask for a binary mask; std::nullopt
        // leaves the smoothed values as they are.
        pitch = VectorUtils::smoothLogPitch(pitch, settings.pitchLogSmoothingWindowSize,
                                            settings.pitchLogSmoothingMovingAverageSize,
                                            settings.transformPitchLogToBinary
                                                ? std::optional(settings.transformPitchLogThreshold)
                                                : std::nullopt);
    }
    if (!pitch.empty()) {
        // An unknown mode does not end the call: normalizePitch() receives an empty optional and
        // the contour is still returned.
        const std::optional<PitchNormalization> mode = pitchNormalizationNamed(normalizationMode.toStdString());
        if (!mode)
            QLOG_WARNING << "Unknown normalization mode:" << normalizationMode << ", scaling the contour to 0..1";
        pitch = VectorUtils::normalizePitch(pitch, mode, normalized);
    }
    QVariantList points = toContourList(pitch);
    QLOG_DEBUG << "Finish: getPitch - size=" << points.size();
    return points;
} catch (const std::bad_alloc &) {
    return outOfMemory("getPitch", QVariantList{});
}

// Gets the curve from UMPService, scales it, optionally reduces it to the nuclei and returns it
// with two sets of cue points: "cuePoints" are placed on the curve, "waveCuePoints" keep the
// positions the service returned. Both are made from result.cuePoints, so entry i of one belongs
// to entry i of the other.
QVariantMap WavFileApi::getUMP(const QVariantList &pitch, const QVariantList &cuePoints, int pLength, int nLength,
                               int tLength, int waveDataSize, const QString &pitchInterpolationType,
                               const QString &umpSmoothing, int umpSmoothingWindowSize,
                               double umpGaussianSmoothingSigma, double umpSplineSmoothingPenalty, bool normalized,
                               bool useOnlyN)
try {
    QLOG_DEBUG << "Start: getUMP - pitch.size=" << pitch.size() << ", cuePoints.size=" << cuePoints.size()
               << ", pLength=" << pLength << ", nLength=" << nLength << ", tLength=" << tLength
               << ", waveDataSize=" << waveDataSize << ", interpolation=" << pitchInterpolationType
               << ", umpSmoothing=" << umpSmoothing << ", normalized=" << normalized << ", useOnlyN=" << useOnlyN;
    const std::vector<double> values = toValues(pitch);
    QLOG_DEBUG << "  Converted pitch vector size:" << static_cast<qsizetype>(values.size());
    const std::vector<CuePointData> cues = toCuePoints(cuePoints);
    for (const CuePointData &cue : cues)
        QLOG_DEBUG << "  Cue point" << cue.id << ":" << "position=" << cue.position << "length=" << cue.length
                   << "label=" << QString::fromStdString(cue.label);

    QLOG_DEBUG << "  Calling UMPService::getUMP...";
    const std::string interpolation = pitchInterpolationType.toStdString();
    const UMPResult result =
        UMPService::getUMP(interpolation, values, cues, pLength, nLength, tLength, waveDataSize,
                           umpSmoothing.toStdString(), umpSmoothingWindowSize, umpGaussianSmoothingSigma,
                           umpSplineSmoothingPenalty);
    QLOG_DEBUG << "  UMP result size:" << static_cast<qsizetype>(result.ump.size());
    std::vector<double> ump = result.ump;
    // Scaling comes before the cut to the nuclei, so the range is set by the whole curve and a
    // nucleus keeps its height relative to the rest. nucleiOnly() is told whether the curve was
    // scaled.
    if (normalized)
        ump = VectorUtils::normalizeFromTo(0.0, 1.0, ump);
    if (useOnlyN)
        ump = UMPService::nucleiOnly(ump, result.cuePoints, pLength, nLength, tLength, interpolation, normalized);

    QVariantList umpCues;
    QVariantList waveCues;
    // Running start of the next segment on the curve. Segments of 50, 100 and 50 points start at
    // 0, 50 and 150, and the one after them at 200.
    uint32_t position = 0;
    for (const CuePointData &cue : result.cuePoints) {
        const int length = UMPService::segmentLength(cue.type, pLength, nLength, tLength);
        // A copy, so that id, label and type carry over while position and length are replaced;
        // `cue` itself is still needed unchanged for waveCues.
        CuePointData onUmp = cue;
        onUmp.position = position;
        onUmp.length = static_cast<uint32_t>(length);
        position += static_cast<uint32_t>(length);
        umpCues.append(toCueMap(onUmp, true));
        QLOG_DEBUG << "  Modified cue point" << onUmp.id << ":" << "position=" << onUmp.position
                   << "length=" << onUmp.length;
        waveCues.append(toCueMap(cue, false));
        QLOG_DEBUG << "  Scaled cue point" << cue.id << ":" << "position=" << cue.position << "length=" << cue.length;
    }
    QVariantMap map{{QStringLiteral("ump"), toContourList(ump)},
                    {QStringLiteral("cuePoints"), umpCues},
                    {QStringLiteral("waveCuePoints"), waveCues}};
    QLOG_DEBUG << "  UMP data points created:" << static_cast<qsizetype>(ump.size());
    QLOG_DEBUG << "Finish: getUMP - result.keys=" << map.keys();
    return map;
} catch (const std::bad_alloc &) {
    return outOfMemory("getUMP", QVariantMap{});
}

// The common body of the four spectrum and cepstrum slots, which differ in `cepstrum`, the name
// used in the log and the form of the result. It holds the arguments to their ranges, reads the
// samples, checks the size of the matrix, gets the F0 track and then the envelope, and derives the
// cepstrum from that when asked. Every failure returns an empty matrix. Memory errors are not
// caught here but in the calling slots.
std::vector<std::vector<double>> WavFileApi::spectral(const char *slot, bool cepstrum, const QVariant &waveFile,
                                                      int fftLength, int frameShift, double sampleRate, int numOrder,
                                                      const QString &algorithm, double minF0, double maxF0,
                                                      double voicingThreshold, bool f0Refinement, bool normalized)
{
    const QString function = QString::fromLatin1(slot);
    // One start line for every spectrum and cepstrum slot, as given (before
    // the arguments are held to their ranges).
    const QString order = cepstrum ? QStringLiteral(", numOrder=%1").arg(numOrder) : QString();
    QLOG_AS(Debug, function) << qPrintable(QStringLiteral("Start: %1 - fftLength=%2, frameShift=%3, sampleRate=%4%5, "
                                                          "algorithm=%6, minF0=%7, maxF0=%8, voicingThreshold=%9, ")
                                               .arg(function)
                                               .arg(fftLength)
                                               .arg(frameShift)
                                               .arg(sampleRate)
                                               .arg(order, algorithm)
                                               .arg(minF0)
                                               .arg(maxF0)
                                               .arg(voicingThreshold))
                             << "f0Refinement=" << f0Refinement << ", normalized=" << normalized;
    frameShift = saneArgument(function, "frameShift", frameShift);
    // The range is looked up by the setting's name, which is not always the parameter's name:
    // fftLength goes by "specFftLength".
    fftLength = saneArgument(function, "specFftLength", fftLength);
    // The spectrum slots pass 0 as the order; checking it there would test a value that plays no
    // part.
    if (cepstrum)
        numOrder = saneArgument(function, "cepstrNumOrder", numOrder);
    const std::optional<std::vector<double>> read = analysedSamples(function, fileOf(waveFile), frameShift);
    if (!read)
        return {};
    // A started frame counts as a whole one: 100,000 samples at a shift of 240 give 416.67, so 417
    // frames.
    const double frameCount = std::ceil(static_cast<double>(read->size()) / frameShift);
    // Values per frame: an FFT length of 1024 gives 513 bins, a cepstrum of order 24 gives 25
    // coefficients.
    const double width = cepstrum ? numOrder + 1 : fftLength / 2 + 1;
    // Checked before the large matrices are made. With 417 frames and an FFT length of 1024, that
    // is 417 * 513 = 213,921 values and 417 * 1024 = 427,008 transformed samples. The second limit
    // matters most for a cepstrum, whose result is narrow although every frame still goes through
    // the full transform.
    if (frameCount * width > kMaxMatrixValues || frameCount * fftLength > kMaxTransformedSamples) {
        refuse(function,
               QStringLiteral("Refused a matrix of %1 frames x %2 values (FFT length %3): more than %4 values or "
                              "%5 transformed samples")
                   .arg(frameCount)
                   .arg(width)
                   .arg(fftLength)
                   .arg(kMaxMatrixValues)
                   .arg(kMaxTransformedSamples),
               tr("The spectrum of this recording is too large to show: choose a smaller FFT length or a larger "
                  "frame shift."));
        return {};
    }
    const std::vector<double> &samples = *read;
    // Not null at this point: analysedSamples() returns nothing for a missing file.
    const WaveFile *file = fileOf(waveFile);
    auto tracker = trackerNamed(algorithm);
    if (!tracker) {
        QLOG_AS(Warning, function) << "Unknown algorithm:" << algorithm << ", defaulting to DIO";
        // The default goes into the key below, so such a call shares its track with calls that
        // name DIO themselves.
        tracker = PitchAlgorithm::DIO;
    }
    // The int shift converts to double exactly, so this key equals the one getPitch() makes for
    // the same whole shift, and both can use one track.
    const ExtractionMemo::F0Key f0Key{*tracker, static_cast<double>(frameShift), sampleRate, minF0, maxF0,
                                      voicingThreshold};
    const auto f0 = f0Track(file, samples, f0Key);
    // The envelope is computed along the F0 track, so without one there is nothing to go on with.
    if (f0->empty()) {
        QLOG_AS(Warning, function) << "F0 extraction failed";
        return {};
    }
    QLOG_AS(Debug, function) << "Extracted F0 vector size:" << static_cast<qsizetype>(f0->size());
    // Neither `cepstrum`, the order nor `normalized` is in the key, because none of them affects
    // the envelope. A cepstrum asked for after a spectrum with the same arguments can therefore
    // start from the same envelope.
    const auto envelope = m_memo.envelope(file, {f0Key, fftLength, frameShift, f0Refinement}, [&] {
        return SpecService().getSpec(samples, *f0, fftLength, frameShift, sampleRate, f0Refinement);
    });
    std::vector<std::vector<double>> frames;
    // For a spectrum this copies the shared envelope, and the scaling below works on the copy;
    // scaling the shared one would spoil it for the next caller.
    if (!envelope->empty())
        frames = cepstrum ? SpecService().cepstrumOf(*envelope, fftLength, numOrder) : *envelope;
    if (frames.empty()) {
        QLOG_AS(Warning, function) << (cepstrum ? "Cepstrum extraction returned empty result"
                                                : "Spectrum extraction returned empty result");
        return {};
    }
    // Moved in, since a second copy of a matrix this size would add to the peak of memory use.
    if (normalized)
        frames = VectorUtils::normalizeFromTo2D(0.0, 1.0, std::move(frames));
    QLOG_AS(Debug, function) << qPrintable(QStringLiteral("Finish: %1 - frames=").arg(function))
                             << static_cast<qsizetype>(frames.size());
    QLOG_AS(Debug, function) << (cepstrum ? "First frame coefficients=" : "First frame bins=")
                             << static_cast<qsizetype>(frames.front().size());
    return frames;
}

// Returns the spectrum as a list of lists that script code can walk through. getSpecFrames() is
// the lighter form for data that is only passed on to an alignment.
QVariantList WavFileApi::getSpec(const QVariant &waveFile, int fftLength, int frameShift, double sampleRate,
                                 const QString &algorithm, double minF0, double maxF0, double voicingThreshold,
                                 bool f0Refinement, bool normalized)
try {
    return toFrameList(spectral("getSpec", false, waveFile, fftLength, frameShift, sampleRate, 0, algorithm, minF0,
                                maxF0, voicingThreshold, f0Refinement, normalized));
} catch (const std::bad_alloc &) {
    return outOfMemory("getSpec", QVariantList{});
}

// Same spectrum as getSpec(), but wrapped in one FeatureFrames object. streamOf() recognises it,
// so the values can reach align() without becoming variants in between. Null means that there are
// no frames.
QObject *WavFileApi::getSpecFrames(const QVariant &waveFile, int fftLength, int frameShift, double sampleRate,
                                   const QString &algorithm, double minF0, double maxF0, double voicingThreshold,
                                   bool f0Refinement, bool normalized)
try {
    return packed(spectral("getSpecFrames", false, waveFile, fftLength, frameShift, sampleRate, 0, algorithm, minF0,
                           maxF0, voicingThreshold, f0Refinement, normalized));
} catch (const std::bad_alloc &) {
    return outOfMemory<QObject *>("getSpecFrames", nullptr);
}

// The frames hold numOrder + 1 values each, as the size check in spectral() reckons them.
QVariantList WavFileApi::getCepstr(const QVariant &waveFile, int fftLength, int frameShift, double sampleRate,
                                   int numOrder, const QString &algorithm, double minF0, double maxF0,
                                   double voicingThreshold, bool f0Refinement, bool normalized)
try {
    return toFrameList(spectral("getCepstr", true, waveFile, fftLength, frameShift, sampleRate, numOrder, algorithm,
                                minF0, maxF0, voicingThreshold, f0Refinement, normalized));
} catch (const std::bad_alloc &) {
    return outOfMemory("getCepstr", QVariantList{});
}

// The cepstrum as one object for align(), on the same terms as getSpecFrames(): null when nothing
// could be extracted.
QObject *WavFileApi::getCepstrFrames(const QVariant &waveFile, int fftLength, int frameShift, double sampleRate,
                                     int numOrder, const QString &algorithm, double minF0, double maxF0,
                                     double voicingThreshold, bool f0Refinement, bool normalized)
try {
    return packed(spectral("getCepstrFrames", true, waveFile, fftLength, frameShift, sampleRate, numOrder,
                           algorithm, minF0, maxF0, voicingThreshold, f0Refinement, normalized));
} catch (const std::bad_alloc &) {
    return outOfMemory<QObject *>("getCepstrFrames", nullptr);
}

// Aligns lesson and take by their spectra alone and bends `pitch` along the path found, to
// targetLength values. It uses DPService and needs all three inputs; align() is the way to combine
// several streams with weights.
QVariantList WavFileApi::getSpecDP(const QVariantList &patternSpectrum, const QVariantList &signalSpectrum,
                                   const QVariantList &pitch, int targetLength)
try {
    QLOG_DEBUG << "Start: getSpecDP - pattern.size=" << patternSpectrum.size()
               << ", signal.size=" << signalSpectrum.size() << ", pitch.size=" << pitch.size();
    if (patternSpectrum.isEmpty()) {
        QLOG_WARNING << "Pattern spectrum is empty";
        return {};
    }
    if (signalSpectrum.isEmpty()) {
        QLOG_WARNING << "Signal spectrum is empty";
        return {};
    }
    if (pitch.isEmpty()) {
        QLOG_WARNING << "Pitch data is empty";
        return {};
    }
    std::vector<double> warped;
    // An inner handler, so that the log can name the sizes involved. `warped` then stays empty and
    // the slot returns no points, without the user text that outOfMemory() would put up.
    try {
        // Each side holds a single stream, so the pair check sees the spectrum's own frame count
        // and width.
        CDTWService::Side lesson{toFrames(patternSpectrum)};
        CDTWService::Side take{toFrames(signalSpectrum)};
        // Must come before compute(), and has its own pair limit, separate from the one in
        // align().
        if (!alignmentFits(QStringLiteral("getSpecDP"), lesson, take, kMaxWholeMatrixPairs))
            return {};
        DPService service(std::move(lesson), std::move(take));
        service.compute();
        warped = service.applyPathToVector(toValues(pitch), targetLength);
    } catch (const std::bad_alloc &) {
        QLOG_CRITICAL << "Not enough memory to align" << patternSpectrum.size() << "x" << signalSpectrum.size()
                      << "spectrum frames";
    }
    QVariantList points = toContourList(warped);
    QLOG_DEBUG << "Finish: getSpecDP - path points=" << points.size();
    return points;
} catch (const std::bad_alloc &) {
    return outOfMemory("getSpecDP", QVariantList{});
}

// Gathers the separate arguments into two AlignmentSide values for align() and asks for the chart
// data too. The braces fill the fields by position: five of them are lists of the same type, so
// two swapped arguments would still compile and be compared under the wrong weight.
QVariantMap WavFileApi::getDP(const QVariantList &patternAmplitude, const QVariantList &patternAmplitudeDerivative,
                              const QVariantList &patternPitch, const QVariantList &patternPitchLog,
                              const QVariantList &patternPitchDerivative, const QVariant &patternSpectrum,
                              const QVariant &patternCepstrum, const QVariantList &signalAmplitude,
                              const QVariantList &signalAmplitudeDerivative, const QVariantList &signalPitch,
                              const QVariantList &signalPitchLog, const QVariantList &signalPitchDerivative,
                              const QVariant &signalSpectrum, const QVariant &signalCepstrum,
                              const QVariantList &pitchToTransform, const QVariantList &cuePointsToTransform)
try {
    return align("getDP", true,
                 {patternAmplitude, patternAmplitudeDerivative, patternPitch, patternPitchLog, patternPitchDerivative,
                  patternSpectrum, patternCepstrum},
                 {signalAmplitude, signalAmplitudeDerivative, signalPitch, signalPitchLog, signalPitchDerivative,
                  signalSpectrum, signalCepstrum},
                 pitchToTransform, cuePointsToTransform);
} catch (const std::bad_alloc &) {
    return outOfMemory("getDP", QVariantMap{});
}

// Does what getDP() does with each side given as a map, and leaves out the chart data. A missing
// key gives an invalid variant and hence an empty stream, which align() passes over when it is the
// lesson's.
QVariantMap WavFileApi::getScoringDP(const QVariantMap &lesson, const QVariantMap &take,
                                     const QVariantList &pitchToTransform, const QVariantList &cuePointsToTransform)
try {
    const auto side = [](const QVariantMap &streams) {
        const auto list = [&](const char *key) { return streams.value(QLatin1String(key)).toList(); };
        // The order is that of AlignmentSide's fields, not of the keys; note that the log pitch is
        // stored under "logPitch".
        return AlignmentSide{list("amplitude"), list("amplitudeDerivative"), list("pitch"), list("logPitch"),
                             list("pitchDerivative"), streams.value(QStringLiteral("spectrum")),
                             streams.value(QStringLiteral("cepstrum"))};
    };
    return align("getScoringDP", false, side(lesson), side(take), pitchToTransform, cuePointsToTransform);
} catch (const std::bad_alloc &) {
    return outOfMemory("getScoringDP", QVariantMap{});
}

// Finds the path between lesson and take and applies it to the take's pitch and the given cue
// points. The settings choose the streams and weights; the lesson is the template and the take the
// signal. The steps depend on each other: the streams are collected and checked for size before
// the service gets them, the path is computed, brought to pitch frames if there is a lesson pitch,
// and only then applied.
QVariantMap WavFileApi::align(const char *slot, bool forCharts, const AlignmentSide &lesson,
                              const AlignmentSide &take, const QVariantList &pitchToTransform,
                              const QVariantList &cuePointsToTransform)
{
    const QString function = QString::fromLatin1(slot);
    QLOG_AS(Debug, function) << qPrintable(QStringLiteral("Start: %1 - pattern data size=").arg(function))
                             << lesson.amplitude.size();
    // The warped pitch is the main result, so without one to warp no path is computed.
    if (pitchToTransform.isEmpty()) {
        QLOG_AS(Warning, function) << qPrintable(QStringLiteral("Input data is empty in %1").arg(function));
        return {};
    }
    const AppSettings s = Settings::loadSettings();

    // One row for each kind of stream, so that the loop below treats them alike. The two sides are
    // variants because a row may hold a list of numbers or a FeatureFrames object.
    struct Pair
    {
        // From the settings; a row that is off takes no part on either side.
        bool on;
        QVariant lesson;
        QVariant take;
        // Tells streamOf() how to read both variants: true for spectrum and cepstrum, whose frames
        // have many values.
        bool frames;
        // Travels with its stream, so a row that is dropped takes its weight along.
        double weight;
    };
    // The order matters: the first row that is on and present in the lesson becomes stream 0,
    // whose frames the path runs on. Log pitch and pitch stand first, so amplitude leads only when
    // all the rows above it are off or missing.
    const Pair pairs[] = {
        {s.dpUsePitchLog, lesson.pitchLog, take.pitchLog, false, s.dpPitchLogCoef},
        {s.dpUsePitch, lesson.pitch, take.pitch, false, s.dpPitchCoef},
        {s.dpUsePitchDerivative, lesson.pitchDerivative, take.pitchDerivative, false, s.dpPitchDerivativeCoef},
        {s.dpUseSpectrum, lesson.spectrum, take.spectrum, true, s.dpSpectrumCoef},
        {s.dpUseCepstrum, lesson.cepstrum, take.cepstrum, true, s.dpCepstrumCoef},
        {s.dpUseAmplitude, lesson.amplitude, take.amplitude, false, s.dpAmplitudeCoef},
        {s.dpUseAmplitudeDerivative, lesson.amplitudeDerivative, take.amplitudeDerivative, false,
         s.dpAmplitudeDerivativeCoef},
    };
    CDTWService::Side lessonStreams;
    CDTWService::Side takeStreams;
    std::vector<double> weights;
    for (const Pair &pair : pairs) {
        if (!pair.on)
            continue;
        CDTWService::Stream lessonStream = streamOf(pair.lesson, pair.frames);
        // A stream the lesson lacks is left out on both sides. With pitch and spectrum on and no
        // lesson spectrum, the alignment runs on pitch alone with dpPitchCoef as its only weight.
        if (lessonStream.empty())
            continue;
        // The three vectors grow together, so index i means the same stream in each; adding to one
        // alone would pair streams with foreign weights.
        lessonStreams.push_back(std::move(lessonStream));
        takeStreams.push_back(streamOf(pair.take, pair.frames));
        weights.push_back(pair.weight);
    }
    if (!alignmentFits(function, lessonStreams, takeStreams, kMaxFramePairs))
        return {};
    // Both masks stay empty unless the setting asks for them. They come straight from the log
    // pitch, so it can serve as a mask even when it is switched off as a stream.
    std::vector<double> lessonMask;
    std::vector<double> takeMask;
    if (s.dpUsePitchLogAsMask) {
        lessonMask = toValues(lesson.pitchLog);
        takeMask = toValues(take.pitchLog);
    }

    CDTWService service(std::move(lessonStreams), std::move(takeStreams), std::move(weights), s.dpMatchCoef,
                        s.dpInsertionCoef, s.dpDeletionCoef, std::move(lessonMask), std::move(takeMask), s.dpUseFixedStartEndDP);
    // Everything below reads what this call leaves in the service. The rescaling has to stand
    // between it and the two applyPath calls, which expect the path on pitch frames.
    service.compute();
    // The path runs on stream 0's frames; the pitch and the cue points are
    // on the pitch frames, which differ when stream 0 is, say, the amplitude.
    if (!lesson.pitch.isEmpty())
        service.rescalePath(static_cast<int>(lesson.pitch.size()), static_cast<int>(pitchToTransform.size()));

    // The target length is that of the lesson's pitch, so the warped take can be laid over the
    // lesson frame by frame.
    const std::vector<double> warped =
        service.applyPathToVector(toValues(pitchToTransform), static_cast<int>(lesson.pitch.size()));
    QVariantList cues;
    for (const CuePointData &cue : service.applyPathToCuePoints(toCuePoints(cuePointsToTransform)))
        cues.append(toCueMap(cue, false));

    // "minFinalCost" carries the normalized cost; the raw one goes to the log and nowhere else.
    QVariantMap result{{QStringLiteral("pitch"), toContourList(warped)},
                       {QStringLiteral("cuePoints"), cues},
                       {QStringLiteral("minFinalCost"), service.normalizedFinalCost}};
    // What only the analysis view draws: thousands of points that the
    // practice page would convert into script values and throw away.
    if (forCharts) {
        result.insert(QStringLiteral("signalStreamDistances"), toContourList(service.signalStreamDistances));
        // Taken from the service, because the local vectors were moved into it and no longer hold
        // the streams.
        result.insert(QStringLiteral("templateData"), streamPoints(service.templateStreams));
        result.insert(QStringLiteral("signalData"), streamPoints(service.signalStreams));
    }
    // With every stream switched off or missing there is no first stream, and front() on an empty
    // vector would be undefined.
    const QString firstFrames =
        service.templateStreams.empty()
            ? QString()
            : QStringLiteral(", templateData[0] frames=%1").arg(service.templateStreams.front().size());
    QLOG_AS(Debug, function) << "templateData streams=" << static_cast<qsizetype>(service.templateStreams.size())
                             << ", signalData streams=" << static_cast<qsizetype>(service.signalStreams.size())
                             << firstFrames;
    QLOG_AS(Debug, function) << qPrintable(QStringLiteral("Finish: %1 - pitch size=").arg(function))
                             << static_cast<qsizetype>(warped.size()) << ", cuePoints size=" << cues.size()
                             << ", minFinalCost (normalized)=" << service.normalizedFinalCost
                             << ", minFinalCost (raw)=" << service.minFinalCost << ", signalStreamDistances size="
                             << static_cast<qsizetype>(service.signalStreamDistances.size());
    return result;
}

// Takes the differences of the contour as extracted. Unlike getPitch() it neither interpolates nor
// smooths, so missing frames enter the difference as they are. With the same arguments both slots
// build the same key and can share one F0 track.
QVariantList WavFileApi::getPitchDerivative(const QVariant &waveFile, const QString &algorithm, double frameShift,
                                            double sampleRate, double minF0, double maxF0, double voicingThreshold,
                                            const QString &outputFormat, bool normalized)
try {
    QLOG_DEBUG << "Start: getPitchDerivative - algorithm=" << algorithm << ", frameShift=" << frameShift
               << ", sampleRate=" << sampleRate << ", minF0=" << minF0 << ", maxF0=" << maxF0
               << ", voicingThreshold=" << voicingThreshold << ", outputFormat=" << outputFormat
               << ", normalized=" << normalized;
    const QString slot = QStringLiteral("getPitchDerivative");
    frameShift = saneArgument(slot, "frameShift", frameShift);
    const std::optional<PitchInput> input =
        pitchInput(slot, analysedSamples(slot, fileOf(waveFile), frameShift), algorithm, outputFormat);
    if (!input)
        return {};
    // The format is applied before the difference: for LOG_F0 the result is the change of the
    // logarithm, not the logarithm of a change.
    std::vector<double> derivative = PitchService::firstDifference(PitchService::inFormat(
        *f0Track(fileOf(waveFile), input->samples,
                 {input->tracker, frameShift, sampleRate, minF0, maxF0, voicingThreshold}),
        input->format));
    // On the 0..1 scale a falling pitch no longer shows as a negative number; callers that need
    // the sign ask for the unscaled values.
    if (normalized && !derivative.empty())
        derivative = VectorUtils::normalizeFromTo(0.0, 1.0, derivative);
    QVariantList points = toContourList(derivative);
    QLOG_DEBUG << "Finish: getPitchDerivative - size=" << points.size();
    return points;
} catch (const std::bad_alloc &) {
    return outOfMemory("getPitchDerivative", QVariantList{});
}

// The common body of getAmplitude() and getAmplitudeDerivative(): range checks, samples, envelope
// or its derivative, smoothing, scaling. Nothing here goes through m_memo, so every call computes
// its envelope afresh.
QVariantList WavFileApi::amplitude(const char *slot, bool derivative, const QVariant &waveFile, int window,
                                   int shift, const QString &smoothing, int smoothingWindowSize, double sigma,
                                   bool normalized)
{
    const QString function = QString::fromLatin1(slot);
    QLOG_AS(Debug, function) << qPrintable(QStringLiteral("Start: %1 - window=").arg(function)) << window << ", shift=" << shift
                             << ", smoothing=" << smoothing << ", smoothingWindow=" << smoothingWindowSize
                             << ", sigma=" << sigma << ", normalized=" << normalized;
    const WaveFile *file = fileOf(waveFile);
    // Tested before the arguments, so a missing file leaves one warning and no remarks on ranges.
    if (!file) {
        QLOG_AS(Warning, function) << qPrintable(QStringLiteral("%1 called with null WaveFile").arg(function));
        return {};
    }
    window = saneArgument(function, "amplitudeWindow", window);
    shift = saneArgument(function, "amplitudeShift", shift);
    // The amplitude's own shift takes the place of the frame shift, so the frame limit applies to
    // the number of envelope values this call would produce.
    const std::optional<std::vector<double>> read = analysedSamples(function, file, shift);
    if (!read)
        return {};
    const std::vector<double> &samples = *read;
    AmplitudeService service;
    std::vector<double> envelope = derivative ? service.getAmplitudeDerivative(samples, window, shift)
                                              : service.getAmplitude(samples, window, shift);
    const std::string smoother = smoothing.toStdString();
    const std::optional<SmoothingMethod> method = smoothingNamed(smoother);
    // An unknown smoothing name gives an empty optional, which is not equal to None, so it is
    // still passed to smooth(). The sigma has a meaning for Gaussian smoothing alone and is
    // replaced by 0 for the others.
    if (!envelope.empty() && method != SmoothingMethod::None)
        envelope = VectorUtils::smooth(smoother, envelope, smoothingWindowSize,
                                       method == SmoothingMethod::Gaussian ? sigma : 0.0, false);
    // Scaling follows the smoothing, which can lower the peaks; the other way round the result
    // might no longer fill 0..1.
    if (normalized)
        envelope = VectorUtils::normalizeFromTo(0.0, 1.0, envelope);
    QVariantList points = toContourList(envelope);
    QLOG_AS(Debug, function) << qPrintable(QStringLiteral("Finish: %1 - size=").arg(function)) << points.size();
    return points;
}

// The plain envelope; smoothing and scaling follow the arguments given, not the stored settings.
QVariantList WavFileApi::getAmplitude(const QVariant &waveFile, int window, int shift,
                                      const QString &amplitudeSmoothing, int amplitudeSmoothingWindowSize,
                                      double amplitudeGaussianSmoothingSigma, bool normalized)
try {
    return amplitude("getAmplitude", false, waveFile, window, shift, amplitudeSmoothing, amplitudeSmoothingWindowSize,
                     amplitudeGaussianSmoothingSigma, normalized);
} catch (const std::bad_alloc &) {
    return outOfMemory("getAmplitude", QVariantList{});
}

// The smoothing acts on the derivative after it has been taken, not on the amplitude beforehand,
// so the result differs from the slope of a smoothed getAmplitude() contour.
QVariantList WavFileApi::getAmplitudeDerivative(const QVariant &waveFile, int window, int shift,
                                                const QString &amplitudeSmoothing, int amplitudeSmoothingWindowSize,
                                                double amplitudeGaussianSmoothingSigma, bool normalized)
try {
    return amplitude("getAmplitudeDerivative", true, waveFile, window, shift, amplitudeSmoothing,
                     amplitudeSmoothingWindowSize, amplitudeGaussianSmoothingSigma, normalized);
} catch (const std::bad_alloc &) {
    return outOfMemory("getAmplitudeDerivative", QVariantList{});
}

/*
 * Scores a take by calling the analysis APIs directly. extract() fetches the streams the settings
 * ask for, analyseLesson() adds cues, sample count and UMP, and score() aligns the take to the
 * lesson and compares the two UMPs. Lesson and take should be extracted with the same settings, as
 * their streams meet pairwise in one alignment. The distance limit is left to droppedByLimit(), so
 * score() also gives values for a take beyond it.
 */
#include "scoringroad.h"

#include <cmath>
#include <ctime>
#include <utility>

namespace scoring {

namespace {

QString text(const std::string &value)
{
    return QString::fromStdString(value);
}

// Runs the call even without timings. The time is added to what `name` already holds, so several
// extractions into one Timings give a sum.
template<typename Call>
QVariantList timed(Timings *timings, const char *name, Call &&call)
{
    const double start = threadCpuMs();
    QVariantList result = call();
    if (timings)
        (*timings)[name] += threadCpuMs() - start;
    return result;
}

// The lesson's cues on its pitch frames, half up, as the page hands them to
// the alignment.
QVariantList scaledCues(const Lesson &lesson)
{
    QVariantList cues;
    // Frames per sample: 250 frames for 16000 samples give 0.015625, so a cue at 4000 falls on
    // 62.5 and becomes 63. A lesson without samples gets 0 instead of a division by zero.
    const double ratio = lesson.samples > 0
                             ? static_cast<double>(lesson.streams.pitch.size()) / static_cast<double>(lesson.samples)
                             : 0.0;
    for (const QVariant &cue : lesson.cues) {
        const QVariantMap map = cue.toMap();
        // Position and length are rounded separately, so an end can move: 62.5 + 62.5 becomes 63 +
        // 63 = 126, not 125.
        cues.append(QVariantMap{
            {QStringLiteral("position"), std::floor(map.value(QStringLiteral("position")).toDouble() * ratio + 0.5)},
            {QStringLiteral("length"), std::floor(map.value(QStringLiteral("length")).toDouble() * ratio + 0.5)},
            {QStringLiteral("label"), map.value(QStringLiteral("label"))}});
    }
    return cues;
}

} // namespace

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    // Only the difference of two readings in the same thread is meaningful.
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

Streams extract(WavFileApi &api, const QString &path, const AppSettings &s, Timings *timings)
{
    const QVariant file = api.openWavFile(path);
    const QString algorithm = text(s.algorithm);
    // The cast drops any fraction. The cepstrum and spectrum calls get this whole number, the
    // pitch calls the setting as it is.
    const int shift = static_cast<int>(s.frameShift);
    Streams streams;
    // Extracted whatever the switches say, because the UMP, the cue scaling and the alignment all
    // need it.
    streams.pitch = timed(timings, "pitch", [&] { return api.getScoringPitch(file); });
    // Either switch needs the same track, so it is extracted once for both.
    if (s.dpUsePitchLog || s.dpUsePitchLogAsMask)
        streams.pitchLog = timed(timings, "pitchLog", [&] {
            return api.getPitch(file, algorithm, s.frameShift, s.sampleRate, s.minF0, s.maxF0, s.voicingThreshold,
                                QStringLiteral("LOG_F0"), QStringLiteral("None"), QStringLiteral("None"),
                                QStringLiteral("None"), 0, 0, 0);
        });
    if (s.dpUsePitchDerivative)
        streams.pitchDerivative = timed(timings, "pitchDerivative", [&] {
            return api.getPitchDerivative(file, algorithm, s.frameShift, s.sampleRate, s.minF0, s.maxF0,
                                          s.voicingThreshold, QStringLiteral("LOG_F0"));
        });
    const QString smoothing = text(s.amplitudeSmoothing);
    if (s.dpUseAmplitude)
        streams.amplitude = timed(timings, "amplitude", [&] {
            return api.getAmplitude(file, s.amplitudeWindow, s.amplitudeShift, smoothing,
                                    s.amplitudeSmoothingWindowSize, s.amplitudeGaussianSmoothingSigma);
        });
    if (s.dpUseAmplitudeDerivative)
        streams.amplitudeDerivative = timed(timings, "amplitudeDerivative", [&] {
            return api.getAmplitudeDerivative(file, s.amplitudeWindow, s.amplitudeShift, smoothing,
                                              s.amplitudeSmoothingWindowSize, s.amplitudeGaussianSmoothingSigma);
        });
    // Cepstrum and spectrum also receive the pitch algorithm, F0 range and voicing threshold, so a
    // change to the pitch settings can change them too.
    if (s.dpUseCepstrum)
        streams.cepstrum = timed(timings, "cepstrum", [&] {
            return api.getCepstr(file, s.specFftLength, shift, s.sampleRate, s.cepstrNumOrder, algorithm, s.minF0,
                                 s.maxF0, s.voicingThreshold, s.specF0Refinement);
        });
    if (s.dpUseSpectrum)
        streams.spectrum = timed(timings, "spectrum", [&] {
            return api.getSpec(file, s.specFftLength, shift, s.sampleRate, algorithm, s.minF0, s.maxF0,
                               s.voicingThreshold, s.specF0Refinement);
        });
    return streams;
}

Lesson analyseLesson(WavFileApi &api, const QString &path, const AppSettings &settings)
{
    Lesson lesson;
    const QVariant file = api.openWavFile(path);
    lesson.cues = api.getCuePoints(file);
    lesson.samples = static_cast<int>(api.getWaveData(file).size());
    lesson.streams = extract(api, path, settings);
    // The cues go in as sample positions together with the sample count; only the alignment gets
    // them scaled to frames.
    lesson.ump = api.getScoringUMP(lesson.streams.pitch, lesson.cues, lesson.samples);
    return lesson;
}

Score score(WavFileApi &api, AnalysisApi &analysis, const Lesson &lesson, const Streams &take,
            const AppSettings &settings)
{
    Score result;
    const QVariantList lessonUmp = lesson.ump.value(QStringLiteral("ump")).toList();
    // Without a lesson UMP or take pitch there is nothing to align, and the result keeps its
    // defaults.
    if (lessonUmp.isEmpty() || take.pitch.isEmpty())
        return result;
    const Streams &l = lesson.streams;
    const double start = threadCpuMs();
    // The order is seven lesson streams, the same seven of the take, the take's pitch once more,
    // then the cues. The streams are all plain lists, so a swapped pair would still compile.
    const QVariantMap aligned =
        api.getDP(l.amplitude, l.amplitudeDerivative, l.pitch, l.pitchLog, l.pitchDerivative, l.spectrum, l.cepstrum,
                  take.amplitude, take.amplitudeDerivative, take.pitch, take.pitchLog, take.pitchDerivative,
                  take.spectrum, take.cepstrum, take.pitch, scaledCues(lesson));
    result.alignMs = threadCpuMs() - start;
    // Stored before the check below, so a take without an aligned pitch still reports its cost.
    result.cost = aligned.value(QStringLiteral("minFinalCost")).toDouble();
    const QVariantList warped = aligned.value(QStringLiteral("pitch")).toList();
    if (warped.isEmpty())
        return result;
    // The aligned pitch is cut at the lesson's cues and sample count, not the take's own, so that
    // both UMPs describe the same notes.
    const QVariantMap user = api.getScoringUMP(warped, lesson.cues, lesson.samples);
    const QVariantMap comparison = analysis.compareUMP(
        lessonUmp, user.value(QStringLiteral("ump")).toList(), lesson.ump.value(QStringLiteral("cuePoints")).toList(),
        user.value(QStringLiteral("cuePoints")).toList(), settings.minF0, settings.maxF0, settings.useOnlyN);
    result.similarity = comparison.value(QStringLiteral("shapeSimilarity")).toDouble();
    // From a fraction to percent: 0.07 becomes 7.
    result.tonalError = 100.0 * comparison.value(QStringLiteral("meanTonalError")).toDouble();
    // NaN or infinity in either value makes the score invalid even if the comparison calls it
    // valid. The values stay in the result, so check `valid` before using them.
    result.valid = comparison.value(QStringLiteral("valid")).toBool() && std::isfinite(result.similarity) &&
                   std::isfinite(result.tonalError);
    return result;
}

bool droppedByLimit(const Score &score, double limit)
{
    // A limit of 0 or less turns the check off. A cost equal to the limit is dropped: with 2.5, a
    // cost of 2.5 goes and 2.4 stays. A NaN cost compares false and is not dropped here.
    return limit > 0.0 && score.cost >= limit;
}

} // namespace scoring

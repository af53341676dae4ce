#pragma once

#include "api/helpers/extractionmemo.h"

class AnalysisBounds;
#include "services/analysisinput.h"
#include "services/cdtwservice.h"
#include "services/helpers/wavefile.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

Q_DECLARE_METATYPE(WaveFile *)

// What the interface derives from WAV files: samples, cue points, feature
// streams, UMP contours and the alignment of a take to its lesson. Files are
// opened into handles that this object owns: a handle stays valid for the
// object's life and is freed with it. Opening an unchanged file again gives
// its existing handle, so a page that reopens its lesson on every settings
// change does not grow. What a handle's slots extract (its F0 tracks, its
// spectral envelopes) is remembered and reused by its later slots with the
// same parameters, giving the very values a fresh extraction gives.
//
// Handles are QVariants holding a WaveFile*. A failed open gives an invalid
// QVariant, which QML sees as undefined (== null), so a page can test it; a
// non-null pointer wrapper would be truthy in QML. Handle parameters are
// QVariants too: the QML engine of Qt 6.4 refuses a script null for a pointer
// parameter, and a failed open must be passable back like any other handle.
// An invalid or null handle, or one this object did not open, counts as null.
//
// Analysis is bounded: a file too long to analyse, a spectrum too large to
// hand over, an alignment of too many frame pairs, a format that cannot be
// converted or memory running out each give the slot's empty result, one
// log line and a message for the page in analysisError (the last refusal;
// cleared by clearAnalysisError and by a check that passes).
class WavFileApi : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString analysisError READ analysisError NOTIFY analysisErrorChanged FINAL)

public:
    // One file may give the analysis four minutes of audio, and no more
    // frames than four minutes give at the default shift of 32 samples (one
    // minute at the smallest, 8).
    static constexpr double kMaxSecondsPerFile = 240.0;
    static constexpr double kMaxFramesPerFile = 60000.0;
    // Values of one spectrum or cepstrum matrix: nested lists cost about 32
    // bytes a value on the way to the interface.
    static constexpr double kMaxMatrixValues = 12e6;
    // Frames times the FFT length: what the transforms and the F0-refined
    // envelopes cost. 11 s at FFT 4096 (or at 1024 with a shift of 8) pass,
    // 11 s at 8192 does not (it took 11 s and 940 MB on two loaded cores).
    static constexpr double kMaxTransformedSamples = 12e6;
    // Frame pairs of one alignment, and pairs times the values of a frame
    // summed over the streams: what keeps it within about 2 s on two cores.
    static constexpr double kMaxFramePairs = 1.5e8;
    static constexpr double kMaxPairValues = 5e10;
    // The spectrum-only alignment keeps two whole matrices of doubles.
    static constexpr double kMaxWholeMatrixPairs = 2e7;
    // A take may run this many times its lesson's length, or a minute.
    static constexpr double kTakeToLessonRatio = 4.0;
    static constexpr double kShortestTakeLimit = 60.0; // [s]
    // [s] The shortest voiced stretch that counts as singing. The staccato
    // notes of the shipped lessons are voiced for 0.34 s at least; the
    // decaying ring of a knock on a table 0.06 s.
    static constexpr double kShortestSungNote = 0.1;

    explicit WavFileApi(QObject *parent = nullptr);

    // The longest take compared with a lesson of lessonSamples samples, in
    // samples, by the rule of checkAnalysisBounds under the settings of the
    // moment; both counted at the capture's rate (that of the lesson set).
    Q_INVOKABLE int takeSampleLimit(int lessonSamples) const;
    ~WavFileApi() override;

    static QVariant handle(WaveFile *waveFile) { return waveFile ? QVariant::fromValue(waveFile) : QVariant(); }

    QString analysisError() const { return m_analysisError; }

signals:
    void analysisErrorChanged();

public slots:
    // When a lesson is opened for practice: false, with the message in
    // analysisError, when it cannot be read (no file, no samples, a format
    // that cannot be converted) or runs longer than AnalysisBounds allows.
    bool checkLessonBounds(const QVariant &lesson);
    // Before anything of a take is extracted: checkLessonBounds, then false
    // with the message when the take cannot be read or runs longer than
    // AnalysisBounds allows against this lesson.
    bool checkAnalysisBounds(const QVariant &lesson, const QVariant &take);
    void clearAnalysisError();
    QVariant openWavFile(const QString &filePath);
    QVariantList getCuePoints(const QVariant &waveFile);
    QVariantList getScoringPitch(const QVariant &waveFile);
    // Whether the scoring tracker (the settings of the moment) finds a sung
    // note in the file: a voiced stretch of kShortestSungNote or more. Silence
    // and noise give none; a knock or a click is shorter.
    bool holdsSinging(const QVariant &waveFile);
    QVariantMap getScoringUMP(const QVariantList &pitch, const QVariantList &referenceCuePoints,
                              int referenceWaveSize);
    QVariantList getWaveData(const QVariant &waveFile, bool normalized = true);
    QVariantList getPitch(const QVariant &waveFile, const QString &algorithm, double frameShift, double sampleRate,
                          double minF0, double maxF0, double voicingThreshold, const QString &outputFormat,
                          const QString &normalizationMode, const QString &pitchInterpolationType,
                          const QString &pitchSmoothing = QStringLiteral("None"), int pitchSmoothingWindowSize = 5,
                          double pitchGaussianSmoothingSigma = 2.0, double pitchSplineSmoothingPenalty = 10.0,
                          bool normalized = true, bool useOnlyN = false);
    QVariantMap getUMP(const QVariantList &pitch, const QVariantList &cuePoints, int pLength, int nLength,
                       int tLength, int waveDataSize, const QString &pitchInterpolationType,
                       const QString &umpSmoothing = QStringLiteral("None"), int umpSmoothingWindowSize = 5,
                       double umpGaussianSmoothingSigma = 1.0, double umpSplineSmoothingPenalty = 1.0,
                       bool normalized = true, bool useOnlyN = false);
    QVariantList getSpec(const QVariant &waveFile, int fftLength, int frameShift, double sampleRate,
                         const QString &algorithm = QStringLiteral("DIO"), double minF0 = 71.0, double maxF0 = 800.0,
                         double voicingThreshold = 0.9, bool f0Refinement = false, bool normalized = true);
    QVariantList getCepstr(const QVariant &waveFile, int fftLength, int frameShift, double sampleRate, int numOrder,
                           const QString &algorithm = QStringLiteral("DIO"), double minF0 = 71.0,
                           double maxF0 = 800.0, double voicingThreshold = 0.9, bool f0Refinement = false,
                           bool normalized = true);
    // getSpec and getCepstr as a FeatureFrames object (owned by the caller;
    // by the script engine when called from the interface), or null where
    // they give an empty list. The frames stay on the native side: getDP
    // takes the object in place of the list, and the spectrogram chart
    // draws it, so hundreds of values a frame never cross into script.
    QObject *getSpecFrames(const QVariant &waveFile, int fftLength, int frameShift, double sampleRate,
                           const QString &algorithm = QStringLiteral("DIO"), double minF0 = 71.0,
                           double maxF0 = 800.0, double voicingThreshold = 0.9, bool f0Refinement = false,
                           bool normalized = true);
    QObject *getCepstrFrames(const QVariant &waveFile, int fftLength, int frameShift, double sampleRate,
                             int numOrder, const QString &algorithm = QStringLiteral("DIO"), double minF0 = 71.0,
                             double maxF0 = 800.0, double voicingThreshold = 0.9, bool f0Refinement = false,
                             bool normalized = true);
    QVariantList getSpecDP(const QVariantList &patternSpectrum, const QVariantList &signalSpectrum,
                           const QVariantList &pitch, int targetLength);
    QVariantMap getDP(const QVariantList &patternAmplitude, const QVariantList &patternAmplitudeDerivative,
                      const QVariantList &patternPitch, const QVariantList &patternPitchLog,
                      const QVariantList &patternPitchDerivative, const QVariant &patternSpectrum,
                      const QVariant &patternCepstrum, const QVariantList &signalAmplitude,
                      const QVariantList &signalAmplitudeDerivative, const QVariantList &signalPitch,
                      const QVariantList &signalPitchLog, const QVariantList &signalPitchDerivative,
                      const QVariant &signalSpectrum, const QVariant &signalCepstrum,
                      const QVariantList &pitchToTransform, const QVariantList &cuePointsToTransform);
    // getDP for scoring: the same alignment, answering only "pitch",
    // "cuePoints" and "minFinalCost", without the per-frame lists that only
    // the analysis view draws (which would cross into script for nothing).
    // Each side is a map of the streams "amplitude", "amplitudeDerivative",
    // "pitch", "logPitch", "pitchDerivative", "spectrum" and "cepstrum", as
    // getDP takes them; a missing one counts as empty.
    QVariantMap getScoringDP(const QVariantMap &lesson, const QVariantMap &take,
                             const QVariantList &pitchToTransform, const QVariantList &cuePointsToTransform);
    QVariantList getPitchDerivative(const QVariant &waveFile, const QString &algorithm, double frameShift,
                                    double sampleRate, double minF0, double maxF0, double voicingThreshold,
                                    const QString &outputFormat, bool normalized = true);
    QVariantList getAmplitude(const QVariant &waveFile, int window, int shift,
                              const QString &amplitudeSmoothing = QStringLiteral("None"),
                              int amplitudeSmoothingWindowSize = 16, double amplitudeGaussianSmoothingSigma = 1.0,
                              bool normalized = true);
    QVariantList getAmplitudeDerivative(const QVariant &waveFile, int window, int shift,
                                        const QString &amplitudeSmoothing = QStringLiteral("None"),
                                        int amplitudeSmoothingWindowSize = 16,
                                        double amplitudeGaussianSmoothingSigma = 1.0, bool normalized = true);

private:
    struct OpenFile
    {
        QString path;
        qint64 size = 0;
        QDateTime modified;
        WaveFilePtr file;
    };

    // The streams of one side of an alignment, in getDP's order.
    struct AlignmentSide
    {
        QVariantList amplitude;
        QVariantList amplitudeDerivative;
        QVariantList pitch;
        QVariantList pitchLog;
        QVariantList pitchDerivative;
        QVariant spectrum;
        QVariant cepstrum;
    };

    // The alignment of getDP, logged as `slot`; the per-frame lists of the
    // analysis view only `forCharts`.
    QVariantMap align(const char *slot, bool forCharts, const AlignmentSide &lesson, const AlignmentSide &take,
                      const QVariantList &pitchToTransform, const QVariantList &cuePointsToTransform);
    // The handle's file when this object opened it, else null (logged).
    const WaveFile *fileOf(const QVariant &waveFile) const;
    // The file's samples for analysis at `frameShift`, or nothing after the
    // slot's warning and a message for the page.
    std::optional<std::vector<double>> analysedSamples(const QString &slot, const WaveFile *file,
                                                      double frameShift);
    void refuse(const QString &slot, const QString &logged, const QString &shown);
    // The file's sample format, or nothing (refused with a message) when it cannot be converted.
    std::optional<AnalysisInput::Format> convertibleFormat(const QString &slot, const WaveFile *file);
    // The lesson's length [s] when it can be compared with, else nothing
    // after its refusal.
    std::optional<double> lessonSecondsIfUsable(const QString &slot, const WaveFile *lesson,
                                                const AnalysisBounds &bounds);
    // Whether an alignment of these streams stays within its bounds
    // (refused with a message when not).
    bool alignmentFits(const QString &slot, const CDTWService::Side &lesson, const CDTWService::Side &take,
                       double maxPairs);
    // What a slot answers when memory runs out: `empty`, after a log line
    // and a message for the page.
    template <typename Result>
    Result outOfMemory(const char *slot, Result empty);
    QVariantList amplitude(const char *slot, bool derivative, const QVariant &waveFile, int window, int shift,
                           const QString &smoothing, int smoothingWindowSize, double sigma, bool normalized);
    // The frames of getSpec (cepstrum false) or getCepstr, empty after a
    // logged failure.
    std::vector<std::vector<double>> spectral(const char *slot, bool cepstrum, const QVariant &waveFile,
                                              int fftLength, int frameShift, double sampleRate, int numOrder,
                                              const QString &algorithm, double minF0, double maxF0,
                                              double voicingThreshold, bool f0Refinement, bool normalized);

    // F0 [Hz] of the file's samples for `key`, extracted once per handle.
    std::shared_ptr<const std::vector<double>> f0Track(const WaveFile *file, const std::vector<double> &samples,
                                                       const ExtractionMemo::F0Key &key);

    std::vector<OpenFile> m_files;
    ExtractionMemo m_memo;
    QString m_analysisError;
};

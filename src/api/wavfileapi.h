#pragma once

#include "api/helpers/extractionmemo.h"
#include "services/helpers/wavefile.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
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
class WavFileApi : public QObject
{
    Q_OBJECT

public:
    explicit WavFileApi(QObject *parent = nullptr);
    ~WavFileApi() override;

    static QVariant handle(WaveFile *waveFile) { return waveFile ? QVariant::fromValue(waveFile) : QVariant(); }

public slots:
    QVariant openWavFile(const QString &filePath);
    QVariantList getCuePoints(const QVariant &waveFile);
    QVariantList getScoringPitch(const QVariant &waveFile);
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
    // they give an empty list. For the alignment only: getDP takes them in
    // place of the lists.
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

    // The handle's file when this object opened it, else null (logged).
    const WaveFile *fileOf(const QVariant &waveFile) const;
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
};

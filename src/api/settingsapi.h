/*
 * Connects the interface to the stored settings: a property assignment goes through its setter
 * into write(), which changes the copy in m_settings, saves it and signals, while a property read
 * goes through its getter into read(). load() runs the other way, from the file into m_settings
 * and then out through the signals, and the constructor starts with it, so no separate first call
 * is needed. After a change, a listener can compare settingsKey() texts to learn which part of an
 * analysis has to be done again. A new setting needs its Q_PROPERTY, getter, setter and signal
 * here, and a descriptor in the source file.
 */
#pragma once

#include "api/helpers/appsettings.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <QVariantMap>

// Every user setting as a property of the interface. A change is written
// through to "settings.ini" at once, because the audio and analysis objects
// read the file afresh rather than this object; settingsChanged comes first,
// then the property's own signal. Choices kept by name in the file are
// offered as the enumerations below, whose values the interface uses as
// indices into its own lists of names.
class SettingsApi : public QObject
{
    Q_OBJECT
    // Several enumerations share enumerator names (None), so the interface
    // must name the enumeration: SettingsApi.PitchSmoothingType.Median.
    Q_CLASSINFO("RegisterEnumClassesUnscoped", "false")

    // Interface
    Q_PROPERTY(QString language READ language WRITE setLanguage NOTIFY languageChanged FINAL)
    Q_PROPERTY(QString languageTitle READ languageTitle WRITE setLanguageTitle NOTIFY languageTitleChanged FINAL)
    Q_PROPERTY(double tonalErrorPower READ tonalErrorPower WRITE setTonalErrorPower NOTIFY tonalErrorPowerChanged FINAL)
    Q_PROPERTY(QString theme READ theme WRITE setTheme NOTIFY themeChanged FINAL)
    Q_PROPERTY(double fontSizeMultiplier READ fontSizeMultiplier WRITE setFontSizeMultiplier NOTIFY fontSizeMultiplierChanged FINAL)
    Q_PROPERTY(QString primaryColor READ primaryColor WRITE setPrimaryColor NOTIFY primaryColorChanged FINAL)
    Q_PROPERTY(bool showNavigationMenu READ showNavigationMenu WRITE setShowNavigationMenu NOTIFY showNavigationMenuChanged FINAL)

    // Recording and voice detection
    Q_PROPERTY(bool autoStopRecording READ autoStopRecording WRITE setAutoStopRecording NOTIFY autoStopRecordingChanged FINAL)
    Q_PROPERTY(bool autoCalibrate READ autoCalibrate WRITE setAutoCalibrate NOTIFY autoCalibrateChanged FINAL)
    Q_PROPERTY(int vadCalibrationDurationMs READ vadCalibrationDurationMs WRITE setVadCalibrationDurationMs NOTIFY vadCalibrationDurationMsChanged FINAL)
    Q_PROPERTY(int autoStopSilenceDuration READ autoStopSilenceDuration WRITE setAutoStopSilenceDuration NOTIFY autoStopSilenceDurationChanged FINAL)
    Q_PROPERTY(int vadMethod READ vadMethod WRITE setVadMethod NOTIFY vadMethodChanged FINAL)
    Q_PROPERTY(double vadThreshold READ vadThreshold WRITE setVadThreshold NOTIFY vadThresholdChanged FINAL)
    Q_PROPERTY(double autoCorrThreshold READ autoCorrThreshold WRITE setAutoCorrThreshold NOTIFY autoCorrThresholdChanged FINAL)
    Q_PROPERTY(double autoCorrThresholdK READ autoCorrThresholdK WRITE setAutoCorrThresholdK NOTIFY autoCorrThresholdKChanged FINAL)
    Q_PROPERTY(double autoCorrMinF0 READ autoCorrMinF0 WRITE setAutoCorrMinF0 NOTIFY autoCorrMinF0Changed FINAL)
    Q_PROPERTY(double autoCorrMaxF0 READ autoCorrMaxF0 WRITE setAutoCorrMaxF0 NOTIFY autoCorrMaxF0Changed FINAL)
    Q_PROPERTY(double autoCorrEnergyThreshold READ autoCorrEnergyThreshold WRITE setAutoCorrEnergyThreshold NOTIFY autoCorrEnergyThresholdChanged FINAL)
    Q_PROPERTY(double minimumRecordLengthPercent READ minimumRecordLengthPercent WRITE setMinimumRecordLengthPercent NOTIFY minimumRecordLengthPercentChanged FINAL)
    Q_PROPERTY(bool showVadA READ showVadA WRITE setShowVadA NOTIFY showVadAChanged FINAL)
    Q_PROPERTY(bool showVadU READ showVadU WRITE setShowVadU NOTIFY showVadUChanged FINAL)
    Q_PROPERTY(bool showVadV READ showVadV WRITE setShowVadV NOTIFY showVadVChanged FINAL)
    Q_PROPERTY(bool showVadCorr READ showVadCorr WRITE setShowVadCorr NOTIFY showVadCorrChanged FINAL)

    // Switches of the analysis view
    Q_PROPERTY(bool showF0 READ showF0 WRITE setShowF0 NOTIFY showF0Changed FINAL)
    Q_PROPERTY(bool showLogPitch READ showLogPitch WRITE setShowLogPitch NOTIFY showLogPitchChanged FINAL)
    Q_PROPERTY(bool showProcessedPitch READ showProcessedPitch WRITE setShowProcessedPitch NOTIFY showProcessedPitchChanged FINAL)
    Q_PROPERTY(bool useOnlyN READ useOnlyN WRITE setUseOnlyN NOTIFY useOnlyNChanged FINAL)

    // Pitch
    Q_PROPERTY(QString algorithm READ algorithm WRITE setAlgorithm NOTIFY algorithmChanged FINAL)
    Q_PROPERTY(double frameShift READ frameShift WRITE setFrameShift NOTIFY frameShiftChanged FINAL)
    Q_PROPERTY(double sampleRate READ sampleRate WRITE setSampleRate NOTIFY sampleRateChanged FINAL)
    Q_PROPERTY(double minF0 READ minF0 WRITE setMinF0 NOTIFY minF0Changed FINAL)
    Q_PROPERTY(double maxF0 READ maxF0 WRITE setMaxF0 NOTIFY maxF0Changed FINAL)
    Q_PROPERTY(double voicingThreshold READ voicingThreshold WRITE setVoicingThreshold NOTIFY voicingThresholdChanged FINAL)
    Q_PROPERTY(QString pitchNormalization READ pitchNormalization WRITE setPitchNormalization NOTIFY pitchNormalizationChanged FINAL)
    Q_PROPERTY(PitchInterpolationType pitchInterpolationType READ pitchInterpolationType WRITE setPitchInterpolationType NOTIFY pitchInterpolationTypeChanged FINAL)
    Q_PROPERTY(PitchSmoothingType pitchSmoothing READ pitchSmoothing WRITE setPitchSmoothing NOTIFY pitchSmoothingChanged FINAL)
    Q_PROPERTY(int pitchSmoothingWindowSize READ pitchSmoothingWindowSize WRITE setPitchSmoothingWindowSize NOTIFY pitchSmoothingWindowSizeChanged FINAL)
    Q_PROPERTY(double pitchGaussianSmoothingSigma READ pitchGaussianSmoothingSigma WRITE setPitchGaussianSmoothingSigma NOTIFY pitchGaussianSmoothingSigmaChanged FINAL)
    Q_PROPERTY(double pitchSplineSmoothingPenalty READ pitchSplineSmoothingPenalty WRITE setPitchSplineSmoothingPenalty NOTIFY pitchSplineSmoothingPenaltyChanged FINAL)

    // Spectrum and cepstrum
    Q_PROPERTY(bool showSpectrum READ showSpectrum WRITE setShowSpectrum NOTIFY showSpectrumChanged FINAL)
    Q_PROPERTY(bool showCepstrum READ showCepstrum WRITE setShowCepstrum NOTIFY showCepstrumChanged FINAL)
    Q_PROPERTY(int specFftLength READ specFftLength WRITE setSpecFftLength NOTIFY specFftLengthChanged FINAL)
    Q_PROPERTY(bool specF0Refinement READ specF0Refinement WRITE setSpecF0Refinement NOTIFY specF0RefinementChanged FINAL)
    Q_PROPERTY(bool specUseLogScale READ specUseLogScale WRITE setSpecUseLogScale NOTIFY specUseLogScaleChanged FINAL)
    Q_PROPERTY(SpecColorScheme specColorScheme READ specColorScheme WRITE setSpecColorScheme NOTIFY specColorSchemeChanged FINAL)
    Q_PROPERTY(int cepstrNumOrder READ cepstrNumOrder WRITE setCepstrNumOrder NOTIFY cepstrNumOrderChanged FINAL)

    // Amplitude envelope
    Q_PROPERTY(bool showAmplitude READ showAmplitude WRITE setShowAmplitude NOTIFY showAmplitudeChanged FINAL)
    Q_PROPERTY(bool showAmplitudeDerivative READ showAmplitudeDerivative WRITE setShowAmplitudeDerivative NOTIFY showAmplitudeDerivativeChanged FINAL)
    Q_PROPERTY(int amplitudeWindow READ amplitudeWindow WRITE setAmplitudeWindow NOTIFY amplitudeWindowChanged FINAL)
    Q_PROPERTY(int amplitudeShift READ amplitudeShift WRITE setAmplitudeShift NOTIFY amplitudeShiftChanged FINAL)
    Q_PROPERTY(AmplitudeSmoothingType amplitudeSmoothing READ amplitudeSmoothing WRITE setAmplitudeSmoothing NOTIFY amplitudeSmoothingChanged FINAL)
    Q_PROPERTY(int amplitudeSmoothingWindowSize READ amplitudeSmoothingWindowSize WRITE setAmplitudeSmoothingWindowSize NOTIFY amplitudeSmoothingWindowSizeChanged FINAL)
    Q_PROPERTY(double amplitudeGaussianSmoothingSigma READ amplitudeGaussianSmoothingSigma WRITE setAmplitudeGaussianSmoothingSigma NOTIFY amplitudeGaussianSmoothingSigmaChanged FINAL)

    // UMP contour
    Q_PROPERTY(bool showUMP READ showUMP WRITE setShowUMP NOTIFY showUMPChanged FINAL)
    Q_PROPERTY(UmpSmoothingType umpSmoothing READ umpSmoothing WRITE setUmpSmoothing NOTIFY umpSmoothingChanged FINAL)
    Q_PROPERTY(int umpSmoothingWindowSize READ umpSmoothingWindowSize WRITE setUmpSmoothingWindowSize NOTIFY umpSmoothingWindowSizeChanged FINAL)
    Q_PROPERTY(double umpGaussianSmoothingSigma READ umpGaussianSmoothingSigma WRITE setUmpGaussianSmoothingSigma NOTIFY umpGaussianSmoothingSigmaChanged FINAL)
    Q_PROPERTY(double umpSplineSmoothingPenalty READ umpSplineSmoothingPenalty WRITE setUmpSplineSmoothingPenalty NOTIFY umpSplineSmoothingPenaltyChanged FINAL)

    // Alignment
    Q_PROPERTY(bool showDtwAlignment READ showDtwAlignment WRITE setShowDtwAlignment NOTIFY showDtwAlignmentChanged FINAL)
    Q_PROPERTY(bool dpUsePitch READ dpUsePitch WRITE setDpUsePitch NOTIFY dpUsePitchChanged FINAL)
    Q_PROPERTY(double dpPitchCoef READ dpPitchCoef WRITE setDpPitchCoef NOTIFY dpPitchCoefChanged FINAL)
    Q_PROPERTY(bool dpUsePitchDerivative READ dpUsePitchDerivative WRITE setDpUsePitchDerivative NOTIFY dpUsePitchDerivativeChanged FINAL)
    Q_PROPERTY(double dpPitchDerivativeCoef READ dpPitchDerivativeCoef WRITE setDpPitchDerivativeCoef NOTIFY dpPitchDerivativeCoefChanged FINAL)
    Q_PROPERTY(bool dpUsePitchLog READ dpUsePitchLog WRITE setDpUsePitchLog NOTIFY dpUsePitchLogChanged FINAL)
    Q_PROPERTY(double dpPitchLogCoef READ dpPitchLogCoef WRITE setDpPitchLogCoef NOTIFY dpPitchLogCoefChanged FINAL)
    Q_PROPERTY(bool dpUsePitchLogAsMask READ dpUsePitchLogAsMask WRITE setDpUsePitchLogAsMask NOTIFY dpUsePitchLogAsMaskChanged FINAL)
    Q_PROPERTY(int pitchLogSmoothingWindowSize READ pitchLogSmoothingWindowSize WRITE setPitchLogSmoothingWindowSize NOTIFY pitchLogSmoothingWindowSizeChanged FINAL)
    Q_PROPERTY(int pitchLogSmoothingMovingAverageSize READ pitchLogSmoothingMovingAverageSize WRITE setPitchLogSmoothingMovingAverageSize NOTIFY pitchLogSmoothingMovingAverageSizeChanged FINAL)
    Q_PROPERTY(bool transformPitchLogToBinary READ transformPitchLogToBinary WRITE setTransformPitchLogToBinary NOTIFY transformPitchLogToBinaryChanged FINAL)
    Q_PROPERTY(double transformPitchLogThreshold READ transformPitchLogThreshold WRITE setTransformPitchLogThreshold NOTIFY transformPitchLogThresholdChanged FINAL)
    Q_PROPERTY(bool dpUseAmplitude READ dpUseAmplitude WRITE setDpUseAmplitude NOTIFY dpUseAmplitudeChanged FINAL)
    Q_PROPERTY(double dpAmplitudeCoef READ dpAmplitudeCoef WRITE setDpAmplitudeCoef NOTIFY dpAmplitudeCoefChanged FINAL)
    Q_PROPERTY(bool dpUseAmplitudeDerivative READ dpUseAmplitudeDerivative WRITE setDpUseAmplitudeDerivative NOTIFY dpUseAmplitudeDerivativeChanged FINAL)
    Q_PROPERTY(double dpAmplitudeDerivativeCoef READ dpAmplitudeDerivativeCoef WRITE setDpAmplitudeDerivativeCoef NOTIFY dpAmplitudeDerivativeCoefChanged FINAL)
    Q_PROPERTY(bool dpUseSpectrum READ dpUseSpectrum WRITE setDpUseSpectrum NOTIFY dpUseSpectrumChanged FINAL)
    Q_PROPERTY(double dpSpectrumCoef READ dpSpectrumCoef WRITE setDpSpectrumCoef NOTIFY dpSpectrumCoefChanged FINAL)
    Q_PROPERTY(bool dpUseCepstrum READ dpUseCepstrum WRITE setDpUseCepstrum NOTIFY dpUseCepstrumChanged FINAL)
    Q_PROPERTY(double dpCepstrumCoef READ dpCepstrumCoef WRITE setDpCepstrumCoef NOTIFY dpCepstrumCoefChanged FINAL)
    Q_PROPERTY(double dpMatchCoef READ dpMatchCoef WRITE setDpMatchCoef NOTIFY dpMatchCoefChanged FINAL)
    Q_PROPERTY(double dpInsertionCoef READ dpInsertionCoef WRITE setDpInsertionCoef NOTIFY dpInsertionCoefChanged FINAL)
    Q_PROPERTY(double dpDeletionCoef READ dpDeletionCoef WRITE setDpDeletionCoef NOTIFY dpDeletionCoefChanged FINAL)
    Q_PROPERTY(bool dpUseFixedStartEndDP READ dpUseFixedStartEndDP WRITE setDpUseFixedStartEndDP NOTIFY dpUseFixedStartEndDPChanged FINAL)
    Q_PROPERTY(double dtwDistanceLimit READ dtwDistanceLimit WRITE setDtwDistanceLimit NOTIFY dtwDistanceLimitChanged FINAL)

    // Beeps and guided practice
    Q_PROPERTY(bool playSignalBeforeRecording READ playSignalBeforeRecording WRITE setPlaySignalBeforeRecording NOTIFY playSignalBeforeRecordingChanged FINAL)
    Q_PROPERTY(bool playSignalAfterRecording READ playSignalAfterRecording WRITE setPlaySignalAfterRecording NOTIFY playSignalAfterRecordingChanged FINAL)
    Q_PROPERTY(double beepBeforeFreq READ beepBeforeFreq WRITE setBeepBeforeFreq NOTIFY beepBeforeFreqChanged FINAL)
    Q_PROPERTY(int beepBeforeDuration READ beepBeforeDuration WRITE setBeepBeforeDuration NOTIFY beepBeforeDurationChanged FINAL)
    Q_PROPERTY(double beepBeforeAmplitude READ beepBeforeAmplitude WRITE setBeepBeforeAmplitude NOTIFY beepBeforeAmplitudeChanged FINAL)
    Q_PROPERTY(double beepAfterDoubleFreq1 READ beepAfterDoubleFreq1 WRITE setBeepAfterDoubleFreq1 NOTIFY beepAfterDoubleFreq1Changed FINAL)
    Q_PROPERTY(int beepAfterDoubleDur1 READ beepAfterDoubleDur1 WRITE setBeepAfterDoubleDur1 NOTIFY beepAfterDoubleDur1Changed FINAL)
    Q_PROPERTY(double beepAfterDoubleFreq2 READ beepAfterDoubleFreq2 WRITE setBeepAfterDoubleFreq2 NOTIFY beepAfterDoubleFreq2Changed FINAL)
    Q_PROPERTY(int beepAfterDoubleDur2 READ beepAfterDoubleDur2 WRITE setBeepAfterDoubleDur2 NOTIFY beepAfterDoubleDur2Changed FINAL)
    Q_PROPERTY(double beepAfterDoubleAmplitude READ beepAfterDoubleAmplitude WRITE setBeepAfterDoubleAmplitude NOTIFY beepAfterDoubleAmplitudeChanged FINAL)
    Q_PROPERTY(bool guidedModeEnabled READ guidedModeEnabled WRITE setGuidedModeEnabled NOTIFY guidedModeEnabledChanged FINAL)
    Q_PROPERTY(int guidedListenTimeoutMs READ guidedListenTimeoutMs WRITE setGuidedListenTimeoutMs NOTIFY guidedListenTimeoutMsChanged FINAL)
    Q_PROPERTY(int guidedPrePlayListenDelayMs READ guidedPrePlayListenDelayMs WRITE setGuidedPrePlayListenDelayMs NOTIFY guidedPrePlayListenDelayMsChanged FINAL)

public:
    // The enumerators' names are what the settings file stores.
    enum class PitchInterpolationType { None, Linear, Cubic, Akima, Monotone };
    // Q_ENUM puts the enumerator names into the meta-object, which lets code turn a value into its
    // name and back, and it must follow the enumeration it registers. Both the names and their
    // order matter to others: Cubic is "Cubic" in the settings file and 2 in the interface.
    // Renaming an enumerator orphans the name in existing files, and reordering makes the
    // interface's index lists point at the wrong choice.
    Q_ENUM(PitchInterpolationType)
    enum class PitchSmoothingType { None, MovingAverage, Median, Gaussian, Spline };
    // Has the same enumerators in the same order as UmpSmoothingType, so Median is 2 and Spline is
    // 4 in both. They are still separate scoped types, and C++ will not convert one into the other
    // without a cast.
    Q_ENUM(PitchSmoothingType)
    enum class UmpSmoothingType { None, MovingAverage, Median, Gaussian, Spline };
    // A method added here alone leaves PitchSmoothingType as it is, so the two lists of choices
    // may grow apart. Add new enumerators at the end, so that the indices 0 to 4 keep their
    // meaning.
    Q_ENUM(UmpSmoothingType)
    enum class AmplitudeSmoothingType { None, MovingAverage, Median, Gaussian };
    // There is no Spline here, so the valid indices end at 3 (Gaussian). A list of names shared
    // with the pitch or UMP smoothing would offer a fifth entry, index 4, that has no enumerator
    // in this type.
    Q_ENUM(AmplitudeSmoothingType)
    enum class SpecColorScheme { Viridis, Plasma, Hot, Cool };
    // Unlike the method enumerations this one has no None, so the value 0 is a real scheme,
    // Viridis, and cannot be used to mean that nothing was chosen.
    Q_ENUM(SpecColorScheme)
    // The values of vadMethod: which detector decides that the singer sings.
    enum class VadMethod { Energy, Autocorrelation, HybridAnd, HybridOr };
    // The registration makes the names usable from the interface although the vadMethod property
    // itself is a plain int. The order is therefore the contract: Energy 0, Autocorrelation 1,
    // HybridAnd 2, HybridOr 3.
    Q_ENUM(VadMethod)
    // The parts of the analysis whose settings settingsKey() gives.
    // Extraction: what is extracted from a file (every stream, the scoring
    // pitch and contour) and which streams the alignment asks for, so a
    // change makes an analysis made before it stale. LogPitch: the smoothing
    // of the log pitch, which the analysis object reads from the settings
    // file. Alignment: what the alignment reads from the settings file.
    enum class Analysis { Extraction, LogPitch, Alignment };
    // No property has this type; it serves as the argument of settingsKey(). The registration is
    // what lets the interface write SettingsApi.Analysis.Alignment in such a call.
    Q_ENUM(Analysis)

    // Loads the settings file at once, so the language and the application
    // font are in place before the creator sees the object.
    explicit SettingsApi(QObject *parent = nullptr);

    // Rereads the file and announces every property, then settingsChanged.
    Q_INVOKABLE void load();
    // Rewrites the whole file and emits settingsChanged, changed or not.
    Q_INVOKABLE void save();
    // Empties the progress store, deletes "statistics.json" and everything
    // inside "data/records" but dot-names; lessons and settings stay.
    Q_INVOKABLE void clearUserStatistics();
    // The sane range of a numeric setting, which the settings file's reader
    // enforces: {lowest, highest, wholeNumber, powerOfTwo}; an empty map for
    // a setting without one. The screen shows it and refuses what lies outside.
    Q_INVOKABLE QVariantMap rangeOf(const QString &name) const;
    // The values of the settings that `part` of the analysis reads, as one
    // text: equal texts, equal results. Only this object knows which
    // settings those are.
    Q_INVOKABLE QString settingsKey(SettingsApi::Analysis part) const;
    // The names of the choices of a method setting (pitchInterpolationType,
    // pitchSmoothing, umpSmoothing, amplitudeSmoothing) in the order of its
    // enumeration, as the analysis takes them; empty for any other name.
    Q_INVOKABLE QStringList methodNames(const QString &setting) const;

    // Interface
    QString language() const;
    // The language becomes part of a file name in updateTranslator(): "et" leads to "tarvik_et.qm"
    // in the executable's folder. The value must therefore be spelled exactly as in the names of
    // the translation files. Changing the language can also change languageTitle, through
    // retitleForLanguage().
    void setLanguage(const QString &language);
    QString languageTitle() const;
    // The title is not only set here: a change of language rewrites it when it names the old
    // language. A title with other wording is left alone, so a user's own text outlives a change
    // of language.
    void setLanguageTitle(const QString &languageTitle);
    double tonalErrorPower() const;
    void setTonalErrorPower(double tonalErrorPower);
    QString theme() const;
    // The theme is free text and not an enumeration, so neither the compiler nor methodNames()
    // knows the accepted values; methodNames("theme") is empty.
    void setTheme(const QString &theme);
    double fontSizeMultiplier() const;
    // applyFontSize() turns this value into the application's default font, which reaches the
    // texts that do not set a font of their own. Each effective change also writes the settings
    // file, so a slider that assigns on every movement causes one write per step; assigning when
    // it is released causes one.
    void setFontSizeMultiplier(double fontSizeMultiplier);
    QString primaryColor() const;
    void setPrimaryColor(const QString &primaryColor);
    bool showNavigationMenu() const;
    // As with the other setters, assigning the value already held is not an effective change and
    // emits nothing. That is what ends the circle when a control both shows a property and assigns
    // to it.
    void setShowNavigationMenu(bool showNavigationMenu);

    // Recording and voice detection
    bool autoStopRecording() const;
    void setAutoStopRecording(bool autoStopRecording);
    bool autoCalibrate() const;
    void setAutoCalibrate(bool autoCalibrate);
    int vadCalibrationDurationMs() const;
    // The duration is an int, so a fractional value is cut before it arrives: 1500.7 becomes 1500.
    void setVadCalibrationDurationMs(int vadCalibrationDurationMs);
    int autoStopSilenceDuration() const;
    void setAutoStopSilenceDuration(int autoStopSilenceDuration);
    int vadMethod() const;
    // Takes an int, and a scoped enumeration does not convert to one by itself. C++ callers need
    // static_cast<int>(VadMethod::HybridAnd), which gives 2, while the interface can pass its list
    // index directly.
    void setVadMethod(int vadMethod);
    double vadThreshold() const;
    // The range given by rangeOf() is applied when the settings file is read and by the screen
    // before it assigns. The signature here expresses no limit, so another caller should ask
    // rangeOf("vadThreshold") before passing a value.
    void setVadThreshold(double vadThreshold);
    double autoCorrThreshold() const;
    void setAutoCorrThreshold(double autoCorrThreshold);
    double autoCorrThresholdK() const;
    void setAutoCorrThresholdK(double autoCorrThresholdK);
    double autoCorrMinF0() const;
    void setAutoCorrMinF0(double autoCorrMinF0);
    double autoCorrMaxF0() const;
    // The two ends of this range are separate from minF0 and maxF0 of the pitch group, with their
    // own signals. A control for voice detection must bind to this pair, because a change of the
    // other pair does not announce itself here.
    void setAutoCorrMaxF0(double autoCorrMaxF0);
    double autoCorrEnergyThreshold() const;
    void setAutoCorrEnergyThreshold(double autoCorrEnergyThreshold);
    double minimumRecordLengthPercent() const;
    void setMinimumRecordLengthPercent(double minimumRecordLengthPercent);
    bool showVadA() const;
    void setShowVadA(bool showVadA);
    bool showVadU() const;
    void setShowVadU(bool showVadU);
    bool showVadV() const;
    void setShowVadV(bool showVadV);
    bool showVadCorr() const;
    void setShowVadCorr(bool showVadCorr);

    // Switches of the analysis view
    bool showF0() const;
    // The show switches are properties apart from the dpUse switches of the alignment. Code that
    // hides a curve through one of them should not expect the matching stream to leave the
    // alignment, and the other way round.
    void setShowF0(bool showF0);
    bool showLogPitch() const;
    void setShowLogPitch(bool showLogPitch);
    bool showProcessedPitch() const;
    void setShowProcessedPitch(bool showProcessedPitch);
    bool useOnlyN() const;
    void setUseOnlyN(bool useOnlyN);

    // Pitch
    QString algorithm() const;
    // The algorithm is kept as text and has no enumeration in this class, so
    // methodNames("algorithm") returns an empty list and the interface must get its choices from
    // elsewhere. The text has to match what the extraction expects, character for character.
    void setAlgorithm(const QString &algorithm);
    double frameShift() const;
    void setFrameShift(double frameShift);
    double sampleRate() const;
    void setSampleRate(double sampleRate);
    double minF0() const;
    void setMinF0(double minF0);
    double maxF0() const;
    // Each end is stored, saved and announced on its own, so moving both passes through a mixed
    // pair. Going from 100..400 to 500..800, setting minF0 first leaves 500..400 until maxF0
    // follows; setting maxF0 first passes through 100..800, which is still a proper range. When
    // moving down, set minF0 first.
    void setMaxF0(double maxF0);
    double voicingThreshold() const;
    void setVoicingThreshold(double voicingThreshold);
    QString pitchNormalization() const;
    // Like the algorithm this is text without an enumeration, and it is not one of the settings
    // methodNames() knows, even though it also selects how pitch is treated.
    void setPitchNormalization(const QString &pitchNormalization);
    PitchInterpolationType pitchInterpolationType() const;
    // The value is an index on the interface's side and a name on the file's side. Index 3 of
    // methodNames("pitchInterpolationType") is Akima, arrives here as
    // PitchInterpolationType::Akima and is saved as "Akima".
    void setPitchInterpolationType(PitchInterpolationType pitchInterpolationType);
    PitchSmoothingType pitchSmoothing() const;
    void setPitchSmoothing(PitchSmoothingType pitchSmoothing);
    int pitchSmoothingWindowSize() const;
    void setPitchSmoothingWindowSize(int pitchSmoothingWindowSize);
    double pitchGaussianSmoothingSigma() const;
    void setPitchGaussianSmoothingSigma(double pitchGaussianSmoothingSigma);
    double pitchSplineSmoothingPenalty() const;
    // The window size, the sigma and the penalty are properties of their own beside the choice of
    // method, and none of the steps declared at the end of the class resets them. Going from
    // Spline to Median and back therefore finds the penalty as it was left.
    void setPitchSplineSmoothingPenalty(double pitchSplineSmoothingPenalty);

    // Spectrum and cepstrum
    bool showSpectrum() const;
    void setShowSpectrum(bool showSpectrum);
    bool showCepstrum() const;
    void setShowCepstrum(bool showCepstrum);
    int specFftLength() const;
    // The FFT length is an ordinary int here, and any restriction to powers of two shows only in
    // the powerOfTwo entry that rangeOf() returns for a numeric setting. Read that entry before
    // offering lengths: with it set, 1024 is acceptable and 1000 is not.
    void setSpecFftLength(int specFftLength);
    bool specF0Refinement() const;
    void setSpecF0Refinement(bool specF0Refinement);
    bool specUseLogScale() const;
    void setSpecUseLogScale(bool specUseLogScale);
    SpecColorScheme specColorScheme() const;
    // methodNames() does not cover the colour scheme, so the interface needs its own list, in the
    // order of the enumeration: Viridis, Plasma, Hot, Cool. Inserting a scheme in the middle
    // shifts the entries after it.
    void setSpecColorScheme(SpecColorScheme specColorScheme);
    int cepstrNumOrder() const;
    void setCepstrNumOrder(int cepstrNumOrder);

    // Amplitude envelope
    bool showAmplitude() const;
    void setShowAmplitude(bool showAmplitude);
    bool showAmplitudeDerivative() const;
    void setShowAmplitudeDerivative(bool showAmplitudeDerivative);
    int amplitudeWindow() const;
    void setAmplitudeWindow(int amplitudeWindow);
    int amplitudeShift() const;
    // A whole number, whereas frameShift of the pitch group is a double. The two are independent
    // settings; copying 5.5 from the other into this one would leave 5.
    void setAmplitudeShift(int amplitudeShift);
    AmplitudeSmoothingType amplitudeSmoothing() const;
    // An index taken from the pitch or UMP list fits only up to 3, because this type has no
    // Spline. For the same reason the amplitude group has a window size and a sigma but no
    // penalty.
    void setAmplitudeSmoothing(AmplitudeSmoothingType amplitudeSmoothing);
    int amplitudeSmoothingWindowSize() const;
    void setAmplitudeSmoothingWindowSize(int amplitudeSmoothingWindowSize);
    double amplitudeGaussianSmoothingSigma() const;
    void setAmplitudeGaussianSmoothingSigma(double amplitudeGaussianSmoothingSigma);

    // UMP contour
    bool showUMP() const;
    void setShowUMP(bool showUMP);
    UmpSmoothingType umpSmoothing() const;
    // The smoothing of the UMP contour is chosen apart from pitchSmoothing and has its own window
    // size, sigma and penalty, so both contours can be smoothed differently at the same time.
    void setUmpSmoothing(UmpSmoothingType umpSmoothing);
    int umpSmoothingWindowSize() const;
    void setUmpSmoothingWindowSize(int umpSmoothingWindowSize);
    double umpGaussianSmoothingSigma() const;
    void setUmpGaussianSmoothingSigma(double umpGaussianSmoothingSigma);
    double umpSplineSmoothingPenalty() const;
    void setUmpSplineSmoothingPenalty(double umpSplineSmoothingPenalty);

    // Alignment
    bool showDtwAlignment() const;
    void setShowDtwAlignment(bool showDtwAlignment);
    bool dpUsePitch() const;
    // Which streams the alignment asks for counts as Analysis::Extraction and not only as a matter
    // of the alignment. Switching a stream on can need data that an earlier analysis never
    // extracted, so compare the Extraction text as well before reusing a result.
    void setDpUsePitch(bool dpUsePitch);
    double dpPitchCoef() const;
    // The coefficient is stored apart from its dpUsePitch switch. A stream can be switched off and
    // on again without losing its weight, and the same split holds for the other streams that have
    // both a switch and a coefficient.
    void setDpPitchCoef(double dpPitchCoef);
    bool dpUsePitchDerivative() const;
    void setDpUsePitchDerivative(bool dpUsePitchDerivative);
    double dpPitchDerivativeCoef() const;
    void setDpPitchDerivativeCoef(double dpPitchDerivativeCoef);
    bool dpUsePitchLog() const;
    void setDpUsePitchLog(bool dpUsePitchLog);
    double dpPitchLogCoef() const;
    void setDpPitchLogCoef(double dpPitchLogCoef);
    bool dpUsePitchLogAsMask() const;
    // A switch of its own beside dpUsePitchLog, without a coefficient: the two booleans can be set
    // in four combinations, and these declarations do not make one exclude the other.
    void setDpUsePitchLogAsMask(bool dpUsePitchLogAsMask);
    int pitchLogSmoothingWindowSize() const;
    // The analysis object takes the smoothing of the log pitch from the settings file and not from
    // this object. A new value therefore counts only once it is saved, which write() has done by
    // the time pitchLogSmoothingWindowSizeChanged is emitted.
    void setPitchLogSmoothingWindowSize(int pitchLogSmoothingWindowSize);
    int pitchLogSmoothingMovingAverageSize() const;
    void setPitchLogSmoothingMovingAverageSize(int pitchLogSmoothingMovingAverageSize);
    bool transformPitchLogToBinary() const;
    void setTransformPitchLogToBinary(bool transformPitchLogToBinary);
    double transformPitchLogThreshold() const;
    void setTransformPitchLogThreshold(double transformPitchLogThreshold);
    bool dpUseAmplitude() const;
    void setDpUseAmplitude(bool dpUseAmplitude);
    double dpAmplitudeCoef() const;
    void setDpAmplitudeCoef(double dpAmplitudeCoef);
    bool dpUseAmplitudeDerivative() const;
    void setDpUseAmplitudeDerivative(bool dpUseAmplitudeDerivative);
    double dpAmplitudeDerivativeCoef() const;
    void setDpAmplitudeDerivativeCoef(double dpAmplitudeDerivativeCoef);
    bool dpUseSpectrum() const;
    void setDpUseSpectrum(bool dpUseSpectrum);
    double dpSpectrumCoef() const;
    void setDpSpectrumCoef(double dpSpectrumCoef);
    bool dpUseCepstrum() const;
    void setDpUseCepstrum(bool dpUseCepstrum);
    double dpCepstrumCoef() const;
    void setDpCepstrumCoef(double dpCepstrumCoef);
    double dpMatchCoef() const;
    // The match, insertion and deletion coefficients have no dpUse switch, unlike those of the
    // streams, so their values are the only means offered here to change their effect.
    void setDpMatchCoef(double dpMatchCoef);
    double dpInsertionCoef() const;
    void setDpInsertionCoef(double dpInsertionCoef);
    double dpDeletionCoef() const;
    void setDpDeletionCoef(double dpDeletionCoef);
    bool dpUseFixedStartEndDP() const;
    // Despite the dpUse prefix this does not select a stream and has no coefficient beside it.
    // Code that pairs each dpUse switch with a coefficient by name must leave it out.
    void setDpUseFixedStartEndDP(bool dpUseFixedStartEndDP);
    double dtwDistanceLimit() const;
    void setDtwDistanceLimit(double dtwDistanceLimit);

    // Beeps and guided practice
    bool playSignalBeforeRecording() const;
    void setPlaySignalBeforeRecording(bool playSignalBeforeRecording);
    bool playSignalAfterRecording() const;
    void setPlaySignalAfterRecording(bool playSignalAfterRecording);
    double beepBeforeFreq() const;
    void setBeepBeforeFreq(double beepBeforeFreq);
    int beepBeforeDuration() const;
    void setBeepBeforeDuration(int beepBeforeDuration);
    double beepBeforeAmplitude() const;
    void setBeepBeforeAmplitude(double beepBeforeAmplitude);
    double beepAfterDoubleFreq1() const;
    // The signal after a recording is described by two frequency and duration pairs, numbered 1
    // and 2, with a single amplitude for both. The signal before a recording has one frequency,
    // one duration and its own amplitude.
    void setBeepAfterDoubleFreq1(double beepAfterDoubleFreq1);
    int beepAfterDoubleDur1() const;
    void setBeepAfterDoubleDur1(int beepAfterDoubleDur1);
    double beepAfterDoubleFreq2() const;
    void setBeepAfterDoubleFreq2(double beepAfterDoubleFreq2);
    int beepAfterDoubleDur2() const;
    void setBeepAfterDoubleDur2(int beepAfterDoubleDur2);
    double beepAfterDoubleAmplitude() const;
    void setBeepAfterDoubleAmplitude(double beepAfterDoubleAmplitude);
    bool guidedModeEnabled() const;
    void setGuidedModeEnabled(bool guidedModeEnabled);
    int guidedListenTimeoutMs() const;
    void setGuidedListenTimeoutMs(int guidedListenTimeoutMs);
    int guidedPrePlayListenDelayMs() const;
    void setGuidedPrePlayListenDelayMs(int guidedPrePlayListenDelayMs);

signals:
    // Once per effective change of any property, and at the end of load().
    void settingsChanged();

    // Interface
    void languageChanged();
    // The property signals carry no value; a listener reads the property again. By then the new
    // value is both in this object and in the file. After load() they are emitted for unchanged
    // properties too, so a signal alone does not prove that a value differs from before.
    void languageTitleChanged();
    void tonalErrorPowerChanged();
    void themeChanged();
    void fontSizeMultiplierChanged();
    void primaryColorChanged();
    void showNavigationMenuChanged();

    // Recording and voice detection
    void autoStopRecordingChanged();
    void autoCalibrateChanged();
    void vadCalibrationDurationMsChanged();
    void autoStopSilenceDurationChanged();
    void vadMethodChanged();
    void vadThresholdChanged();
    void autoCorrThresholdChanged();
    void autoCorrThresholdKChanged();
    void autoCorrMinF0Changed();
    void autoCorrMaxF0Changed();
    void autoCorrEnergyThresholdChanged();
    void minimumRecordLengthPercentChanged();
    void showVadAChanged();
    void showVadUChanged();
    void showVadVChanged();
    void showVadCorrChanged();

    // Switches of the analysis view
    void showF0Changed();
    void showLogPitchChanged();
    void showProcessedPitchChanged();
    void useOnlyNChanged();

    // Pitch
    void algorithmChanged();
    void frameShiftChanged();
    void sampleRateChanged();
    void minF0Changed();
    // A listener that needs both ends of the pitch range should expect this signal and
    // minF0Changed to come separately and cope with the state between them. After load() the whole
    // file has been read before either is emitted.
    void maxF0Changed();
    void voicingThresholdChanged();
    void pitchNormalizationChanged();
    void pitchInterpolationTypeChanged();
    void pitchSmoothingChanged();
    void pitchSmoothingWindowSizeChanged();
    void pitchGaussianSmoothingSigmaChanged();
    void pitchSplineSmoothingPenaltyChanged();

    // Spectrum and cepstrum
    void showSpectrumChanged();
    void showCepstrumChanged();
    void specFftLengthChanged();
    void specF0RefinementChanged();
    void specUseLogScaleChanged();
    void specColorSchemeChanged();
    void cepstrNumOrderChanged();

    // Amplitude envelope
    void showAmplitudeChanged();
    void showAmplitudeDerivativeChanged();
    void amplitudeWindowChanged();
    void amplitudeShiftChanged();
    void amplitudeSmoothingChanged();
    void amplitudeSmoothingWindowSizeChanged();
    void amplitudeGaussianSmoothingSigmaChanged();

    // UMP contour
    void showUMPChanged();
    void umpSmoothingChanged();
    void umpSmoothingWindowSizeChanged();
    void umpGaussianSmoothingSigmaChanged();
    void umpSplineSmoothingPenaltyChanged();

    // Alignment
    void showDtwAlignmentChanged();
    void dpUsePitchChanged();
    // Work that depends on many alignment settings is easier to hang on settingsChanged together
    // with settingsKey(Analysis::Alignment) than on each of these signals. That also avoids
    // repeating the work for every property that load() announces.
    void dpPitchCoefChanged();
    void dpUsePitchDerivativeChanged();
    void dpPitchDerivativeCoefChanged();
    void dpUsePitchLogChanged();
    void dpPitchLogCoefChanged();
    void dpUsePitchLogAsMaskChanged();
    void pitchLogSmoothingWindowSizeChanged();
    void pitchLogSmoothingMovingAverageSizeChanged();
    void transformPitchLogToBinaryChanged();
    void transformPitchLogThresholdChanged();
    void dpUseAmplitudeChanged();
    void dpAmplitudeCoefChanged();
    void dpUseAmplitudeDerivativeChanged();
    void dpAmplitudeDerivativeCoefChanged();
    void dpUseSpectrumChanged();
    void dpSpectrumCoefChanged();
    void dpUseCepstrumChanged();
    void dpCepstrumCoefChanged();
    void dpMatchCoefChanged();
    void dpInsertionCoefChanged();
    void dpDeletionCoefChanged();
    void dpUseFixedStartEndDPChanged();
    void dtwDistanceLimitChanged();

    // Beeps and guided practice
    void playSignalBeforeRecordingChanged();
    void playSignalAfterRecordingChanged();
    void beepBeforeFreqChanged();
    void beepBeforeDurationChanged();
    void beepBeforeAmplitudeChanged();
    void beepAfterDoubleFreq1Changed();
    void beepAfterDoubleDur1Changed();
    void beepAfterDoubleFreq2Changed();
    void beepAfterDoubleDur2Changed();
    void beepAfterDoubleAmplitudeChanged();
    void guidedModeEnabledChanged();
    void guidedListenTimeoutMsChanged();
    void guidedPrePlayListenDelayMsChanged();

private:
    // Loads "tarvik_<language>.qm" from the executable's folder and has the
    // engine retranslate the interface.
    void updateTranslator();
    // Sets the application's default font from fontSizeMultiplier.
    void applyFontSize();
    // A title that names the old language names the new one; saved with it.
    void retitleForLanguage();
    // Serves load(), where any value may have been replaced without its setter running. Bindings
    // are evaluated again only when the notify signal arrives, so a property left out here would
    // keep showing its old value after a reload.
    void emitEveryPropertyChange();

    using Step = void (SettingsApi::*)();

    // The accessor pattern shared by all properties; the descriptors and
    // their rules live in the source file. A setter that changes the value
    // runs afterStore, saves, runs afterSave, then emits the change signal.
    template <typename Descriptor>
    auto read(const Descriptor &setting) const;
    // The order of the steps matters. What afterStore changes goes into the same save, as a new
    // title does with a new language, while afterSave runs once the file is up to date; a null
    // step is skipped. Saving emits settingsChanged, so its listeners run before afterSave and
    // must not rely on that step's effect. Both templates are defined in the source file, and
    // read() has a deduced return type, so the accessors that use them must be defined there,
    // after them.
    template <typename Descriptor, typename Value>
    void write(const Descriptor &setting, const Value &value, Step afterStore = nullptr, Step afterSave = nullptr);

    // This object's own copy of the settings, held by value, which is why the header needs the
    // full definition of AppSettings. Changing it without saving leaves the objects that read the
    // file with the old values.
    AppSettings m_settings;
    // Qt keeps only a pointer to an installed translator and does not own it, so it has to live as
    // long as its texts are in use. As a member it lasts as long as this object, and loading
    // another language into it discards the previous one.
    QTranslator m_translator;
};

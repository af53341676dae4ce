/*
 * Serves the settings record to the interface as properties. A constant descriptor ties a
 * property's name to its field, change signal, logging and rules; getters pass it to read, setters
 * to write. A write logs, assigns, and only when the stored value changed saves the record and
 * emits the property's signal, with optional steps before and after the save. Loading replaces the
 * shared record m_settings, then refreshes the translation and font before announcing every
 * property. Other calls offer ranges, method names and texts that tell whether settings behind an
 * analysis changed, and one deletes the statistics and recordings.
 */
#include "api/settingsapi.h"

#include "api/helpers/settingranges.h"
#include "api/helpers/settings.h"
#include "api/helpers/statistics.h"
#include "log/qtlog.h"
#include "services/helpers/contourmethods.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QQmlEngine>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace {

using ChangeSignal = void (SettingsApi::*)();

// Whether an accessor writes its log lines, and the word that names the
// argument in its setter's entry line (the property name unless given).
struct Logging
{
    // Silences the getter's and setter's own lines only; a silent setter that changes its value
    // still leaves the lines save writes.
    bool enabled = true;
    // Null selects the property name. The text is kept by pointer, so it must outlive the
    // descriptor, as a string literal does.
    const char *parameter = nullptr;
};

constexpr Logging kLogged{};
constexpr Logging kSilent{false};

constexpr Logging loggedAs(const char *parameter)
{
    return {true, parameter};
}

// How a double setter treats its argument: the range it is clamped to,
// whether it must be finite and above zero, and how far it must lie from the
// stored value to count as new.
struct DoubleRule
{
    // Exact takes any difference, Above a distance greater than the tolerance, AtLeast also one
    // equal to it. AtLeast with a tolerance of 0 would therefore count an unchanged value as new
    // and save it.
    enum class Test { Exact, Above, AtLeast };

    Test test = Test::Exact;
    // Read by Above and AtLeast; Exact ignores it.
    double tolerance = 0.0;
    // The infinite defaults leave a value as it is. A descriptor that sets its own limits must
    // keep lowest at or below highest, because std::clamp is undefined otherwise.
    double lowest = -std::numeric_limits<double>::infinity();
    double highest = std::numeric_limits<double>::infinity();
    // Checked before the clamp, so zero, a negative number, an infinity or NaN is refused rather
    // than moved into the range.
    bool positiveOnly = false;
};

constexpr DoubleRule exact()
{
    return {};
}

constexpr DoubleRule above(double tolerance)
{
    return {DoubleRule::Test::Above, tolerance};
}

// The only one of these builders that takes a range; the tolerance is applied to the clamped
// value, not to the argument.
constexpr DoubleRule atLeast(double tolerance, double lowest = -std::numeric_limits<double>::infinity(),
                             double highest = std::numeric_limits<double>::infinity())
{
    return {DoubleRule::Test::AtLeast, tolerance, lowest, highest};
}

// Works on its own copy of the rule, so it can wrap any of the builders above, as in
// positive(atLeast(0.0001)).
constexpr DoubleRule positive(DoubleRule rule)
{
    rule.positiveOnly = true;
    return rule;
}

// One property backed by a field of the settings record. Text fields hold
// UTF-8 and are offered as QString; the rule applies to doubles only.
template <typename Stored>
struct Setting
{
    // Used as text in the log lines, turned into the setter's name there, and compared with the
    // caller's text in methodNames.
    const char *name;
    // A pointer to member, so one descriptor reads or writes this field in whichever record is
    // passed along with it.
    Stored AppSettings::*field;
    // Emitted by write once the changed record has been saved.
    ChangeSignal changed;
    Logging logging = kLogged;
    DoubleRule rule = {};
};

// A choice kept in the record by its enumerator's name. A stored name that
// is no enumerator reads as the fallback, and an index outside the
// enumeration is stored as the fallback's name.
template <typename Enum>
struct Choice
{
    const char *name;
    std::string AppSettings::*field;
    ChangeSignal changed;
    // Must itself be a real enumerator with a stored name: nameOf writes its name for an index it
    // does not know, and has nothing further to fall back on.
    Enum fallback;
    Logging logging = kLogged;
};

// Only Changed leads to a save and a signal. Refused comes from a positiveOnly rule alone and
// differs from Unchanged just in the exit line of the log; a NaN under the other rules ends as
// Unchanged.
enum class Outcome { Changed, Unchanged, Refused };

// Names the property once for its descriptor: its name, its field of the
// record and its change signal cannot drift apart.
#define FIELD(name) #name, &AppSettings::name, &SettingsApi::name##Changed

// FIELD fills the first three members by position, so name, field and changed must stay in front
// in both descriptor types. After it a Setting takes its logging and rule, a Choice its fallback
// and logging. A misspelt name fails to compile, since the field and the signal must both exist.
const Setting<std::string> kLanguage{FIELD(language)};
const Setting<std::string> kLanguageTitle{FIELD(languageTitle)};
// With 2.0 stored, 2.00005 is ignored as too close and 2.001 is stored, while 0 or -1 is refused.
const Setting<double> kTonalErrorPower{FIELD(tonalErrorPower), kLogged, positive(atLeast(0.0001))};
const Setting<std::string> kTheme{FIELD(theme)};
// The clamp comes before the comparison: with 2.0 stored, an argument of 3.0 becomes 2.0, lies 0
// away and causes no save.
const Setting<double> kFontSizeMultiplier{FIELD(fontSizeMultiplier), kLogged, atLeast(0.0001, 1.0, 2.0)};
const Setting<std::string> kPrimaryColor{FIELD(primaryColor)};
const Setting<bool> kShowNavigationMenu{FIELD(showNavigationMenu)};
const Setting<bool> kAutoStopRecording{FIELD(autoStopRecording)};
const Setting<bool> kAutoCalibrate{FIELD(autoCalibrate)};
const Setting<int> kVadCalibrationDurationMs{FIELD(vadCalibrationDurationMs)};
const Setting<int> kAutoStopSilenceDuration{FIELD(autoStopSilenceDuration)};
// The entry line reads "Start: setVadMethod - method=" and then the value, instead of repeating
// vadMethod.
const Setting<int> kVadMethod{FIELD(vadMethod), loggedAs("method")};
// The distance is taken from the stored value, not from the last argument, so small steps add up:
// from 0.5, the arguments 0.5004 and 0.5008 are ignored and 0.5012 is stored.
const Setting<double> kVadThreshold{FIELD(vadThreshold), kLogged, atLeast(0.001)};
const Setting<double> kAutoCorrThreshold{FIELD(autoCorrThreshold), loggedAs("threshold"), atLeast(0.001)};
const Setting<double> kAutoCorrThresholdK{FIELD(autoCorrThresholdK), loggedAs("thresholdK"), atLeast(0.001)};
const Setting<double> kAutoCorrMinF0{FIELD(autoCorrMinF0), loggedAs("minF0"), atLeast(0.0001)};
const Setting<double> kAutoCorrMaxF0{FIELD(autoCorrMaxF0), loggedAs("maxF0"), atLeast(0.0001)};
// Any difference counts here, however small, as a fixed tolerance would swallow changes between
// very small thresholds. Being silent, it logs no refusal either.
const Setting<double> kAutoCorrEnergyThreshold{FIELD(autoCorrEnergyThreshold), kSilent, positive(exact())};
// Held as a fraction despite its name: an argument of 50 is stored as 1.0, and half is 0.5.
const Setting<double> kMinimumRecordLengthPercent{
    FIELD(minimumRecordLengthPercent), kLogged, atLeast(0.0001, 0.0, 1.0)};
const Setting<bool> kShowVadA{FIELD(showVadA), loggedAs("show")};
const Setting<bool> kShowVadU{FIELD(showVadU), loggedAs("show")};
const Setting<bool> kShowVadV{FIELD(showVadV), loggedAs("show")};
const Setting<bool> kShowVadCorr{FIELD(showVadCorr), loggedAs("show")};
const Setting<bool> kShowF0{FIELD(showF0)};
const Setting<bool> kShowLogPitch{FIELD(showLogPitch)};
const Setting<bool> kShowProcessedPitch{FIELD(showProcessedPitch)};
const Setting<bool> kUseOnlyN{FIELD(useOnlyN)};
const Setting<std::string> kAlgorithm{FIELD(algorithm)};
const Setting<double> kFrameShift{FIELD(frameShift), kLogged, atLeast(0.0001)};
const Setting<double> kSampleRate{FIELD(sampleRate), kLogged, atLeast(0.0001)};
const Setting<double> kMinF0{FIELD(minF0), kLogged, atLeast(0.0001)};
const Setting<double> kMaxF0{FIELD(maxF0), kLogged, atLeast(0.0001)};
const Setting<double> kVoicingThreshold{FIELD(voicingThreshold), kLogged, atLeast(0.0001)};
const Setting<std::string> kPitchNormalization{FIELD(pitchNormalization)};
// The fallback here is Linear, whereas the smoothing choices fall back to None; an unknown stored
// name therefore still means interpolation.
const Choice<SettingsApi::PitchInterpolationType> kPitchInterpolationType{
    FIELD(pitchInterpolationType), SettingsApi::PitchInterpolationType::Linear};
const Choice<SettingsApi::PitchSmoothingType> kPitchSmoothing{
    FIELD(pitchSmoothing), SettingsApi::PitchSmoothingType::None};
const Setting<int> kPitchSmoothingWindowSize{FIELD(pitchSmoothingWindowSize)};
const Setting<double> kPitchGaussianSmoothingSigma{FIELD(pitchGaussianSmoothingSigma), kLogged, above(0.0001)};
// Compared exactly, so a change of 0.00005 is stored, which the sigma above would ignore.
const Setting<double> kPitchSplineSmoothingPenalty{FIELD(pitchSplineSmoothingPenalty), kLogged, exact()};
const Setting<bool> kShowSpectrum{FIELD(showSpectrum)};
const Setting<bool> kShowCepstrum{FIELD(showCepstrum)};
const Setting<int> kSpecFftLength{FIELD(specFftLength)};
const Setting<bool> kSpecF0Refinement{FIELD(specF0Refinement)};
const Setting<bool> kSpecUseLogScale{FIELD(specUseLogScale)};
// This choice has no table of stored names, so the record holds the enumerator's own name.
// Renaming an enumerator makes records that hold the old name read as Viridis.
const Choice<SettingsApi::SpecColorScheme> kSpecColorScheme{
    FIELD(specColorScheme), SettingsApi::SpecColorScheme::Viridis};
const Setting<int> kCepstrNumOrder{FIELD(cepstrNumOrder)};
const Setting<bool> kShowAmplitude{FIELD(showAmplitude)};
const Setting<bool> kShowAmplitudeDerivative{FIELD(showAmplitudeDerivative)};
const Setting<int> kAmplitudeWindow{FIELD(amplitudeWindow)};
const Setting<int> kAmplitudeShift{FIELD(amplitudeShift)};
const Choice<SettingsApi::AmplitudeSmoothingType> kAmplitudeSmoothing{
    FIELD(amplitudeSmoothing), SettingsApi::AmplitudeSmoothingType::None};
const Setting<int> kAmplitudeSmoothingWindowSize{FIELD(amplitudeSmoothingWindowSize)};
const Setting<double> kAmplitudeGaussianSmoothingSigma{FIELD(amplitudeGaussianSmoothingSigma), kLogged, above(0.0001)};
const Setting<bool> kShowUMP{FIELD(showUMP)};
const Choice<SettingsApi::UmpSmoothingType> kUmpSmoothing{FIELD(umpSmoothing), SettingsApi::UmpSmoothingType::None};
const Setting<int> kUmpSmoothingWindowSize{FIELD(umpSmoothingWindowSize)};
const Setting<double> kUmpGaussianSmoothingSigma{FIELD(umpGaussianSmoothingSigma), kLogged, exact()};
const Setting<double> kUmpSplineSmoothingPenalty{FIELD(umpSplineSmoothingPenalty), kLogged, exact()};
// From here to the last descriptor all are silent: their accessors write no lines of their own.
const Setting<bool> kShowDtwAlignment{FIELD(showDtwAlignment), kSilent};
const Setting<bool> kDpUsePitch{FIELD(dpUsePitch), kSilent};
const Setting<double> kDpPitchCoef{FIELD(dpPitchCoef), kSilent, above(0.0001)};
const Setting<bool> kDpUsePitchDerivative{FIELD(dpUsePitchDerivative), kSilent};
const Setting<double> kDpPitchDerivativeCoef{FIELD(dpPitchDerivativeCoef), kSilent, above(0.0001)};
const Setting<bool> kDpUsePitchLog{FIELD(dpUsePitchLog), kSilent};
const Setting<double> kDpPitchLogCoef{FIELD(dpPitchLogCoef), kSilent, above(0.0001)};
const Setting<bool> kDpUsePitchLogAsMask{FIELD(dpUsePitchLogAsMask), kSilent};
const Setting<int> kPitchLogSmoothingWindowSize{FIELD(pitchLogSmoothingWindowSize), kSilent};
const Setting<int> kPitchLogSmoothingMovingAverageSize{FIELD(pitchLogSmoothingMovingAverageSize), kSilent};
const Setting<bool> kTransformPitchLogToBinary{FIELD(transformPitchLogToBinary), kSilent};
const Setting<double> kTransformPitchLogThreshold{FIELD(transformPitchLogThreshold), kSilent, above(0.0001)};
const Setting<bool> kDpUseAmplitude{FIELD(dpUseAmplitude), kSilent};
const Setting<double> kDpAmplitudeCoef{FIELD(dpAmplitudeCoef), kSilent, above(0.0001)};
const Setting<bool> kDpUseAmplitudeDerivative{FIELD(dpUseAmplitudeDerivative), kSilent};
const Setting<double> kDpAmplitudeDerivativeCoef{FIELD(dpAmplitudeDerivativeCoef), kSilent, above(0.0001)};
const Setting<bool> kDpUseSpectrum{FIELD(dpUseSpectrum), kSilent};
const Setting<double> kDpSpectrumCoef{FIELD(dpSpectrumCoef), kSilent, above(0.0001)};
const Setting<bool> kDpUseCepstrum{FIELD(dpUseCepstrum), kSilent};
const Setting<double> kDpCepstrumCoef{FIELD(dpCepstrumCoef), kSilent, above(0.0001)};
const Setting<double> kDpMatchCoef{FIELD(dpMatchCoef), kSilent, above(0.0001)};
const Setting<double> kDpInsertionCoef{FIELD(dpInsertionCoef), kSilent, above(0.0001)};
const Setting<double> kDpDeletionCoef{FIELD(dpDeletionCoef), kSilent, above(0.0001)};
const Setting<bool> kDpUseFixedStartEndDP{FIELD(dpUseFixedStartEndDP), kSilent};
const Setting<double> kDtwDistanceLimit{FIELD(dtwDistanceLimit), kSilent, above(0.0001)};
const Setting<bool> kPlaySignalBeforeRecording{FIELD(playSignalBeforeRecording), kSilent};
const Setting<bool> kPlaySignalAfterRecording{FIELD(playSignalAfterRecording), kSilent};
// Frequencies use a coarser step than the amplitudes: with 440 stored, 440.005 is ignored and
// 440.5 is stored.
const Setting<double> kBeepBeforeFreq{FIELD(beepBeforeFreq), kSilent, above(0.01)};
const Setting<int> kBeepBeforeDuration{FIELD(beepBeforeDuration), kSilent};
const Setting<double> kBeepBeforeAmplitude{FIELD(beepBeforeAmplitude), kSilent, above(0.001)};
const Setting<double> kBeepAfterDoubleFreq1{FIELD(beepAfterDoubleFreq1), kSilent, above(0.01)};
const Setting<int> kBeepAfterDoubleDur1{FIELD(beepAfterDoubleDur1), kSilent};
const Setting<double> kBeepAfterDoubleFreq2{FIELD(beepAfterDoubleFreq2), kSilent, above(0.01)};
const Setting<int> kBeepAfterDoubleDur2{FIELD(beepAfterDoubleDur2), kSilent};
const Setting<double> kBeepAfterDoubleAmplitude{FIELD(beepAfterDoubleAmplitude), kSilent, above(0.001)};
const Setting<bool> kGuidedModeEnabled{FIELD(guidedModeEnabled), kSilent};
const Setting<int> kGuidedListenTimeoutMs{FIELD(guidedListenTimeoutMs), kSilent};
const Setting<int> kGuidedPrePlayListenDelayMs{FIELD(guidedPrePlayListenDelayMs), kSilent};

#undef FIELD

// The setter's range of 1.0 to 2.0 turns this into 14 to 28 pixels.
constexpr double kBaseFontPixels = 14.0;

// The method choices are stored by the contour toolkit's names, which the
// analysis matches; an enumerator's value is its name's index there.
#define PINNED(Choice, Method, name)                                                                                    \
    static_assert(static_cast<int>(SettingsApi::Choice::name) == static_cast<int>(Method::name))
// The conversions below cast between a position in the name table and an enumerator, which is
// right only while both enumerations number alike. A shifted value stops the build here. An
// enumerator added later is checked only once it has a line of its own.
PINNED(PitchInterpolationType, InterpolationMethod, None);
PINNED(PitchInterpolationType, InterpolationMethod, Linear);
PINNED(PitchInterpolationType, InterpolationMethod, Cubic);
PINNED(PitchInterpolationType, InterpolationMethod, Akima);
PINNED(PitchInterpolationType, InterpolationMethod, Monotone);
PINNED(PitchSmoothingType, SmoothingMethod, None);
PINNED(PitchSmoothingType, SmoothingMethod, MovingAverage);
PINNED(PitchSmoothingType, SmoothingMethod, Median);
PINNED(PitchSmoothingType, SmoothingMethod, Gaussian);
PINNED(PitchSmoothingType, SmoothingMethod, Spline);
PINNED(UmpSmoothingType, SmoothingMethod, None);
PINNED(UmpSmoothingType, SmoothingMethod, MovingAverage);
PINNED(UmpSmoothingType, SmoothingMethod, Median);
PINNED(UmpSmoothingType, SmoothingMethod, Gaussian);
PINNED(UmpSmoothingType, SmoothingMethod, Spline);
// The list ends at Gaussian, as does the name table of this choice.
PINNED(AmplitudeSmoothingType, SmoothingMethod, None);
PINNED(AmplitudeSmoothingType, SmoothingMethod, MovingAverage);
PINNED(AmplitudeSmoothingType, SmoothingMethod, Median);
PINNED(AmplitudeSmoothingType, SmoothingMethod, Gaussian);
#undef PINNED

// The stored names of a choice, indexed by enumerator; empty for a choice
// whose enumerators' own names are stored.
template <typename Enum>
constexpr std::span<const std::string_view> kStoredNames{};
// The specialisations must stand before the helpers that use the table, since specialising after a
// first use is an error. Whether the span is empty decides at compile time how a choice is
// converted. The spans refer to the toolkit's arrays and copy nothing.
template <>
constexpr std::span<const std::string_view> kStoredNames<SettingsApi::PitchInterpolationType>{kInterpolationNames};
template <>
constexpr std::span<const std::string_view> kStoredNames<SettingsApi::PitchSmoothingType>{kSmoothingNames};
// Shares the whole smoothing table with the pitch choice, so both store the same names.
template <>
constexpr std::span<const std::string_view> kStoredNames<SettingsApi::UmpSmoothingType>{kSmoothingNames};
// The amplitude envelope is not smoothed by spline.
template <>
constexpr std::span<const std::string_view> kStoredNames<SettingsApi::AmplitudeSmoothingType>{
    kSmoothingNames.data(), static_cast<std::size_t>(SmoothingMethod::Gaussian) + 1};

// The inverse of nameOf. The match is exact, case included, and any other text gives the fallback,
// so a damaged record still yields a usable enumerator.
template <typename Enum>
Enum enumeratorNamed(const std::string &name, Enum fallback)
{
    if constexpr (!kStoredNames<Enum>.empty()) {
        const auto names = kStoredNames<Enum>;
        const auto found = std::find(names.begin(), names.end(), name);
        // The position found is the enumerator's value, which the assertions above guarantee: a
        // name at position 2 gives the enumerator whose value is 2.
        return found == names.end() ? fallback : static_cast<Enum>(found - names.begin());
    } else {
        // Needs an enumeration registered with Qt's meta-object system; another type does not
        // compile here.
        const QMetaEnum meta = QMetaEnum::fromType<Enum>();
        for (int i = 0; i < meta.keyCount(); ++i) {
            // The value is looked up for the key rather than taken from i, because a key's
            // position need not equal its enumerator's value.
            if (name == meta.key(i))
                return static_cast<Enum>(meta.value(i));
        }
        return fallback;
    }
}

// Gives a name that enumeratorNamed can read back, even for a value cast from an arbitrary
// integer.
template <typename Enum>
std::string nameOf(Enum value, Enum fallback)
{
    if constexpr (!kStoredNames<Enum>.empty()) {
        const auto names = kStoredNames<Enum>;
        // The unsigned cast lets one comparison catch both ends: -1 becomes the largest index,
        // fails the size test and selects the fallback. For the amplitude choice the shorter span
        // makes Spline's index fail in the same way, so None is stored.
        const auto index = static_cast<std::size_t>(value);
        return std::string(names[index < names.size() ? index : static_cast<std::size_t>(fallback)]);
    } else {
        const QMetaEnum meta = QMetaEnum::fromType<Enum>();
        // Null for a value without an enumerator. A std::string must not be built from null, hence
        // the fallback's key.
        const char *key = meta.valueToKey(static_cast<int>(value));
        return key ? key : meta.valueToKey(static_cast<int>(fallback));
    }
}

// A name's position in the list is its enumerator's value. A choice without a table gives an empty
// list.
template <typename Enum>
QStringList namesOf()
{
    QStringList names;
    // A string_view need not end in a null character, so its length is passed along when it is
    // converted.
    for (const std::string_view name : kStoredNames<Enum>)
        names << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    return names;
}

// Serves numbers and switches, whose stored and offered types are the same. The overloads below
// turn text into QString and stored names into enumerators; read and valuesText rely on overload
// resolution to pick the right one.
template <typename Stored>
Stored offered(const AppSettings &settings, const Setting<Stored> &setting)
{
    return settings.*setting.field;
}

QString offered(const AppSettings &settings, const Setting<std::string> &setting)
{
    return QString::fromStdString(settings.*setting.field);
}

template <typename Enum>
Enum offered(const AppSettings &settings, const Choice<Enum> &choice)
{
    // Reading repairs nothing: an unknown name stays in the record until a setter replaces it.
    return enumeratorNamed(settings.*choice.field, choice.fallback);
}

// A value as text; numbers in full precision, so that two values differ in
// the text when they differ.
template <typename T>
QString valueText(const T &value)
{
    // Seventeen significant digits are enough to tell any two different doubles apart, so 0.1
    // becomes 0.10000000000000001. Switches and whole numbers share the last branch, where true
    // becomes 1.
    if constexpr (std::is_same_v<T, QString>)
        return value;
    else if constexpr (std::is_enum_v<T>)
        return QString::number(static_cast<int>(value));
    else if constexpr (std::is_floating_point_v<T>)
        return QString::number(value, 'g', 17);
    else
        return QString::number(static_cast<int>(value));
}

// The stored values of the given settings as one text.
template <typename... Descriptors>
QString valuesText(const AppSettings &settings, const Descriptors &...descriptors)
{
    // The values are appended in the order of the arguments, so reordering them changes the text.
    // The separator keeps neighbours apart: 1 and 23 would otherwise read the same as 12 and 3. A
    // choice enters as its number after the fallback is applied, so an unknown stored name and the
    // fallback's name give the same text.
    QStringList parts;
    (parts << ... << valueText(offered(settings, descriptors)));
    return parts.join(QLatin1Char('\x1f'));
}

QString logPitchKey(const AppSettings &s)
{
    // This text is also the tail of the extraction key, so a change to any of these four settings
    // alters both keys.
    return valuesText(s, kPitchLogSmoothingWindowSize, kPitchLogSmoothingMovingAverageSize,
                      kTransformPitchLogToBinary, kTransformPitchLogThreshold);
}

// The display switches, the colours and the alignment's weights are not
// among these: they change no extracted value.
QString extractionKey(const AppSettings &s)
{
    // The switches named here appear again in the alignment key, so turning one alters both texts.
    // A weight such as dpPitchCoef is left out: moving it from 1 to 2 keeps this text and alters
    // only the alignment's. A setting that starts to influence extracted values must be added
    // here, or a comparison of keys will not notice it.
    return valuesText(s, kAlgorithm, kFrameShift, kSampleRate, kMinF0, kMaxF0, kVoicingThreshold,
                      kPitchNormalization, kPitchInterpolationType, kPitchSmoothing, kPitchSmoothingWindowSize,
                      kPitchGaussianSmoothingSigma, kPitchSplineSmoothingPenalty, kDpUsePitchLog,
                      kDpUsePitchLogAsMask, kDpUsePitchDerivative, kDpUseAmplitude, kDpUseAmplitudeDerivative,
                      kDpUseSpectrum, kDpUseCepstrum, kAmplitudeWindow, kAmplitudeShift, kAmplitudeSmoothing,
                      kAmplitudeSmoothingWindowSize, kAmplitudeGaussianSmoothingSigma, kSpecFftLength,
                      kSpecF0Refinement, kCepstrNumOrder, kUmpSmoothing, kUmpSmoothingWindowSize,
                      kUmpGaussianSmoothingSigma, kUmpSplineSmoothingPenalty) +
           QLatin1Char('\x1e') + logPitchKey(s);
}

QString alignmentKey(const AppSettings &s)
{
    // A weight counts even while its switch is off, so moving dpPitchCoef alters the text with
    // dpUsePitch false. Extraction settings such as frameShift are not included; this text alone
    // does not show that the contours being aligned have changed.
    return valuesText(s, kDpUsePitchLog, kDpPitchLogCoef, kDpUsePitch, kDpPitchCoef, kDpUsePitchDerivative,
                      kDpPitchDerivativeCoef, kDpUseSpectrum, kDpSpectrumCoef, kDpUseCepstrum, kDpCepstrumCoef,
                      kDpUseAmplitude, kDpAmplitudeCoef, kDpUseAmplitudeDerivative, kDpAmplitudeDerivativeCoef,
                      kDpMatchCoef, kDpInsertionCoef, kDpDeletionCoef, kDpUsePitchLogAsMask, kDpUseFixedStartEndDP);
}

// Plain equality, used for whole numbers, switches, text and the names of choices. Doubles go
// through their own assign, which applies the rule.
template <typename T>
Outcome replace(T &stored, const T &value)
{
    if (stored == value)
        return Outcome::Unchanged;
    stored = value;
    return Outcome::Changed;
}

// A NaN argument never counts as new, so no setter stores one; a NaN read
// from the file counts as different from every number, or no tolerance test
// could ever replace it.
bool differs(const DoubleRule &rule, double stored, double value)
{
    if (std::isnan(value))
        return false;
    if (std::isnan(stored))
        return true;
    // The two tolerance tests part only at the boundary: with 1.0 stored, a tolerance of 0.5 and
    // an argument of 1.5, Above says no and AtLeast says yes.
    switch (rule.test) {
    case DoubleRule::Test::Exact:
        return value != stored;
    case DoubleRule::Test::Above:
        return std::abs(stored - value) > rule.tolerance;
    case DoubleRule::Test::AtLeast:
        return std::abs(stored - value) >= rule.tolerance;
    }
    // Reached only by a test value outside the enumeration, which then counts as no change.
    return false;
}

// Whole numbers and switches are stored as given; clamping and refusal exist for doubles alone.
template <typename Stored>
Outcome assign(AppSettings &settings, const Setting<Stored> &setting, const Stored &value)
{
    return replace(settings.*setting.field, value);
}

// Chosen for text because the setter brings a QString while the record holds a std::string. The
// comparison is made on the UTF-8 form.
Outcome assign(AppSettings &settings, const Setting<std::string> &setting, const QString &value)
{
    return replace(settings.*setting.field, value.toStdString());
}

// Preferred over the template for doubles. The order is refuse, clamp, compare, store, and the
// record is untouched unless the last step is reached.
Outcome assign(AppSettings &settings, const Setting<double> &setting, double value)
{
    const DoubleRule &rule = setting.rule;
    // Written as a negated condition so that NaN, which fails every comparison, is refused as
    // well.
    if (rule.positiveOnly && !(std::isfinite(value) && value > 0.0))
        return Outcome::Refused;
    // Only the argument is clamped, never the stored value. If the file held a multiplier of 3.0,
    // setting 3.0 gives 2.0, which differs from 3.0 and is stored. A NaN passes through the clamp
    // and is stopped by differs.
    value = std::clamp(value, rule.lowest, rule.highest);
    double &stored = settings.*setting.field;
    if (!differs(rule, stored, value))
        return Outcome::Unchanged;
    stored = value;
    return Outcome::Changed;
}

template <typename Enum>
Outcome assign(AppSettings &settings, const Choice<Enum> &choice, Enum value)
{
    // Names are compared, not enumerators. An unknown stored name already reads as the fallback,
    // yet setting the fallback still counts as a change and writes its proper name.
    return replace(settings.*choice.field, nameOf(value, choice.fallback));
}

// Enumerations are logged by their integer value.
template <typename T>
auto loggable(const T &value)
{
    if constexpr (std::is_enum_v<T>)
        return static_cast<int>(value);
    else
        return value;
}

QByteArray setterName(const char *property)
{
    // Turns frameShift into setFrameShift. Position 3 is the first letter after "set", so the
    // property name must not be empty.
    QByteArray name = QByteArray("set") + property;
    // The cast to unsigned char is needed because toupper is undefined for negative character
    // values.
    name[3] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[3])));
    return name;
}

template <typename Descriptor, typename Value>
void logGetter(const Descriptor &setting, const Value &value)
{
    // Returns before any text is built, so a silent property pays nothing for logging.
    if (!setting.logging.enabled)
        return;
    const QByteArray getter = setting.name;
    // The joined text is a temporary that lives until the end of the statement, so the pointer
    // taken from it is valid while it is streamed.
    QLOG_AS(Debug, QString::fromLatin1(getter)) << ("Start: " + getter).constData();
    QLOG_AS(Debug, QString::fromLatin1(getter)) << ("Finish: " + getter + " - result=").constData() << loggable(value);
}

template <typename Descriptor, typename Value>
void logSetterEntry(const Descriptor &setting, const Value &value)
{
    if (!setting.logging.enabled)
        return;
    const QByteArray setter = setterName(setting.name);
    // The value that follows is the argument as passed: a multiplier of 3.0 is logged as 3
    // although 2.0 is stored.
    const QByteArray parameter = setting.logging.parameter ? setting.logging.parameter : setting.name;
    QLOG_AS(Debug, QString::fromLatin1(setter)) << ("Start: " + setter + " - " + parameter + "=").constData()
                                                << loggable(value);
}

template <typename Descriptor>
void logSetterExit(const Descriptor &setting, Outcome outcome)
{
    if (!setting.logging.enabled)
        return;
    const QByteArray setter = setterName(setting.name);
    // The same words serve an infinity or NaN, which the rule refuses too. Changed and Unchanged
    // end alike; the lines of save in between tell them apart.
    const QByteArray refusal = outcome == Outcome::Refused ? " - rejected non-positive value" : "";
    QLOG_AS(Debug, QString::fromLatin1(setter)) << ("Finish: " + setter + refusal).constData();
}

// Pixel size of the application's default font: 14 scaled by the
// multiplier, halves rounded away from zero.
void setApplicationFontSize(double multiplier)
{
    // Null without an application object or with one that has no GUI, where there is no default
    // font to set.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return;
    // 14 times 1.25 is 17.5 and gives 18, while 14 times 1.1 is 15.4 and gives 15. The test below
    // is a negated range so that a NaN multiplier leaves the font alone as well.
    const double pixels = std::round(kBaseFontPixels * multiplier);
    // A value from a hand-edited file may be anything; QFont takes no size
    // below one pixel, and the conversion to int must not overflow.
    if (!(pixels >= 1.0 && pixels <= std::numeric_limits<int>::max()))
        return;
    // Starts from the current font, so its family and style are kept and only the size is
    // replaced.
    QFont font = QGuiApplication::font();
    font.setPixelSize(static_cast<int>(pixels));
    QGuiApplication::setFont(font);
}

// False means nothing was loaded. When a slash or backslash is the cause, the translator keeps its
// earlier contents, so the caller must have uninstalled it beforehand.
bool loadCatalogue(QTranslator &translator, const QString &language)
{
    // The language names a file in the executable's folder and nowhere else.
    if (language.contains(QLatin1Char('/')) || language.contains(QLatin1Char('\\')))
        return false;
    // Qt adds the .qm suffix, and when the full name is missing it tries shorter ones cut at an
    // underscore or dot: for en_US it looks for tarvik_en_US and later for tarvik_en.
    return translator.load(QStringLiteral("tarvik_") + language, QCoreApplication::applicationDirPath());
}

// Shared so that lines logged by these helpers carry the name of the operation they belong to.
const QString kClearOperation = QStringLiteral("clearUserStatistics");

void deleteStatisticsFile()
{
    // A missing file is no failure and is not logged. A failed removal is only logged, and the
    // clearing goes on to the recordings.
    const QString path = Statistics::getStatisticsFilePath();
    if (!QFileInfo::exists(path))
        return;
    if (QFile::remove(path))
        QLOG_AS(Info, kClearOperation) << "Statistics file deleted successfully";
    else
        QLOG_AS(Warning, kClearOperation) << "Failed to delete statistics file";
}

// A link is removed as a link: nothing outside the recordings folder is
// followed into or deleted.
bool isRealFolder(const QFileInfo &entry)
{
    // isDir follows links, so a link to a folder passes it; the second test sorts such a link
    // among the files.
    return entry.isDir() && !entry.isSymLink();
}

void deleteRecordings(const QDir &records)
{
    // System brings in dangling links, which would otherwise stay behind;
    // dot-names are not listed.
    const QFileInfoList entries = records.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot,
                                                        QDir::Name | QDir::IgnoreCase);
    // The listing was taken before anything is deleted, so removals do not disturb the loop. This
    // pass takes files and links and leaves real folders to the next one; the records folder
    // itself stays.
    for (const QFileInfo &entry : entries) {
        if (isRealFolder(entry))
            continue;
        // Removing a link this way deletes the link and not its target.
        if (QFile::remove(entry.absoluteFilePath()))
            QLOG_AS(Info, kClearOperation) << "Deleted user record:" << entry.absoluteFilePath();
        else
            QLOG_AS(Warning, kClearOperation) << "Failed to delete user record:" << entry.absoluteFilePath();
    }
    for (const QFileInfo &entry : entries) {
        if (!isRealFolder(entry))
            continue;
        // On failure the folder may be left partly emptied, since Qt goes on deleting what it can.
        // The loop likewise continues with the next folder.
        if (QDir(entry.absoluteFilePath()).removeRecursively())
            QLOG_AS(Info, kClearOperation) << "Deleted records subdirectory:" << entry.absoluteFilePath();
        else
            QLOG_AS(Warning, kClearOperation) << "Failed to delete records subdirectory:" << entry.absoluteFilePath();
    }
}

} // namespace

SettingsApi::SettingsApi(QObject *parent)
    : QObject(parent)
{
    // No listener can be connected yet, so the signals of this first load reach nobody and users
    // read the properties instead. The application object must already exist for the translation
    // and font to take effect.
    load();
}

void SettingsApi::load()
{
    QLOG_DEBUG << "Start: load";
    // Replaces the whole record; everything below reads from the new one.
    m_settings = Settings::loadSettings();
    // The translation and font come before the signals, so a handler that lays out text finds both
    // in place.
    updateTranslator();
    applyFontSize();
    // Announces properties whose value did not change too, as the old and new records are not
    // compared. The general settingsChanged follows once, after all of them.
    emitEveryPropertyChange();
    emit settingsChanged();
    QLOG_DEBUG << "Finish: load";
}

void SettingsApi::save()
{
    QLOG_DEBUG << "Start: save";
    Settings::saveSettings(m_settings);
    // The record already holds the new value at this point. When the call comes from write, this
    // signal precedes the one of the property.
    emit settingsChanged();
    QLOG_DEBUG << "Finish: save";
}

QVariantMap SettingsApi::rangeOf(const QString &name) const
{
    // An unknown name gives an empty map, so a caller must check for the entry before using a
    // limit.
    const SettingRanges::Range *range = SettingRanges::find(name.toStdString());
    if (!range)
        return {};
    // These limits come from SettingRanges and are separate from the clamps in the descriptors
    // above.
    return {{QStringLiteral("lowest"), range->lowest},
            {QStringLiteral("highest"), range->highest},
            {QStringLiteral("wholeNumber"), range->wholeNumber},
            {QStringLiteral("powerOfTwo"), range->powerOfTwo}};
}

// The text is meant to be compared for equality with an earlier one for the same part; its layout
// follows the order of the lists above.
QString SettingsApi::settingsKey(Analysis part) const
{
    switch (part) {
    case Analysis::Extraction:
        return extractionKey(m_settings);
    case Analysis::LogPitch:
        return logPitchKey(m_settings);
    case Analysis::Alignment:
        return alignmentKey(m_settings);
    }
    // Reached only by a value outside the enumeration.
    return {};
}

// The position of a name is the enumerator's number, so an index into this list can serve as the
// value of the matching setter. Any other setting, specColorScheme included, gives an empty list.
QStringList SettingsApi::methodNames(const QString &setting) const
{
    if (setting == QLatin1String(kPitchInterpolationType.name))
        return namesOf<PitchInterpolationType>();
    if (setting == QLatin1String(kPitchSmoothing.name))
        return namesOf<PitchSmoothingType>();
    if (setting == QLatin1String(kUmpSmoothing.name))
        return namesOf<UmpSmoothingType>();
    if (setting == QLatin1String(kAmplitudeSmoothing.name))
        return namesOf<AmplitudeSmoothingType>();
    return {};
}

void SettingsApi::clearUserStatistics()
{
    QLOG_DEBUG << "Start: clearUserStatistics";
    // The file is removed after this call, so whatever it leaves on disk at that path goes as
    // well. The settings record is not touched and no signal is emitted here.
    Statistics::clearAllStatistics();
    deleteStatisticsFile();
    const QDir records(Settings::getAppDataDir() + QStringLiteral("/data/records"));
    // Nothing recorded yet means no folder, which is no error.
    if (records.exists())
        deleteRecordings(records);
    QLOG_DEBUG << "Finish: clearUserStatistics";
}

void SettingsApi::updateTranslator()
{
    QLOG_DEBUG << "Start: updateTranslator";
    // Taken out before loading because the one translator object is reused for every language. If
    // loading then fails, it stays out and the previous language is no longer applied. Removing a
    // translator that was never installed does no harm, as on the first load.
    QCoreApplication::removeTranslator(&m_translator);
    const QString language = QString::fromStdString(m_settings.language);
    if (loadCatalogue(m_translator, language))
        QCoreApplication::installTranslator(&m_translator);
    else
        QLOG_WARNING << "Failed to load translation for" << language;
    // Retranslated either way: without a catalogue the screen must show the
    // source texts rather than keep the previous language.
    if (QQmlEngine *engine = qmlEngine(this))
        engine->retranslate();
    QLOG_DEBUG << "Finish: updateTranslator";
}

void SettingsApi::emitEveryPropertyChange()
{
    const QMetaObject &meta = staticMetaObject;
    // Starting at the offset skips what QObject declares, such as objectName. A property added to
    // the class is covered without a change here, provided it names a notify signal; one without
    // it is passed over.
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        meta.property(i).notifySignal().invoke(this);
}

// The return type is deduced, so this definition must stand above the getters that use it. It is a
// QString for text, the enumerator for a choice and the stored type otherwise, returned as a copy.
template <typename Descriptor>
auto SettingsApi::read(const Descriptor &setting) const
{
    const auto value = offered(m_settings, setting);
    logGetter(setting, value);
    return value;
}

// The steps let a setter act at two moments: afterStore sees the new value in the record before it
// is saved and may alter further fields for the same save; afterSave runs once it is saved but
// before the property's signal. A null step is skipped.
template <typename Descriptor, typename Value>
void SettingsApi::write(const Descriptor &setting, const Value &value, Step afterStore, Step afterSave)
{
    logSetterEntry(setting, value);
    const Outcome outcome = assign(m_settings, setting, value);
    // Nothing happens for an unchanged or refused value, which also ends the loop when a binding
    // writes back what it has just been told. A caller whose argument was refused gets no signal
    // and must read the property to see what is in force.
    if (outcome == Outcome::Changed) {
        if (afterStore)
            (this->*afterStore)();
        save();
        if (afterSave)
            (this->*afterSave)();
        emit(this->*setting.changed)();
    }
    logSetterExit(setting, outcome);
}

void SettingsApi::applyFontSize()
{
    // Takes the multiplier from the record, not from the setter, so it must run after the value is
    // stored and applies the clamped one.
    setApplicationFontSize(m_settings.fontSizeMultiplier);
}

// The font follows the multiplier before the save announces the change.
void SettingsApi::setFontSizeMultiplier(double value)
{
    // An argument of 1.5 sets the font to 21 pixels; one of 3.0 is applied as 2.0 and gives 28.
    write(kFontSizeMultiplier, value, &SettingsApi::applyFontSize);
}

// The catalogue is reloaded after the save, so languageChanged finds the
// interface already retranslated.
void SettingsApi::setLanguage(const QString &value)
{
    // A copy, because the write below may change the title inside the record.
    const std::string title = m_settings.languageTitle;
    // The new title is put into the record before the save, so language and title reach the file
    // together.
    write(kLanguage, value, &SettingsApi::retitleForLanguage, &SettingsApi::updateTranslator);
    // The title was changed without going through its own write, so its signal has to be sent
    // here, after languageChanged. If the language was already set, write did nothing, the titles
    // are equal and no signal follows.
    if (m_settings.languageTitle != title)
        emit languageTitleChanged();
}

void SettingsApi::retitleForLanguage()
{
    // Works on the record alone, without saving or signalling; setLanguage relies on write for the
    // first and does the second itself.
    Settings::retitleForLanguage(m_settings);
}

// The accessors from here on only name their descriptor, so a property's behaviour is changed at
// the descriptor and not here. A pair must use the same one, or the property would read one field
// and write another.
QString SettingsApi::language() const { return read(kLanguage); }
QString SettingsApi::languageTitle() const { return read(kLanguageTitle); }
// Does not touch the language. A later change of language runs retitleForLanguage, which can
// replace this text.
void SettingsApi::setLanguageTitle(const QString &value) { write(kLanguageTitle, value); }
double SettingsApi::tonalErrorPower() const { return read(kTonalErrorPower); }
void SettingsApi::setTonalErrorPower(double value) { write(kTonalErrorPower, value); }
QString SettingsApi::theme() const { return read(kTheme); }
void SettingsApi::setTheme(const QString &value) { write(kTheme, value); }
double SettingsApi::fontSizeMultiplier() const { return read(kFontSizeMultiplier); }
// Colours and theme are plain text to this class: any string is stored, without a check that it
// names a colour or theme.
QString SettingsApi::primaryColor() const { return read(kPrimaryColor); }
void SettingsApi::setPrimaryColor(const QString &value) { write(kPrimaryColor, value); }
bool SettingsApi::showNavigationMenu() const { return read(kShowNavigationMenu); }
void SettingsApi::setShowNavigationMenu(bool value) { write(kShowNavigationMenu, value); }
bool SettingsApi::autoStopRecording() const { return read(kAutoStopRecording); }
void SettingsApi::setAutoStopRecording(bool value) { write(kAutoStopRecording, value); }
bool SettingsApi::autoCalibrate() const { return read(kAutoCalibrate); }
void SettingsApi::setAutoCalibrate(bool value) { write(kAutoCalibrate, value); }
int SettingsApi::vadCalibrationDurationMs() const { return read(kVadCalibrationDurationMs); }
void SettingsApi::setVadCalibrationDurationMs(int value) { write(kVadCalibrationDurationMs, value); }
int SettingsApi::autoStopSilenceDuration() const { return read(kAutoStopSilenceDuration); }
void SettingsApi::setAutoStopSilenceDuration(int value) { write(kAutoStopSilenceDuration, value); }
int SettingsApi::vadMethod() const { return read(kVadMethod); }
// Stored as given, without a test that the number stands for a known method.
void SettingsApi::setVadMethod(int value) { write(kVadMethod, value); }
double SettingsApi::vadThreshold() const { return read(kVadThreshold); }
void SettingsApi::setVadThreshold(double value) { write(kVadThreshold, value); }
double SettingsApi::autoCorrThreshold() const { return read(kAutoCorrThreshold); }
void SettingsApi::setAutoCorrThreshold(double value) { write(kAutoCorrThreshold, value); }
double SettingsApi::autoCorrThresholdK() const { return read(kAutoCorrThresholdK); }
void SettingsApi::setAutoCorrThresholdK(double value) { write(kAutoCorrThresholdK, value); }
double SettingsApi::autoCorrMinF0() const { return read(kAutoCorrMinF0); }
void SettingsApi::setAutoCorrMinF0(double value) { write(kAutoCorrMinF0, value); }
double SettingsApi::autoCorrMaxF0() const { return read(kAutoCorrMaxF0); }
void SettingsApi::setAutoCorrMaxF0(double value) { write(kAutoCorrMaxF0, value); }
double SettingsApi::autoCorrEnergyThreshold() const { return read(kAutoCorrEnergyThreshold); }
// A refused value leaves no trace in the log, as this property is silent.
void SettingsApi::setAutoCorrEnergyThreshold(double value) { write(kAutoCorrEnergyThreshold, value); }
double SettingsApi::minimumRecordLengthPercent() const { return read(kMinimumRecordLengthPercent); }
void SettingsApi::setMinimumRecordLengthPercent(double value) { write(kMinimumRecordLengthPercent, value); }
bool SettingsApi::showVadA() const { return read(kShowVadA); }
void SettingsApi::setShowVadA(bool value) { write(kShowVadA, value); }
bool SettingsApi::showVadU() const { return read(kShowVadU); }
void SettingsApi::setShowVadU(bool value) { write(kShowVadU, value); }
bool SettingsApi::showVadV() const { return read(kShowVadV); }
void SettingsApi::setShowVadV(bool value) { write(kShowVadV, value); }
bool SettingsApi::showVadCorr() const { return read(kShowVadCorr); }
void SettingsApi::setShowVadCorr(bool value) { write(kShowVadCorr, value); }
bool SettingsApi::showF0() const { return read(kShowF0); }
void SettingsApi::setShowF0(bool value) { write(kShowF0, value); }
bool SettingsApi::showLogPitch() const { return read(kShowLogPitch); }
void SettingsApi::setShowLogPitch(bool value) { write(kShowLogPitch, value); }
bool SettingsApi::showProcessedPitch() const { return read(kShowProcessedPitch); }
void SettingsApi::setShowProcessedPitch(bool value) { write(kShowProcessedPitch, value); }
bool SettingsApi::useOnlyN() const { return read(kUseOnlyN); }
// Not part of any settings key, so turning it leaves all three texts equal.
void SettingsApi::setUseOnlyN(bool value) { write(kUseOnlyN, value); }
QString SettingsApi::algorithm() const { return read(kAlgorithm); }
void SettingsApi::setAlgorithm(const QString &value) { write(kAlgorithm, value); }
double SettingsApi::frameShift() const { return read(kFrameShift); }
// Part of the extraction key, like the other analysis inputs around it; a change under 0.0001 is
// dropped and so leaves the key as it was.
void SettingsApi::setFrameShift(double value) { write(kFrameShift, value); }
double SettingsApi::sampleRate() const { return read(kSampleRate); }
void SettingsApi::setSampleRate(double value) { write(kSampleRate, value); }
double SettingsApi::minF0() const { return read(kMinF0); }
void SettingsApi::setMinF0(double value) { write(kMinF0, value); }
double SettingsApi::maxF0() const { return read(kMaxF0); }
void SettingsApi::setMaxF0(double value) { write(kMaxF0, value); }
double SettingsApi::voicingThreshold() const { return read(kVoicingThreshold); }
void SettingsApi::setVoicingThreshold(double value) { write(kVoicingThreshold, value); }
QString SettingsApi::pitchNormalization() const { return read(kPitchNormalization); }
void SettingsApi::setPitchNormalization(const QString &value) { write(kPitchNormalization, value); }
SettingsApi::PitchInterpolationType SettingsApi::pitchInterpolationType() const
{
    return read(kPitchInterpolationType);
}
// A number outside the enumeration, such as -1, is stored as Linear.
void SettingsApi::setPitchInterpolationType(PitchInterpolationType value) { write(kPitchInterpolationType, value); }
SettingsApi::PitchSmoothingType SettingsApi::pitchSmoothing() const { return read(kPitchSmoothing); }
void SettingsApi::setPitchSmoothing(PitchSmoothingType value) { write(kPitchSmoothing, value); }
int SettingsApi::pitchSmoothingWindowSize() const { return read(kPitchSmoothingWindowSize); }
void SettingsApi::setPitchSmoothingWindowSize(int value) { write(kPitchSmoothingWindowSize, value); }
double SettingsApi::pitchGaussianSmoothingSigma() const { return read(kPitchGaussianSmoothingSigma); }
// With 1.0 stored, 1.00005 is ignored and 1.001 is stored.
void SettingsApi::setPitchGaussianSmoothingSigma(double value) { write(kPitchGaussianSmoothingSigma, value); }
double SettingsApi::pitchSplineSmoothingPenalty() const { return read(kPitchSplineSmoothingPenalty); }
void SettingsApi::setPitchSplineSmoothingPenalty(double value) { write(kPitchSplineSmoothingPenalty, value); }
bool SettingsApi::showSpectrum() const { return read(kShowSpectrum); }
void SettingsApi::setShowSpectrum(bool value) { write(kShowSpectrum, value); }
bool SettingsApi::showCepstrum() const { return read(kShowCepstrum); }
void SettingsApi::setShowCepstrum(bool value) { write(kShowCepstrum, value); }
int SettingsApi::specFftLength() const { return read(kSpecFftLength); }
void SettingsApi::setSpecFftLength(int value) { write(kSpecFftLength, value); }
bool SettingsApi::specF0Refinement() const { return read(kSpecF0Refinement); }
void SettingsApi::setSpecF0Refinement(bool value) { write(kSpecF0Refinement, value); }
bool SettingsApi::specUseLogScale() const { return read(kSpecUseLogScale); }
void SettingsApi::setSpecUseLogScale(bool value) { write(kSpecUseLogScale, value); }
SettingsApi::SpecColorScheme SettingsApi::specColorScheme() const { return read(kSpecColorScheme); }
// Affects display only: the scheme is in none of the keys.
void SettingsApi::setSpecColorScheme(SpecColorScheme value) { write(kSpecColorScheme, value); }
int SettingsApi::cepstrNumOrder() const { return read(kCepstrNumOrder); }
void SettingsApi::setCepstrNumOrder(int value) { write(kCepstrNumOrder, value); }
bool SettingsApi::showAmplitude() const { return read(kShowAmplitude); }
void SettingsApi::setShowAmplitude(bool value) { write(kShowAmplitude, value); }
bool SettingsApi::showAmplitudeDerivative() const { return read(kShowAmplitudeDerivative); }
void SettingsApi::setShowAmplitudeDerivative(bool value) { write(kShowAmplitudeDerivative, value); }
int SettingsApi::amplitudeWindow() const { return read(kAmplitudeWindow); }
void SettingsApi::setAmplitudeWindow(int value) { write(kAmplitudeWindow, value); }
int SettingsApi::amplitudeShift() const { return read(kAmplitudeShift); }
void SettingsApi::setAmplitudeShift(int value) { write(kAmplitudeShift, value); }
SettingsApi::AmplitudeSmoothingType SettingsApi::amplitudeSmoothing() const { return read(kAmplitudeSmoothing); }
// A number past Gaussian, Spline's included, is stored as None.
void SettingsApi::setAmplitudeSmoothing(AmplitudeSmoothingType value) { write(kAmplitudeSmoothing, value); }
int SettingsApi::amplitudeSmoothingWindowSize() const { return read(kAmplitudeSmoothingWindowSize); }
void SettingsApi::setAmplitudeSmoothingWindowSize(int value) { write(kAmplitudeSmoothingWindowSize, value); }
double SettingsApi::amplitudeGaussianSmoothingSigma() const { return read(kAmplitudeGaussianSmoothingSigma); }
void SettingsApi::setAmplitudeGaussianSmoothingSigma(double value) { write(kAmplitudeGaussianSmoothingSigma, value); }
bool SettingsApi::showUMP() const { return read(kShowUMP); }
void SettingsApi::setShowUMP(bool value) { write(kShowUMP, value); }
SettingsApi::UmpSmoothingType SettingsApi::umpSmoothing() const { return read(kUmpSmoothing); }
void SettingsApi::setUmpSmoothing(UmpSmoothingType value) { write(kUmpSmoothing, value); }
int SettingsApi::umpSmoothingWindowSize() const { return read(kUmpSmoothingWindowSize); }
void SettingsApi::setUmpSmoothingWindowSize(int value) { write(kUmpSmoothingWindowSize, value); }
double SettingsApi::umpGaussianSmoothingSigma() const { return read(kUmpGaussianSmoothingSigma); }
void SettingsApi::setUmpGaussianSmoothingSigma(double value) { write(kUmpGaussianSmoothingSigma, value); }
double SettingsApi::umpSplineSmoothingPenalty() const { return read(kUmpSplineSmoothingPenalty); }
void SettingsApi::setUmpSplineSmoothingPenalty(double value) { write(kUmpSplineSmoothingPenalty, value); }
bool SettingsApi::showDtwAlignment() const { return read(kShowDtwAlignment); }
void SettingsApi::setShowDtwAlignment(bool value) { write(kShowDtwAlignment, value); }
bool SettingsApi::dpUsePitch() const { return read(kDpUsePitch); }
// Found in the alignment key alone, unlike the other dpUse switches for features, which are in the
// extraction key too.
void SettingsApi::setDpUsePitch(bool value) { write(kDpUsePitch, value); }
double SettingsApi::dpPitchCoef() const { return read(kDpPitchCoef); }
// Alters the alignment key even while dpUsePitch is off.
void SettingsApi::setDpPitchCoef(double value) { write(kDpPitchCoef, value); }
bool SettingsApi::dpUsePitchDerivative() const { return read(kDpUsePitchDerivative); }
void SettingsApi::setDpUsePitchDerivative(bool value) { write(kDpUsePitchDerivative, value); }
double SettingsApi::dpPitchDerivativeCoef() const { return read(kDpPitchDerivativeCoef); }
void SettingsApi::setDpPitchDerivativeCoef(double value) { write(kDpPitchDerivativeCoef, value); }
bool SettingsApi::dpUsePitchLog() const { return read(kDpUsePitchLog); }
// Alters both the extraction and the alignment key.
void SettingsApi::setDpUsePitchLog(bool value) { write(kDpUsePitchLog, value); }
double SettingsApi::dpPitchLogCoef() const { return read(kDpPitchLogCoef); }
void SettingsApi::setDpPitchLogCoef(double value) { write(kDpPitchLogCoef, value); }
bool SettingsApi::dpUsePitchLogAsMask() const { return read(kDpUsePitchLogAsMask); }
void SettingsApi::setDpUsePitchLogAsMask(bool value) { write(kDpUsePitchLogAsMask, value); }
int SettingsApi::pitchLogSmoothingWindowSize() const { return read(kPitchLogSmoothingWindowSize); }
// Alters the log pitch key and, through it, the extraction key, but not the alignment key.
void SettingsApi::setPitchLogSmoothingWindowSize(int value) { write(kPitchLogSmoothingWindowSize, value); }
int SettingsApi::pitchLogSmoothingMovingAverageSize() const { return read(kPitchLogSmoothingMovingAverageSize); }
void SettingsApi::setPitchLogSmoothingMovingAverageSize(int value)
{
    write(kPitchLogSmoothingMovingAverageSize, value);
}
bool SettingsApi::transformPitchLogToBinary() const { return read(kTransformPitchLogToBinary); }
// When this is off, a new threshold in transformPitchLogThreshold still alters the same keys,
// because both values are always in the text.
void SettingsApi::setTransformPitchLogToBinary(bool value) { write(kTransformPitchLogToBinary, value); }
double SettingsApi::transformPitchLogThreshold() const { return read(kTransformPitchLogThreshold); }
void SettingsApi::setTransformPitchLogThreshold(double value) { write(kTransformPitchLogThreshold, value); }
bool SettingsApi::dpUseAmplitude() const { return read(kDpUseAmplitude); }
void SettingsApi::setDpUseAmplitude(bool value) { write(kDpUseAmplitude, value); }
double SettingsApi::dpAmplitudeCoef() const { return read(kDpAmplitudeCoef); }
void SettingsApi::setDpAmplitudeCoef(double value) { write(kDpAmplitudeCoef, value); }
bool SettingsApi::dpUseAmplitudeDerivative() const { return read(kDpUseAmplitudeDerivative); }
void SettingsApi::setDpUseAmplitudeDerivative(bool value) { write(kDpUseAmplitudeDerivative, value); }
double SettingsApi::dpAmplitudeDerivativeCoef() const { return read(kDpAmplitudeDerivativeCoef); }
void SettingsApi::setDpAmplitudeDerivativeCoef(double value) { write(kDpAmplitudeDerivativeCoef, value); }
bool SettingsApi::dpUseSpectrum() const { return read(kDpUseSpectrum); }
void SettingsApi::setDpUseSpectrum(bool value) { write(kDpUseSpectrum, value); }
double SettingsApi::dpSpectrumCoef() const { return read(kDpSpectrumCoef); }
void SettingsApi::setDpSpectrumCoef(double value) { write(kDpSpectrumCoef, value); }
bool SettingsApi::dpUseCepstrum() const { return read(kDpUseCepstrum); }
void SettingsApi::setDpUseCepstrum(bool value) { write(kDpUseCepstrum, value); }
double SettingsApi::dpCepstrumCoef() const { return read(kDpCepstrumCoef); }
void SettingsApi::setDpCepstrumCoef(double value) { write(kDpCepstrumCoef, value); }
double SettingsApi::dpMatchCoef() const { return read(kDpMatchCoef); }
void SettingsApi::setDpMatchCoef(double value) { write(kDpMatchCoef, value); }
double SettingsApi::dpInsertionCoef() const { return read(kDpInsertionCoef); }
void SettingsApi::setDpInsertionCoef(double value) { write(kDpInsertionCoef, value); }
double SettingsApi::dpDeletionCoef() const { return read(kDpDeletionCoef); }
void SettingsApi::setDpDeletionCoef(double value) { write(kDpDeletionCoef, value); }
bool SettingsApi::dpUseFixedStartEndDP() const { return read(kDpUseFixedStartEndDP); }
void SettingsApi::setDpUseFixedStartEndDP(bool value) { write(kDpUseFixedStartEndDP, value); }
double SettingsApi::dtwDistanceLimit() const { return read(kDtwDistanceLimit); }
// Not in the alignment key, so moving the limit leaves that text equal.
void SettingsApi::setDtwDistanceLimit(double value) { write(kDtwDistanceLimit, value); }
bool SettingsApi::playSignalBeforeRecording() const { return read(kPlaySignalBeforeRecording); }
void SettingsApi::setPlaySignalBeforeRecording(bool value) { write(kPlaySignalBeforeRecording, value); }
bool SettingsApi::playSignalAfterRecording() const { return read(kPlaySignalAfterRecording); }
void SettingsApi::setPlaySignalAfterRecording(bool value) { write(kPlaySignalAfterRecording, value); }
double SettingsApi::beepBeforeFreq() const { return read(kBeepBeforeFreq); }
// A change of 0.01 or less is dropped, so the beep settings are not saved again for rounding noise
// from a control.
void SettingsApi::setBeepBeforeFreq(double value) { write(kBeepBeforeFreq, value); }
int SettingsApi::beepBeforeDuration() const { return read(kBeepBeforeDuration); }
void SettingsApi::setBeepBeforeDuration(int value) { write(kBeepBeforeDuration, value); }
double SettingsApi::beepBeforeAmplitude() const { return read(kBeepBeforeAmplitude); }
void SettingsApi::setBeepBeforeAmplitude(double value) { write(kBeepBeforeAmplitude, value); }
double SettingsApi::beepAfterDoubleFreq1() const { return read(kBeepAfterDoubleFreq1); }
void SettingsApi::setBeepAfterDoubleFreq1(double value) { write(kBeepAfterDoubleFreq1, value); }
int SettingsApi::beepAfterDoubleDur1() const { return read(kBeepAfterDoubleDur1); }
void SettingsApi::setBeepAfterDoubleDur1(int value) { write(kBeepAfterDoubleDur1, value); }
double SettingsApi::beepAfterDoubleFreq2() const { return read(kBeepAfterDoubleFreq2); }
void SettingsApi::setBeepAfterDoubleFreq2(double value) { write(kBeepAfterDoubleFreq2, value); }
int SettingsApi::beepAfterDoubleDur2() const { return read(kBeepAfterDoubleDur2); }
void SettingsApi::setBeepAfterDoubleDur2(int value) { write(kBeepAfterDoubleDur2, value); }
double SettingsApi::beepAfterDoubleAmplitude() const { return read(kBeepAfterDoubleAmplitude); }
void SettingsApi::setBeepAfterDoubleAmplitude(double value) { write(kBeepAfterDoubleAmplitude, value); }
bool SettingsApi::guidedModeEnabled() const { return read(kGuidedModeEnabled); }
void SettingsApi::setGuidedModeEnabled(bool value) { write(kGuidedModeEnabled, value); }
int SettingsApi::guidedListenTimeoutMs() const { return read(kGuidedListenTimeoutMs); }
// Whole milliseconds are stored as given, with no range applied here; the same holds for the delay
// below.
void SettingsApi::setGuidedListenTimeoutMs(int value) { write(kGuidedListenTimeoutMs, value); }
int SettingsApi::guidedPrePlayListenDelayMs() const { return read(kGuidedPrePlayListenDelayMs); }
void SettingsApi::setGuidedPrePlayListenDelayMs(int value) { write(kGuidedPrePlayListenDelayMs, value); }

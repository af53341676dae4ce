/*
 * Finds the folder the program writes to, and moves an AppSettings value between memory and the
 * INI file kept there. One table ties each file key to a struct member, and both loading and
 * saving walk it, so a row added there is read and written alike. Loading starts from the
 * defaults, lets the file override them key by key, and checks ordered pairs once all groups are
 * in. Numbers pass through SettingRanges and method names through fixed lists on the way in. Under
 * an AppImage, bundled files missing from the data folder are copied there before the settings
 * file is opened.
 */
#include "api/helpers/settings.h"

#include "api/helpers/datafile.h"
#include "api/helpers/datapath.h"
#include "api/helpers/settingranges.h"
#include "log/qtlog.h"
#include "services/helpers/contourmethods.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

namespace {

// Adds the organization and application names as folder levels, leaving out an empty one: base
// "/opt/x" with "Org" and "App" gives "/opt/x/Org/App", with neither it stays "/opt/x". The names
// must be set on QCoreApplication before the first call, or early and late callers would get
// different folders.
QString namespacedDataDir(const QString &base)
{
    QString path = base;
    const QString organization = QCoreApplication::organizationName();
    const QString application = QCoreApplication::applicationName();
    if (!organization.isEmpty())
        path += QLatin1Char('/') + organization;
    if (!application.isEmpty())
        path += QLatin1Char('/') + application;
    // mkpath makes missing parents too and succeeds when the folder is already there, so calling
    // this again and again does no harm.
    QDir().mkpath(path);
    return path;
}

QString appImagePath()
{
    // The AppImage runtime sets APPIMAGE to the path of the image file; outside an AppImage it is
    // normally unset and the result is empty, which callers take as "not an AppImage". Environment
    // bytes are in the system's encoding, hence fromLocal8Bit.
    return QString::fromLocal8Bit(qgetenv("APPIMAGE"));
}

// Never replaces an existing destination, so settings the user has changed survive every later
// start. A missing source is passed over without a message.
void copyMissingFile(const QString &source, const QString &destination)
{
    if (!QFileInfo::exists(source) || QFileInfo::exists(destination))
        return;
    // QFile::copy does not create folders, so the destination's parent has to exist first.
    QDir().mkpath(QFileInfo(destination).absolutePath());
    if (QFile::copy(source, destination)) {
        QFile copy(destination);
        // The copy takes over the permissions of its source, which may be read-only inside a
        // bundle. Without the owner's write right a copied settings.ini could not be saved to.
        copy.setPermissions(copy.permissions() | QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    } else {
        QLOG_WARNING << "Failed to copy" << source << "to" << destination;
    }
}

// A link is judged by where it leads, inside the bundle (canonical path).
bool leadsIntoBundle(const QFileInfo &link, const QString &bundle)
{
    // canonicalFilePath resolves a whole chain of links, so only the final target counts. An empty
    // relative path would be the bundle folder itself, which is no file inside it.
    const std::optional<QString> relative = DataPath::relativeInside(bundle, link.canonicalFilePath());
    return relative && !relative->isEmpty();
}

// Copies regular files and enters real folders only: a linked folder can lead
// back into the bundle and copy without end, and a link to a file elsewhere
// would hand out what was never shipped.
void copyMissingTree(const QString &bundle, const QString &source, const QString &destination)
{
    const QFileInfo info(source);
    // Links must be dealt with first, because exists(), isDir() and isFile() all follow them and
    // would judge the target instead of the link.
    if (info.isSymLink()) {
        // A dangling link is neither a folder nor a file, so it ends in the second branch and is
        // logged rather than passed over in silence.
        if (info.isDir())
            QLOG_WARNING << "Skipped linked folder in the bundle:" << source;
        else if (!info.isFile() || !leadsIntoBundle(info, bundle))
            QLOG_WARNING << "Skipped link to a file outside the bundle:" << source;
        else
            copyMissingFile(source, destination);
        return;
    }
    // A bundle need not hold each path that is asked for; an absent one is no error.
    if (!info.exists())
        return;
    if (!info.isDir()) {
        if (info.isFile())
            copyMissingFile(source, destination);
        else
            QLOG_WARNING << "Skipped bundled entry that is not a regular file:" << source;
        return;
    }
    // QDir leaves out dot-names unless asked for hidden entries.
    const QStringList entries = QDir(source).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                                                       QDir::Name | QDir::IgnoreCase);
    for (const QString &name : entries) {
        // Where hiding is a file attribute and not a leading dot, as on Windows, the listing still
        // returns dot-names, so they are dropped by name here.
        if (name.startsWith(QLatin1Char('.')))
            continue;
        // Source and destination grow by the same name, which keeps the shape of the tree. The
        // bundle root is handed down unchanged, since a link at any depth is measured against the
        // whole bundle and not against its own folder.
        copyMissingTree(bundle, source + QLatin1Char('/') + name, destination + QLatin1Char('/') + name);
    }
}

using FieldPointer = std::variant<std::string AppSettings::*, double AppSettings::*, int AppSettings::*,
                                  bool AppSettings::*>;

// One row of the table: where a setting lies in the file and where in AppSettings. The type of the
// member pointer decides how the text is parsed, so no separate type tag has to be kept in step.
struct Field
{
    // This is the name on disk. Changing it makes existing files lose the value, because the old
    // key is no longer looked for and the default stands.
    const char *key;
    // A type added to the variant needs its own branch in readField, where whatever is not text or
    // a number is read as a bool.
    FieldPointer member;
    // The settings object's name for it, where the file key differs.
    const char *property = nullptr;

    // Used for looking up ranges and method lists, while the file itself is addressed by key. The
    // row "window" is stored as Amplitude/window but checked under "amplitudeWindow".
    const char *name() const { return property ? property : key; }
};

// One section of the INI file. The section name becomes part of the key, so the same key may
// appear in two groups without clashing.
struct Group
{
    const char *name;
    std::vector<Field> fields;
};

// Groups and keys in the order the file has always been read and written.
const std::vector<Group> &settingsLayout()
{
    // Built on the first call and shared afterwards; the language makes that first initialization
    // thread-safe. Each entry only points to literals and members, so the table holds no setting's
    // value.
    static const std::vector<Group> layout = {
        {"General",
         {{"language", &AppSettings::language},
          {"languageTitle", &AppSettings::languageTitle},
          {"tonalErrorPower", &AppSettings::tonalErrorPower},
          {"theme", &AppSettings::theme},
          {"fontSizeMultiplier", &AppSettings::fontSizeMultiplier},
          {"primaryColor", &AppSettings::primaryColor},
          {"showNavigationMenu", &AppSettings::showNavigationMenu},
          {"autoStopRecording", &AppSettings::autoStopRecording},
          {"autoCalibrate", &AppSettings::autoCalibrate},
          {"vadCalibrationDurationMs", &AppSettings::vadCalibrationDurationMs},
          {"autoStopSilenceDuration", &AppSettings::autoStopSilenceDuration},
          {"vadMethod", &AppSettings::vadMethod},
          {"vadThreshold", &AppSettings::vadThreshold},
          {"autoCorrThreshold", &AppSettings::autoCorrThreshold},
          {"autoCorrEnergyThreshold", &AppSettings::autoCorrEnergyThreshold},
          {"autoCorrThresholdK", &AppSettings::autoCorrThresholdK},
          {"autoCorrMinF0", &AppSettings::autoCorrMinF0},
          {"autoCorrMaxF0", &AppSettings::autoCorrMaxF0},
          {"minimumRecordLengthPercent", &AppSettings::minimumRecordLengthPercent},
          {"showVadA", &AppSettings::showVadA},
          {"showVadU", &AppSettings::showVadU},
          {"showVadV", &AppSettings::showVadV},
          {"showVadCorr", &AppSettings::showVadCorr},
          {"playSignalBeforeRecording", &AppSettings::playSignalBeforeRecording},
          {"playSignalAfterRecording", &AppSettings::playSignalAfterRecording},
          {"beepBeforeFreq", &AppSettings::beepBeforeFreq},
          {"beepBeforeDuration", &AppSettings::beepBeforeDuration},
          {"beepBeforeAmplitude", &AppSettings::beepBeforeAmplitude},
          {"beepAfterDoubleFreq1", &AppSettings::beepAfterDoubleFreq1},
          {"beepAfterDoubleDur1", &AppSettings::beepAfterDoubleDur1},
          {"beepAfterDoubleFreq2", &AppSettings::beepAfterDoubleFreq2},
          {"beepAfterDoubleDur2", &AppSettings::beepAfterDoubleDur2},
          {"beepAfterDoubleAmplitude", &AppSettings::beepAfterDoubleAmplitude},
          {"guidedModeEnabled", &AppSettings::guidedModeEnabled},
          {"guidedListenTimeoutMs", &AppSettings::guidedListenTimeoutMs},
          {"guidedPrePlayListenDelayMs", &AppSettings::guidedPrePlayListenDelayMs}}},
        {"Pitch",
         {{"algorithm", &AppSettings::algorithm},
          {"frameShift", &AppSettings::frameShift},
          {"sampleRate", &AppSettings::sampleRate},
          {"minF0", &AppSettings::minF0},
          {"maxF0", &AppSettings::maxF0},
          {"voicingThreshold", &AppSettings::voicingThreshold},
          {"pitchNormalization", &AppSettings::pitchNormalization},
          {"pitchInterpolationType", &AppSettings::pitchInterpolationType},
          {"pitchSmoothing", &AppSettings::pitchSmoothing},
          {"pitchSmoothingWindowSize", &AppSettings::pitchSmoothingWindowSize},
          {"pitchGaussianSmoothingSigma", &AppSettings::pitchGaussianSmoothingSigma},
          {"pitchSplineSmoothingPenalty", &AppSettings::pitchSplineSmoothingPenalty}}},
        {"UMP",
         {{"showUMP", &AppSettings::showUMP},
          {"umpSmoothing", &AppSettings::umpSmoothing},
          {"umpSmoothingWindowSize", &AppSettings::umpSmoothingWindowSize},
          {"umpGaussianSmoothingSigma", &AppSettings::umpGaussianSmoothingSigma},
          {"umpSplineSmoothingPenalty", &AppSettings::umpSplineSmoothingPenalty}}},
        {"Amplitude",
         {{"window", &AppSettings::amplitudeWindow, "amplitudeWindow"},
          {"shift", &AppSettings::amplitudeShift, "amplitudeShift"},
          {"amplitudeSmoothing", &AppSettings::amplitudeSmoothing},
          {"amplitudeSmoothingWindowSize", &AppSettings::amplitudeSmoothingWindowSize},
          {"amplitudeGaussianSmoothingSigma", &AppSettings::amplitudeGaussianSmoothingSigma},
          {"showAmplitude", &AppSettings::showAmplitude},
          {"showAmplitudeDerivative", &AppSettings::showAmplitudeDerivative},
          {"showF0", &AppSettings::showF0},
          {"showLogPitch", &AppSettings::showLogPitch},
          {"showProcessedPitch", &AppSettings::showProcessedPitch},
          {"useOnlyN", &AppSettings::useOnlyN}}},
        {"Spectrum",
         {{"specFftLength", &AppSettings::specFftLength},
          {"specF0Refinement", &AppSettings::specF0Refinement},
          {"specUseLogScale", &AppSettings::specUseLogScale},
          {"specColorScheme", &AppSettings::specColorScheme},
          {"showSpectrum", &AppSettings::showSpectrum},
          {"showCepstrum", &AppSettings::showCepstrum},
          {"cepstrNumOrder", &AppSettings::cepstrNumOrder}}},
        {"DP",
         {{"showDtwAlignment", &AppSettings::showDtwAlignment},
          {"dpUsePitch", &AppSettings::dpUsePitch},
          {"dpPitchCoef", &AppSettings::dpPitchCoef},
          {"dpUsePitchDerivative", &AppSettings::dpUsePitchDerivative},
          {"dpPitchDerivativeCoef", &AppSettings::dpPitchDerivativeCoef},
          {"dpUsePitchLog", &AppSettings::dpUsePitchLog},
          {"dpPitchLogCoef", &AppSettings::dpPitchLogCoef},
          {"dpUsePitchLogAsMask", &AppSettings::dpUsePitchLogAsMask},
          {"pitchLogSmoothingWindowSize", &AppSettings::pitchLogSmoothingWindowSize},
          {"pitchLogSmoothingMovingAverageSize", &AppSettings::pitchLogSmoothingMovingAverageSize},
          {"transformPitchLogToBinary", &AppSettings::transformPitchLogToBinary},
          {"transformPitchLogThreshold", &AppSettings::transformPitchLogThreshold},
          {"dpUseAmplitude", &AppSettings::dpUseAmplitude},
          {"dpAmplitudeCoef", &AppSettings::dpAmplitudeCoef},
          {"dpUseAmplitudeDerivative", &AppSettings::dpUseAmplitudeDerivative},
          {"dpAmplitudeDerivativeCoef", &AppSettings::dpAmplitudeDerivativeCoef},
          {"dpUseSpectrum", &AppSettings::dpUseSpectrum},
          {"dpSpectrumCoef", &AppSettings::dpSpectrumCoef},
          {"dpUseCepstrum", &AppSettings::dpUseCepstrum},
          {"dpCepstrumCoef", &AppSettings::dpCepstrumCoef},
          {"dpMatchCoef", &AppSettings::dpMatchCoef},
          {"dpInsertionCoef", &AppSettings::dpInsertionCoef},
          {"dpDeletionCoef", &AppSettings::dpDeletionCoef},
          {"dpUseFixedStartEndDP", &AppSettings::dpUseFixedStartEndDP},
          {"dtwDistanceLimit", &AppSettings::dtwDistanceLimit}}},
    };
    return layout;
}

// QVariant::toBool accepts only a few spellings; the file format treats any
// text but "", "0" and "false" as true.
bool parseBool(const QVariant &value)
{
    // QSettings hands back text for what it parsed from an INI file, but a value set earlier in
    // the same process can come back as a real bool.
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString();
    // So "FALSE" and an empty value read as false, while "no", "off" and "0.0" read as true.
    return !(text.isEmpty() || text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

std::optional<double> parseNumber(const QVariant &value)
{
    bool ok = false;
    const double number = value.toString().trimmed().toDouble(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

// A number from the file passes the setting's range: what lies outside is
// clamped, what is no number falls back to the default, each with one line.
template <typename T>
T saneNumber(const Field &field, const QVariant &raw, T fallback)
{
    // The fallback passed in is the value already in the settings object, which is the default
    // because loading starts from the defaults.
    const SettingRanges::Range *range = SettingRanges::find(field.name());
    const std::optional<double> number = parseNumber(raw);
    // Without a range the value is still held within the limits of T, since casting a double that
    // does not fit an int is undefined. For an int, "1e12" becomes 2147483647 and "2.9" becomes 2;
    // "nan" and "inf" give the fallback, as does text that is no number.
    if (!range) {
        const double value = number.value_or(static_cast<double>(fallback));
        return std::isfinite(value) ? static_cast<T>(std::clamp(value, double(std::numeric_limits<T>::lowest()),
                                                                double(std::numeric_limits<T>::max())))
                                    : fallback;
    }
    // The verdict already holds the value to use, whether raw or replaced; the problem text only
    // decides if a line is logged.
    const SettingRanges::Verdict verdict = SettingRanges::check(*range, number, static_cast<double>(fallback));
    if (!verdict.problem.empty())
        QLOG_WARNING << qPrintable(QStringLiteral("Setting %1 = \"%2\" %3")
                                       .arg(QLatin1String(field.name()), raw.toString(),
                                            QString::fromStdString(verdict.problem)));
    return static_cast<T>(verdict.value);
}

// Keeps the order of the array, on which the cut by enum value in methodNames depends. A
// string_view need not end in a zero byte, so its size is passed along.
template <std::size_t N>
QStringList textsOf(const std::array<std::string_view, N> &names)
{
    QStringList texts;
    for (const std::string_view name : names)
        texts << QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
    return texts;
}

// The names a method setting may hold, exactly as written; null for a
// text setting that is not a method.
const QStringList *methodNames(std::string_view setting)
{
    // The lists are static, so the pointer handed out stays valid for the rest of the program.
    static const QStringList trackers = {QStringLiteral("RAPT"), QStringLiteral("SWIPE"), QStringLiteral("REAPER"),
                                         QStringLiteral("DIO"), QStringLiteral("Harvest")};
    static const QStringList interpolations = textsOf(kInterpolationNames);
    // The amplitude list is cut from this one by position, which works only while kSmoothingNames
    // follows the order of SmoothingMethod. Were Spline's value 4, names 0 to 3 would remain; a
    // method placed after Spline would be left out as well.
    static const QStringList smoothings = textsOf(kSmoothingNames);
    // The amplitude envelope is not smoothed by spline.
    static const QStringList amplitudeSmoothings = smoothings.mid(0, static_cast<int>(SmoothingMethod::Spline));
    if (setting == "algorithm")
        return &trackers;
    if (setting == "pitchInterpolationType")
        return &interpolations;
    if (setting == "pitchSmoothing" || setting == "umpSmoothing")
        return &smoothings;
    if (setting == "amplitudeSmoothing")
        return &amplitudeSmoothings;
    // Text such as the theme, the colour or the language ends here, and saneName then lets it
    // through unchanged.
    return nullptr;
}

// A method name from the file: an unknown or wrongly cased one would make
// every analysis fail, so it falls back to the default with one line.
std::string saneName(const Field &field, const QString &raw, const std::string &fallback)
{
    const QStringList *names = methodNames(field.name());
    // The comparison is case-sensitive: "RAPT" passes, "rapt" is replaced by the default.
    if (!names || names->contains(raw))
        return raw.toStdString();
    QLOG_WARNING << qPrintable(QStringLiteral("Setting %1 = \"%2\" is no choice of %3; using the default %4")
                                   .arg(QLatin1String(field.name()), raw, names->join(QStringLiteral(", ")),
                                        QString::fromStdString(fallback)));
    return fallback;
}

// Expects the file to be inside the field's group already, because the key is used bare. A key
// that is absent leaves the member as it was, so the defaults must be in place before the first
// call.
void readField(const QSettings &file, const Field &field, AppSettings &settings)
{
    const QString key = QString::fromLatin1(field.key);
    // The lambda is compiled once for each member type, and "if constexpr" drops the branches that
    // do not fit; with a plain "if", the number branch would have to compile for a string too. The
    // target serves as both fallback and destination.
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(settings.*member)>;
            auto &target = settings.*member;
            if constexpr (std::is_same_v<T, std::string>)
                target = file.contains(key) ? saneName(field, file.value(key).toString(), target) : target;
            else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, int>)
                target = file.contains(key) ? saneNumber(field, file.value(key), target) : target;
            else
                target = file.contains(key) ? parseBool(file.value(key)) : target;
        },
        field.member);
}

// Writes the field even when it equals the default. After one save the file therefore holds every
// setting, and a default changed later in the program no longer reaches that user.
void writeField(QSettings &file, const Field &field, const AppSettings &settings)
{
    const QString key = QString::fromLatin1(field.key);
    // The settings are const here, so the const has to be stripped along with the reference: with
    // "const std::string" as T the string test would fail, and QSettings cannot store a
    // std::string as it is.
    std::visit(
        [&](auto member) {
            using T = std::remove_cvref_t<decltype(settings.*member)>;
            const auto &source = settings.*member;
            if constexpr (std::is_same_v<T, std::string>)
                file.setValue(key, QString::fromStdString(source));
            else
                file.setValue(key, source);
        },
        field.member);
}

} // namespace

// Picks the first of three places that applies: beside the executable outside an AppImage, beside
// the image file if that folder can be written to, else the user's standard data location. The
// choice is made anew at each call, so a change of the folder's permissions can move the data
// directory.
QString Settings::getAppDataDir()
{
    const QString appImage = appImagePath();
    if (appImage.isEmpty())
        return namespacedDataDir(QCoreApplication::applicationDirPath());

    // The executable of an AppImage runs from a read-only mount that is gone after exit, so the
    // folder of the image file is used instead. An image at /home/me/apps/x.AppImage gives the
    // base /home/me/apps.
    const QString appImageDir = QFileInfo(appImage).absolutePath();
    const QFileInfo folder(appImageDir);
    if (folder.isDir() && folder.isWritable())
        return namespacedDataDir(appImageDir);

    // This location already contains the organization and application names, so they are not added
    // again.
    const QString location = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(location);
    return location;
}

QString Settings::getSettingsFilePath()
{
    return getAppDataDir() + QStringLiteral("/settings.ini");
}

void Settings::seedBundledAppImageFiles()
{
    if (appImagePath().isEmpty())
        return;
    const QString executableDir = QDir(QCoreApplication::applicationDirPath()).absolutePath();
    const QString dataDir = QDir(getAppDataDir()).absolutePath();
    // With both application names unset, the data folder can turn out to be the executable's own
    // folder, and then there is nothing to copy.
    if (executableDir == dataDir)
        return;

    // Links are resolved to canonical paths before they are compared, so the bundle root must be
    // canonical too. The root is the executable's folder: a link to a file elsewhere in the image
    // counts as leading outside.
    const QString bundle = QFileInfo(executableDir).canonicalFilePath();
    // Only gaps are filled, so an edited file stays, but a bundled file that the user deleted
    // returns with the next call.
    copyMissingTree(bundle, executableDir + QStringLiteral("/settings.ini"), dataDir + QStringLiteral("/settings.ini"));
    copyMissingTree(bundle, executableDir + QStringLiteral("/data/patterns"), dataDir + QStringLiteral("/data/patterns"));
    copyMissingTree(bundle, executableDir + QStringLiteral("/data/test"), dataDir + QStringLiteral("/data/test"));
    QDir().mkpath(dataDir + QStringLiteral("/data/records"));
}

// Only the language part of the locale counts, so German as used in Germany or in Austria both
// give "de". That selects "tarvik_de.qm"; if no such file lies beside the executable, the answer
// is "en".
QString Settings::firstStartLanguage(const QLocale &desktop)
{
    const QString english = QStringLiteral("en");
    const QString code = QLocale::languageToCode(desktop.language());
    if (code.isEmpty() || code == english)
        return english;
    const QString catalogue = QCoreApplication::applicationDirPath() + QStringLiteral("/tarvik_") + code + QStringLiteral(".qm");
    return QFileInfo(catalogue).isFile() ? code : english;
}

AppSettings Settings::getDefaultSettings()
{
    AppSettings settings;
    // The language has to be set before the title is matched to it. Where the language has no row
    // in kLanguageNames, the title stays as AppSettings sets it.
    settings.language = firstStartLanguage().toStdString();
    retitleForLanguage(settings);
    return settings;
}

namespace {

struct LanguageName
{
    const char *code;
    const char *ownName; // UTF-8
};

// Serves both to find a language's title and to recognize a title that may be replaced. A new
// interface language needs a row here, or its title will not follow the switch.
constexpr LanguageName kLanguageNames[] = {
    {"en", "English"},
    {"ru", "Русский"},
};

} // namespace

// The code must match exactly, so "RU" finds nothing. The empty result tells retitleForLanguage to
// leave the title alone.
QString Settings::ownLanguageName(const QString &code)
{
    for (const LanguageName &name : kLanguageNames) {
        if (code == QLatin1String(name.code))
            return QString::fromUtf8(name.ownName);
    }
    return {};
}

// With the language "ru", the title "English" becomes "Русский" and the result is true. A title
// "My course" stays, and one that is already "Русский" needs no change; both give false.
bool Settings::retitleForLanguage(AppSettings &settings)
{
    const std::string wanted = ownLanguageName(QString::fromStdString(settings.language)).toStdString();
    if (wanted.empty() || settings.languageTitle == wanted)
        return false;
    const auto isOwnName = [&](const LanguageName &name) { return settings.languageTitle == name.ownName; };
    if (std::none_of(std::begin(kLanguageNames), std::end(kLanguageNames), isOwnName))
        return false;
    settings.languageTitle = wanted;
    return true;
}

AppSettings Settings::loadSettings()
{
    // Must come before the file is opened, or the first start from an AppImage would miss the
    // settings.ini shipped with it.
    seedBundledAppImageFiles();
    // Each read falls back to what this object holds, so the defaults go in before any key is
    // looked at.
    AppSettings settings = getDefaultSettings();
    const QString path = QFileInfo(getSettingsFilePath()).absoluteFilePath();
    // Tested before QSettings is given the path, so that a special entry is not opened at all.
    if (DataFile::isSpecial(path)) {
        QLOG_WARNING << "Settings file is not a regular file, using defaults and leaving it untouched:" << path;
        return settings;
    }
    QSettings file(path, QSettings::IniFormat);
    QLOG_INFO << "Loading settings from:" << path;
    for (const Group &group : settingsLayout()) {
        // Each beginGroup needs its endGroup: the lookup of "General/languageTitle" after the loop
        // is a full path and would miss if a group were still open.
        file.beginGroup(QString::fromLatin1(group.name));
        for (const Field &field : group.fields)
            readField(file, field, settings);
        file.endGroup();
    }
    // Runs after all groups, because both halves of a pair must be known. A lowest F0 of 300 and a
    // highest of 200 may each lie within their own range and still be unusable together.
    for (const std::string &message : SettingRanges::enforceOrder(settings))
        QLOG_WARNING << qPrintable(QString::fromStdString(message));
    // A file without a title of its own names its stored language.
    if (!file.contains(QStringLiteral("General/languageTitle")))
        retitleForLanguage(settings);
    return settings;
}

// Keys in the file that the table does not know are kept, since QSettings changes only the keys
// that are set.
void Settings::saveSettings(const AppSettings &settings)
{
    const QString path = QFileInfo(getSettingsFilePath()).absoluteFilePath();
    if (DataFile::isSpecial(path)) {
        QLOG_WARNING << "Refusing to replace settings file that is not a regular file:" << path;
        return;
    }
    QSettings file(path, QSettings::IniFormat);
    QLOG_INFO << "Saving settings to:" << path;
    for (const Group &group : settingsLayout()) {
        file.beginGroup(QString::fromLatin1(group.name));
        for (const Field &field : group.fields)
            writeField(file, field, settings);
        file.endGroup();
    }
    // Writes at once, so that the status below reflects this save. Left to the destructor, a
    // failure would come too late to be logged.
    file.sync();
    QLOG_DEBUG << "QSettings status:" << file.status();
    if (file.status() != QSettings::NoError)
        QLOG_WARNING << "Failed to save settings. Status:" << file.status();
}

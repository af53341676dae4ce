/*
 * Exercises SettingsApi, mostly by property name, and checks what reaches the settings file, the
 * signals and the log. One table of properties feeds the tests of defaults, changes and reloads,
 * while a recorder notes the signals in order; changes made through one object are confirmed by
 * building a second SettingsApi that reads the file. Further tests cover clamping, enumerations
 * stored by name, translation catalogues and the clearing of statistics and recordings. Each test
 * has its own data folder, but the application font and the default locale are shared, so they are
 * put back after use.
 */
#include "api/helpers/settingranges.h"
#include "api/helpers/settings.h"
#include "api/helpers/statistics.h"
#include "api/settingsapi.h"
#include "datadirfixture.h"
#include "logcapture.h"
#include "services/helpers/contourmethods.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QMetaEnum>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QSettings>
#include <QtTest>

#include <cmath>
#include <limits>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace {

// One property: its default, a value that differs from it, and the word that
// names the argument in its setter's entry line (null: the accessors are silent).
struct PropertyRow
{
    // Also the row's tag, and the stem of the setter and signal names that everyProperty builds:
    // vadMethod gives setVadMethod and vadMethodChanged.
    const char *name;
    QVariant defaultValue;
    // Has to lie beyond the setter's tolerance and inside the range the reader accepts, because
    // everyProperty expects both a change and the same value after a reload.
    QVariant newValue;
    // Not always the property's name: setVadMethod logs method, and the four showVad setters log
    // show. A null pointer turns into an empty QByteArray in everyProperty_data.
    const char *parameter;
};

// Enumerations are given by their integer values.
const std::vector<PropertyRow> &propertyTable()
{
    // Built once, on first use. everyPropertyIsTabled compares the names with the meta-object, so
    // a property added to SettingsApi needs a row here. loadAnnouncesEveryProperty derives its
    // expected signals from the same rows.
    static const std::vector<PropertyRow> rows = {
        // A language without a name of its own: the title stays (see
        // languageTitleFollowsTheLanguage).
        {"language", QStringLiteral("en"), QStringLiteral("test"), "language"},
        {"languageTitle", QStringLiteral("English"), QStringLiteral("Русский"), "languageTitle"},
        {"tonalErrorPower", 3.0, 2.5, "tonalErrorPower"},
        {"theme", QStringLiteral("system"), QStringLiteral("dark"), "theme"},
        {"fontSizeMultiplier", 1.0, 1.5, "fontSizeMultiplier"},
        {"primaryColor", QStringLiteral("blue"), QStringLiteral("stainless_steel"), "primaryColor"},
        {"showNavigationMenu", false, true, "showNavigationMenu"},
        {"autoStopRecording", true, false, "autoStopRecording"},
        {"autoCalibrate", true, false, "autoCalibrate"},
        {"vadCalibrationDurationMs", 2000, 2007, "vadCalibrationDurationMs"},
        {"autoStopSilenceDuration", 2000, 2007, "autoStopSilenceDuration"},
        {"vadMethod", 0, 3, "method"},
        {"vadThreshold", 20.0, 20.5, "vadThreshold"},
        {"autoCorrThreshold", 0.3, 0.8, "threshold"},
        {"autoCorrThresholdK", 1.0, 1.5, "thresholdK"},
        {"autoCorrMinF0", 80.0, 80.5, "minF0"},
        {"autoCorrMaxF0", 300.0, 300.5, "maxF0"},
        {"autoCorrEnergyThreshold", 0.02, 0.52, nullptr},
        {"minimumRecordLengthPercent", 0.5, 0.75, "minimumRecordLengthPercent"},
        {"showVadA", false, true, "show"},
        {"showVadU", false, true, "show"},
        {"showVadV", false, true, "show"},
        {"showVadCorr", false, true, "show"},
        {"showF0", true, false, "showF0"},
        {"showLogPitch", true, false, "showLogPitch"},
        {"showProcessedPitch", true, false, "showProcessedPitch"},
        {"useOnlyN", true, false, "useOnlyN"},
        {"algorithm", QStringLiteral("RAPT"), QStringLiteral("SWIPE"), "algorithm"},
        {"frameShift", 32.0, 32.5, "frameShift"},
        {"sampleRate", 8000.0, 8000.5, "sampleRate"},
        {"minF0", 60.0, 60.5, "minF0"},
        {"maxF0", 1000.0, 1000.5, "maxF0"},
        {"voicingThreshold", 0.0, 0.5, "voicingThreshold"},
        {"pitchNormalization", QStringLiteral("max"), QStringLiteral("none"), "pitchNormalization"},
        {"pitchInterpolationType", 1, 3, "pitchInterpolationType"},
        {"pitchSmoothing", 2, 4, "pitchSmoothing"},
        {"pitchSmoothingWindowSize", 16, 23, "pitchSmoothingWindowSize"},
        {"pitchGaussianSmoothingSigma", 1.0, 1.5, "pitchGaussianSmoothingSigma"},
        {"pitchSplineSmoothingPenalty", 1.0, 1.5, "pitchSplineSmoothingPenalty"},
        {"showSpectrum", false, true, "showSpectrum"},
        {"showCepstrum", false, true, "showCepstrum"},
        {"specFftLength", 1024, 2048, "specFftLength"},
        {"specF0Refinement", true, false, "specF0Refinement"},
        {"specUseLogScale", true, false, "specUseLogScale"},
        {"specColorScheme", 0, 2, "specColorScheme"},
        {"cepstrNumOrder", 25, 32, "cepstrNumOrder"},
        {"showAmplitude", true, false, "showAmplitude"},
        {"showAmplitudeDerivative", true, false, "showAmplitudeDerivative"},
        {"amplitudeWindow", 1024, 1031, "amplitudeWindow"},
        {"amplitudeShift", 512, 519, "amplitudeShift"},
        {"amplitudeSmoothing", 2, 3, "amplitudeSmoothing"},
        {"amplitudeSmoothingWindowSize", 16, 23, "amplitudeSmoothingWindowSize"},
        {"amplitudeGaussianSmoothingSigma", 1.0, 1.5, "amplitudeGaussianSmoothingSigma"},
        {"showUMP", true, false, "showUMP"},
        {"umpSmoothing", 0, 1, "umpSmoothing"},
        {"umpSmoothingWindowSize", 5, 12, "umpSmoothingWindowSize"},
        {"umpGaussianSmoothingSigma", 1.0, 1.5, "umpGaussianSmoothingSigma"},
        {"umpSplineSmoothingPenalty", 1.0, 1.5, "umpSplineSmoothingPenalty"},
        {"showDtwAlignment", true, false, nullptr},
        {"dpUsePitch", true, false, nullptr},
        {"dpPitchCoef", 1.0, 1.5, nullptr},
        {"dpUsePitchDerivative", false, true, nullptr},
        {"dpPitchDerivativeCoef", 1.0, 1.5, nullptr},
        {"dpUsePitchLog", true, false, nullptr},
        {"dpPitchLogCoef", 1.0, 1.5, nullptr},
        {"dpUsePitchLogAsMask", false, true, nullptr},
        {"pitchLogSmoothingWindowSize", 32, 39, nullptr},
        {"pitchLogSmoothingMovingAverageSize", 64, 71, nullptr},
        {"transformPitchLogToBinary", false, true, nullptr},
        {"transformPitchLogThreshold", 0.1, 0.6, nullptr},
        {"dpUseAmplitude", false, true, nullptr},
        {"dpAmplitudeCoef", 1.0, 1.5, nullptr},
        {"dpUseAmplitudeDerivative", false, true, nullptr},
        {"dpAmplitudeDerivativeCoef", 1.0, 1.5, nullptr},
        {"dpUseSpectrum", false, true, nullptr},
        {"dpSpectrumCoef", 1.0, 1.5, nullptr},
        {"dpUseCepstrum", true, false, nullptr},
        {"dpCepstrumCoef", 1.0, 1.5, nullptr},
        {"dpMatchCoef", 1.0, 1.5, nullptr},
        {"dpInsertionCoef", 1.0, 1.5, nullptr},
        {"dpDeletionCoef", 1.002, 1.5, nullptr},
        {"dpUseFixedStartEndDP", false, true, nullptr},
        {"dtwDistanceLimit", 10.0, 10.5, nullptr},
        {"playSignalBeforeRecording", true, false, nullptr},
        {"playSignalAfterRecording", true, false, nullptr},
        {"beepBeforeFreq", 660.0, 660.5, nullptr},
        {"beepBeforeDuration", 80, 87, nullptr},
        {"beepBeforeAmplitude", 0.4, 0.9, nullptr},
        {"beepAfterDoubleFreq1", 880.0, 880.5, nullptr},
        {"beepAfterDoubleDur1", 60, 67, nullptr},
        {"beepAfterDoubleFreq2", 660.0, 660.5, nullptr},
        {"beepAfterDoubleDur2", 120, 127, nullptr},
        {"beepAfterDoubleAmplitude", 0.5, 1.0, nullptr},
        {"guidedModeEnabled", true, false, nullptr},
        {"guidedListenTimeoutMs", 4000, 4007, nullptr},
        {"guidedPrePlayListenDelayMs", 150, 157, nullptr},
    };
    return rows;
}

// Turns an enumeration value into its integer so that it can be compared with the table, and
// passes other values through unchanged.
QVariant plain(const QVariant &value)
{
    return value.metaType().flags().testFlag(QMetaType::IsEnumeration) ? QVariant(value.toInt()) : value;
}

// Only the first letter changes, so showF0 gives setShowF0.
QByteArray setterOf(const QByteArray &property)
{
    return "set" + property.left(1).toUpper() + property.mid(1);
}

// The entry line must come first and carry an argument; the closing line may stand anywhere, since
// a setter that saves logs the save in between. The search for the closing line runs first, so
// constFirst is not reached on an empty log.
bool logsSetter(const LogCapture &log, const QByteArray &setter)
{
    const QStringList messages = log.messages();
    return messages.contains(QString::fromLatin1("Finish: " + setter))
           && messages.constFirst().startsWith(QString::fromLatin1("Start: " + setter + " - "));
}

// NaN compares unequal to everything, itself included, so expected values are never NaN: the rows
// that pass one in expect the earlier value back.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

} // namespace

// Records the names of SettingsApi's signals in the order they arrive.
class SignalRecorder : public QObject
{
    Q_OBJECT

public:
    // Finds the signals through the meta-object, so a signal added to SettingsApi is recorded
    // without a change here. Create it after the object under test is set up, or the preparing
    // calls are recorded too.
    explicit SignalRecorder(SettingsApi *api)
    {
        const QMetaObject &meta = SettingsApi::staticMetaObject;
        // The slot is looked up by its text signature; indexOfSlot returns -1 if record is renamed
        // or given a parameter and this string is not changed with it.
        const QMetaMethod slot = staticMetaObject.method(staticMetaObject.indexOfSlot("record()"));
        // Starting at methodOffset leaves out the signals inherited from base classes, such as
        // QObject's destroyed.
        for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
            if (meta.method(i).methodType() == QMetaMethod::Signal)
                connect(api, meta.method(i), this, slot);
        }
    }

    QByteArrayList names;

public slots:
    // sender and senderSignalIndex are meaningful only while a signal is being delivered, so
    // record must not be called directly: sender would be null.
    void record() { names << sender()->metaObject()->method(senderSignalIndex()).name(); }
};

class TestSettingsApi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void everyPropertyIsTabled();
    void everyProperty_data();
    void everyProperty();
    void changeTests_data();
    void changeTests();
    void nanFromTheFileCanBeReplaced();
    void fontSizeFollowsTheMultiplier_data();
    void fontSizeFollowsTheMultiplier();
    void loadClampsTheFontSize();
    void refusedTonalErrorPowerIsLogged();
    void accessorLogLines();
    void enumeratorsAreTheAnalysisNames_data();
    void enumeratorsAreTheAnalysisNames();
    void methodNamesFollowTheEnumerations_data();
    void methodNamesFollowTheEnumerations();
    void settingsKeysFollowWhatTheAnalysisReads_data();
    void settingsKeysFollowWhatTheAnalysisReads();
    void storedNamesReadAsEnumerators_data();
    void storedNamesReadAsEnumerators();
    void enumeratorsAreStoredByName_data();
    void enumeratorsAreStoredByName();
    void loadAnnouncesEveryProperty();
    void saveAlwaysRewritesAndSignals();
    void failedSaveKeepsTheNewValue();
    void shippedCataloguesLoad_data();
    void shippedCataloguesLoad();
    void languageSwitchLoadsTheCatalogue();
    void firstStartFollowsTheDesktop_data();
    void firstStartFollowsTheDesktop();
    void languageTitleFollowsTheLanguage();
    void storedLanguageTitle_data();
    void storedLanguageTitle();
    void missingCatalogueIsLogged_data();
    void missingCatalogueIsLogged();
    void clearUserStatisticsEmptiesRecordings();
    void clearUserStatisticsKeepsWhatLinksPointTo();
    void clearUserStatisticsWithoutRecordings();

private:
    // Sets one key and keeps the others already in the file, so it can be called repeatedly to
    // build a file up, as storedLanguageTitle does.
    void writeIni(const QString &group, const QString &key, const QVariant &value) const;
    QString settingsFile() const { return m_data->path(QStringLiteral("settings.ini")); }
    QStringList recordsLeft() const;

    // Each test function and data row runs between init and cleanup, so this is set while a test
    // runs and empty in between.
    std::unique_ptr<DataDirFixture> m_data;
};

void TestSettingsApi::initTestCase()
{
    DataDirFixture::setUpApplication();
    // An English desktop unless a test says otherwise.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void TestSettingsApi::init()
{
    m_data = std::make_unique<DataDirFixture>();
}

void TestSettingsApi::cleanup()
{
    // Dropped after each test, also after a failed one; init builds the next.
    m_data.reset();
    // Each test starts from the platform's font, not the last multiplier's.
    QGuiApplication::setFont(QFont());
}

void TestSettingsApi::writeIni(const QString &group, const QString &key, const QVariant &value) const
{
    // QSettings writes the group General as [%General], the section the settings reader looks in.
    QSettings ini(settingsFile(), QSettings::IniFormat);
    ini.beginGroup(group);
    ini.setValue(key, value);
    ini.endGroup();
    // Puts the value on disk before a SettingsApi or Settings call reads the file.
    ini.sync();
}

QStringList TestSettingsApi::recordsLeft() const
{
    // The Hidden flag lets .keep appear and System lets links with no target appear; without them
    // leftovers of these kinds would go unnoticed. A missing folder gives an empty list as well.
    return QDir(m_data->path(QStringLiteral("data/records")))
        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A property missing from the table would go untested, and a tabled name
// that is no property would test nothing.
void TestSettingsApi::everyPropertyIsTabled()
{
    QStringList tabled;
    for (const PropertyRow &row : propertyTable())
        tabled << QString::fromLatin1(row.name);
    QStringList properties;
    const QMetaObject &meta = SettingsApi::staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        properties << QString::fromLatin1(meta.property(i).name());
    // The order of the table need not follow the order of declaration. Comparing whole lists after
    // sorting also reveals a name tabled twice.
    tabled.sort();
    properties.sort();
    QCOMPARE(tabled, properties);
}

void TestSettingsApi::everyProperty_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QVariant>("defaultValue");
    QTest::addColumn<QVariant>("newValue");
    QTest::addColumn<QByteArray>("parameter");
    for (const PropertyRow &row : propertyTable())
        QTest::newRow(row.name) << QByteArray(row.name) << row.defaultValue << row.newValue << QByteArray(row.parameter);
}

// Default, then a change (saved, and signalled settingsChanged first), then
// the same value again (no file written, no signal).
void TestSettingsApi::everyProperty()
{
    QFETCH(QByteArray, name);
    QFETCH(QVariant, defaultValue);
    QFETCH(QVariant, newValue);
    QFETCH(QByteArray, parameter);
    const QByteArray setter = setterOf(name);

    SettingsApi api;
    QCOMPARE(plain(api.property(name)), defaultValue);
    // Building the object and reading a property must not write a settings file.
    QVERIFY(!QFileInfo::exists(settingsFile()));

    SignalRecorder recorder(&api);
    {
        const LogCapture log;
        // setProperty returns true when the property exists and takes the type, even if the setter
        // then refuses or ignores the value, so the outcome is read from the signals and the
        // value.
        QVERIFY(api.setProperty(name, newValue));
        QCOMPARE(recorder.names, (QByteArrayList{"settingsChanged", name + "Changed"}));
        QCOMPARE(plain(api.property(name)), newValue);
        // Rows without a parameter name may still show the lines of the save itself; only the
        // accessor's own name must be absent.
        if (parameter.isEmpty()) {
            QVERIFY(!log.containsPart(QString::fromLatin1(setter)));
        } else {
            QVERIFY(logsSetter(log, setter));
            QVERIFY(log.messages().constFirst().startsWith(QString::fromLatin1("Start: " + setter + " - " + parameter + "= ")));
        }
    }
    QVERIFY(QFileInfo::exists(settingsFile()));
    // A second object knows nothing of the first and can have the value only from the file.
    QCOMPARE(plain(SettingsApi().property(name)), newValue);

    // With the file gone, a needless save would show up as a new file.
    QVERIFY(QFile::remove(settingsFile()));
    recorder.names.clear();
    const LogCapture log;
    QVERIFY(api.setProperty(name, newValue));
    QVERIFY(recorder.names.isEmpty());
    QVERIFY(!QFileInfo::exists(settingsFile()));
    // A setter that logs writes its entry and closing line and nothing more, because the save with
    // its own lines is skipped.
    if (parameter.isEmpty())
        QCOMPARE(log.messages(), QStringList());
    else
        QCOMPARE(log.messages().size(), 2);
}

void TestSettingsApi::changeTests_data()
{
    QTest::addColumn<QByteArray>("name");
    // An invalid QVariant means starting from the default; otherwise this value is set first,
    // before signals are recorded.
    QTest::addColumn<QVariant>("before");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("changes");
    // What the property holds afterwards: the earlier value after a refusal, the limit after a
    // clamp.
    QTest::addColumn<QVariant>("stored");

    // Tolerances: "at least" passes at the tolerance, "above" only beyond it.
    QTest::newRow("voicingThreshold reaches 0.0001") << QByteArray("voicingThreshold") << QVariant() << QVariant(0.0001) << true << QVariant(0.0001);
    // The difference is exactly 0.0001: this setter wants more than that and keeps 0.0, while the
    // voicing threshold in the row above takes the same step.
    QTest::newRow("transformPitchLogThreshold does not exceed 0.0001") << QByteArray("transformPitchLogThreshold") << QVariant(0.0) << QVariant(0.0001) << false << QVariant(0.0);
    QTest::newRow("frameShift within 0.0001") << QByteArray("frameShift") << QVariant() << QVariant(32.00005) << false << QVariant(32.0);
    QTest::newRow("pitchGaussianSmoothingSigma within 0.0001") << QByteArray("pitchGaussianSmoothingSigma") << QVariant() << QVariant(1.00005) << false << QVariant(1.0);
    // Two settings that look alike can differ: 1.00005 is ignored for the pitch sigma with its
    // 0.0001 tolerance but stored for the spline penalty.
    QTest::newRow("pitchSplineSmoothingPenalty takes any difference") << QByteArray("pitchSplineSmoothingPenalty") << QVariant() << QVariant(1.00005) << true << QVariant(1.00005);
    QTest::newRow("umpGaussianSmoothingSigma takes any difference") << QByteArray("umpGaussianSmoothingSigma") << QVariant() << QVariant(1.00005) << true << QVariant(1.00005);
    // The tolerance is absolute and does not grow with the value: near 10000 a step of 0.002 still
    // counts, a step of 0.0005 does not.
    QTest::newRow("vadThreshold 0.0005 off") << QByteArray("vadThreshold") << QVariant(10000.0) << QVariant(10000.0005) << false << QVariant(10000.0);
    QTest::newRow("vadThreshold 0.002 off") << QByteArray("vadThreshold") << QVariant(10000.0) << QVariant(10000.002) << true << QVariant(10000.002);
    QTest::newRow("vadThreshold reaches 0.001") << QByteArray("vadThreshold") << QVariant(0.0) << QVariant(0.001) << true << QVariant(0.001);
    QTest::newRow("autoCorrThresholdK within 0.001") << QByteArray("autoCorrThresholdK") << QVariant() << QVariant(1.0005) << false << QVariant(1.0);
    QTest::newRow("autoCorrMinF0 reaches 0.0001") << QByteArray("autoCorrMinF0") << QVariant(0.0) << QVariant(0.0001) << true << QVariant(0.0001);
    // Beep frequencies use 0.01, so 660.005 is ignored and 660.02 stored; a step of exactly 0.01
    // does not count either.
    QTest::newRow("beepBeforeFreq 0.005 off") << QByteArray("beepBeforeFreq") << QVariant() << QVariant(660.005) << false << QVariant(660.0);
    QTest::newRow("beepBeforeFreq 0.02 off") << QByteArray("beepBeforeFreq") << QVariant() << QVariant(660.02) << true << QVariant(660.02);
    QTest::newRow("beepAfterDoubleFreq2 at 0.01") << QByteArray("beepAfterDoubleFreq2") << QVariant(0.0) << QVariant(0.01) << false << QVariant(0.0);
    QTest::newRow("beepBeforeAmplitude 0.0005 off") << QByteArray("beepBeforeAmplitude") << QVariant() << QVariant(0.4005) << false << QVariant(0.4);
    QTest::newRow("beepAfterDoubleAmplitude 0.002 off") << QByteArray("beepAfterDoubleAmplitude") << QVariant() << QVariant(0.502) << true << QVariant(0.502);
    QTest::newRow("dpPitchCoef within 0.0001") << QByteArray("dpPitchCoef") << QVariant() << QVariant(1.00005) << false << QVariant(1.0);
    QTest::newRow("dtwDistanceLimit at 0.0001") << QByteArray("dtwDistanceLimit") << QVariant(0.0) << QVariant(0.0001) << false << QVariant(0.0);

    // Clamps come before the comparison.
    QTest::newRow("fontSizeMultiplier 3.0 clamped") << QByteArray("fontSizeMultiplier") << QVariant() << QVariant(3.0) << true << QVariant(2.0);
    // Starts from 1.5 because 0.5 is clamped to 1.0, the default, and would otherwise look like no
    // change.
    QTest::newRow("fontSizeMultiplier 0.5 clamped") << QByteArray("fontSizeMultiplier") << QVariant(1.5) << QVariant(0.5) << true << QVariant(1.0);
    // Clamped to 2.0 first, the value equals the current one, so nothing is saved or signalled.
    QTest::newRow("fontSizeMultiplier 2.00001 at the top") << QByteArray("fontSizeMultiplier") << QVariant(2.0) << QVariant(2.00001) << false << QVariant(2.0);
    QTest::newRow("minimumRecordLengthPercent 1.5 clamped to 1.0") << QByteArray("minimumRecordLengthPercent") << QVariant(1.0) << QVariant(1.5) << false << QVariant(1.0);
    QTest::newRow("minimumRecordLengthPercent -0.5 clamped to 0.0") << QByteArray("minimumRecordLengthPercent") << QVariant() << QVariant(-0.5) << true << QVariant(0.0);

    // Refusals.
    QTest::newRow("tonalErrorPower 0") << QByteArray("tonalErrorPower") << QVariant() << QVariant(0.0) << false << QVariant(3.0);
    QTest::newRow("tonalErrorPower -2") << QByteArray("tonalErrorPower") << QVariant() << QVariant(-2.0) << false << QVariant(3.0);
    QTest::newRow("tonalErrorPower infinity") << QByteArray("tonalErrorPower") << QVariant() << QVariant(kInfinity) << false << QVariant(3.0);
    QTest::newRow("tonalErrorPower NaN") << QByteArray("tonalErrorPower") << QVariant() << QVariant(kNaN) << false << QVariant(3.0);
    QTest::newRow("tonalErrorPower 2.5") << QByteArray("tonalErrorPower") << QVariant() << QVariant(2.5) << true << QVariant(2.5);
    QTest::newRow("autoCorrEnergyThreshold 0") << QByteArray("autoCorrEnergyThreshold") << QVariant() << QVariant(0.0) << false << QVariant(0.02);
    QTest::newRow("autoCorrEnergyThreshold -1") << QByteArray("autoCorrEnergyThreshold") << QVariant() << QVariant(-1.0) << false << QVariant(0.02);
    QTest::newRow("autoCorrEnergyThreshold NaN") << QByteArray("autoCorrEnergyThreshold") << QVariant() << QVariant(kNaN) << false << QVariant(0.02);
    QTest::newRow("autoCorrEnergyThreshold infinity") << QByteArray("autoCorrEnergyThreshold") << QVariant() << QVariant(kInfinity) << false << QVariant(0.02);
    // No tolerance here: a difference of 0.0000001 is already stored.
    QTest::newRow("autoCorrEnergyThreshold 0.0200001") << QByteArray("autoCorrEnergyThreshold") << QVariant() << QVariant(0.0200001) << true << QVariant(0.0200001);

    // No double setter stores NaN, with or without a tolerance.
    QTest::newRow("frameShift NaN") << QByteArray("frameShift") << QVariant() << QVariant(kNaN) << false << QVariant(32.0);
    // Against NaN the test for inequality is true, so a setter that takes any difference needs a
    // check of its own to keep NaN out, while a difference compared with a tolerance is false by
    // itself.
    QTest::newRow("pitchSplineSmoothingPenalty NaN") << QByteArray("pitchSplineSmoothingPenalty") << QVariant() << QVariant(kNaN) << false << QVariant(1.0);
    QTest::newRow("umpSplineSmoothingPenalty NaN") << QByteArray("umpSplineSmoothingPenalty") << QVariant() << QVariant(kNaN) << false << QVariant(1.0);
    QTest::newRow("dpMatchCoef NaN") << QByteArray("dpMatchCoef") << QVariant() << QVariant(kNaN) << false << QVariant(1.0);

    // Everything else is stored as given.
    QTest::newRow("autoStopSilenceDuration -5") << QByteArray("autoStopSilenceDuration") << QVariant() << QVariant(-5) << true << QVariant(-5);
    // 1000 is not a power of two; the setter does not look at that.
    QTest::newRow("specFftLength 1000") << QByteArray("specFftLength") << QVariant() << QVariant(1000) << true << QVariant(1000);
    QTest::newRow("amplitudeShift 0") << QByteArray("amplitudeShift") << QVariant() << QVariant(0) << true << QVariant(0);
    QTest::newRow("sampleRate -1") << QByteArray("sampleRate") << QVariant() << QVariant(-1.0) << true << QVariant(-1.0);
    QTest::newRow("pitchNormalization none") << QByteArray("pitchNormalization") << QVariant() << QVariant(QStringLiteral("none")) << true << QVariant(QStringLiteral("none"));
}

// What the settings reader makes of a stored value.
static QVariant readBack(const QByteArray &name, const QVariant &stored)
{
    if (!SettingRanges::find(name.toStdString()))
        return stored;
    std::string problem;
    // The expected value follows the range table in SettingRanges and not limits repeated in this
    // test, so a changed range needs no change here. The text left in problem is not needed.
    const double sane = SettingRanges::clampArgument(name.toStdString(), stored.toDouble(), problem);
    // The clamp works in double; an int setting is turned back so that both sides of the
    // comparison have the same type.
    return stored.typeId() == QMetaType::Int ? QVariant(static_cast<int>(sane)) : QVariant(sane);
}

void TestSettingsApi::changeTests()
{
    QFETCH(QByteArray, name);
    QFETCH(QVariant, before);
    QFETCH(QVariant, value);
    QFETCH(bool, changes);
    QFETCH(QVariant, stored);

    SettingsApi api;
    // The starting value must itself have been accepted, or the row would test a step from the
    // wrong place.
    if (before.isValid()) {
        QVERIFY(api.setProperty(name, before));
        QCOMPARE(api.property(name), before);
    }
    // Created after the starting value is set, so only the step under test is recorded.
    SignalRecorder recorder(&api);
    QVERIFY(api.setProperty(name, value));

    QCOMPARE(api.property(name), stored);
    // The setter stores what it is given; a later reading of the file holds
    // the value to the setting's sane range.
    QCOMPARE(SettingsApi().property(name), readBack(name, stored));
    const QByteArrayList expected = changes ? QByteArrayList{"settingsChanged", name + "Changed"} : QByteArrayList{};
    QCOMPARE(recorder.names, expected);
}

// A NaN in a hand-edited file reads as the default, which a setter replaces.
void TestSettingsApi::nanFromTheFileCanBeReplaced()
{
    writeIni(QStringLiteral("DP"), QStringLiteral("dpPitchCoef"), QStringLiteral("nan"));
    SettingsApi api;
    QCOMPARE(api.dpPitchCoef(), 1.0);
    // If NaN were kept, its difference from 1.5 would be NaN too, no tolerance test would pass,
    // and the setter could not get rid of it.
    api.setDpPitchCoef(1.5);
    QCOMPARE(api.dpPitchCoef(), 1.5);
    QCOMPARE(Settings::loadSettings().dpPitchCoef, 1.5);
}

void TestSettingsApi::fontSizeFollowsTheMultiplier_data()
{
    QTest::addColumn<double>("multiplier");
    QTest::addColumn<double>("stored");
    // The base size is 14 pixels, multiplied after clamping and rounded: 1.25 gives 17.5 and so
    // 18, 1.3 gives 18.2 and 18, 1.6 gives 22.4 and 22, and 3.0 is first limited to 2.0 and gives
    // 28.
    QTest::addColumn<int>("pixels");
    QTest::newRow("0.5 clamped") << 0.5 << 1.0 << 14;
    QTest::newRow("1.25, half away from zero") << 1.25 << 1.25 << 18;
    QTest::newRow("1.3 normal") << 1.3 << 1.3 << 18;
    QTest::newRow("1.6 big") << 1.6 << 1.6 << 22;
    QTest::newRow("3.0 clamped") << 3.0 << 2.0 << 28;
}

void TestSettingsApi::fontSizeFollowsTheMultiplier()
{
    QFETCH(double, multiplier);
    QFETCH(double, stored);
    QFETCH(int, pixels);

    SettingsApi api;
    // Building the object already sets the font: the default multiplier 1.0 gives 14.
    QCOMPARE(QGuiApplication::font().pixelSize(), 14);
    // The font is in place before anyone hears of the change.
    int pixelsAtSignal = 0;
    connect(&api, &SettingsApi::settingsChanged, this, [&] { pixelsAtSignal = QGuiApplication::font().pixelSize(); });
    // Moves to 21 pixels first, so that the row clamped to 1.0 is a real change and sends a
    // signal.
    api.setFontSizeMultiplier(1.5);
    api.setFontSizeMultiplier(multiplier);
    QCOMPARE(api.fontSizeMultiplier(), stored);
    QCOMPARE(QGuiApplication::font().pixelSize(), pixels);
    QCOMPARE(pixelsAtSignal, pixels);
}

// A hand-edited multiplier of 5 would leave text too large for the window.
void TestSettingsApi::loadClampsTheFontSize()
{
    // The clamp must apply on the way in too: 5 becomes 2.0, and 14 times 2 is 28 pixels.
    writeIni(QStringLiteral("General"), QStringLiteral("fontSizeMultiplier"), 5);
    SettingsApi api;
    QCOMPARE(api.fontSizeMultiplier(), 2.0);
    QCOMPARE(QGuiApplication::font().pixelSize(), 28);
}

void TestSettingsApi::refusedTonalErrorPowerIsLogged()
{
    SettingsApi api;
    SignalRecorder recorder(&api);
    const LogCapture log;
    api.setTonalErrorPower(0.0);
    // The two lines are the whole log, so no save was started; the refusal is told by the closing
    // line, which differs from that of an accepted call.
    QCOMPARE(log.messages(), (QStringList{QStringLiteral("Start: setTonalErrorPower - tonalErrorPower= 0"),
                                          QStringLiteral("Finish: setTonalErrorPower - rejected non-positive value")}));
    QVERIFY(recorder.names.isEmpty());
    QVERIFY(!QFileInfo::exists(settingsFile()));
}

void TestSettingsApi::accessorLogLines()
{
    SettingsApi api;
    {
        // Each block has a capture of its own, so first and last line belong to the calls inside
        // it.
        const LogCapture log;
        QCOMPARE(api.theme(), QStringLiteral("system"));
        QCOMPARE(log.messages(), (QStringList{QStringLiteral("Start: theme"),
                                              QStringLiteral("Finish: theme - result= \"system\"")}));
        // messages holds the bare texts; lines holds the whole output lines, where the accessor's
        // name stands in brackets as well.
        QVERIFY(log.lines().constFirst().contains(QStringLiteral(" [theme] ")));
    }
    {
        const LogCapture log;
        api.setTheme(QStringLiteral("dark"));
        const QStringList messages = log.messages();
        QCOMPARE(messages.constFirst(), QStringLiteral("Start: setTheme - theme= \"dark\""));
        // The save runs inside the setter, so its lines fall between the setter's first and last.
        QVERIFY(messages.contains(QStringLiteral("Start: save")));
        QCOMPARE(messages.constLast(), QStringLiteral("Finish: setTheme"));
        QVERIFY(log.lines().constLast().contains(QStringLiteral(" [setTheme] ")));
    }
    {
        const LogCapture log;
        api.setVadMethod(2);
        QCOMPARE(log.messages().constFirst(), QStringLiteral("Start: setVadMethod - method= 2"));
    }
    {
        const LogCapture log;
        // Enumerators are logged as integers: Hot is 2.
        api.setSpecColorScheme(SettingsApi::SpecColorScheme::Hot);
        QCOMPARE(log.messages().constFirst(), QStringLiteral("Start: setSpecColorScheme - specColorScheme= 2"));
    }
    {
        const LogCapture log;
        QCOMPARE(api.specColorScheme(), SettingsApi::SpecColorScheme::Hot);
        QCOMPARE(log.messages().constLast(), QStringLiteral("Finish: specColorScheme - result= 2"));
    }
    {
        const LogCapture log;
        QCOMPARE(api.dpPitchCoef(), 1.0);
        QCOMPARE(api.guidedModeEnabled(), true);
        // An empty log also shows that setting the value it already has saved nothing, because a
        // save logs.
        api.setGuidedModeEnabled(true);
        QCOMPARE(log.messages(), QStringList());
    }
}

// The interface's enumerators, the stored names and the names the analysis
// matches are one list: a renamed enumerator would store a method the
// analysis does not know.
void TestSettingsApi::enumeratorsAreTheAnalysisNames_data()
{
    // The text ties each name to its number, for example Linear=1, so a list with the right names
    // in another order fails as well.
    QTest::addColumn<QStringList>("enumerators");
    QTest::addColumn<QStringList>("names");

    // "name=value" for each enumerator and "name=index" for each table entry.
    const auto enumerators = [](const QMetaEnum &meta) {
        QStringList list;
        for (int i = 0; i < meta.keyCount(); ++i)
            list << QStringLiteral("%1=%2").arg(QLatin1String(meta.key(i))).arg(meta.value(i));
        return list;
    };
    const auto names = [](std::span<const std::string_view> table) {
        QStringList list;
        // A string_view has no terminating zero to rely on, so its length is passed.
        for (std::size_t i = 0; i < table.size(); ++i)
            list << QStringLiteral("%1=%2")
                        .arg(QLatin1String(table[i].data(), static_cast<qsizetype>(table[i].size())))
                        .arg(i);
        return list;
    };
    QTest::addRow("interpolation") << enumerators(QMetaEnum::fromType<SettingsApi::PitchInterpolationType>())
                                   << names(kInterpolationNames);
    // Pitch and UMP smoothing are compared with the same table, so their two enumerations have to
    // stay alike.
    QTest::addRow("pitch smoothing") << enumerators(QMetaEnum::fromType<SettingsApi::PitchSmoothingType>())
                                     << names(kSmoothingNames);
    QTest::addRow("UMP smoothing") << enumerators(QMetaEnum::fromType<SettingsApi::UmpSmoothingType>())
                                   << names(kSmoothingNames);
    // Drops the last table entry, which must stay Spline: the amplitude has the values 0 to 3
    // only.
    QTest::addRow("amplitude smoothing, no spline")
        << enumerators(QMetaEnum::fromType<SettingsApi::AmplitudeSmoothingType>())
        << names(std::span(kSmoothingNames).first(kSmoothingNames.size() - 1));
}

void TestSettingsApi::enumeratorsAreTheAnalysisNames()
{
    QFETCH(QStringList, enumerators);
    QFETCH(QStringList, names);
    QCOMPARE(enumerators, names);
}

void TestSettingsApi::methodNamesFollowTheEnumerations_data()
{
    QTest::addColumn<QByteArray>("setting");
    // Three of these expect an empty list: vadMethod is a plain number, algorithm a text, and
    // specColorScheme an enumeration that is no analysis method.
    for (const char *setting : {"pitchInterpolationType", "pitchSmoothing", "umpSmoothing", "amplitudeSmoothing",
                                "vadMethod", "algorithm", "specColorScheme"})
        QTest::newRow(setting) << QByteArray(setting);
}

// The choices the interface offers for a method setting are its
// enumeration's, in order; a setting that is no method offers none.
void TestSettingsApi::methodNamesFollowTheEnumerations()
{
    QFETCH(QByteArray, setting);
    const QMetaObject &meta = SettingsApi::staticMetaObject;
    const QMetaProperty property = meta.property(meta.indexOfProperty(setting));
    // A misspelt name would have index -1 and give an invalid property, which could pass as a
    // setting without choices.
    QVERIFY(property.isValid());
    QStringList expected;
    const bool method = setting != "specColorScheme" && property.isEnumType();
    for (int i = 0; method && i < property.enumerator().keyCount(); ++i)
        expected << QLatin1String(property.enumerator().key(i));
    QCOMPARE(SettingsApi().methodNames(QString::fromLatin1(setting)), expected);
}

void TestSettingsApi::settingsKeysFollowWhatTheAnalysisReads_data()
{
    // The enumeration is passed as an int and cast back in the test, so its type need not be known
    // to QtTest's data columns.
    QTest::addColumn<int>("part");
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("changes");

    const auto row = [](const char *tag, SettingsApi::Analysis part, const char *setting, const QVariant &value,
                        bool changes) {
        // The tag goes in through %s so that a percent sign in it is not read as a format.
        QTest::addRow("%s", tag) << static_cast<int>(part) << QByteArray(setting) << value << changes;
    };
    using A = SettingsApi::Analysis;
    row("extraction: tracker range", A::Extraction, "minF0", 90.5, true);
    row("extraction: frame shift", A::Extraction, "frameShift", 40.0, true);
    row("extraction: smoothing method", A::Extraction, "pitchSmoothing",
        QVariant::fromValue(SettingsApi::PitchSmoothingType::Gaussian), true);
    row("extraction: UMP penalty", A::Extraction, "umpSplineSmoothingPenalty", 3.5, true);
    row("extraction: log pitch smoothing", A::Extraction, "pitchLogSmoothingWindowSize", 9, true);
    // A dp setting can belong to the extraction's key: dpUseSpectrum asks for one more stream,
    // while a weight such as dpPitchCoef below counts in the alignment.
    row("extraction: a stream the alignment asks for", A::Extraction, "dpUseSpectrum", true, true);
    row("extraction: not the theme", A::Extraction, "theme", QStringLiteral("dark"), false);
    row("extraction: not a chart switch", A::Extraction, "showF0", false, false);
    row("extraction: not the colours", A::Extraction, "specColorScheme",
        QVariant::fromValue(SettingsApi::SpecColorScheme::Hot), false);
    row("extraction: not a weight", A::Extraction, "dpPitchCoef", 7.0, false);
    row("log pitch: threshold", A::LogPitch, "transformPitchLogThreshold", 0.75, true);
    // minF0 changes the extraction's key but neither this one nor the alignment's: a key covers
    // its own part, not the parts before it.
    row("log pitch: not the tracker", A::LogPitch, "minF0", 90.5, false);
    row("alignment: a weight", A::Alignment, "dpPitchCoef", 7.0, true);
    row("alignment: fixed ends", A::Alignment, "dpUseFixedStartEndDP", true, true);
    row("alignment: not the tracker", A::Alignment, "minF0", 90.5, false);
}

// The key of a part of the analysis changes with every setting that part
// reads, and only with those, so that the pages analyse again exactly when
// a result could differ.
void TestSettingsApi::settingsKeysFollowWhatTheAnalysisReads()
{
    QFETCH(int, part);
    QFETCH(QByteArray, setting);
    QFETCH(QVariant, value);
    QFETCH(bool, changes);
    SettingsApi api;
    const auto analysis = static_cast<SettingsApi::Analysis>(part);
    const QString before = api.settingsKey(analysis);
    QVERIFY(!before.isEmpty());
    // A value equal to the default would leave the key alone for the wrong reason.
    QVERIFY(api.property(setting) != value);
    QVERIFY(api.setProperty(setting, value));
    // Makes sure the value was stored as given, for a refused or clamped one would make the key
    // comparison meaningless.
    QCOMPARE(api.property(setting), value);
    QCOMPARE(api.settingsKey(analysis) != before, changes);
}

void TestSettingsApi::storedNamesReadAsEnumerators_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");

    const QString pitch = QStringLiteral("Pitch");
    // Names are matched with exact case: linear is unknown and gives the default Linear, value 1,
    // as does Spline, which is a smoothing and not an interpolation.
    QTest::newRow("interpolation linear") << pitch << QByteArray("pitchInterpolationType") << QStringLiteral("linear") << 1;
    QTest::newRow("interpolation Spline") << pitch << QByteArray("pitchInterpolationType") << QStringLiteral("Spline") << 1;
    QTest::newRow("interpolation empty") << pitch << QByteArray("pitchInterpolationType") << QString() << 1;
    // Differs from the default 1, so this row and the next show that a name is really matched.
    QTest::newRow("interpolation None") << pitch << QByteArray("pitchInterpolationType") << QStringLiteral("None") << 0;
    QTest::newRow("interpolation Akima") << pitch << QByteArray("pitchInterpolationType") << QStringLiteral("Akima") << 3;
    // A name that is no method (wrongly cased too) reads as the setting's default.
    QTest::newRow("pitch smoothing median") << pitch << QByteArray("pitchSmoothing") << QStringLiteral("median") << 2;
    QTest::newRow("pitch smoothing Spline") << pitch << QByteArray("pitchSmoothing") << QStringLiteral("Spline") << 4;
    QTest::newRow("UMP smoothing Spline") << QStringLiteral("UMP") << QByteArray("umpSmoothing") << QStringLiteral("Spline") << 4;
    // Spline is 4 for pitch and UMP, but the amplitude does not have it and reads as its default
    // Median, 2.
    QTest::newRow("amplitude smoothing Spline") << QStringLiteral("Amplitude") << QByteArray("amplitudeSmoothing") << QStringLiteral("Spline") << 2;
    QTest::newRow("amplitude smoothing Gaussian") << QStringLiteral("Amplitude") << QByteArray("amplitudeSmoothing") << QStringLiteral("Gaussian") << 3;
    QTest::newRow("colour map plasma") << QStringLiteral("Spectrum") << QByteArray("specColorScheme") << QStringLiteral("plasma") << 0;
    QTest::newRow("colour map Cool") << QStringLiteral("Spectrum") << QByteArray("specColorScheme") << QStringLiteral("Cool") << 3;
    // Only the bare enumerator is accepted; the qualified form gives Viridis, 0, and not Hot, 2.
    QTest::newRow("colour map qualified") << QStringLiteral("Spectrum") << QByteArray("specColorScheme") << QStringLiteral("SpecColorScheme::Hot") << 0;
}

void TestSettingsApi::storedNamesReadAsEnumerators()
{
    QFETCH(QString, group);
    QFETCH(QByteArray, name);
    QFETCH(QString, text);
    QFETCH(int, value);

    writeIni(group, QString::fromLatin1(name), text);
    SettingsApi api;
    QCOMPARE(api.property(name).toInt(), value);
    // The reading is not written back: the file keeps the name it had.
    QSettings ini(settingsFile(), QSettings::IniFormat);
    QCOMPARE(ini.value(group + QLatin1Char('/') + QString::fromLatin1(name)).toString(), text);
}

void TestSettingsApi::enumeratorsAreStoredByName_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QByteArray>("name");
    // The text in the file at the start, which need not be a valid name.
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("changes");

    const QString pitch = QStringLiteral("Pitch");
    const QString spectrum = QStringLiteral("Spectrum");
    // What replaces a number outside the enumeration depends on the setting: the amplitude stores
    // None for 4, the interpolation keeps Linear for 5, the colour map takes Viridis for 7.
    QTest::newRow("amplitude 4 is no method") << QStringLiteral("Amplitude") << QByteArray("amplitudeSmoothing") << QStringLiteral("Median") << 4 << QStringLiteral("None") << true;
    QTest::newRow("pitch smoothing 4") << pitch << QByteArray("pitchSmoothing") << QStringLiteral("Median") << 4 << QStringLiteral("Spline") << true;
    // "cubic" is no method: it reads as the default, Linear, which -1 and 1 leave as it is.
    QTest::newRow("interpolation -1") << pitch << QByteArray("pitchInterpolationType") << QStringLiteral("cubic") << -1 << QStringLiteral("Linear") << false;
    // Setting 1 is no change, so the unknown word stays in the file; only a real change, as in the
    // next row, replaces it.
    QTest::newRow("interpolation 1 over cubic") << pitch << QByteArray("pitchInterpolationType") << QStringLiteral("cubic") << 1 << QStringLiteral("Linear") << false;
    QTest::newRow("interpolation 2 over cubic") << pitch << QByteArray("pitchInterpolationType") << QStringLiteral("cubic") << 2 << QStringLiteral("Cubic") << true;
    QTest::newRow("interpolation 5 over Linear") << pitch << QByteArray("pitchInterpolationType") << QStringLiteral("Linear") << 5 << QStringLiteral("Linear") << false;
    QTest::newRow("UMP smoothing 0 over None") << QStringLiteral("UMP") << QByteArray("umpSmoothing") << QStringLiteral("None") << 0 << QStringLiteral("None") << false;
    QTest::newRow("colour map 7 over Viridis") << spectrum << QByteArray("specColorScheme") << QStringLiteral("Viridis") << 7 << QStringLiteral("Viridis") << false;
    // The same 7 as above, but over Hot the fallback Viridis is a change and is saved.
    QTest::newRow("colour map 7 over Hot") << spectrum << QByteArray("specColorScheme") << QStringLiteral("Hot") << 7 << QStringLiteral("Viridis") << true;
    QTest::newRow("colour map 1") << spectrum << QByteArray("specColorScheme") << QStringLiteral("Viridis") << 1 << QStringLiteral("Plasma") << true;
}

void TestSettingsApi::enumeratorsAreStoredByName()
{
    QFETCH(QString, group);
    QFETCH(QByteArray, name);
    QFETCH(QString, before);
    QFETCH(int, value);
    QFETCH(QString, stored);
    QFETCH(bool, changes);

    writeIni(group, QString::fromLatin1(name), before);
    SettingsApi api;
    SignalRecorder recorder(&api);
    QVERIFY(api.setProperty(name, value));

    const QByteArrayList expected = changes ? QByteArrayList{"settingsChanged", name + "Changed"} : QByteArrayList{};
    QCOMPARE(recorder.names, expected);
    QSettings ini(settingsFile(), QSettings::IniFormat);
    // Without a change nothing is written, so the file must still hold the starting text, even one
    // that is no valid name; stored is then not compared.
    QCOMPARE(ini.value(group + QLatin1Char('/') + QString::fromLatin1(name)).toString(), changes ? stored : before);
}

void TestSettingsApi::loadAnnouncesEveryProperty()
{
    writeIni(QStringLiteral("General"), QStringLiteral("theme"), QStringLiteral("dark"));
    SettingsApi api;
    QCOMPARE(api.theme(), QStringLiteral("dark"));
    // The file is changed behind the object's back, so only load can bring light in.
    writeIni(QStringLiteral("General"), QStringLiteral("theme"), QStringLiteral("light"));

    SignalRecorder recorder(&api);
    QString themeAtFirstSignal;
    connect(&api, &SettingsApi::languageChanged, this, [&] { themeAtFirstSignal = api.theme(); });
    // load announces each property whether or not its value differs: here theme alone has changed.
    api.load();

    QByteArrayList expected;
    for (const PropertyRow &row : propertyTable())
        expected << QByteArray(row.name) + "Changed";
    // The reverse of a setter, where settingsChanged comes first.
    QCOMPARE(recorder.names.constLast(), QByteArray("settingsChanged"));
    QByteArrayList announced = recorder.names.mid(0, recorder.names.size() - 1);
    // The order among the property signals is left open; only their names and number are fixed.
    std::sort(announced.begin(), announced.end());
    std::sort(expected.begin(), expected.end());
    QCOMPARE(announced, expected);
    // Every value is in place before the first signal.
    QCOMPARE(themeAtFirstSignal, QStringLiteral("light"));
}

void TestSettingsApi::saveAlwaysRewritesAndSignals()
{
    SettingsApi api;
    SignalRecorder recorder(&api);
    // Nothing has changed since construction, yet the file is written and settingsChanged sent;
    // the setters are what hold back needless saves.
    api.save();
    QCOMPARE(recorder.names, QByteArrayList{"settingsChanged"});
    QSettings ini(settingsFile(), QSettings::IniFormat);
    QCOMPARE(ini.childGroups().size(), 6);
    QCOMPARE(ini.value(QStringLiteral("DP/dtwDistanceLimit")).toDouble(), 10.0);
}

// The file cannot be written (its folder is a regular file): the warning is
// logged, and the interface keeps the value it was given.
void TestSettingsApi::failedSaveKeepsTheNewValue()
{
    // A regular file takes the folder's place, so no file can be created below it, whatever rights
    // the user running the test has.
    QVERIFY(QDir(m_data->dataDir()).removeRecursively());
    QFile blocker(m_data->dataDir());
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsApi api;
    SignalRecorder recorder(&api);
    const LogCapture log;
    api.setTheme(QStringLiteral("dark"));
    QCOMPARE(api.theme(), QStringLiteral("dark"));
    // The signals are the same as after a successful save, so what listens to them still learns of
    // the new value.
    QCOMPARE(recorder.names, (QByteArrayList{"settingsChanged", "themeChanged"}));
    QVERIFY(log.containsPart(QStringLiteral("Failed to save settings. Status: QSettings::AccessError")));
}

void TestSettingsApi::shippedCataloguesLoad_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("en") << QStringLiteral("en");
    QTest::newRow("ru") << QStringLiteral("ru");
}

void TestSettingsApi::shippedCataloguesLoad()
{
    QFETCH(QString, language);
    // Catalogues are looked for beside the program, as tarvik_en.qm for en. This check tells a
    // catalogue that is not there from one that does not load.
    QVERIFY(QFileInfo::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/tarvik_") + language + QStringLiteral(".qm")));
    writeIni(QStringLiteral("General"), QStringLiteral("language"), language);
    // The object loads the catalogue while it is built, so the capture has to exist before.
    const LogCapture log;
    const SettingsApi api;
    QCOMPARE(api.language(), language);
    QVERIFY(!log.containsPart(QStringLiteral("Failed to load translation for")));
}

// Without a settings file the desktop's language is shown where a catalogue
// exists for it, else English; a stored language always wins.
void TestSettingsApi::firstStartFollowsTheDesktop_data()
{
    QTest::addColumn<QLocale>("desktop");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Russian desktop") << QLocale(QLocale::Russian, QLocale::Russia) << QString() << QStringLiteral("ru");
    // The country plays no part: Russian set for Belarus gives ru as well.
    QTest::newRow("Russian in Belarus") << QLocale(QLocale::Russian, QLocale::Belarus) << QString() << QStringLiteral("ru");
    QTest::newRow("English desktop") << QLocale(QLocale::English, QLocale::UnitedStates) << QString() << QStringLiteral("en");
    QTest::newRow("no catalogue") << QLocale(QLocale::German, QLocale::Germany) << QString() << QStringLiteral("en");
    QTest::newRow("C locale") << QLocale::c() << QString() << QStringLiteral("en");
    QTest::newRow("stored wins") << QLocale(QLocale::Russian, QLocale::Russia) << QStringLiteral("en") << QStringLiteral("en");
}

void TestSettingsApi::firstStartFollowsTheDesktop()
{
    QFETCH(QLocale, desktop);
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    // Without a stored language no file is written at all, which is what makes this a first start.
    if (!stored.isEmpty())
        writeIni(QStringLiteral("General"), QStringLiteral("language"), stored);
    // The default locale is read while the object is built, so it must be set before.
    QLocale::setDefault(desktop);
    const SettingsApi api;
    // Put back before the comparison: a failing QCOMPARE returns at once and would leave the
    // foreign locale to the tests that follow.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QCOMPARE(api.language(), expected);
}

// A title that is a language's own name follows a language change, saved
// and announced; text of the user's own, or none, stays.
void TestSettingsApi::languageTitleFollowsTheLanguage()
{
    SettingsApi api;
    QCOMPARE(api.languageTitle(), QStringLiteral("English"));
    SignalRecorder recorder(&api);
    api.setLanguage(QStringLiteral("ru"));
    QCOMPARE(api.languageTitle(), QStringLiteral("Русский"));
    // One settingsChanged for both values: they are saved together before either is announced.
    QCOMPARE(recorder.names, (QByteArrayList{"settingsChanged", "languageChanged", "languageTitleChanged"}));
    QCOMPARE(SettingsApi().languageTitle(), QStringLiteral("Русский"));

    // The fixture language has no name of its own to show.
    api.setLanguage(QStringLiteral("test"));
    QCOMPARE(api.languageTitle(), QStringLiteral("Русский"));
    // The title still says Русский although the language is test; being some language's own name,
    // it is replaced all the same.
    api.setLanguage(QStringLiteral("en"));
    QCOMPARE(api.languageTitle(), QStringLiteral("English"));

    for (const QString &own : {QStringLiteral("Folk songs"), QString()}) {
        api.setLanguageTitle(own);
        // Setting the title sends signals of its own, which must not count.
        recorder.names.clear();
        api.setLanguage(QStringLiteral("ru"));
        QCOMPARE(api.languageTitle(), own);
        QVERIFY(!recorder.names.contains("languageTitleChanged"));
        // Back to English, so that the next title again meets a real change of language.
        api.setLanguage(QStringLiteral("en"));
    }
}

// On an English desktop: a stored title is shown as stored, even another
// language's name; a file without one names its stored language.
void TestSettingsApi::storedLanguageTitle_data()
{
    QTest::addColumn<QString>("language");
    // Invalid means that the file has no title key at all, which differs from a key with an empty
    // text.
    QTest::addColumn<QVariant>("title");
    QTest::addColumn<QString>("expected");
    QTest::newRow("no title, ru") << QStringLiteral("ru") << QVariant() << QStringLiteral("Русский");
    QTest::newRow("no title, en") << QStringLiteral("en") << QVariant() << QStringLiteral("English");
    // No name is known for the language test, so the title stays that of the English desktop.
    QTest::newRow("no title, no name") << QStringLiteral("test") << QVariant() << QStringLiteral("English");
    QTest::newRow("typed other name") << QStringLiteral("en") << QVariant(QStringLiteral("Русский"))
                                      << QStringLiteral("Русский");
    QTest::newRow("typed empty") << QStringLiteral("ru") << QVariant(QString()) << QString();
}

void TestSettingsApi::storedLanguageTitle()
{
    QFETCH(QString, language);
    QFETCH(QVariant, title);
    QFETCH(QString, expected);
    writeIni(QStringLiteral("General"), QStringLiteral("language"), language);
    if (title.isValid())
        writeIni(QStringLiteral("General"), QStringLiteral("languageTitle"), title);
    QCOMPARE(SettingsApi().languageTitle(), expected);
}

// The fixture catalogue of the language "test" translates one known text.
void TestSettingsApi::languageSwitchLoadsTheCatalogue()
{
    SettingsApi api;
    SignalRecorder recorder(&api);
    QString savedAtSignal;
    QString textAtSignal;
    // Both are read inside the signal: the new language has to be in the file, and the catalogue
    // in use, before listeners hear of it, so that a listener can fetch its texts at once.
    connect(&api, &SettingsApi::languageChanged, this, [&] {
        savedAtSignal = QString::fromStdString(Settings::loadSettings().language);
        textAtSignal = QCoreApplication::translate("TestSettingsApi", "Practice studio");
    });

    api.setLanguage(QStringLiteral("test"));
    QCOMPARE(recorder.names, (QByteArrayList{"settingsChanged", "languageChanged"}));
    QCOMPARE(savedAtSignal, QStringLiteral("test"));
    QCOMPARE(textAtSignal, QStringLiteral("Студия практики"));

    api.setLanguage(QStringLiteral("en"));
    // Changing to en drops the test catalogue, so the source text shows again.
    QCOMPARE(textAtSignal, QStringLiteral("Practice studio"));
}

void TestSettingsApi::missingCatalogueIsLogged_data()
{
    QTest::addColumn<QString>("language");
    QTest::newRow("no catalogue") << QStringLiteral("xx");
    QTest::newRow("empty") << QString();
    // A catalogue exists there, but the language may not name a path.
    QTest::newRow("path out of the folder") << QStringLiteral("guard/test");
}

void TestSettingsApi::missingCatalogueIsLogged()
{
    QFETCH(QString, language);
    // The folder's name fits the third row: language guard/test would become tarvik_guard/test.qm,
    // a path where a real catalogue now lies, so only a check of the language itself makes the
    // load fail.
    const QString guardDir = QCoreApplication::applicationDirPath() + QStringLiteral("/tarvik_guard");
    QVERIFY(QDir().mkpath(guardDir));
    // QFile::copy does not overwrite, so a file left by a broken run has to go first.
    QFile::remove(guardDir + QStringLiteral("/test.qm"));
    QVERIFY(QFile::copy(QCoreApplication::applicationDirPath() + QStringLiteral("/tarvik_test.qm"), guardDir + QStringLiteral("/test.qm")));

    SettingsApi api;
    // Starts with a catalogue loaded; otherwise the last check could not tell that it was removed.
    api.setLanguage(QStringLiteral("test"));
    const LogCapture log;
    SignalRecorder recorder(&api);
    api.setLanguage(language);
    // Removed before the comparisons, because a failing one leaves the function, and the folder
    // lies beside the program and not in the test's data folder.
    QDir(guardDir).removeRecursively();

    QCOMPARE(recorder.names, (QByteArrayList{"settingsChanged", "languageChanged"}));
    QVERIFY(log.contains(QStringLiteral("Failed to load translation for \"%1\"").arg(language)));
    // The previous catalogue is gone: the source texts show.
    QCOMPARE(QCoreApplication::translate("TestSettingsApi", "Practice studio"), QStringLiteral("Practice studio"));
}

void TestSettingsApi::clearUserStatisticsEmptiesRecordings()
{
    // Relative to the data folder; the same text is the key under which the statistics know the
    // lesson.
    const QString lesson = QStringLiteral("data/patterns/folder/lesson.wav");
    m_data->writeFile(lesson);
    m_data->writeFile(QStringLiteral("data/test/probe.wav"));
    m_data->writeFile(QStringLiteral("data/records/b.wav"));
    m_data->writeFile(QStringLiteral("data/records/A.wav"));
    // Directly in the recordings folder .keep survives, while sub/.hidden goes with its subfolder.
    m_data->writeFile(QStringLiteral("data/records/.keep"));
    m_data->writeFile(QStringLiteral("data/records/sub/z.wav"));
    m_data->writeFile(QStringLiteral("data/records/sub/.hidden"));
    QVERIFY(QDir().mkpath(m_data->path(QStringLiteral("data/records/Empty"))));

    SettingsApi api;
    // Gives the settings file a value of its own, to show that clearing touches only statistics
    // and recordings.
    api.setTheme(QStringLiteral("dark"));
    Statistics::registerResult(lesson.toStdString(), 80.0, 0.1);
    Statistics::registerHistoryEntry("data/records/b.wav", lesson.toStdString(), 80.0);
    QVERIFY(QFileInfo::exists(m_data->statisticsFile()));

    const LogCapture log;
    api.clearUserStatistics();
    // Copied at once, because the calls below may log as well and the last line must be the one
    // that ends the clearing.
    const QStringList messages = log.messages();

    QVERIFY(!QFileInfo::exists(m_data->statisticsFile()));
    QCOMPARE(recordsLeft(), QStringList{QStringLiteral(".keep")});
    QVERIFY(QFileInfo::exists(m_data->path(lesson)));
    QVERIFY(QFileInfo::exists(m_data->path(QStringLiteral("data/test/probe.wav"))));
    QCOMPARE(SettingsApi().theme(), QStringLiteral("dark"));
    QVERIFY(Statistics::getAllHistory().empty());
    QCOMPARE(Statistics::getBestResultForFile(lesson.toStdString()), 0.0);

    const QString records = m_data->path(QStringLiteral("data/records/"));
    QStringList deletions;
    for (const QString &message : messages) {
        if (message.startsWith(QStringLiteral("Deleted")) || message.startsWith(QStringLiteral("Statistics file")))
            deletions << message;
    }
    // The order is fixed: statistics, then files, then subfolders, each group sorted by name. What
    // lies inside sub gets no line of its own, and .keep is not mentioned.
    QCOMPARE(deletions, (QStringList{
                            QStringLiteral("Statistics file deleted successfully"),
                            QStringLiteral("Deleted user record: \"%1A.wav\"").arg(records),
                            QStringLiteral("Deleted user record: \"%1b.wav\"").arg(records),
                            QStringLiteral("Deleted records subdirectory: \"%1Empty\"").arg(records),
                            QStringLiteral("Deleted records subdirectory: \"%1sub\"").arg(records),
                        }));
    QCOMPARE(messages.constFirst(), QStringLiteral("Start: clearUserStatistics"));
    QCOMPARE(messages.constLast(), QStringLiteral("Finish: clearUserStatistics"));
}

// Links inside the recordings folder are removed as links; what they point
// to, outside the folder, stays.
void TestSettingsApi::clearUserStatisticsKeepsWhatLinksPointTo()
{
    // Beside the recordings, not below them, and still inside the fixture's own root.
    const QString outside = m_data->root() + QStringLiteral("/outside");
    QVERIFY(QDir().mkpath(outside + QStringLiteral("/folder")));
    QFile keep(outside + QStringLiteral("/keep.wav"));
    QVERIFY(keep.open(QIODevice::WriteOnly));
    keep.close();
    const QString records = m_data->path(QStringLiteral("data/records"));
    QVERIFY(QDir().mkpath(records + QStringLiteral("/real")));
    QVERIFY(QFile::link(outside, records + QStringLiteral("/linked-folder")));
    QVERIFY(QFile::link(outside + QStringLiteral("/keep.wav"), records + QStringLiteral("/linked-file.wav")));
    // Points to nothing, so an existence check, which follows links, reports it as absent, yet the
    // link must be removed too.
    QVERIFY(QFile::link(outside + QStringLiteral("/gone"), records + QStringLiteral("/dangling")));
    // A link inside an ordinary subfolder: deleting the subfolder with its contents must not
    // follow it either.
    QVERIFY(QFile::link(outside, records + QStringLiteral("/real/inner-link")));

    SettingsApi api;
    api.clearUserStatistics();

    QCOMPARE(recordsLeft(), QStringList());
    QVERIFY(QFileInfo::exists(outside + QStringLiteral("/keep.wav")));
    QVERIFY(QFileInfo(outside + QStringLiteral("/folder")).isDir());
}

void TestSettingsApi::clearUserStatisticsWithoutRecordings()
{
    SettingsApi api;
    // Removed after the object is built, so that clearing itself meets the missing folder.
    QVERIFY(QDir(m_data->path(QStringLiteral("data/records"))).removeRecursively());
    const LogCapture log;
    api.clearUserStatistics();

    const QStringList messages = log.messages();
    QCOMPARE(messages.constFirst(), QStringLiteral("Start: clearUserStatistics"));
    // This test registers no result of its own, and the message about the statistics is expected
    // all the same.
    QVERIFY(messages.contains(QStringLiteral("Statistics file deleted successfully")));
    // The capital D leaves the statistics line above out of the search; lines about recordings and
    // subfolders begin with this word.
    QVERIFY(!log.containsPart(QStringLiteral("Deleted ")));
    QCOMPARE(messages.constLast(), QStringLiteral("Finish: clearUserStatistics"));
    // Clearing must not create the folder it did not find.
    QVERIFY(!QFileInfo::exists(m_data->path(QStringLiteral("data/records"))));
    QVERIFY(!QFileInfo::exists(m_data->statisticsFile()));
}

// The font tests need a QGuiApplication, which QTEST_MAIN sets up and QTEST_GUILESS_MAIN does not.
QTEST_MAIN(TestSettingsApi)

#include "tst_settingsapi.moc"

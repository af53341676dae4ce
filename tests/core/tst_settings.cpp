/*
 * Checks how application settings travel between an AppSettings struct and the INI file that
 * Settings reads and writes. Each test gets an empty data folder through the APPIMAGE environment
 * variable, then either saves a struct and looks at the resulting file, or writes INI text by hand
 * and looks at what loadSettings makes of it. LogCapture objects are created before the calls
 * under test, because several tests compare the logged lines exactly. The environment variable,
 * the application names and the default locale are process-wide, so the test that changes the
 * variable puts it back before reading the first file again.
 */
#include "api/helpers/settings.h"
#include "fifofeeder.h"
#include "logcapture.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs the private slots as tests: initTestCase once, init before every test and every
    // data row, and a slot ending in _data supplies the rows of the slot it is named after.
    void initTestCase();
    void init();
    void missingFileGivesDefaults();
    void roundTripOfEveryValue();
    void fileLayout();
    void readingRules_data();
    void readingRules();
    void unknownMethodNameFallsBackToItsDefault_data();
    void unknownMethodNameFallsBackToItsDefault();
    void plainGeneralSectionIsIgnored();
    void failedSaveIsReportedAndKeepsOldFile();
    void specialFileIsNeitherReadNorReplaced();

private:
    // Replaces the settings file with raw bytes, so that a test can hold text that saveSettings
    // would not produce, such as minF0=abc.
    void writeIni(const QByteArray &content) const;

    // Assigning a new folder in init destroys the previous one, and QTemporaryDir deletes its
    // folder from disk when destroyed, so no settings pass from one test to the next.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestSettings::initTestCase()
{
    // Test mode moves the QStandardPaths locations away from the user's own, which matters where
    // the data folder falls back to the platform location, as in
    // failedSaveIsReportedAndKeepsOldFile.
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("by.morvath"));
    QCoreApplication::setApplicationName(QStringLiteral("Solvane"));
    // An English desktop: the first start's language is the source texts'.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
}

// The stored defaults, on the English desktop of these tests.
static AppSettings englishDefaults()
{
    AppSettings defaults;
    defaults.language = "en";
    defaults.languageTitle = "English";
    return defaults;
}

void TestSettings::init()
{
    // A fresh data directory per test function: beside a fake AppImage.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The data folder is placed beside the file named by APPIMAGE: for /tmp/x/Solvane.AppImage it
    // is /tmp/x/by.morvath/Solvane. No such file is created here; only its path counts.
    qputenv("APPIMAGE", m_dir->filePath(QStringLiteral("Solvane.AppImage")).toLocal8Bit());
    QCOMPARE(Settings::getAppDataDir(), m_dir->filePath(QStringLiteral("by.morvath/Solvane")));
}

void TestSettings::writeIni(const QByteArray &content) const
{
    QFile file(Settings::getSettingsFilePath());
    // QFile creates no folders, so the data folder has to exist by now. The bytes reach the disk
    // when file goes out of scope and closes, before the caller loads the settings.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

void TestSettings::missingFileGivesDefaults()
{
    // The capture also spans getDefaultSettings and getSettingsFilePath, so the single expected
    // line shows that these two log nothing.
    const LogCapture capture;
    const AppSettings loaded = Settings::loadSettings();
    QVERIFY(loaded == englishDefaults());
    QVERIFY(loaded == Settings::getDefaultSettings());
    QCOMPARE(loaded.languageTitle, std::string("English"));
    QCOMPARE(loaded.autoCorrEnergyThreshold, 0.02);
    QVERIFY(!QFileInfo::exists(Settings::getSettingsFilePath()));
    QCOMPARE(capture.messages(), QStringList{QStringLiteral("Loading settings from: \"%1\"").arg(Settings::getSettingsFilePath())});
}

// Every field differs from its default, so a field missing from the file
// layout (or read into the wrong member) shows up as a mismatch.
static AppSettings everyValueChanged()
{
    AppSettings s;
    s.language = "en";
    // Quote, equals sign, semicolon and hash have a meaning of their own in INI text, so this
    // title comes back whole only if it is escaped on writing.
    s.languageTitle = "English \"quoted\" = ; #";
    s.tonalErrorPower = 2.5;
    s.theme = "dark";
    s.fontSizeMultiplier = 1.25;
    s.primaryColor = "teal";
    s.showNavigationMenu = true;
    s.autoStopRecording = false;
    s.autoCalibrate = false;
    s.vadCalibrationDurationMs = 3001;
    s.autoStopSilenceDuration = 1502;
    s.vadMethod = 1;
    s.vadThreshold = 12345.678;
    s.autoCorrThreshold = 0.35;
    s.autoCorrThresholdK = 1.7;
    s.autoCorrMinF0 = 71.5;
    s.autoCorrMaxF0 = 333.25;
    s.autoCorrEnergyThreshold = 0.031;
    s.minimumRecordLengthPercent = 0.25;
    s.showVadA = true;
    s.showVadU = true;
    s.showVadV = true;
    s.showVadCorr = true;
    s.showF0 = false;
    s.showLogPitch = false;
    s.showProcessedPitch = false;
    s.useOnlyN = false;
    s.algorithm = "SWIPE";
    s.frameShift = 40.5;
    s.sampleRate = 16000.0;
    s.minF0 = 60.0;
    s.maxF0 = 650.0;
    s.voicingThreshold = 0.3;
    s.pitchNormalization = "mean_deviation";
    s.pitchInterpolationType = "Akima";
    s.pitchSmoothing = "Gaussian";
    s.pitchSmoothingWindowSize = 9;
    s.pitchGaussianSmoothingSigma = 2.25;
    s.pitchSplineSmoothingPenalty = 0.5;
    s.showSpectrum = true;
    s.showCepstrum = true;
    s.specFftLength = 4096;
    s.specF0Refinement = false;
    s.specUseLogScale = false;
    s.specColorScheme = "Magma";
    s.cepstrNumOrder = 31;
    s.showAmplitude = false;
    s.showAmplitudeDerivative = false;
    s.amplitudeWindow = 2048;
    s.amplitudeShift = 256;
    s.amplitudeSmoothing = "MovingAverage";
    s.amplitudeSmoothingWindowSize = 11;
    s.amplitudeGaussianSmoothingSigma = 3.5;
    s.showUMP = false;
    s.umpSmoothing = "Spline";
    s.umpSmoothingWindowSize = 7;
    s.umpGaussianSmoothingSigma = 1.5;
    s.umpSplineSmoothingPenalty = 0.125;
    s.showDtwAlignment = false;
    s.dpUsePitch = false;
    s.dpPitchCoef = 1.1;
    s.dpUsePitchDerivative = false;
    s.dpPitchDerivativeCoef = 1.2;
    s.dpUsePitchLog = false;
    s.dpPitchLogCoef = 1.3;
    s.dpUsePitchLogAsMask = false;
    s.pitchLogSmoothingWindowSize = 33;
    s.pitchLogSmoothingMovingAverageSize = 65;
    s.transformPitchLogToBinary = true;
    s.transformPitchLogThreshold = 0.15;
    s.dpUseAmplitude = false;
    s.dpAmplitudeCoef = 1.4;
    s.dpUseAmplitudeDerivative = false;
    s.dpAmplitudeDerivativeCoef = 1.5;
    s.dpUseSpectrum = false;
    s.dpSpectrumCoef = 1.6;
    s.dpUseCepstrum = false;
    s.dpCepstrumCoef = 1.7;
    s.dpMatchCoef = 1.8;
    s.dpInsertionCoef = 1.9;
    s.dpDeletionCoef = 2.1;
    s.dpUseFixedStartEndDP = true;
    // In double arithmetic 0.1 + 0.2 is 0.30000000000000004, not 0.3; a writer that keeps fewer
    // than 17 significant digits would lose the difference.
    s.dtwDistanceLimit = 0.1 + 0.2;
    s.playSignalBeforeRecording = false;
    s.playSignalAfterRecording = false;
    s.beepBeforeFreq = 440.0;
    s.beepBeforeDuration = 81;
    s.beepBeforeAmplitude = 0.45;
    s.beepAfterDoubleFreq1 = 990.0;
    s.beepAfterDoubleDur1 = 61;
    s.beepAfterDoubleFreq2 = 550.0;
    s.beepAfterDoubleDur2 = 121;
    s.beepAfterDoubleAmplitude = 0.55;
    s.guidedModeEnabled = false;
    s.guidedListenTimeoutMs = 4001;
    s.guidedPrePlayListenDelayMs = 151;
    return s;
}

void TestSettings::roundTripOfEveryValue()
{
    const AppSettings saved = everyValueChanged();
    const LogCapture capture;
    Settings::saveSettings(saved);
    const QString path = Settings::getSettingsFilePath();
    QCOMPARE(capture.messages(), (QStringList{QStringLiteral("Saving settings to: \"%1\"").arg(path),
                                              QStringLiteral("QSettings status: QSettings::NoError")}));
    const AppSettings loaded = Settings::loadSettings();
    QVERIFY(loaded == saved);
    QCOMPARE(loaded.dtwDistanceLimit, 0.1 + 0.2); // doubles to the same value, not a rounded text

    QSettings file(path, QSettings::IniFormat);
    // One key for each of the 96 fields that everyValueChanged assigns, counted over all sections;
    // a new setting raises both.
    QCOMPARE(file.allKeys().size(), 96);
}

void TestSettings::fileLayout()
{
    Settings::saveSettings(AppSettings{});
    QFile file(Settings::getSettingsFilePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // QSettings writes a group called General as [%General], because plain [General] is its name
    // for keys outside any group.
    for (const char *section : {"[%General]", "[Pitch]", "[UMP]", "[Amplitude]", "[Spectrum]", "[DP]"})
        QVERIFY2(text.contains(QLatin1String(section)), section);
    QVERIFY(!text.contains(QLatin1String("\n[General]")));

    QSettings ini(Settings::getSettingsFilePath(), QSettings::IniFormat);
    // Two amplitude fields are stored under shorter keys: amplitudeWindow as window and
    // amplitudeShift as shift. Renaming the keys would orphan the values in existing files.
    QCOMPARE(ini.value(QStringLiteral("Amplitude/window")).toInt(), 1024);
    QCOMPARE(ini.value(QStringLiteral("Amplitude/shift")).toInt(), 512);
    QVERIFY(!ini.contains(QStringLiteral("Amplitude/amplitudeWindow")));
    QCOMPARE(ini.value(QStringLiteral("General/vadThreshold")).toDouble(), 20.0);
    QCOMPARE(ini.value(QStringLiteral("Pitch/algorithm")).toString(), QStringLiteral("RAPT"));
    QCOMPARE(ini.value(QStringLiteral("General/autoStopRecording")).toString(), QStringLiteral("true"));
}

void TestSettings::readingRules_data()
{
    // Each row gives the whole INI text, the one field to look at, and the value it must load as.
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QVariant>("expected");
    QTest::addRow("empty double is the default") << QByteArray("[%General]\nvadThreshold=\n") << "vadThreshold" << QVariant(20.0);
    QTest::addRow("unparsable double is the default") << QByteArray("[Pitch]\nminF0=abc\n") << "minF0" << QVariant(60.0);
    QTest::addRow("unparsable int is the default") << QByteArray("[Spectrum]\nspecFftLength=lots\n") << "specFftLength" << QVariant(1024);
    QTest::addRow("bool yes") << QByteArray("[%General]\nautoStopRecording=yes\n") << "autoStopRecording" << QVariant(true);
    QTest::addRow("bool 0") << QByteArray("[%General]\nautoStopRecording=0\n") << "autoStopRecording" << QVariant(false);
    QTest::addRow("bool FALSE") << QByteArray("[%General]\nautoStopRecording=FALSE\n") << "autoStopRecording" << QVariant(false);
    // An empty boolean reads as false, not as its default true, whereas an empty number in the
    // first row falls back to the default.
    QTest::addRow("bool empty") << QByteArray("[%General]\nautoCalibrate=\n") << "autoCalibrate" << QVariant(false);
    // An out-of-range choice is replaced by the default 0 and not moved to the nearest choice,
    // unlike the sample rate below, where 4000 is raised to 6001.
    QTest::addRow("no such choice is the default") << QByteArray("[%General]\nvadMethod=7\n") << "vadMethod" << QVariant(0);
    QTest::addRow("window key read") << QByteArray("[Amplitude]\nwindow=300\n") << "amplitudeWindow" << QVariant(300);
    QTest::addRow("field name is not the key") << QByteArray("[Amplitude]\namplitudeShift=7\n") << "amplitudeShift" << QVariant(512);
    QTest::addRow("missing key default") << QByteArray("[Pitch]\nminF0=90\n") << "maxF0" << QVariant(1000.0);
    QTest::addRow("sample rate no tracker takes") << QByteArray("[Pitch]\nsampleRate=4000\n") << "sampleRate" << QVariant(6001.0);
    QTest::addRow("known name kept") << QByteArray("[Pitch]\npitchSmoothing=Gaussian\n") << "pitchSmoothing" << QVariant(QStringLiteral("Gaussian"));
}

static QVariant fieldValue(const AppSettings &s, const QString &field)
{
    // A new row in readingRules_data needs its field listed here. A name that is not in the table
    // yields an invalid QVariant, which matches none of the expected values, so a misspelt row
    // fails.
    const QHash<QString, QVariant> values = {
        {QStringLiteral("vadThreshold"), s.vadThreshold},
        {QStringLiteral("minF0"), s.minF0},
        {QStringLiteral("sampleRate"), s.sampleRate},
        {QStringLiteral("maxF0"), s.maxF0},
        {QStringLiteral("specFftLength"), s.specFftLength},
        {QStringLiteral("autoStopRecording"), s.autoStopRecording},
        {QStringLiteral("autoCalibrate"), s.autoCalibrate},
        {QStringLiteral("vadMethod"), s.vadMethod},
        {QStringLiteral("amplitudeWindow"), s.amplitudeWindow},
        {QStringLiteral("amplitudeShift"), s.amplitudeShift},
        {QStringLiteral("pitchSmoothing"), QString::fromStdString(s.pitchSmoothing)},
    };
    return values.value(field);
}

void TestSettings::readingRules()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);
    writeIni(ini);
    QCOMPARE(fieldValue(Settings::loadSettings(), field), expected);
}

void TestSettings::unknownMethodNameFallsBackToItsDefault_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("expected");
    // The complete log line that the fallback must produce; where it is empty, no line may appear.
    QTest::addColumn<QString>("logged");
    QTest::addRow("tracker in lower case") << QByteArray("[Pitch]\nalgorithm=harvest\n") << "algorithm" << "RAPT"
        << "Setting algorithm = \"harvest\" is no choice of RAPT, SWIPE, REAPER, DIO, Harvest; using the default RAPT";
    QTest::addRow("unknown tracker") << QByteArray("[Pitch]\nalgorithm=YIN\n") << "algorithm" << "RAPT"
        << "Setting algorithm = \"YIN\" is no choice of RAPT, SWIPE, REAPER, DIO, Harvest; using the default RAPT";
    QTest::addRow("known tracker") << QByteArray("[Pitch]\nalgorithm=Harvest\n") << "algorithm" << "Harvest" << "";
    QTest::addRow("smoothing in lower case") << QByteArray("[Pitch]\npitchSmoothing=gaussian\n") << "pitchSmoothing"
        << "Median" << "Setting pitchSmoothing = \"gaussian\" is no choice of None, MovingAverage, Median, Gaussian, "
                       "Spline; using the default Median";
    QTest::addRow("unknown interpolation") << QByteArray("[Pitch]\npitchInterpolationType=Bogus\n")
        << "pitchInterpolationType" << "Linear"
        << "Setting pitchInterpolationType = \"Bogus\" is no choice of None, Linear, Cubic, Akima, Monotone; using "
           "the default Linear";
    // The same word can be valid for one setting and not for another: Spline is accepted for the
    // pitch but is absent from the amplitude's list.
    QTest::addRow("no spline for the amplitude") << QByteArray("[Amplitude]\namplitudeSmoothing=Spline\n")
        << "amplitudeSmoothing" << "Median"
        << "Setting amplitudeSmoothing = \"Spline\" is no choice of None, MovingAverage, Median, Gaussian; using "
           "the default Median";
    // The default belongs to the setting, not to the list: UMP shares the pitch smoothing's five
    // names but falls back to None, not Median.
    QTest::addRow("empty UMP smoothing") << QByteArray("[UMP]\numpSmoothing=\n") << "umpSmoothing" << "None"
        << "Setting umpSmoothing = \"\" is no choice of None, MovingAverage, Median, Gaussian, Spline; using the "
           "default None";
}

// A name the analysis does not know would empty every lesson ("Unknown
// algorithm"): the reader falls back to the default with one line.
void TestSettings::unknownMethodNameFallsBackToItsDefault()
{
    QFETCH(QByteArray, ini);
    QFETCH(QString, field);
    QFETCH(QString, expected);
    QFETCH(QString, logged);
    writeIni(ini);
    const LogCapture capture;
    const AppSettings settings = Settings::loadSettings();
    const QHash<QString, std::string> names = {
        {QStringLiteral("algorithm"), settings.algorithm},
        {QStringLiteral("pitchSmoothing"), settings.pitchSmoothing},
        {QStringLiteral("pitchInterpolationType"), settings.pitchInterpolationType},
        {QStringLiteral("amplitudeSmoothing"), settings.amplitudeSmoothing},
        {QStringLiteral("umpSmoothing"), settings.umpSmoothing},
    };
    QCOMPARE(QString::fromStdString(names.value(field)), expected);
    // Loading logs other lines too, such as the path; only those that start with Setting followed
    // by a space report a replaced name, and there must be exactly one or none.
    QStringList lines;
    for (const QString &message : capture.messages())
        if (message.startsWith(QStringLiteral("Setting ")))
            lines << message;
    QCOMPARE(lines, logged.isEmpty() ? QStringList() : QStringList{logged});
}

void TestSettings::plainGeneralSectionIsIgnored()
{
    // QSettings puts keys below plain [General] outside any group, so a lookup of General/language
    // does not see them. The Pitch section shows that the rest of the same file is still read.
    writeIni("[General]\nlanguage=ru\nvadThreshold=5\n[Pitch]\nalgorithm=DIO\n");
    const AppSettings loaded = Settings::loadSettings();
    QCOMPARE(loaded.language, std::string("en"));
    QCOMPARE(loaded.vadThreshold, 20.0);
    QCOMPARE(loaded.algorithm, std::string("DIO"));
}

void TestSettings::failedSaveIsReportedAndKeepsOldFile()
{
    AppSettings old;
    old.language = "en";
    Settings::saveSettings(old);

    // Tests run as root, so permission bits cannot make the file unwritable:
    // put the settings file below a path that cannot become a folder.
    const QString blocker = m_dir->filePath(QStringLiteral("blocker"));
    // Opening the temporary QFile creates an empty regular file, which is closed at the end of the
    // statement; no folder can be created below it.
    QFile(blocker).open(QIODevice::WriteOnly);
    qputenv("APPIMAGE", (blocker + QStringLiteral("/sub/Solvane.AppImage")).toLocal8Bit());
    // The path is worked out from APPIMAGE on each call, so this returns a different folder from
    // the one used for the first save.
    const QString badDir = Settings::getAppDataDir();
    // The data directory falls back to the platform location; make its
    // settings file a folder so the write must fail there.
    QDir().mkpath(badDir + QStringLiteral("/settings.ini"));

    const LogCapture capture;
    AppSettings changed;
    changed.language = "de";
    Settings::saveSettings(changed);
    QVERIFY2(capture.contains(QStringLiteral("Failed to save settings. Status: QSettings::AccessError")),
             qPrintable(capture.messages().join(QLatin1Char('\n'))));
    // This folder lies outside m_dir, so the temporary folder's clean-up does not reach it, and a
    // leftover would make later saves there fail.
    QDir(badDir + QStringLiteral("/settings.ini")).removeRecursively();

    // Point back to the first folder before loading; otherwise the old file would not be the one
    // read.
    qputenv("APPIMAGE", m_dir->filePath(QStringLiteral("Solvane.AppImage")).toLocal8Bit());
    QCOMPARE(Settings::loadSettings().language, std::string("en"));
}

// A FIFO would block start-up for ever, and a save would put a regular file
// in its place: neither happens, and the defaults are used.
void TestSettings::specialFileIsNeitherReadNorReplaced()
{
    const QString path = Settings::getSettingsFilePath();
    const FifoFeeder fifo(path);
    QVERIFY(fifo.made());

    const LogCapture capture;
    QVERIFY(Settings::loadSettings() == englishDefaults());
    AppSettings changed;
    changed.language = "de";
    Settings::saveSettings(changed);

    // Looked at after the save, which is the call that could have put a regular file there.
    QVERIFY(fifo.stillThere());
    QVERIFY(capture.contains(
        QStringLiteral("Settings file is not a regular file, using defaults and leaving it untouched: \"%1\"").arg(path)));
    QVERIFY(capture.contains(QStringLiteral("Refusing to replace settings file that is not a regular file: \"%1\"").arg(path)));
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"

/*
 * Feeds settings with bad and good text through a real settings file and checks what
 * Settings::loadSettings() makes of them, along with the log lines it writes. places() links each
 * name of the range table to its spot in the file and its AppSettings member; writeOne() writes
 * one setting there, and valueOf() reads the loaded member back. expectedFor() works out the right
 * answer from the range, so changed bounds need no change there. APPIMAGE decides which folder is
 * read and must be set before the path is asked for.
 */
#include "api/helpers/settingranges.h"
#include "api/helpers/settings.h"
#include "logcapture.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>
#include <map>
#include <variant>

// Hostile values in a hand-edited settings file, one setting at a time,
// through the reader every native object and the interface use.
class TestSettingRanges : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void everyNumericSettingHasARange();
    void hostileValuesAreClampedOrDefaulted();
    void saneValuesPassSilently();
    void pairsOutOfOrderGoBackToDefaults();
    void analysisArgumentsAreClamped_data();
    void analysisArgumentsAreClamped();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

using Member = std::variant<double AppSettings::*, int AppSettings::*>;

// File group, file key and member of every numeric setting, by the name
// the range table uses.
struct Place
{
    const char *group;
    const char *key;
    Member member;
};

// Uses the member's name as both table name and file key; amplitudeWindow and amplitudeShift are
// spelled out below because their keys are window and shift.
#define AT(group, field) {#field, Place{group, #field, &AppSettings::field}}
const std::map<std::string, Place, std::less<>> &places()
{
    // The transparent std::less lets find() and count() take a C string or string_view directly,
    // as the tests do. A setting added to the range table needs an entry here, or the check of the
    // table's names fails.
    static const std::map<std::string, Place, std::less<>> all = {
        AT("General", tonalErrorPower), AT("General", fontSizeMultiplier), AT("General", vadCalibrationDurationMs),
        AT("General", autoStopSilenceDuration), AT("General", vadMethod), AT("General", vadThreshold),
        AT("General", autoCorrThreshold), AT("General", autoCorrThresholdK), AT("General", autoCorrMinF0),
        AT("General", autoCorrMaxF0), AT("General", autoCorrEnergyThreshold),
        AT("General", minimumRecordLengthPercent), AT("General", beepBeforeFreq), AT("General", beepBeforeDuration),
        AT("General", beepBeforeAmplitude), AT("General", beepAfterDoubleFreq1), AT("General", beepAfterDoubleDur1),
        AT("General", beepAfterDoubleFreq2), AT("General", beepAfterDoubleDur2),
        AT("General", beepAfterDoubleAmplitude), AT("General", guidedListenTimeoutMs),
        AT("General", guidedPrePlayListenDelayMs), AT("Pitch", frameShift), AT("Pitch", sampleRate),
        AT("Pitch", minF0), AT("Pitch", maxF0), AT("Pitch", voicingThreshold), AT("Pitch", pitchSmoothingWindowSize),
        AT("Pitch", pitchGaussianSmoothingSigma), AT("Pitch", pitchSplineSmoothingPenalty),
        AT("Spectrum", specFftLength), AT("Spectrum", cepstrNumOrder),
        {"amplitudeWindow", Place{"Amplitude", "window", &AppSettings::amplitudeWindow}},
        {"amplitudeShift", Place{"Amplitude", "shift", &AppSettings::amplitudeShift}},
        AT("Amplitude", amplitudeSmoothingWindowSize), AT("Amplitude", amplitudeGaussianSmoothingSigma),
        AT("UMP", umpSmoothingWindowSize), AT("UMP", umpGaussianSmoothingSigma), AT("UMP", umpSplineSmoothingPenalty),
        AT("DP", dpPitchCoef), AT("DP", dpPitchDerivativeCoef), AT("DP", dpPitchLogCoef),
        AT("DP", pitchLogSmoothingWindowSize), AT("DP", pitchLogSmoothingMovingAverageSize),
        AT("DP", transformPitchLogThreshold), AT("DP", dpAmplitudeCoef), AT("DP", dpAmplitudeDerivativeCoef),
        AT("DP", dpSpectrumCoef), AT("DP", dpCepstrumCoef), AT("DP", dpMatchCoef), AT("DP", dpInsertionCoef),
        AT("DP", dpDeletionCoef), AT("DP", dtwDistanceLimit),
    };
    return all;
}
#undef AT

double valueOf(const AppSettings &settings, const Member &member)
{
    return std::visit([&](auto field) { return static_cast<double>(settings.*field); }, member);
}

QString fileGroup(const char *group)
{
    // QSettings keeps a plain [General] for keys without a group, so the real group of that name
    // carries a percent sign in the file.
    return QString::fromLatin1(group) == QLatin1String("General") ? QStringLiteral("%General")
                                                                   : QString::fromLatin1(group);
}

// QSettings keeps what it read of a file while its size and time stay the
// same, so every case writes into a data directory of its own.
void writeOne(const Place &place, const QByteArray &text)
{
    // Static, so the folders live to the end of the run and no path can come up twice.
    static std::vector<std::unique_ptr<QTemporaryDir>> folders;
    folders.push_back(std::make_unique<QTemporaryDir>());
    qputenv("APPIMAGE", folders.back()->filePath(QStringLiteral("Solvane.AppImage")).toLocal8Bit());
    QFile file(Settings::getSettingsFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[" + fileGroup(place.group).toLatin1() + "]\n" + place.key + "=" + text + "\n");
}

// Lines about one setting among the captured ones.
QStringList linesAbout(const LogCapture &capture, const QString &name)
{
    QStringList found;
    // The blank and equals sign after the name keep a search for autoCorrThreshold from also
    // finding autoCorrThresholdK.
    for (const QString &message : capture.messages())
        if (message.startsWith(QStringLiteral("Setting %1 = ").arg(name)))
            found << message;
    return found;
}

// What the reader must make of a hostile value: the default for no number
// or no finite one, a choice's default for a number that is no choice,
// otherwise the value clamped into the range.
double expectedFor(const SettingRanges::Range &range, std::optional<double> raw, double fallback)
{
    // Comes first because the steps below read *raw; it also sends infinities to the default
    // instead of to a bound.
    if (!raw || !std::isfinite(*raw))
        return fallback;
    const double rounded = range.wholeNumber ? std::round(*raw) : *raw;
    // Rounding comes before this test, so a choice a fraction outside the range can still round
    // into it. Clamping would select an end of the list that nobody asked for.
    if (range.choice && (rounded < range.lowest || rounded > range.highest))
        return fallback;
    // Knows nothing of powers of two, though specFftLength reads 1000 as 1024. A hostile number
    // inside that setting's range would need one more step here.
    return std::clamp(rounded, range.lowest, range.highest);
}

const double kInf = std::numeric_limits<double>::infinity();

} // namespace

void TestSettingRanges::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("by.morvath"));
    QCoreApplication::setApplicationName(QStringLiteral("Solvane"));
}

void TestSettingRanges::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    qputenv("APPIMAGE", m_dir->filePath(QStringLiteral("Solvane.AppImage")).toLocal8Bit());
}

// The table and the file agree: every number the file holds has a range
// (which holds its default), and the table names nothing the file lacks.
void TestSettingRanges::everyNumericSettingHasARange()
{
    const AppSettings defaults;
    for (const auto &[name, place] : places()) {
        const SettingRanges::Range *range = SettingRanges::find(name);
        QVERIFY2(range, name.c_str());
        const double fallback = valueOf(defaults, place.member);
        // A default outside its own range would be altered as soon as it stood in the file.
        QVERIFY2(fallback >= range->lowest && fallback <= range->highest, name.c_str());
        // wholeNumber decides on rounding, so it must hold exactly for the int members.
        QVERIFY2(range->wholeNumber == std::holds_alternative<int AppSettings::*>(place.member), name.c_str());
    }
    for (std::string_view name : SettingRanges::names())
        QVERIFY2(places().count(name) == 1, std::string(name).c_str());
    QVERIFY(!SettingRanges::find("autoStopRecording"));
    QVERIFY(!SettingRanges::find("algorithm"));
}

void TestSettingRanges::hostileValuesAreClampedOrDefaulted()
{
    struct Hostile
    {
        QByteArray text;
        // No value for text that is not a usable number, nan included.
        std::optional<double> number;
    };
    // -2147483649 is one below the smallest 32-bit int and the row of nines exceeds 64 bits, so
    // narrowing before clamping would give a wrong value. The nines equal 1e20 as a double.
    const Hostile hostile[] = {
        {"0", 0.0},
        {"-1", -1.0},
        {"nan", std::nullopt},
        {"inf", kInf},
        {"-inf", -kInf},
        {"1e308", 1e308},
        {"-1e308", -1e308},
        {"99999999999999999999", 1e20},
        {"-2147483649", -2147483649.0},
        {"lots", std::nullopt},
        {"", std::nullopt},
    };
    const AppSettings defaults;
    for (const auto &[name, place] : places()) {
        const SettingRanges::Range &range = *SettingRanges::find(name);
        const double fallback = valueOf(defaults, place.member);
        for (const Hostile &value : hostile) {
            writeOne(place, value.text);
            // Opened after the file is written, so that only the lines of this load count.
            const LogCapture capture;
            const double read = valueOf(Settings::loadSettings(), place.member);
            const double expected = expectedFor(range, value.number, fallback);
            const QString what = QStringLiteral("%1=%2").arg(QString::fromStdString(name), value.text);
            QVERIFY2(read == expected, qPrintable(QStringLiteral("%1 read %2, expected %3").arg(what).arg(read).arg(expected)));
            const QStringList lines = linesAbout(capture, QString::fromStdString(name));
            // A value inside the range stands and costs no line; any other, such as inf or text,
            // costs exactly one.
            const bool replaced = !value.number || *value.number != read;
            QVERIFY2(lines.size() == (replaced ? 1 : 0),
                     qPrintable(what + QStringLiteral(": ") + capture.messages().join(QLatin1String(" | "))));
        }
    }
}

// Values inside the range are read as written and cost no line; a power of
// two and a whole number are kept exact.
void TestSettingRanges::saneValuesPassSilently()
{
    struct Sane
    {
        const char *name;
        QByteArray text;
        double expected;
    };
    // Two rows are adjusted although they lie within range: 1000 goes to the nearest power of two,
    // 24 away, and 2000.7 rounds to 2001.
    const Sane sane[] = {
        {"frameShift", "8", 8.0},           {"specFftLength", "16384", 16384.0},
        {"specFftLength", "1000", 1024.0},  {"vadCalibrationDurationMs", "2000.7", 2001.0},
        {"tonalErrorPower", "10", 10.0},    {"voicingThreshold", "-0.5", -0.5},
        {"fontSizeMultiplier", "1.6", 1.6}, {"guidedPrePlayListenDelayMs", "0", 0.0},
        // No distance limit: it must stay off, not become a tiny limit that drops every take.
        {"dtwDistanceLimit", "0", 0.0},
    };
    for (const Sane &value : sane) {
        const Place &place = places().find(value.name)->second;
        writeOne(place, value.text);
        const LogCapture capture;
        QCOMPARE(valueOf(Settings::loadSettings(), place.member), value.expected);
        // number() prints up to six significant digits, so a row meant to pass silently must be
        // spelled just that way: 8.0 in place of 8 would be taken as changed and expected to cost
        // a line.
        const bool exact = QByteArray::number(value.expected) == value.text;
        QCOMPARE(linesAbout(capture, QString::fromLatin1(value.name)).size(), exact ? 0 : 1);
    }
}

void TestSettingRanges::pairsOutOfOrderGoBackToDefaults()
{
    QFile file(Settings::getSettingsFilePath());
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Equal limits count as out of order too, as the pair of 300s shows. Both members of a pair go
    // back together, even one that could have stayed.
    file.write("[%General]\nautoCorrMinF0=200\nautoCorrMaxF0=150\n[Pitch]\nminF0=300\nmaxF0=300\n");
    // Flushes the text before loadSettings() opens the file; the QFile object itself lives on to
    // the end of the test.
    file.close();
    const LogCapture capture;
    const AppSettings loaded = Settings::loadSettings();
    const AppSettings defaults;
    QCOMPARE(loaded.minF0, defaults.minF0);
    QCOMPARE(loaded.maxF0, defaults.maxF0);
    QCOMPARE(loaded.autoCorrMinF0, defaults.autoCorrMinF0);
    QCOMPARE(loaded.autoCorrMaxF0, defaults.autoCorrMaxF0);
    QVERIFY2(capture.contains(QStringLiteral("minF0 300 is not below maxF0 300; using the defaults 60 and 1000")),
             qPrintable(capture.messages().join(QLatin1Char('\n'))));
    QVERIFY(capture.contains(QStringLiteral("autoCorrMinF0 200 is not below autoCorrMaxF0 150; using the defaults 80 and 300")));
}

void TestSettingRanges::analysisArgumentsAreClamped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("argument");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("changed");
    QTest::newRow("frame shift 1") << "frameShift" << 1.0 << 8.0 << true;
    // nan cannot be clamped and takes the default, 32.
    QTest::newRow("frame shift nan") << "frameShift" << std::nan("") << 32.0 << true;
    QTest::newRow("fft 2^30") << "specFftLength" << 1073741824.0 << 16384.0 << true;
    // 2048 is 952 away and 4096 is 1096 away, so the nearer power of two wins.
    QTest::newRow("fft 3000") << "specFftLength" << 3000.0 << 2048.0 << true;
    QTest::newRow("fft 8192 stands") << "specFftLength" << 8192.0 << 8192.0 << false;
    QTest::newRow("order -5") << "cepstrNumOrder" << -5.0 << 1.0 << true;
    QTest::newRow("no range") << "somethingElse" << -7.0 << -7.0 << false;
}

void TestSettingRanges::analysisArgumentsAreClamped()
{
    QFETCH(QString, name);
    QFETCH(double, argument);
    QFETCH(double, expected);
    QFETCH(bool, changed);
    std::string problem;
    QCOMPARE(SettingRanges::clampArgument(name.toStdString(), argument, problem), expected);
    // A report is left in problem just when the argument was altered.
    QCOMPARE(!problem.empty(), changed);
}

QTEST_GUILESS_MAIN(TestSettingRanges)
#include "tst_settingranges.moc"

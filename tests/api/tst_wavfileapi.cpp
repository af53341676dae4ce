// The WAV interface object: opening and owning handles, samples and cue
// points, feature streams, UMP contours and the alignment result's form.

#include "api/featureframes.h"
#include "api/helpers/appsettings.h"
#include "api/helpers/settings.h"
#include "api/helpers/variantlists.h"
#include "api/wavfileapi.h"
#include "datadirfixture.h"
#include "lessonwav.h"
#include "logcapture.h"

#include <QPointF>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <random>
#include <utility>

namespace {

// The size is passed on because WAV data holds zero bytes, at which a plain C string would end.
// The bytes are copied, so the vector may be a temporary.
QByteArray toBytes(const std::vector<char> &bytes)
{
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Bare numbers instead of points: the alignment tests feed their streams in this form, while the
// results come back as points and are read with yValues().
QVariantList numbers(const std::vector<double> &values)
{
    QVariantList list;
    for (double v : values)
        list.append(v);
    return list;
}

// The five keys of a cue point as getCuePoints() gives them. Position and length carry no unit of
// their own: they are samples for a wave, contour points for a UMP and frames in the alignment
// tests.
QVariantMap cueMap(int id, const QString &label, int position, int length, int type)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("label"), label},
            {QStringLiteral("position"), position},
            {QStringLiteral("length"), length},
            {QStringLiteral("type"), type}};
}

// For lists of points only: a QVariant holding a bare number converts to the point (0, 0), so a
// list from numbers() would come out as zeros without any error.
std::vector<double> yValues(const QVariantList &points)
{
    std::vector<double> values;
    for (const QVariant &point : points)
        values.push_back(point.toPointF().y());
    return values;
}

} // namespace

// Each test starts from a fresh data directory holding a lesson with cue points and a flat file
// without them, and makes its own WavFileApi, so neither handles nor kept extractions pass from
// one test to the next. Many checks read the log, as that is where refusals and reuse can be seen
// from outside; the LogCapture therefore has to exist before the calls it is to witness, and often
// starts late on purpose to leave earlier lines out.
class TestWavFileApi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { DataDirFixture::setUpApplication(); }
    void init();
    void cleanup() { m_dataDir.reset(); }

    void opensRelativeAndAbsolutePaths();
    void nullHandleGivesEmptyResults();
    void handlesAreOwnedAndReused();
    void samplesRawAndScaled();
    void cuePointsCarryAllKeys();
    void pitchRefusals_data();
    void pitchRefusals();
    void singingIsToldFromSilenceAndNoise_data();
    void singingIsToldFromSilenceAndNoise();
    void pitchWithoutNormalizationMode_data();
    void pitchWithoutNormalizationMode();
    void pitchRestrictedToNuclei();
    void spectralStreams();
    void spectralFramesMatchLists();
    void extractionsReusedPerHandle();
    void envelopesKeptForRecentFilesOnly();
    void scoringUmpShape();
    void nucleiOnlyKeepsMinusOne();
    void nucleiOnlyWithoutNucleusGivesZeros();
    void dpResultForm();
    void dpMasksWithLogPitchWhenItIsOff();
    void dpWarpsOnPitchFramesWhenStreamZeroDiffers();
    void specDpRefusals();

private:
    std::unique_ptr<DataDirFixture> m_dataDir;
    // Saves the defaults with `change` applied. Starting from the defaults and not from the saved
    // settings keeps two calls in one test independent of each other.
    void writeSettings(const std::function<void(AppSettings &)> &change) const;
    void useOnlyStreams(std::initializer_list<bool AppSettings::*> on, bool logPitchAsMask) const;
};

void TestWavFileApi::init()
{
    // make_unique builds the new fixture before the old one would be destroyed; cleanup() has
    // emptied the pointer by then, so two fixtures never overlap.
    m_dataDir = std::make_unique<DataDirFixture>();
    // samplesRawAndScaled() makes the same take again to know the expected samples, so the
    // arguments here and there have to stay equal.
    const lessonwav::Take lesson = lessonwav::sing(lessonwav::risingLine(), 0.3, 0.3);
    m_dataDir->writeFile(QStringLiteral("data/patterns/lesson.wav"), toBytes(lessonwav::wavBytes(lesson)));
    lessonwav::Take flat = lesson;
    // 800 equal samples: a signal without any range to scale by, and shorter than the 1024-point
    // frames of the spectral calls.
    flat.samples.assign(800, 1234.0);
    flat.regions.clear();
    m_dataDir->writeFile(QStringLiteral("flat.wav"), toBytes(lessonwav::wavBytes(flat)));
}

void TestWavFileApi::writeSettings(const std::function<void(AppSettings &)> &change) const
{
    AppSettings settings = Settings::getDefaultSettings();
    change(settings);
    Settings::saveSettings(settings);
}

// Every alignment stream off but those in `on`, the log pitch a mask or not.
void TestWavFileApi::useOnlyStreams(std::initializer_list<bool AppSettings::*> on, bool logPitchAsMask) const
{
    // Capturing by reference is enough, since writeSettings() calls the function before it
    // returns.
    writeSettings([&](AppSettings &s) {
        for (bool AppSettings::*stream :
             {&AppSettings::dpUsePitch, &AppSettings::dpUsePitchLog, &AppSettings::dpUsePitchDerivative,
              &AppSettings::dpUseSpectrum, &AppSettings::dpUseCepstrum, &AppSettings::dpUseAmplitude,
              &AppSettings::dpUseAmplitudeDerivative})
            s.*stream = false;
        // Runs after all seven were switched off. A stream added to AppSettings must join the list
        // above, or its default would decide whether it takes part in these tests.
        for (bool AppSettings::*stream : on)
            s.*stream = true;
        s.dpUsePitchLogAsMask = logPitchAsMask;
    });
}

void TestWavFileApi::opensRelativeAndAbsolutePaths()
{
    WavFileApi api;
    LogCapture log;
    QVERIFY(api.openWavFile(QStringLiteral("data/patterns/lesson.wav")).value<WaveFile *>());
    QVERIFY(api.openWavFile(m_dataDir->path(QStringLiteral("flat.wav"))).value<WaveFile *>());
    // Invalid, not a wrapper around null: QML sees undefined and a page can test it.
    QVERIFY(!api.openWavFile(QStringLiteral("missing.wav")).isValid());
    const QStringList messages = log.messages();
    // The log names the resolved path, so this also shows that the relative path was looked up in
    // the data directory. contains() on a string list wants the whole message, quotes and spaces
    // as qDebug prints them.
    QVERIFY(messages.contains(QStringLiteral("Finish: openWavFile - path= \"%1\" , success= true")
                                  .arg(m_dataDir->path(QStringLiteral("data/patterns/lesson.wav")))));
    QVERIFY(messages.contains(QStringLiteral("Finish: openWavFile - path= \"%1\" , success= false")
                                  .arg(m_dataDir->path(QStringLiteral("missing.wav")))));
}

void TestWavFileApi::nullHandleGivesEmptyResults()
{
    WavFileApi api;
    // Per the test above this is an invalid QVariant, the same thing a page holds after a failed
    // open. It is made before the capture so that the failed open leaves no line in it.
    const QVariant null = api.openWavFile(QStringLiteral("missing.wav"));
    LogCapture log;
    QVERIFY(api.getWaveData(null).isEmpty());
    QVERIFY(api.getCuePoints(null).isEmpty());
    QVERIFY(api.getCuePoints(QVariant()).isEmpty());
    QVERIFY(api.getScoringPitch(null).isEmpty());
    QVERIFY(api.getPitchDerivative(null, "RAPT", 32, 8000, 80, 500, 0, "PITCH").isEmpty());
    QVERIFY(api.getAmplitude(null, 256, 32).isEmpty());
    QVERIFY(api.getAmplitudeDerivative(QVariant(), 256, 32).isEmpty());
    QVERIFY(api.getSpec(null, 1024, 32, 8000).isEmpty());
    QVERIFY(api.getCepstr(null, 1024, 32, 8000, 25).isEmpty());
    const QStringList messages = log.messages();
    QVERIFY(messages.contains(QStringLiteral("Finish: getWaveData - size= 0")));
    QVERIFY(messages.contains(QStringLiteral("Found 0 cue points")));
    QVERIFY(messages.contains(QStringLiteral("getAmplitude called with null WaveFile")));
    QVERIFY(messages.contains(QStringLiteral("getAmplitudeDerivative called with null WaveFile")));
    // filter() matches parts of a message. The two amplitude calls word theirs "null WaveFile" and
    // so do not add to the four.
    QCOMPARE(messages.filter(QStringLiteral("WaveFile is null")).size(), 4);
}

// A page reopens its lesson on every settings change: the object must not
// collect a copy each time. A handle from another object (which may be gone)
// is never dereferenced.
void TestWavFileApi::handlesAreOwnedAndReused()
{
    WavFileApi api;
    const auto open = [&api](const QString &path) { return api.openWavFile(path).value<WaveFile *>(); };
    WaveFile *first = open(QStringLiteral("data/patterns/lesson.wav"));
    QVERIFY(first);
    // One handle per resolved file: asking again, by the relative or the absolute path, gives the
    // same pointer.
    QCOMPARE(open(QStringLiteral("data/patterns/lesson.wav")), first);
    QCOMPARE(open(m_dataDir->path(QStringLiteral("data/patterns/lesson.wav"))), first);

    auto other = std::make_unique<WavFileApi>();
    const QVariant foreign = other->openWavFile(QStringLiteral("flat.wav"));
    QVERIFY(foreign.value<WaveFile *>());
    // `foreign` still carries the old address after its owner is gone. All that api can do with it
    // is compare it with the handles it owns; reading through it would touch freed memory.
    other.reset();
    LogCapture log;
    QVERIFY(api.getWaveData(foreign).isEmpty());
    QVERIFY(log.messages().contains(QStringLiteral("WaveFile handle was not opened by this WavFileApi")));

    // A file replaced on disk is read afresh.
    QTest::qWait(20);
    // The new take is one note of 0.2 s, so the file differs from the first in length as well as
    // in the time of writing.
    m_dataDir->writeFile(QStringLiteral("data/patterns/lesson.wav"),
                         toBytes(lessonwav::wavBytes(lessonwav::sing({{200.0, 0.2}}, 0.1, 0.1))));
    WaveFile *fresh = open(QStringLiteral("data/patterns/lesson.wav"));
    // Comparing addresses proves something only because the first handle is kept alive: a freed
    // one could have had its address given out again.
    QVERIFY(fresh && fresh != first);
    QVERIFY(!api.getWaveData(WavFileApi::handle(first)).isEmpty()); // the old handle stays valid
}

void TestWavFileApi::samplesRawAndScaled()
{
    WavFileApi api;
    const QVariant lesson = api.openWavFile(QStringLiteral("data/patterns/lesson.wav"));
    const QVariantList raw = api.getWaveData(lesson, false);
    const QVariantList scaled = api.getWaveData(lesson);
    const lessonwav::Take take = lessonwav::sing(lessonwav::risingLine(), 0.3, 0.3);
    QCOMPARE(raw.size(), static_cast<qsizetype>(take.samples.size()));
    QCOMPARE(scaled.size(), raw.size());
    // Both start at the opposite end of the range, so the checks below hold only if some sample
    // really reaches 0 and another reaches 1, and none lies outside.
    double low = 1.0;
    double high = 0.0;
    for (qsizetype i = 0; i < raw.size(); ++i) {
        const QPointF point = raw[i].toPointF();
        QCOMPARE(point.x(), static_cast<double>(i));
        // The file stores whole 16-bit values, so the samples come back rounded, and without
        // scaling when the second argument is false.
        QCOMPARE(point.y(), std::round(take.samples[static_cast<std::size_t>(i)]));
        low = std::min(low, scaled[i].toPointF().y());
        high = std::max(high, scaled[i].toPointF().y());
    }
    QCOMPARE(low, 0.0);
    QCOMPARE(high, 1.0);
    const QVariant flat = api.openWavFile(QStringLiteral("flat.wav"));
    // With the highest and lowest sample equal, scaling by the range would divide zero by zero;
    // the result has to be 0 for every sample, not NaN.
    for (double y : yValues(api.getWaveData(flat)))
        QCOMPARE(y, 0.0);
}

void TestWavFileApi::cuePointsCarryAllKeys()
{
    lessonwav::Take take = lessonwav::sing({{220.0, 0.5}}, 0.2, 0.2);
    // Added last but placed first: sample 100 lies before the note, which starts at 0.2 s or
    // sample 1600. The list is thus out of order in the file, and the result must sort it.
    take.regions.push_back({"marker", 100, 0});
    m_dataDir->writeFile(QStringLiteral("cues.wav"), toBytes(lessonwav::wavBytes(take)));
    WavFileApi api;
    LogCapture log;
    const QVariantList cues = api.getCuePoints(api.openWavFile(QStringLiteral("cues.wav")));
    QCOMPARE(cues.size(), 4);
    const QVariantMap marker = cues.front().toMap(); // sorted by position
    // The id 4 shows that sorting leaves the ids alone. A label other than p, n or t gets type 1,
    // the number that "n" carries in the tests below.
    QCOMPARE(marker, cueMap(4, "marker", 100, 0, 1));
    QCOMPARE(cues[1].toMap().value("label").toString(), QStringLiteral("p"));
    QCOMPARE(cues[1].toMap().value("type").toInt(), 0);
    QCOMPARE(cues[3].toMap().value("type").toInt(), 2);
    QVERIFY(log.messages().contains(QStringLiteral("Found 4 cue points")));
    QVERIFY(api.getCuePoints(api.openWavFile(QStringLiteral("flat.wav"))).isEmpty());
}

void TestWavFileApi::pitchRefusals_data()
{
    QTest::addColumn<QString>("algorithm");
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("warning");
    // The names are compared with case, and the expected text includes the quotes that qDebug puts
    // around a QString.
    QTest::addRow("wrong case tracker") << "rapt" << "PITCH" << "Unknown algorithm: \"rapt\"";
    QTest::addRow("unknown format") << "RAPT" << "HZ" << "Unknown output format: \"HZ\"";
}

void TestWavFileApi::pitchRefusals()
{
    QFETCH(QString, algorithm);
    QFETCH(QString, format);
    QFETCH(QString, warning);
    WavFileApi api;
    const QVariant lesson = api.openWavFile(QStringLiteral("data/patterns/lesson.wav"));
    LogCapture log;
    QVERIFY(api.getPitch(lesson, algorithm, 32, 8000, 80, 500, 0, format, "max", "Linear").isEmpty());
    QVERIFY(api.getPitchDerivative(lesson, algorithm, 32, 8000, 80, 500, 0, format).isEmpty());
    // One warning from each of the two calls.
    QCOMPARE(log.messages().filter(warning).size(), 2);
    // The refusal comes before any pitch is worked out, so no closing line is logged.
    QVERIFY(log.messages().filter(QStringLiteral("Finish: getPitch")).isEmpty());
}

// Takes of 1.5 s at 8000 Hz, 16-bit scale, that nobody sang.
namespace {

constexpr double kTakeRate = 8000.0;

// Rounded Gaussian noise at the scale of 16-bit samples. The fixed seed makes a run repeatable
// with one standard library; normal_distribution may turn the same generator output into other
// samples with another. At the largest rms used, 1500, the 16-bit limit is more than 21 deviations
// away, so clipping plays no part.
std::vector<double> noise(double rms)
{
    std::mt19937 generator(7);
    std::normal_distribution<double> gauss(0.0, rms);
    std::vector<double> samples(12000);
    for (double &sample : samples)
        sample = std::round(gauss(generator));
    return samples;
}

// A knuckle on a wooden table every 0.375 s: a 120 Hz ring dying within 60 ms.
std::vector<double> knocks()
{
    // A faint noise floor keeps the gaps from being digital silence. The knocks start at samples
    // 1000, 4000, 7000 and 10000; each fades by a factor e every 80 samples (10 ms), so after 480
    // samples about 30 of the 12000 are left and the cut at the end is small.
    std::vector<double> samples = noise(2.0);
    for (std::size_t start = 1000; start + 480 < samples.size(); start += 3000)
        for (std::size_t i = 0; i < 480; ++i)
            samples[start + i] += std::round(12000.0 * std::exp(-static_cast<double>(i) / 80.0) *
                                             std::sin(2.0 * std::numbers::pi * 120.0 * static_cast<double>(i) / kTakeRate));
    return samples;
}

} // namespace

void TestWavFileApi::singingIsToldFromSilenceAndNoise_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<std::vector<double>>("samples"); // empty: the file is there already
    QTest::addColumn<bool>("singing");
    QTest::addRow("the lesson") << "data/patterns/lesson.wav" << std::vector<double>{} << true;
    // A short voiced stretch in a mostly quiet take: the verdict must not ask for the larger part
    // of a recording to be sung.
    QTest::addRow("one note of 0.25 s")
        << "note.wav" << lessonwav::sing({{220.0, 0.25}}, 0.6, 0.6).samples << true;
    QTest::addRow("digital silence") << "zero.wav" << std::vector<double>(12000, 0.0) << false;
    QTest::addRow("a quiet room") << "room.wav" << noise(1.2) << false;
    QTest::addRow("a loud fan") << "fan.wav" << noise(1500.0) << false;
    // The hard case among the refusals: each knock rings at 120 Hz and so has a pitch for a
    // moment.
    QTest::addRow("knocks") << "knocks.wav" << knocks() << false;
}

void TestWavFileApi::singingIsToldFromSilenceAndNoise()
{
    QFETCH(QString, file);
    QFETCH(std::vector<double>, samples);
    QFETCH(bool, singing);
    if (!samples.empty())
        m_dataDir->writeFile(file, toBytes(lessonwav::wavBytes({samples, {}})));
    WavFileApi api;
    const QVariant handle = api.openWavFile(file);
    // Asked first so that the pitch track is already there, and it is not empty even for silence:
    // an empty pitch list cannot be used to tell that nobody sang.
    QVERIFY(!api.getScoringPitch(handle).isEmpty());
    // Starts after the extraction above, so a "Start: getPitch" line could only come from
    // holdsSinging().
    LogCapture log;
    QCOMPARE(api.holdsSinging(handle), singing);
    // The scoring pitch's track is the one judged, not extracted again.
    QVERIFY(log.messages().filter(QStringLiteral("Start: getPitch - inputWaveData.size=")).isEmpty());
}

void TestWavFileApi::pitchWithoutNormalizationMode_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addRow("None, as the pages ask for no mode") << "None";
    QTest::addRow("empty name") << "";
    QTest::addRow("wrong case") << "none";
    QTest::addRow("unknown name") << "peak";
}

// Every name outside the table, "None" included, normalises by no mode and
// says so in the log.
void TestWavFileApi::pitchWithoutNormalizationMode()
{
    QFETCH(QString, mode);
    WavFileApi api;
    const QVariant lesson = api.openWavFile(QStringLiteral("data/patterns/lesson.wav"));
    const auto pitch = [&](const QString &name, bool normalized) {
        return yValues(api.getPitch(lesson, "RAPT", 32, 8000, 80, 500, 0, "PITCH", name, "None", "None", 5, 2, 10,
                                    normalized));
    };
    // The reference: a known mode name, but normalising switched off, so these are the plain
    // values.
    const std::vector<double> hertz = pitch(QStringLiteral("max"), false);
    const auto [low, high] = std::ranges::minmax_element(hertz);
    std::vector<double> scaled;
    // What is expected without a mode: the plain range scaled to 0..1. With a lowest value of 0
    // and a highest of 250, a value of 200 becomes 0.8.
    for (double value : hertz)
        scaled.push_back((value - *low) / (*high - *low));
    LogCapture log;
    // Without normalising the mode name must not touch a value, hence the exact comparison; the
    // scaled values below get a tolerance for the order of the arithmetic.
    QCOMPARE(pitch(mode, false), hertz);
    const std::vector<double> normalized = pitch(mode, true);
    QCOMPARE(normalized.size(), scaled.size());
    for (std::size_t i = 0; i < scaled.size(); ++i)
        QVERIFY2(qAbs(normalized[i] - scaled[i]) < 1e-12, qPrintable(QString::number(i)));
    // One line for each of the two calls, so the name is looked up even when normalising is off.
    QCOMPARE(log.messages().filter(QStringLiteral("Unknown normalization mode")).size(), 2);
}

void TestWavFileApi::pitchRestrictedToNuclei()
{
    WavFileApi api;
    const QVariant lesson = api.openWavFile(QStringLiteral("data/patterns/lesson.wav"));
    const auto pitch = [&](const QString &format, bool useOnlyN) {
        return yValues(api.getPitch(lesson, "RAPT", 32, 8000, 80, 500, 0, format, "max", "None", "None", 5, 2, 10,
                                    false, useOnlyN));
    };
    const std::vector<double> all = pitch("F0", false);
    const std::vector<double> nuclei = pitch("F0", true);
    // Frames outside the nuclei are set to 0 and not taken out, so a frame index means the same
    // moment in both lists.
    QCOMPARE(nuclei.size(), all.size());
    // The "p" region covers the first note's first quarter: voiced, but cut.
    const std::size_t inPre = static_cast<std::size_t>((0.3 + 0.05) * 8000 / 32);
    // A shift of 32 samples at 8000 Hz makes 250 frames a second, so 0.35 s is 87.5 and the cast
    // gives frame 87.
    QVERIFY(all[inPre] > 150);
    QCOMPARE(nuclei[inPre], 0.0);
    // 0.95 s times 250 is 237.5, so frame 237, inside a nucleus and therefore unchanged.
    const std::size_t inNucleus = static_cast<std::size_t>((0.3 + 0.45 + 0.2) * 8000 / 32);
    QCOMPARE(nuclei[inNucleus], all[inNucleus]);
    // The log pitch is never restricted.
    QCOMPARE(pitch("LOG_F0", true), pitch("LOG_F0", false));
}

void TestWavFileApi::spectralStreams()
{
    WavFileApi api;
    const QVariant lesson = api.openWavFile(QStringLiteral("data/patterns/lesson.wav"));
    LogCapture log;
    // Unlike getPitch(), which refuses an unknown algorithm, the spectrum falls back to another
    // one and still returns frames.
    const QVariantList spec = api.getSpec(lesson, 1024, 32, 8000, "unknown");
    QVERIFY(!spec.isEmpty());
    // 1024 / 2 + 1 bins, from zero up to half the sampling rate.
    QCOMPARE(spec.front().toList().size(), 513);
    QVERIFY(log.messages().contains(QStringLiteral("Unknown algorithm: \"unknown\" , defaulting to DIO")));
    QVERIFY(log.messages().contains(QStringLiteral("Finish: getSpec - frames= %1").arg(spec.size())));
    const QVariantList cepstrum = api.getCepstr(lesson, 1024, 32, 8000, 25);
    QCOMPARE(cepstrum.size(), spec.size());
    // Order 25 plus the coefficient of index 0.
    QCOMPARE(cepstrum.front().toList().size(), 26);
    const QVariantList amplitude = api.getAmplitude(lesson, 256, 32, "Gaussian", 8, 2.0);
    // Spectrum, cepstrum, amplitude and its derivative all use a shift of 32 samples and must
    // agree in their number of frames, also after smoothing and although the window lengths differ
    // (1024 and 256).
    QCOMPARE(amplitude.size(), spec.size());
    QCOMPARE(api.getAmplitudeDerivative(lesson, 256, 32).size(), spec.size());
    const std::vector<double> derivative =
        yValues(api.getPitchDerivative(lesson, "RAPT", 32, 8000, 80, 500, 0, "PITCH", false));
    // The first frame has none before it to differ from, so its derivative is 0.
    QCOMPARE(derivative.front(), 0.0);
}

// Every slot of one handle after the first reuses its F0 track and envelope:
// each real extraction logs its lines once, a reuse one debug line, and the
// values are those of a fresh object that extracts everything anew.
void TestWavFileApi::extractionsReusedPerHandle()
{
    // The order matters for the counts below. The first five calls share the range 80 to 1000 and
    // differ in output format or kind of stream; the sixth ends at 600 and so needs a track of its
    // own.
    const auto run = [](WavFileApi &api, const QVariant &file) {
        return QVariantList{
            api.getPitch(file, "RAPT", 32, 8000, 80, 1000, 0, "PITCH", "max", "Linear", "Median", 16, 1, 1),
            api.getPitch(file, "RAPT", 32, 8000, 80, 1000, 0, "LOG_F0", "None", "None", "None", 0, 0, 0),
            api.getPitchDerivative(file, "RAPT", 32, 8000, 80, 1000, 0, "LOG_F0"),
            api.getCepstr(file, 1024, 32, 8000, 25, "RAPT", 80, 1000, 0, true),
            api.getSpec(file, 1024, 32, 8000, "RAPT", 80, 1000, 0, true),
            api.getPitch(file, "RAPT", 32, 8000, 80, 600, 0, "F0", "max", "None"),
        };
    };
    const auto fresh = [&run](const QString &path, int slot) {
        WavFileApi api;
        return run(api, api.openWavFile(path)).at(slot);
    };
    const QString path = QStringLiteral("data/patterns/lesson.wav");
    WavFileApi api;
    LogCapture log;
    const QVariantList values = run(api, api.openWavFile(path));
    const QStringList messages = log.messages();
    const auto count = [&messages](const QString &start) {
        return std::count_if(messages.begin(), messages.end(), [&](const QString &m) { return m.startsWith(start); });
    };
    // Two ranges: two tracker runs; one envelope for the cepstrum and the spectrum.
    QCOMPARE(count(QStringLiteral("Start: getPitch - inputWaveData.size=")), 2);
    // The cepstrum comes first and makes the envelope; the spectrum after it asks with the same
    // settings and finds it kept.
    QCOMPARE(count(QStringLiteral("Start: getSpec - inputWaveData.size=")), 1);
    // All six calls need a track and two of them extract one, which leaves four reuses.
    QCOMPARE(count(QStringLiteral("Reusing the F0 track")), 4);
    QCOMPARE(count(QStringLiteral("Reusing the spectral envelope")), 1);
    // The points inside the lists are compared with QPointF's own operator, which lets tiny
    // rounding differences pass.
    for (int slot = 0; slot < values.size(); ++slot)
        QVERIFY2(values.at(slot) == fresh(path, slot), qPrintable(QString::number(slot)));
}

void TestWavFileApi::envelopesKeptForRecentFilesOnly()
{
    WavFileApi api;
    const QVariant lesson = api.openWavFile(QStringLiteral("data/patterns/lesson.wav"));
    const auto spectrum = [&](int fft, bool refinement) {
        return !api.getSpec(lesson, fft, 32, 8000, "RAPT", 80, 1000, 0, refinement).isEmpty();
    };
    for (int fft : {1024, 2048, 4096, 8192})
        QVERIFY(spectrum(fft, false));
    // The refinement flag is part of what tells envelopes apart: this is a fifth one, not a repeat
    // of the first, and it pushes out the envelope for 1024 without refinement.
    QVERIFY(spectrum(1024, true));
    LogCapture log;
    // The four latest are kept; the first one went and is made anew.
    QVERIFY(spectrum(1024, true));
    // Made anew, which accounts for the single "Start: getSpec" line; the call before it found its
    // envelope.
    QVERIFY(spectrum(1024, false));
    QVERIFY(log.containsPart(QStringLiteral("Reusing the spectral envelope")));
    QCOMPARE(log.messages().filter(QStringLiteral("Start: getSpec - inputWaveData.size=")).size(), 1);
}

// The frames kept on the native side are the list form's values to the bit,
// and there is no object where the list is empty.
void TestWavFileApi::spectralFramesMatchLists()
{
    WavFileApi api;
    const QVariant lesson = api.openWavFile(QStringLiteral("data/patterns/lesson.wav"));
    const QVariant flat = api.openWavFile(QStringLiteral("flat.wav"));
    struct Case
    {
        const char *name;
        QVariantList list;
        QObject *frames;
    };
    const Case cases[] = {
        {"spectrum", api.getSpec(lesson, 1024, 32, 8000, "RAPT"), api.getSpecFrames(lesson, 1024, 32, 8000, "RAPT")},
        {"cepstrum", api.getCepstr(lesson, 1024, 32, 8000, 25, "RAPT"),
         api.getCepstrFrames(lesson, 1024, 32, 8000, 25, "RAPT")},
        {"no file", api.getSpec({}, 1024, 32, 8000), api.getSpecFrames({}, 1024, 32, 8000)},
        {"flat cepstrum", api.getCepstr(flat, 1024, 32, 8000, 25), api.getCepstrFrames(flat, 1024, 32, 8000, 25)},
    };
    for (const Case &c : cases) {
        // The caller owns the returned object, so each one is released at the end of its turn; a
        // null pointer is fine here.
        const std::unique_ptr<QObject> owned(c.frames);
        const auto *frames = qobject_cast<FeatureFrames *>(c.frames);
        // Checks both directions: an object exactly where the list has frames, and null exactly
        // where it has none.
        QCOMPARE(frames != nullptr, !c.list.isEmpty());
        if (frames)
            QCOMPARE(frames->frames(), variantlists::toFrames(c.list));
    }
}

void TestWavFileApi::scoringUmpShape()
{
    WavFileApi api;
    // 300 frames of 32 samples span the 9600 samples given as the wave's size, which is what lets
    // the cue points, counted in samples, be matched with pitch frames.
    QVariantList pitch;
    for (int i = 0; i < 300; ++i)
        pitch.append(QPointF(i, 200.0 + i * 0.3));
    const QVariantList cues{cueMap(1, "p", 0, 1600, 0), cueMap(2, "n", 1600, 6400, 1),
                            cueMap(3, "t", 8000, 1600, 2)};
    const QVariantMap result = api.getScoringUMP(pitch, cues, 9600);
    QCOMPARE(result.keys(), (QStringList{"cuePoints", "ump", "waveCuePoints"}));
    // 50 points for "p", 100 for "n" and 50 for "t", whatever the length of each part: here 1600,
    // 6400 and 1600 samples.
    QCOMPARE(result.value("ump").toList().size(), 200);
    const QVariantList umpCues = result.value("cuePoints").toList();
    QCOMPARE(umpCues.size(), 3);
    // These cue points count contour points, not samples: "p" had 1600 samples and now has its 50
    // points, and the next one starts where it ends.
    QCOMPARE(umpCues[0].toMap(), cueMap(1, "p", 0, 50, 0));
    QCOMPARE(umpCues[1].toMap(), cueMap(2, "n", 50, 100, 1));
    QCOMPARE(umpCues[2].toMap(), cueMap(3, "t", 150, 50, 2));
    QVERIFY(!result.value("waveCuePoints").toList().front().toMap().contains("type"));
}

// -1 is a contour value like any other; it once doubled as "no nucleus seen
// yet", so a nucleus starting at -1 left the ends unfilled.
void TestWavFileApi::nucleiOnlyKeepsMinusOne()
{
    WavFileApi api;
    QVariantList pitch;
    for (int i = 0; i < 300; ++i)
        pitch.append(QPointF(i, -1.0));
    const QVariantList cues{cueMap(1, "p", 0, 1600, 0), cueMap(2, "n", 1600, 6400, 1),
                            cueMap(3, "t", 8000, 1600, 2)};
    // The last argument keeps the nuclei alone, so the 50 points on either side have no data of
    // their own and are filled from the nucleus, here with -1.
    const QVariantMap result = api.getUMP(pitch, cues, 50, 100, 50, 9600, "Linear", "None", 5, 1, 1, false, true);
    const std::vector<double> ump = yValues(result.value("ump").toList());
    QCOMPARE(ump.size(), std::size_t(200));
    for (double value : ump)
        QVERIFY2(std::fabs(value + 1.0) < 1e-12, qPrintable(QString::number(value)));
}

void TestWavFileApi::nucleiOnlyWithoutNucleusGivesZeros()
{
    WavFileApi api;
    QVariantList pitch;
    for (int i = 0; i < 300; ++i)
        pitch.append(QPointF(i, 200.0 + i));
    // No "n" at all: two halves of 4800 samples each.
    const QVariantList cues{cueMap(1, "p", 0, 4800, 0), cueMap(3, "t", 4800, 4800, 2)};
    const std::vector<double> ump =
        yValues(api.getUMP(pitch, cues, 50, 100, 50, 9600, "Linear", "None", 5, 1, 1, true, true).value("ump").toList());
    // A missing part adds no points, so there are 50 + 50 and not 200. Normalising is on as well,
    // and the exact comparison would also catch a NaN from dividing by an empty range.
    QCOMPARE(ump, std::vector<double>(100, 0.0));
}

void TestWavFileApi::dpResultForm()
{
    WavFileApi api;
    LogCapture log;
    QVERIFY(api.getDP({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}).isEmpty());
    QVERIFY(log.messages().contains(QStringLiteral("Input data is empty in getDP")));

    const QVariantList lesson = numbers({1, 2, 3, 4});
    // The lesson's 1, 2, 3, 4 sits at frames 5 to 8, with unlike values before and after, so the
    // right alignment is known in advance.
    const QVariantList take = numbers({9, 9, 8, 7, 9, 1, 2, 3, 4, 9, 9});
    const QVariantList cues{cueMap(1, "n", 1, 2, 1)};
    useOnlyStreams({&AppSettings::dpUsePitch}, false);
    // The take goes in twice: as the pitch stream that is compared, and as the curve that is read
    // along the path found.
    const QVariantMap result =
        api.getDP({}, {}, lesson, {}, {}, {}, {}, {}, {}, take, {}, {}, {}, {}, take, cues);
    QCOMPARE(result.keys(), (QStringList{"cuePoints", "minFinalCost", "pitch", "signalData",
                                         "signalStreamDistances", "templateData"}));
    // As long as the lesson, not the take: frames 5 to 8 are read and the rest skipped. The cost
    // of 0 shows that skipping the start and the end is free.
    QCOMPARE(yValues(result.value("pitch").toList()), (std::vector<double>{1, 2, 3, 4}));
    QCOMPARE(result.value("minFinalCost").toDouble(), 0.0);
    QCOMPARE(result.value("signalStreamDistances").toList().size(), 11);
    const QVariantMap mapped = result.value("cuePoints").toList().front().toMap();
    QVERIFY(!mapped.contains("type"));
    // The cue point starts at lesson frame 1, and lesson frame 0 lies on take frame 5, so it lands
    // on 6; its length of 2 stays, as both run at the same pace.
    QCOMPARE(mapped.value("position").toUInt(), 6u);
    QCOMPARE(mapped.value("length").toUInt(), 2u);
    // The scoring form: the same alignment without the view's lists.
    const QVariantMap scoring =
        api.getScoringDP({{"pitch", lesson}}, {{"pitch", take}, {"spectrum", QVariant()}}, take, cues);
    // The streams come by name here, and an invalid value such as the take's spectrum counts as a
    // stream that is absent.
    QCOMPARE(scoring.keys(), (QStringList{"cuePoints", "minFinalCost", "pitch"}));
    for (const QString &key : scoring.keys())
        QCOMPARE(scoring.value(key), result.value(key));
    QVERIFY(api.getScoringDP({}, {}, {}, {}).isEmpty());
    QVERIFY(log.messages().contains(QStringLiteral("Input data is empty in getScoringDP")));

    // A take no path can reach (every distance NaN) has no end: neither the
    // pitch nor the cue points come back as if aligned.
    const QVariantList lost = numbers(std::vector<double>(11, std::nan("")));
    const QVariantMap unreachable =
        api.getDP({}, {}, lesson, {}, {}, {}, {}, {}, {}, lost, {}, {}, {}, {}, take, cues);
    QVERIFY(unreachable.value("pitch").toList().isEmpty());
    QVERIFY(unreachable.value("cuePoints").toList().isEmpty());
    // An infinite cost is how a caller tells "no path" from a perfect match, whose cost is 0.
    QVERIFY(std::isinf(unreachable.value("minFinalCost").toDouble()));

    // No stream takes part: all six keys, nothing aligned.
    useOnlyStreams({}, true);
    // The log pitch is allowed as a mask, but a mask alone is not a stream to align by.
    const QVariantMap none = api.getDP({}, {}, lesson, {}, {}, {}, {}, {}, {}, take, {}, {}, {}, {}, take, cues);
    QCOMPARE(none.size(), 6);
    QVERIFY(none.value("pitch").toList().isEmpty());
    QVERIFY(none.value("cuePoints").toList().isEmpty());
    QVERIFY(std::isinf(none.value("minFinalCost").toDouble()));
}

void TestWavFileApi::dpMasksWithLogPitchWhenItIsOff()
{
    WavFileApi api;
    const QVariantList lessonPitch = numbers({1, 2, 3, 4});
    const QVariantList lessonAmplitude = numbers({5, 5, 5, 5});
    const QVariantList lessonMask = numbers({1, 0, 1, 0});
    useOnlyStreams({&AppSettings::dpUsePitch, &AppSettings::dpUseAmplitude}, true);
    const QVariantMap result = api.getDP(lessonAmplitude, {}, lessonPitch, lessonMask, {}, {}, {}, lessonAmplitude,
                                         {}, lessonPitch, lessonMask, {}, {}, {}, lessonPitch, {});
    const QVariantList templateData = result.value("templateData").toList();
    // The log pitch serves as the mask and does not appear as a stream of its own.
    QCOMPARE(templateData.size(), 2); // pitch, amplitude
    QCOMPARE(yValues(templateData[0].toList()), (std::vector<double>{1, 2, 3, 4})); // stream 0 unmasked
    // The amplitude is set to 0 in the frames where the log pitch is 0, the second and the fourth.
    QCOMPARE(yValues(templateData[1].toList()), (std::vector<double>{5, 0, 5, 0}));
}

// With the pitch streams off, stream 0 (here the spectrum at half the pitch
// rate) sets the path's frames; the warped pitch must still be read at the
// pitch frames that correspond.
void TestWavFileApi::dpWarpsOnPitchFramesWhenStreamZeroDiffers()
{
    useOnlyStreams({&AppSettings::dpUseSpectrum}, false);
    const auto frames = [](const std::vector<double> &values) {
        QVariantList list;
        for (double v : values)
            list.append(QVariant(QVariantList{v, v}));
        return list;
    };
    WavFileApi api;
    // Take: 2 silent frames, then the lesson's 4 frames; the pitch has two
    // frames per spectrum frame.
    const QVariantList lessonSpec = frames({1, 2, 3, 4});
    // Lesson frame k matches take frame k + 2, the first two being silence.
    const QVariantList takeSpec = frames({0, 0, 1, 2, 3, 4});
    // Twelve values for six spectrum frames, and each value is 100 plus its index, so a result
    // shows which pitch frame was read.
    QVariantList takePitch;
    for (int i = 0; i < 12; ++i)
        takePitch.append(QPointF(i, 100.0 + i));
    // With the pitch streams off these values do not steer the path; their number, two for each of
    // the four spectrum frames, sets the length of the warped pitch.
    const QVariantList lessonPitch = numbers(std::vector<double>(8, 1.0));
    // The same alignment from frame lists and from frames kept natively.
    FeatureFrames lessonKept(variantlists::toFrames(lessonSpec));
    // The variants below hold plain pointers to these two objects, so both have to outlive the
    // loop.
    FeatureFrames takeKept(variantlists::toFrames(takeSpec));
    for (const auto &[lessonFrames, takeFrames] :
         {std::pair{QVariant(lessonSpec), QVariant(takeSpec)},
          std::pair{QVariant::fromValue<QObject *>(&lessonKept), QVariant::fromValue<QObject *>(&takeKept)}}) {
        const QVariantMap result = api.getDP({}, {}, lessonPitch, {}, {}, lessonFrames, {}, {}, {}, {}, {}, {},
                                             takeFrames, {}, takePitch, {});
        // Lesson pitch frames 0 and 1 belong to spectrum frame 0, which matches take frame 2,
        // whose pitch starts at frame 4: twice 104. The next pair reads frame 6, and so on up to
        // 110.
        QCOMPARE(yValues(result.value("pitch").toList()),
                 (std::vector<double>{104, 104, 106, 106, 108, 108, 110, 110}));
    }
}

void TestWavFileApi::specDpRefusals()
{
    WavFileApi api;
    LogCapture log;
    const QVariantList spec{QVariant(QVariantList{1.0}), QVariant(QVariantList{2.0})};
    QVERIFY(api.getSpecDP({}, spec, numbers({1}), 2).isEmpty());
    QVERIFY(api.getSpecDP(spec, {}, numbers({1}), 2).isEmpty());
    QVERIFY(api.getSpecDP(spec, spec, {}, 2).isEmpty());
    // The pattern is anchored at both ends and counts three whole messages, one for each input
    // left empty in turn.
    QCOMPARE(log.messages().filter(QRegularExpression("^(Pattern spectrum|Signal spectrum|Pitch data) is empty$")).size(),
             3);
    // Two matching spectrum frames stretched to a length of 4: each pitch value covers two places.
    QCOMPARE(yValues(api.getSpecDP(spec, spec, numbers({7, 8}), 4)), (std::vector<double>{7, 7, 8, 8}));
}

QTEST_GUILESS_MAIN(TestWavFileApi)

#include "tst_wavfileapi.moc"

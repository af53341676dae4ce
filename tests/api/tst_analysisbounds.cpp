/*
 * Drives one WavFileApi per row with WAV files built in memory, and checks the lists it returns,
 * its error text and its log lines. wavFile produces the bytes, open stores them in the row's data
 * directory and turns the name into a handle, and small wrappers such as f0 and spectrum pass that
 * handle on with fixed arguments. The error text is state shared by all calls on one api, so tests
 * clear it between steps or check that a passing call leaves it empty. Settings that change the
 * bounds must be saved before the check that depends on them.
 */
#include "api/helpers/settingranges.h"
#include "api/helpers/settings.h"
#include "api/wavfileapi.h"
#include "datadirfixture.h"
#include "failingallocation.h"
#include "logcapture.h"

#include <QSignalSpy>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <numbers>

// What the analysis refuses and what it converts: files too long to analyse,
// matrices and alignments too large, formats other than 8 kHz mono 16-bit,
// memory running out. Each refusal is an empty result, a log line and a
// message for the page; no file is ever read as if it were 8 kHz mono.
class TestAnalysisBounds : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { DataDirFixture::setUpApplication(); }
    void init()
    {
        m_dataDir = std::make_unique<DataDirFixture>();
        m_api = std::make_unique<WavFileApi>();
    }
    // The api is dropped before the directory it works in, the reverse of init. The order of the
    // two members gives the same sequence should the object be destroyed without cleanup.
    void cleanup()
    {
        m_api.reset();
        m_dataDir.reset();
    }

    void otherFormatsAreConverted_data();
    void otherFormatsAreConverted();
    void unconvertibleFormatIsRefused();
    void tenMinuteFilesAreRefused_data();
    void tenMinuteFilesAreRefused();
    void takeLongerThanItsLessonAllowsIsRefused_data();
    void takeLongerThanItsLessonAllowsIsRefused();
    void lessonIsCheckedFirst_data();
    void lessonIsCheckedFirst();
    void takeAtItsLimitKeepsEveryDefaultStream();
    void lowestSampleRateWorksForEveryTracker_data();
    void lowestSampleRateWorksForEveryTracker();
    void hostileArgumentsAreClamped();
    void oversizedSpectrumIsRefused();
    void oversizedAlignmentsAreRefused();
    void outOfMemoryGivesEmptyResult();

private:
    QVariant open(const QString &name, const QByteArray &bytes);

    std::unique_ptr<DataDirFixture> m_dataDir;
    std::unique_ptr<WavFileApi> m_api;
};

namespace {

// The defaults are the format the analysis works in, so an empty Format{} yields the reference
// file that other formats are measured against.
struct Format
{
    int rate = 8000;
    int channels = 1;
    int bits = 16;
};

// A PCM WAV file of `frames` frames; sample(frame, channel) gives the value
// on the 16-bit scale, written at the format's depth.
template <typename Sample>
QByteArray wavFile(const Format &format, qint64 frames, Sample sample)
{
    const int bytes = format.bits / 8;
    const qint64 dataSize = frames * format.channels * bytes;
    QByteArray file;
    file.reserve(44 + dataSize);
    // Writes the low byte first, as WAV requires: 8000 = 0x1F40 becomes 40 1F 00 00 in four bytes.
    // For negative samples the conversion to unsigned keeps the two's complement bits, so the low
    // bytes are already right.
    const auto put = [&file](quint64 value, int size) {
        for (int i = 0; i < size; ++i)
            file.append(static_cast<char>((value >> (8 * i)) & 0xFF));
    };
    file.append("RIFF");
    // The RIFF size leaves out its own first 8 bytes, hence 36 for the rest of the 44-byte header
    // plus the data.
    put(static_cast<quint64>(36 + dataSize), 4);
    file.append("WAVEfmt ");
    // The format chunk is 16 bytes long, and the 1 after it marks plain PCM.
    put(16, 4);
    put(1, 2);
    put(static_cast<quint64>(format.channels), 2);
    put(static_cast<quint64>(format.rate), 4);
    put(static_cast<quint64>(format.rate * format.channels * bytes), 4);
    put(static_cast<quint64>(format.channels * bytes), 2);
    put(static_cast<quint64>(format.bits), 2);
    file.append("data");
    put(static_cast<quint64>(dataSize), 4);
    for (qint64 f = 0; f < frames; ++f) {
        for (int c = 0; c < format.channels; ++c) {
            // Moves a 16-bit value to the depth of the file: times 256 for 24 bits, divided by 256
            // for 8 bits. There 8000 becomes 31.25, is rounded to 31 and stored as 159, so an
            // 8-bit tone is noticeably coarser.
            const double value = sample(f, c) * std::exp2(format.bits - 16);
            const auto integer = static_cast<qint64>(std::lround(value));
            // 8-bit WAV samples are unsigned around 128.
            put(static_cast<quint64>(format.bits == 8 ? integer + 128 : integer), bytes);
        }
    }
    return file;
}

// Two seconds of a 220 Hz tone with two overtones at amplitude 8000, the
// second channel (if any) at half the level: averaged, 6000.
QByteArray toneFile(const Format &format)
{
    const double rate = format.rate;
    return wavFile(format, static_cast<qint64>(2 * rate), [rate](qint64 f, int channel) {
        const double t = static_cast<double>(f) / rate;
        const double wave = 0.6 * std::sin(2 * std::numbers::pi * 220 * t)
                            + 0.3 * std::sin(2 * std::numbers::pi * 440 * t)
                            + 0.1 * std::sin(2 * std::numbers::pi * 660 * t);
        return (channel == 0 ? 8000.0 : 4000.0) * wave;
    });
}

// Takes its vector by value because it removes and reorders elements. The test !(v > 0.0) also
// drops NaN, so unvoiced frames cannot pull the result down. With nothing left it returns 0, which
// no pitch check here accepts.
double median(std::vector<double> values)
{
    std::erase_if(values, [](double v) { return !(v > 0.0); });
    if (values.empty())
        return 0.0;
    // nth_element puts just this one position in its sorted place, which is enough for a median;
    // for an even count that is the upper middle.
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

std::vector<double> numbers(const QVariantList &points)
{
    std::vector<double> values;
    for (const QVariant &point : points)
        values.push_back(point.toPointF().y());
    return values;
}

// Everything but the file and the frame shift is fixed, so differences between two calls come from
// those two.
QVariantList f0(WavFileApi &api, const QVariant &file, double frameShift = 32)
{
    return api.getPitch(file, QStringLiteral("RAPT"), frameShift, 8000, 80, 1000, 0, QStringLiteral("F0"),
                        QStringLiteral("max"), QStringLiteral("None"), QStringLiteral("None"), 5, 1.0, 1.0, false);
}

QVariantList spectrum(WavFileApi &api, const QVariant &file, int fftLength, int frameShift = 32)
{
    return api.getSpec(file, fftLength, frameShift, 8000, QStringLiteral("RAPT"), 80, 1000, 0, false, true);
}

QVariantList pointList(int count)
{
    QVariantList list;
    for (int i = 0; i < count; ++i)
        list.append(QPointF(i, std::sin(i * 0.01)));
    return list;
}

QVariantList frameList(int count, int width)
{
    QVariantList list;
    for (int i = 0; i < count; ++i) {
        QVariantList frame;
        for (int j = 0; j < width; ++j)
            frame.append(std::sin(i * 0.01 + j));
        // The QVariant wrapper keeps the frame as one nested element. Appending the bare list
        // would join its values to the outer list and lose the frame structure.
        list.append(QVariant(frame));
    }
    return list;
}

} // namespace

QVariant TestAnalysisBounds::open(const QString &name, const QByteArray &bytes)
{
    m_dataDir->writeFile(name, bytes);
    const QVariant handle = m_api->openWavFile(name);
    // QVERIFY leaves its function with a plain return, which would not compile in a function that
    // returns a QVariant, so it sits in a void lambda. A failure is recorded, but open still goes
    // on and hands back the invalid handle.
    [&] { QVERIFY(handle.isValid()); }();
    return handle;
}

// The level is the expected amplitude after conversion: mono keeps 8000, stereo averages 8000 and
// 4000 to 6000. The 11.025 kHz row adds a rate that is not a whole multiple of 8000.
void TestAnalysisBounds::otherFormatsAreConverted_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("bits");
    QTest::addColumn<double>("level");
    QTest::newRow("44.1 kHz stereo") << 44100 << 2 << 16 << 6000.0;
    QTest::newRow("48 kHz mono 24-bit") << 48000 << 1 << 24 << 8000.0;
    QTest::newRow("16 kHz mono 8-bit") << 16000 << 1 << 8 << 8000.0;
    QTest::newRow("8 kHz stereo 32-bit") << 8000 << 2 << 32 << 6000.0;
    QTest::newRow("11.025 kHz mono") << 11025 << 1 << 16 << 8000.0;
}

// Against the same tone stored as 8 kHz mono 16-bit: as many pitch frames,
// the same pitch, the level of the channels' mean on the 16-bit scale.
void TestAnalysisBounds::otherFormatsAreConverted()
{
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, bits);
    QFETCH(double, level);
    const QVariant reference = open(QStringLiteral("reference.wav"), toneFile({}));
    const QVariant other = open(QStringLiteral("other.wav"), toneFile({rate, channels, bits}));

    const std::vector<double> referencePitch = numbers(f0(*m_api, reference));
    const std::vector<double> otherPitch = numbers(f0(*m_api, other));
    QCOMPARE(otherPitch.size(), referencePitch.size());
    QVERIFY2(std::abs(median(otherPitch) - 220.0) < 2.0, qPrintable(QString::number(median(otherPitch))));

    const std::vector<double> samples = numbers(m_api->getWaveData(other, false));
    // Two seconds at 8 kHz make 16000 samples whatever the source rate; 88200 frames at 44.1 kHz
    // must shrink to exactly that.
    QCOMPARE(samples.size(), std::size_t{16000});
    // An eighth of a second is left out at each end, so that a disturbance where the signal starts
    // or stops does not count as the peak.
    const double peak = *std::max_element(samples.begin() + 1000, samples.end() - 1000);
    double crest = 0.0;
    // The three partials do not peak together, so the top of their sum is searched over one
    // period. It is about 0.805, which puts the expected peak near 6440 for level 8000 and near
    // 4830 for 6000.
    for (int i = 0; i < 8000; ++i) {
        const double x = 2 * std::numbers::pi * i / 8000.0;
        crest = std::max(crest, 0.6 * std::sin(x) + 0.3 * std::sin(2 * x) + 0.1 * std::sin(3 * x));
    }
    const double expectedPeak = level * crest;
    QVERIFY2(std::abs(peak - expectedPeak) < 0.08 * expectedPeak,
             qPrintable(QStringLiteral("peak %1, expected about %2").arg(peak).arg(expectedPeak)));
    QVERIFY(m_api->analysisError().isEmpty());
}

void TestAnalysisBounds::unconvertibleFormatIsRefused()
{
    QByteArray ninechannels = toneFile({8000, 1, 16});
    // Byte 22 is the low byte of the channel count in the header. The other fields still describe
    // one channel, and the refusal must name the 9.
    ninechannels[22] = 9; // channel count
    const QVariant file = open(QStringLiteral("nine.wav"), ninechannels);
    QSignalSpy changed(m_api.get(), &WavFileApi::analysisErrorChanged);
    const LogCapture capture;
    QVERIFY(f0(*m_api, file).isEmpty());
    // One refusal announces itself once; a second signal would make the page react twice.
    QCOMPARE(changed.count(), 1);
    QVERIFY(m_api->analysisError().contains(QStringLiteral("cannot be analysed")));
    QVERIFY(capture.contains(QStringLiteral("Refused a file that cannot be converted for analysis: it has 9 channels")));
}

// Both files last 600 s but differ greatly in size. The expected messages are the same, so the
// limit counts seconds and not frames of the file.
void TestAnalysisBounds::tenMinuteFilesAreRefused_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::newRow("8 kHz mono take") << 8000 << 1;
    QTest::newRow("44.1 kHz stereo test file") << 44100 << 2;
}

// Ten minutes: every extracting slot answers empty at once, with the
// message, and the pair check refuses the take against an 11 s lesson.
void TestAnalysisBounds::tenMinuteFilesAreRefused()
{
    QFETCH(int, rate);
    QFETCH(int, channels);
    const Format format{rate, channels, 16};
    const QVariant take = open(QStringLiteral("long.wav"),
                               wavFile(format, qint64{600} * rate, [](qint64 f, int) { return (f % 40) * 100.0; }));
    const QVariant lesson = open(QStringLiteral("lesson.wav"),
                                 wavFile(Format{}, 11 * 8000, [](qint64 f, int) { return (f % 40) * 100.0; }));
    QElapsedTimer timer;
    timer.start();
    // Four times the 11 s lesson is 44 s, so the minute would apply, but the default cepstrum
    // lowers the limit to the 46.8 s in the message.
    QVERIFY(!m_api->checkAnalysisBounds(lesson, take));
    QCOMPARE(m_api->analysisError(),
             QStringLiteral("The take is too long to compare with this lesson (600\u00a0s; at most 46.8\u00a0s)."));
    // Cleared so that the next comparison proves f0 set its own message, which names the limit for
    // a single recording and not the one for a pair.
    m_api->clearAnalysisError();
    QVERIFY(f0(*m_api, take).isEmpty());
    QCOMPARE(m_api->analysisError(), QStringLiteral("The recording is too long to analyse (600\u00a0s; at most 240\u00a0s)."));
    QVERIFY(spectrum(*m_api, take, 1024).isEmpty());
    QVERIFY(m_api->getCepstr(take, 1024, 32, 8000, 25).isEmpty());
    QVERIFY(m_api->getAmplitude(take, 1024, 512).isEmpty());
    QVERIFY(m_api->getPitchDerivative(take, QStringLiteral("RAPT"), 32, 8000, 80, 1000, 0, QStringLiteral("F0")).isEmpty());
    QVERIFY(m_api->getWaveData(take).isEmpty());
    // All the calls together get two seconds. That holds only if the length is checked before any
    // samples are converted or analysed.
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    // A pair within the bounds must also leave no message behind from the refusals before it.
    QVERIFY(m_api->checkAnalysisBounds(lesson, lesson));
    QVERIFY(m_api->analysisError().isEmpty());
}

namespace {

QByteArray secondsOfTone(double seconds)
{
    // Seconds such as 46.8 are not exact in binary, so the product is rounded. Cutting it off
    // could lose a frame and move a row to the other side of its limit.
    return wavFile(Format{}, std::llround(seconds * 8000), [](qint64 f, int) { return (f % 30) * 50.0; });
}

// Has to run before the bounds are checked. The api object already exists by then, so the rows
// rely on the settings being read at the time of the check.
void alignWithoutCepstrum()
{
    AppSettings settings;
    settings.dpUseCepstrum = false;
    Settings::saveSettings(settings);
}

} // namespace

// Rows come in pairs just inside and just outside a limit. An empty refusal means the take is
// accepted, and the test derives the expected return value from it.
void TestAnalysisBounds::takeLongerThanItsLessonAllowsIsRefused_data()
{
    QTest::addColumn<bool>("cepstrum");
    QTest::addColumn<double>("lesson");
    QTest::addColumn<double>("take");
    QTest::addColumn<QString>("refusal");
    // The default cepstrum's transforms bound every file at 46.8 s.
    QTest::newRow("10 s lesson, take at the cepstrum's bound") << true << 10.0 << 46.8 << "";
    QTest::newRow("10 s lesson, take past the cepstrum's bound")
        << true << 10.0 << 46.9 << "The take is too long to compare with this lesson (46.9\u00a0s; at most 46.8\u00a0s).";
    // Without it, four times the lesson or a minute...
    QTest::newRow("20 s lesson, four times as long") << false << 20.0 << 80.0 << "";
    QTest::newRow("20 s lesson, more than four times")
        << false << 20.0 << 80.01 << "The take is too long to compare with this lesson (80.01\u00a0s; at most 80\u00a0s).";
    // Four times 5 s would be just 20 s, so the minute takes over as the larger of the two.
    QTest::newRow("5 s lesson, a minute") << false << 5.0 << 60.0 << "";
    // ...as far as the alignment's frame pairs allow.
    QTest::newRow("40 s lesson, as many pairs as align") << false << 40.0 << 59.9 << "";
    // Four times the lesson would allow 160 s, but the number of frame pairs grows with both
    // lengths and stops the take at 59.9 s, even short of the minute.
    QTest::newRow("40 s lesson, too many pairs")
        << false << 40.0 << 60.0 << "The take is too long to compare with this lesson (60\u00a0s; at most 59.9\u00a0s).";
}

void TestAnalysisBounds::takeLongerThanItsLessonAllowsIsRefused()
{
    QFETCH(bool, cepstrum);
    QFETCH(double, lesson);
    QFETCH(double, take);
    QFETCH(QString, refusal);
    if (!cepstrum)
        alignWithoutCepstrum();
    const QVariant lessonFile = open(QStringLiteral("lesson.wav"), secondsOfTone(lesson));
    const QVariant takeFile = open(QStringLiteral("take.wav"), secondsOfTone(take));
    QCOMPARE(m_api->checkAnalysisBounds(lessonFile, takeFile), refusal.isEmpty());
    QCOMPARE(m_api->analysisError(), refusal);
}

// The lesson is given as bytes rather than seconds, so that damaged files fit into the same table
// as long ones.
void TestAnalysisBounds::lessonIsCheckedFirst_data()
{
    QTest::addColumn<bool>("cepstrum");
    QTest::addColumn<QByteArray>("lesson");
    QTest::addColumn<QString>("refusal");
    const QString unreadable =
        QStringLiteral("This lesson cannot be read: its file is empty or damaged. Choose another lesson.");
    QTest::newRow("lesson at the cepstrum's bound") << true << secondsOfTone(46.8) << "";
    QTest::newRow("lesson past the cepstrum's bound")
        << true << secondsOfTone(46.9)
        << "This lesson is too long to compare a take with (46.9\u00a0s; at most 46.8\u00a0s). Choose a shorter lesson.";
    // 1.5e8 frame pairs: a take as long as the lesson must align.
    QTest::newRow("lesson as long as aligns") << false << secondsOfTone(48.9) << "";
    // Here the lesson meets itself as the shortest useful take, so the pairs grow with the square
    // of its length and the limit lies near 49 s.
    QTest::newRow("lesson longer than aligns")
        << false << secondsOfTone(49.0)
        << "This lesson is too long to compare a take with (49\u00a0s; at most 48.9\u00a0s). Choose a shorter lesson.";
    QTest::newRow("empty file") << true << QByteArray() << unreadable;
    // The header takes 44 bytes, so 30 of them end before the data chunk is announced.
    QTest::newRow("header cut short") << true << secondsOfTone(2.0).left(30) << unreadable;
    // Zero seconds give a complete header with a data size of 0: well formed, yet with nothing to
    // compare.
    QTest::newRow("no samples") << true << secondsOfTone(0.0) << unreadable;
}

// Whatever the take, a lesson that cannot be compared with is named as the
// cause, when it is opened and again before a take.
void TestAnalysisBounds::lessonIsCheckedFirst()
{
    QFETCH(bool, cepstrum);
    QFETCH(QByteArray, lesson);
    QFETCH(QString, refusal);
    if (!cepstrum)
        alignWithoutCepstrum();
    m_dataDir->writeFile(QStringLiteral("lesson.wav"), lesson);
    // Opened directly and not through open(), whose check of the handle would fail the row if a
    // damaged file gives an invalid one. The bounds checks have to cope with whatever comes back.
    const QVariant lessonFile = m_api->openWavFile(QStringLiteral("lesson.wav"));
    QCOMPARE(m_api->checkLessonBounds(lessonFile), refusal.isEmpty());
    QCOMPARE(m_api->analysisError(), refusal);
    // Without this the message of the first check could pass for that of the second.
    m_api->clearAnalysisError();
    // Three seconds lie well inside the limits for a take, so a refusal can come from the lesson
    // alone.
    const QVariant take = open(QStringLiteral("take.wav"), secondsOfTone(3.0));
    QCOMPARE(m_api->checkAnalysisBounds(lessonFile, take), refusal.isEmpty());
    QCOMPARE(m_api->analysisError(), refusal);
}

// The rule and the streams agree: a take the bounds accept loses none of
// the default streams, the cepstrum included, and a file just past the
// four minutes says by how much.
void TestAnalysisBounds::takeAtItsLimitKeepsEveryDefaultStream()
{
    const QVariant lesson = open(QStringLiteral("lesson.wav"), secondsOfTone(10.0));
    const QVariant take = open(QStringLiteral("take.wav"), secondsOfTone(46.8));
    QVERIFY(m_api->checkAnalysisBounds(lesson, take));
    // The cepstrum has the tightest limit of the default streams, so it is the first one a rule
    // set slightly too wide would lose.
    QVERIFY(!m_api->getCepstr(take, 1024, 32, 8000, 25).isEmpty());
    QVERIFY(!f0(*m_api, take).isEmpty());
    QCOMPARE(m_api->analysisError(), QString());

    // A single file of 240.01 s, without a lesson, meets the four-minute limit. The hundredths
    // stay in the message, since "240 s; at most 240 s" would explain nothing.
    const QVariant longest = open(QStringLiteral("longest.wav"), secondsOfTone(240.01));
    QVERIFY(f0(*m_api, longest).isEmpty());
    QCOMPARE(m_api->analysisError(), QStringLiteral("The recording is too long to analyse (240.01\u00a0s; at most 240\u00a0s)."));
}

void TestAnalysisBounds::lowestSampleRateWorksForEveryTracker_data()
{
    QTest::addColumn<QString>("tracker");
    for (const char *name : {"RAPT", "SWIPE", "REAPER", "DIO", "Harvest"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

// The lowest rate the settings accept still gives pitch on the 8 kHz
// samples of a lesson, with every tracker (below 6001 Hz none gave any).
void TestAnalysisBounds::lowestSampleRateWorksForEveryTracker()
{
    QFETCH(QString, tracker);
    // The limit is looked up in the same table the settings use, so the test follows if the lowest
    // rate changes. The pointer is checked before it is read.
    const SettingRanges::Range *range = SettingRanges::find("sampleRate");
    QVERIFY(range);
    const QVariant file = open(QStringLiteral("tone.wav"), toneFile({}));
    const QVariantList pitch =
        m_api->getPitch(file, tracker, 32, range->lowest, 80, 1000, 0, QStringLiteral("F0"), QStringLiteral("max"),
                        QStringLiteral("None"), QStringLiteral("None"), 5, 1.0, 1.0, false);
    const std::vector<double> values = numbers(pitch);
    const auto voiced = std::count_if(values.begin(), values.end(), [](double v) { return v > 0.0; });
    // Two seconds at a shift of 32 samples are about 500 frames, of which more than half must
    // carry a pitch. A few unvoiced frames at the ends are allowed for.
    QVERIFY2(voiced > static_cast<long>(values.size()) / 2,
             qPrintable(QStringLiteral("%1 voiced of %2").arg(voiced).arg(values.size())));
}

// A frame shift below 8 samples and an FFT length of 2^30 (both typeable
// before the settings screen refused them) are clamped with a line each.
void TestAnalysisBounds::hostileArgumentsAreClamped()
{
    const QVariant file = open(QStringLiteral("tone.wav"), toneFile({}));
    const LogCapture capture;
    // Both calls must end up at a shift of 8, so their frame counts agree; taken literally, a
    // shift of 1 would give about eight times as many.
    QCOMPARE(f0(*m_api, file, 1).size(), f0(*m_api, file, 8).size());
    QVERIFY(capture.contains(QStringLiteral("Argument frameShift = 1 lies outside 8..1024; using 8")));
    const QVariantList frames = spectrum(*m_api, file, 1 << 30);
    QCOMPARE(frames.size(), spectrum(*m_api, file, 1024).size());
    // A transform of length n has n / 2 + 1 distinct magnitudes: 16384 / 2 + 1 = 8193. The number
    // of frames depends on the shift, which is why it matches that of the call with 1024.
    QCOMPARE(frames.front().toList().size(), 8193);
    QVERIFY(capture.contains(QStringLiteral("Argument specFftLength = 1073741824 lies outside 256..16384; using 16384")));
    // A clamped argument still gives a result, so it is logged but never shown as an error.
    QVERIFY(m_api->analysisError().isEmpty());
}

void TestAnalysisBounds::oversizedSpectrumIsRefused()
{
    // 60 s at a shift of 16 samples: 30000 frames of 8193 values.
    const QVariant file = open(QStringLiteral("minute.wav"),
                               wavFile(Format{}, 60 * 8000, [](qint64 f, int) { return (f % 30) * 50.0; }));
    const LogCapture capture;
    // Both arguments lie within their accepted ranges, so clamping does not help. It is their
    // combination with the length that makes about 246 million values.
    QVERIFY(spectrum(*m_api, file, 16384, 16).isEmpty());
    QVERIFY(m_api->analysisError().contains(QStringLiteral("too large to show")));
    QVERIFY(capture.containsPart(QStringLiteral("Refused a matrix of 30000 frames x 8193 values")));
}

void TestAnalysisBounds::oversizedAlignmentsAreRefused()
{
    // 12000 x 13000 are 156 million pairs, just over the 150 million that may be aligned, so the
    // product is what is tested and not one long list.
    const QVariantList lesson = pointList(12000);
    const QVariantList take = pointList(13000);
    const LogCapture capture;
    const QVariantMap aligned =
        m_api->getDP(lesson, lesson, lesson, lesson, lesson, {}, {}, take, take, take, take, take, {}, {}, take, {});
    QVERIFY(aligned.isEmpty());
    // The call receives lists and not files, so the message gives no seconds, unlike the one from
    // checkAnalysisBounds.
    QCOMPARE(m_api->analysisError(), QStringLiteral("The take is too long to compare with this lesson."));
    QVERIFY(capture.containsPart(QStringLiteral("Refused to align 12000 x 13000 frames")));

    m_api->clearAnalysisError();
    // 5000 x 5000 are 25 million pairs, far fewer than above, and still refused: alignment over
    // spectra has a lower limit of its own.
    QVERIFY(m_api->getSpecDP(frameList(5000, 1), frameList(5000, 1), pointList(5000), 100).isEmpty());
    QVERIFY(!m_api->analysisError().isEmpty());
}

// The samples' vector of an odd-sized file is the one allocation of its
// size: failing it must give the empty result, not a crash.
void TestAnalysisBounds::outOfMemoryGivesEmptyResult()
{
    // 12347 doubles take 98776 bytes, a size that other allocations are unlikely to ask for by
    // chance.
    constexpr qint64 kFrames = 12347;
    const QVariant file =
        open(QStringLiteral("odd.wav"), wavFile(Format{}, kFrames, [](qint64 f, int) { return (f % 30) * 50.0; }));
    const LogCapture capture;
    // Armed directly before the call, once the file is written and opened, so that preparing the
    // test cannot use up the failure.
    failNextAllocationOf(kFrames * sizeof(double));
    const QVariantList pitch = f0(*m_api, file);
    // Disarmed at once, since the second f0 call below asks for the same size and must succeed.
    QVERIFY(!disarmAllocationFailure());
    QVERIFY(pitch.isEmpty());
    QCOMPARE(m_api->analysisError(), QStringLiteral("There is not enough memory to analyse this recording."));
    QVERIFY(capture.contains(QStringLiteral("Not enough memory; the result is empty")));
    // The same api and handle work again after the failure: 12347 / 32 = 385.8, rounded up to 386
    // frames.
    QCOMPARE(f0(*m_api, file).size(), static_cast<qsizetype>(std::ceil(kFrames / 32.0)));
}

QTEST_GUILESS_MAIN(TestAnalysisBounds)
#include "tst_analysisbounds.moc"

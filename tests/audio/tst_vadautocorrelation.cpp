/*
 * Feeds synthetic 16-bit signals to VADAutocorrelationService and checks its per-frame series and
 * speech decisions. Samples enter through processAudioSamples, which cuts 128-sample frames every
 * 64 samples, keeps the remainder for the next call and returns one value per completed frame. C
 * measures how periodic a frame is, U is its running mean, and comparing U with two thresholds
 * gives speech or silence. updateSavedMetrics copies C and U to the saved series, so it has to run
 * before a crop. Services are local to the tests; the captured message list is shared at file
 * level.
 */
#include "audiosignals.h"
#include "services/vadautocorrelationservice.h"

#include <QFile>
#include <QtTest>

#include <numeric>

namespace {

// Qt's debug output, kept for the test that reads the diagnostic lines.
QStringList g_messages;

// Qt takes a message handler as a plain function pointer, which cannot carry an object, hence the
// list at namespace scope. The message is not passed on to the previous handler.
void keepMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages << message;
}

// Captures for as long as the object lives. The destructor restores the former handler even when a
// failed QCOMPARE or QVERIFY returns early from the test. Captures must not be nested, because the
// constructor empties the shared list.
class MessageCapture
{
public:
    MessageCapture()
    {
        g_messages.clear();
        m_previous = qInstallMessageHandler(keepMessage);
    }
    ~MessageCapture() { qInstallMessageHandler(m_previous); }
    QStringList messages() const { return g_messages; }

private:
    QtMessageHandler m_previous = nullptr;
};

// Returns C for 41 frames: one from the first 128 samples and one for each of the 40 hops. Pass a
// service without earlier input, since its series grow across calls and old values would come
// first.
std::vector<double> cOfTone(VADAutocorrelationService &vad, double f0)
{
    const auto x = audiosignals::sine(f0, 8000.0, 128 + 40 * 64, 12000.0);
    vad.processAudioSamples(x.data(), static_cast<int64_t>(x.size()));
    return vad.seriesC();
}

} // namespace

// Qt Test runs the private slots as tests, except that a slot ending in _data fills the table for
// the test it is named after. A new test has to be declared here to run.
class TestVadAutocorrelation : public QObject
{
    Q_OBJECT

private slots:
    void incompleteFrameWaits();
    void silenceGivesNothing();
    void weakFramesAreGated();
    void sineTones_data();
    void sineTones();
    void lagRangeFallbacks_data();
    void lagRangeFallbacks();
    void runningMeanOverSixteenFrames();
    void hysteresis();
    void equalityNeverCounts();
    void cropSavedMetrics_data();
    void cropSavedMetrics();
    void blockSplitGivesSameDecisions();
    void diagnosticLines();
};

void TestVadAutocorrelation::incompleteFrameWaits()
{
    VADAutocorrelationService vad;
    const auto x = audiosignals::sine(200.0, 8000.0, 127, 8000.0);
    QVERIFY(vad.processAudioSamples(x.data(), 127).empty());
    QVERIFY(vad.seriesC().empty());
    QCOMPARE(vad.frameCount(), 0);
}

void TestVadAutocorrelation::silenceGivesNothing()
{
    VADAutocorrelationService vad;
    const auto x = audiosignals::constant(0, 128 + 29 * 64);
    const auto u = vad.processAudioSamples(x.data(), static_cast<int64_t>(x.size()));
    QCOMPARE(u.size(), 30u);
    QCOMPARE(vad.frameCount(), 30);
    // QCOMPARE on doubles uses a relative tolerance, so against 0.0 it accepts nothing but zero.
    // This also rules out a NaN from dividing by the zero energy of a silent frame.
    for (std::size_t i = 0; i < u.size(); ++i) {
        QCOMPARE(u[i], 0.0);
        QCOMPARE(vad.seriesR0()[i], 0.0);
        QCOMPARE(vad.seriesC()[i], 0.0);
        QVERIFY(!vad.speechHistory()[i]);
    }
    QVERIFY(!vad.speechState());
}

void TestVadAutocorrelation::weakFramesAreGated()
{
    VADAutocorrelationService vad;
    vad.setEnergyGate(1.0);
    // Amplitude 500: R0 about 128 x 0.4 x (500 / 32768)^2 / 2, far below 1.
    const auto x = audiosignals::sine(200.0, 8000.0, 256, 500.0);
    vad.processAudioSamples(x.data(), 256);
    QCOMPARE(vad.seriesR0().size(), 3u);
    // A gated frame still records its real R0; only C is forced to 0. The 256 samples give three
    // frames, starting at 0, 64 and 128.
    for (std::size_t i = 0; i < 3; ++i) {
        QVERIFY(vad.seriesR0()[i] > 0.0);
        QVERIFY(vad.seriesR0()[i] < 1.0);
        QCOMPARE(vad.seriesC()[i], 0.0);
    }
    // Without the reset, index 0 would still hold the gated C of the first run, as new frames are
    // appended.
    vad.reset();
    vad.setEnergyGate(0.0);
    vad.processAudioSamples(x.data(), 256);
    QVERIFY(vad.seriesC()[0] > 0.5);
}

void TestVadAutocorrelation::sineTones_data()
{
    QTest::addColumn<double>("f0");
    QTest::addColumn<double>("c");
    // A longer lag leaves fewer overlapping samples, so C stays below 1 even for a perfect tone.
    // At 200 Hz the period is 8000 / 200 = 40 and 88 of 128 samples overlap. At 400 Hz the period
    // of 20 lies below the smallest lag, so its multiple 40 is the one found.
    QTest::addRow("200 Hz: period 40 samples") << 200.0 << 0.57;
    QTest::addRow("100 Hz: only 48 samples overlap at lag 80") << 100.0 << 0.12;
    QTest::addRow("400 Hz: judged at lags 40..100") << 400.0 << 0.58;
}

void TestVadAutocorrelation::sineTones()
{
    QFETCH(double, f0);
    QFETCH(double, c);
    VADAutocorrelationService vad;
    for (const double value : cOfTone(vad, f0))
        QVERIFY2(std::abs(value - c) <= 0.02, qPrintable(QString::number(value)));
    // C hardly changes over a steady tone, so its mean U ends near c: 0.57 and 0.58 pass the 0.45
    // threshold, 0.12 does not.
    QCOMPARE(vad.speechState(), c > 0.45);
}

void TestVadAutocorrelation::lagRangeFallbacks_data()
{
    QTest::addColumn<double>("sampleRate");
    QTest::addColumn<double>("minF0");
    QTest::addColumn<double>("maxF0");
    // The limits follow from lag = sampleRate / F0: 8000 / 200 = 40 and 8000 / 80 = 100. Every row
    // has to end up with these two lags.
    QTest::addRow("reversed range") << 8000.0 << 200.0 << 80.0;
    QTest::addRow("minF0 0 uses 80 Hz") << 8000.0 << 0.0 << 200.0;
    QTest::addRow("maxF0 negative uses 200 Hz") << 8000.0 << 80.0 << -1.0;
    QTest::addRow("sampleRate 0 uses 8000 Hz") << 0.0 << 80.0 << 200.0;
}

// With the defaults the lags run from 40 to 100; each fallback must give the
// same C for a tone whose best lag (20 x 5 = 100 at 400 Hz, 40 at 200 Hz)
// sits on the range's ends.
void TestVadAutocorrelation::lagRangeFallbacks()
{
    QFETCH(double, sampleRate);
    QFETCH(double, minF0);
    QFETCH(double, maxF0);
    for (const double f0 : {100.0, 200.0, 400.0, 190.0}) {
        VADAutocorrelationService reference;
        VADAutocorrelationService vad;
        vad.setSampleRate(sampleRate);
        vad.setMinF0(minF0);
        vad.setMaxF0(maxF0);
        // Vectors are compared with ==, so the C values must be identical, not just close.
        QCOMPARE(cOfTone(vad, f0), cOfTone(reference, f0));
    }
    // A narrower range does change C, so the comparison above can fail.
    VADAutocorrelationService reference;
    VADAutocorrelationService narrow;
    // 8000 / 150 is about 53, so lag 40 is no longer searched. The 200 Hz tone then peaks at lag
    // 80, where only 48 samples overlap, and C drops.
    narrow.setMaxF0(150.0);
    QVERIFY(cOfTone(narrow, 200.0)[3] < cOfTone(reference, 200.0)[3] - 0.1);
}

void TestVadAutocorrelation::runningMeanOverSixteenFrames()
{
    VADAutocorrelationService vad;
    const auto x = audiosignals::wobble(128 + 30 * 64);
    vad.processAudioSamples(x.data(), static_cast<int64_t>(x.size()));
    const auto &c = vad.seriesC();
    const auto &u = vad.seriesU();
    // Until 16 frames exist, the mean divides by the number present, here 4. Frame 20 averages
    // frames 5 to 20, its own C included.
    QCOMPARE(u[3], (c[0] + c[1] + c[2] + c[3]) / 4.0);
    QCOMPARE(u[20], std::accumulate(c.begin() + 5, c.begin() + 21, 0.0) / 16.0);
    for (std::size_t i = 0; i < c.size(); ++i)
        QCOMPARE(vad.seriesD()[i], std::abs(c[i] - u[i]));
}

void TestVadAutocorrelation::hysteresis()
{
    const VADAutocorrelationService vad;
    // From silence U must exceed 0.45, from speech it need only stay above 0.35. So 0.40 is
    // silence at first but remains speech after 0.46, and 0.34 ends it.
    const std::vector<double> u{0.40, 0.46, 0.40, 0.36, 0.34};
    const std::vector<bool> expected{false, true, true, true, false};
    bool state = false;
    for (std::size_t i = 0; i < u.size(); ++i) {
        state = vad.isSpeech(u[i], state);
        // An element of a const std::vector<bool> need not be a plain bool for every library, so
        // the cast gives QCOMPARE two equal types.
        QCOMPARE(state, bool(expected[i]));
    }
}

void TestVadAutocorrelation::equalityNeverCounts()
{
    const VADAutocorrelationService vad;
    QVERIFY(!vad.isSpeech(0.45, false));
    QVERIFY(!vad.isSpeech(0.35, true));
    QVERIFY(vad.isSpeech(0.4501, false));
    QVERIFY(vad.isSpeech(0.3501, true));
}

void TestVadAutocorrelation::cropSavedMetrics_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("length");
    // The range is half-open and clamped to the 40 saved frames: 30 to 100 keeps 30 to 39, ten
    // frames. A range that selects nothing empties the saved series, and first then has no effect.
    QTest::addRow("negative start") << -5 << 10 << 0 << 10;
    QTest::addRow("beyond the end empties") << 50 << 60 << 0 << 0;
    QTest::addRow("empty range empties") << 7 << 7 << 0 << 0;
    QTest::addRow("inner range") << 5 << 20 << 5 << 15;
    QTest::addRow("end beyond") << 30 << 100 << 30 << 10;
}

void TestVadAutocorrelation::cropSavedMetrics()
{
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(int, first);
    QFETCH(int, length);
    VADAutocorrelationService vad;
    const auto x = audiosignals::wobble(128 + 39 * 64);
    vad.processAudioSamples(x.data(), static_cast<int64_t>(x.size()));
    vad.updateSavedMetrics();
    QCOMPARE(vad.savedC().size(), 40u);
    QCOMPARE(vad.savedU().size(), 40u);
    vad.cropSavedMetrics(start, end);
    QCOMPARE(static_cast<int>(vad.savedC().size()), length);
    QCOMPARE(static_cast<int>(vad.savedU().size()), length);
    for (int i = 0; i < length; ++i) {
        QCOMPARE(vad.savedC()[i], vad.seriesC()[first + i]);
        QCOMPARE(vad.savedU()[i], vad.seriesU()[first + i]);
    }
}

void TestVadAutocorrelation::blockSplitGivesSameDecisions()
{
    // Tone, silence, tone: the decisions change on the way.
    std::vector<int16_t> x = audiosignals::sine(200.0, 8000.0, 3000, 9000.0);
    // The 3000 zero samples span more than 16 frames, so the tone leaves the running mean
    // completely and U can fall to 0.
    x.resize(6000, 0);
    const auto tail = audiosignals::sine(180.0, 8000.0, 3000, 9000.0);
    x.insert(x.end(), tail.begin(), tail.end());

    VADAutocorrelationService whole;
    const auto once = whole.processAudioSamples(x.data(), static_cast<int64_t>(x.size()));
    VADAutocorrelationService split;
    std::vector<double> returned;
    // 77 divides neither the frame of 128 nor the hop of 64, so frames straddle calls and depend
    // on samples kept from earlier ones. The last block holds the remaining 68 samples.
    for (std::size_t i = 0; i < x.size(); i += 77) {
        const auto count = std::min<std::size_t>(77, x.size() - i);
        const auto values = split.processAudioSamples(x.data() + i, static_cast<int64_t>(count));
        returned.insert(returned.end(), values.begin(), values.end());
    }
    QCOMPARE(returned, once);
    QCOMPARE(split.seriesC(), whole.seriesC());
    QCOMPARE(split.seriesR0(), whole.seriesR0());
    QCOMPARE(split.speechHistory(), whole.speechHistory());
    // Counts the speech frames, not the changes. Requiring some but not all shows that both
    // decisions occur, so equal histories mean something.
    const auto turns = std::count(whole.speechHistory().begin(), whole.speechHistory().end(), true);
    QVERIFY(turns > 0 && turns < static_cast<long>(whole.speechHistory().size()));
}

void TestVadAutocorrelation::diagnosticLines()
{
    // A log left by an earlier run could contain matching lines and fail the last check.
    QFile::remove(QStringLiteral("application.log"));
    // Has to be installed before the service is constructed, because the constructor writes the
    // first expected line.
    const MessageCapture capture;
    {
        VADAutocorrelationService vad;
        const auto silence = audiosignals::constant(0, 128 + 20 * 64);
        vad.processAudioSamples(silence.data(), static_cast<int64_t>(silence.size()));
        // Silence gave 21 frames and left 64 samples of overlap, so these 30 hops add 30 frames.
        // That makes the 51 in the saved line.
        const auto tone = audiosignals::sine(200.0, 8000.0, 64 * 30, 9000.0);
        vad.processAudioSamples(tone.data(), static_cast<int64_t>(tone.size()));
        vad.updateSavedMetrics();
        vad.reset();
    }
    const QStringList lines = capture.messages();
    // value() returns an empty string for a missing index, so too few lines fail the comparison
    // instead of reading out of range.
    QCOMPARE(lines.value(0),
             QStringLiteral("VAD-ACF: Initialized | FRAME=128samples HOP=64samples K=16 LAG[40..100] F0[80..200 Hz] "
                            "| U-thresholds[H=\"0.450\" L=\"0.350\"] | energyGate=\"0.000100\""));
    QCOMPARE(lines.value(1),
             QStringLiteral("VAD-ACF[F0]: \"SILENCE\" → \"SILENCE\" | C=\"0.000\" U=\"0.000\" H=\"0.000\"\"\""));
    QCOMPARE(lines.value(2),
             QStringLiteral("VAD-ACF[F10]: \"SILENCE\" → \"SILENCE\" | C=\"0.000\" U=\"0.000\" H=\"0.000\"\"\""));
    QCOMPARE(lines.value(3),
             QStringLiteral("VAD-ACF[F20]: \"SILENCE\" → \"SILENCE\" | C=\"0.000\" U=\"0.000\" H=\"0.000\"\"\""));
    const QStringList triggered = lines.filter(QStringLiteral("TRIGGERED"));
    QCOMPARE(triggered.size(), 1);
    // The mean still contains silent frames when it crosses the threshold. With C near 0.57,
    // twelve tone frames give 12 x 0.57 / 16 = 0.43 and thirteen give 0.46, hence C at 0.5x but U
    // at 0.4x.
    QVERIFY(triggered[0].contains(QStringLiteral("]: \"SILENCE\" → \"SPEECH\" | C=\"0.5")));
    QVERIFY(triggered[0].contains(QStringLiteral("\" [TRIGGERED: U=0.4")));
    QVERIFY(triggered[0].endsWith(QStringLiteral(" > H=0.4500]\"")));
    QVERIFY(lines.last().startsWith(QStringLiteral("VAD-ACF: Reset")));
    QCOMPARE(lines.last(), QStringLiteral("VAD-ACF: Reset — cleared all state and buffers"));
    bool saved = false;
    for (const QString &line : lines)
        saved = saved || line.startsWith(QStringLiteral("VAD-ACF: Saved | C=51 U=51 | speech_frames="));
    QVERIFY(saved);
    // Qt's debug output only: nothing reaches the application log.
    QFile log(QStringLiteral("application.log"));
    // A file that cannot be opened counts as a pass, as it normally does not exist after the
    // removal above.
    QVERIFY(!log.open(QIODevice::ReadOnly) || !log.readAll().contains("VAD-ACF"));
}

// Runs the tests under a QCoreApplication, without a GUI. The .moc include that follows is needed
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestVadAutocorrelation)
#include "tst_vadautocorrelation.moc"

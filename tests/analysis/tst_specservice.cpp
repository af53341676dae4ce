// Spectrum and cepstrum service: frame counts and sizes, and the exact lines
// of every warning and failure.

#include "log/filelogger.h"
#include "logcapture.h"
#include "services/specservice.h"

#include <QtTest>

#include <cmath>
#include <numbers>

using Contour = std::vector<double>;
using Frames = std::vector<std::vector<double>>;

namespace {

// At this rate the frame shift of 32 samples used throughout lasts 4 ms, so a wave of 8000 samples
// gives 250 frames and one of 4000 gives 125.
constexpr double kFs = 8000.0;
// Shows up as f0Refinement=0 in the logged start lines, which the expected texts below spell out.
constexpr bool kNoRefinement = false;

// A periodic test tone: the fundamental and two harmonics at half and a quarter of its strength.
// Its F0 is known exactly, so the tests can pass a matching contour without running a pitch
// extractor.
Contour note(int samples, double f0 = 220.0)
{
    Contour x(static_cast<std::size_t>(samples));
    for (int i = 0; i < samples; ++i) {
        const double phase = 2.0 * std::numbers::pi * f0 * i / kFs;
        x[i] = 3000.0 * (std::sin(phase) + 0.5 * std::sin(2.0 * phase) + 0.25 * std::sin(3.0 * phase));
    }
    return x;
}

// Expected only for FFT lengths below 1024 at 8000 Hz. The sample rate is passed as text because
// the log writes it in short form, such as 8000 or 7999.5, and each test states that form
// literally.
QString smallFftWarning(int fftLength, const QString &fs = QStringLiteral("8000"))
{
    return QStringLiteral("FFT length %1 may be too small for reliable spectrum extraction. Recommended minimum is "
                          "1024 for %2 Hz sample rate. Attempting anyway...")
        .arg(fftLength)
        .arg(fs);
}

// Four lines in the order they are logged. The threshold is 2 * sampleRate / fftLength, so 8000 Hz
// with FFT 256 gives 62.5. Callers pass it as text to pin its formatting too.
QStringList runFailure(std::size_t samples, std::size_t f0Frames, const QString &threshold)
{
    return {QStringLiteral("Spectrum extraction failed during execution"),
            QStringLiteral("Input size: %1, F0 frames: %2").arg(samples).arg(f0Frames),
            QStringLiteral("Note: WORLD algorithm requires F0 > 2.0 * sampleRate / fftLength (%1 Hz)").arg(threshold),
            QStringLiteral("Your current settings might produce F0 values below this threshold. Try increasing FFT "
                           "length or minF0.")};
}

// Logged when the extraction refuses its settings before it runs, as opposed to runFailure, where
// the settings are accepted but the run itself fails.
QStringList initFailure(int fftLength, int shift, const QString &fs = QStringLiteral("8000"))
{
    return {QStringLiteral("SpectrumExtraction initialization failed - FFT length: %1, Frame shift: %2, Sample rate: %3")
                .arg(fftLength)
                .arg(shift)
                .arg(fs),
            QStringLiteral("Check if FFT length is appropriate for the sample rate (try 1024, 2048, or 4096)")};
}

// Frame shift 32 and refinement 0 are fixed in the text, so a test that calls getSpec with other
// values for these has to write its own start line.
QString specStart(std::size_t samples, std::size_t f0Frames, int fftLength, const QString &fs = QStringLiteral("8000"))
{
    return QStringLiteral("Start: getSpec - inputWaveData.size=%1, f0.size=%2, fftLength=%3, frameShift=32, "
                          "sampleRate=%4, f0Refinement=0")
        .arg(samples)
        .arg(f0Frames)
        .arg(fftLength)
        .arg(fs);
}

} // namespace

class TestSpecService : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before all tests, so the logger already exists when the first LogCapture is
    // created.
    void initTestCase() { FileLogger::getInstance(); }
    void constructionLogs();
    void frameCounts_data();
    void frameCounts();
    void spectrumMessages_data();
    void spectrumMessages();
    void refinement();
    void cepstrumOrders_data();
    void cepstrumOrders();
    void cepstrumFailures_data();
    void cepstrumFailures();
};

void TestSpecService::constructionLogs()
{
    // The capture has to exist before the service, or the constructor lines would be missed.
    LogCapture cap;
    {
        // The inner scope destroys the service here, so the destructor lines are already logged
        // when the messages are read.
        SpecService service;
    }
    // The extra parentheses keep the commas of the braced list from being taken as separate macro
    // arguments.
    QCOMPARE(cap.messages(), (QStringList{"Start: SpecService constructor", "Finish: SpecService constructor",
                                          "Start: SpecService destructor", "Finish: SpecService destructor"}));
    // messages() holds the bare texts, while lines() also carries the source file and function.
    // Entry 0 comes from the constructor and entry 2 is the first one from the destructor.
    QVERIFY(cap.lines().at(0).contains(QStringLiteral("specservice.cpp:")));
    QVERIFY(cap.lines().at(0).contains(QStringLiteral("[SpecService]")));
    QVERIFY(cap.lines().at(2).contains(QStringLiteral("[~SpecService]")));
}

void TestSpecService::frameCounts_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<int>("f0Frames");
    QTest::addColumn<int>("frames");

    // The frame count follows from the samples alone, rounded up: 8000 / 32 = 250, and one more
    // sample opens frame 251. An F0 contour that is empty, too short or too long must not change
    // it.
    for (const int f0Frames : {0, 100, 250, 400}) {
        QTest::addRow("8000 samples, %d F0 values", f0Frames) << 8000 << f0Frames << 250;
        QTest::addRow("8001 samples, %d F0 values", f0Frames) << 8001 << f0Frames << 251;
    }
}

void TestSpecService::frameCounts()
{
    QFETCH(int, samples);
    QFETCH(int, f0Frames);
    QFETCH(int, frames);

    // The service is created before the capture, so its constructor lines stay out of the expected
    // messages.
    SpecService service;
    LogCapture cap;
    const Frames spectrum =
        service.getSpec(note(samples), Contour(static_cast<std::size_t>(f0Frames), 220.0), 1024, 32, kFs, kNoRefinement);
    // QCOMPARE wants both sides to have the same type, hence the casts here and below.
    QCOMPARE(int(spectrum.size()), frames);
    // A spectrum frame holds fftLength / 2 + 1 values, here 1024 / 2 + 1 = 513.
    for (const auto &frame : spectrum)
        QCOMPARE(frame.size(), std::size_t(513));
    QCOMPARE(cap.messages(),
             (QStringList{specStart(std::size_t(samples), std::size_t(f0Frames), 1024),
                          QStringLiteral("Finish: getSpec - result.size=%1").arg(frames),
                          QStringLiteral("First spectrum frame size=513")}));
}

void TestSpecService::spectrumMessages_data()
{
    QTest::addColumn<Contour>("wave");
    QTest::addColumn<Contour>("f0");
    QTest::addColumn<int>("fftLength");
    QTest::addColumn<double>("fs");
    QTest::addColumn<QStringList>("messages");

    const Contour wave = note(4000);
    // Contour(125, 220.0) with parentheses means 125 copies of 220, one per frame. The rows with
    // braces list the individual values instead.
    QTest::addRow("FFT 2048, no warning")
        << wave << Contour(125, 220.0) << 2048 << kFs
        << QStringList{specStart(4000, 125, 2048), "Finish: getSpec - result.size=125",
                       "First spectrum frame size=1025"};
    // The warning does not stop the extraction. At FFT 512 the threshold is 2 * 8000 / 512 = 31.25
    // Hz, so 50 Hz passes, and an F0 of 0 is accepted as well. Three F0 values still give 125
    // frames.
    QTest::addRow("FFT 512, F0 from 50 Hz")
        << wave << Contour{0.0, 50.0, 220.0} << 512 << kFs
        << QStringList{specStart(4000, 3, 512), smallFftWarning(512), "Finish: getSpec - result.size=125",
                       "First spectrum frame size=257"};
    // A length that is not a power of two is refused at initialization, after the warning about
    // its size.
    QTest::addRow("FFT 1000") << wave << Contour(125, 220.0) << 1000 << kFs
                              << (QStringList{specStart(4000, 125, 1000), smallFftWarning(1000)}
                                  + initFailure(1000, 32));
    // FFT 256 gets through initialization and fails in the run. The F0 of 220 Hz lies well above
    // the 62.5 Hz named in the note, so the note is logged whatever the actual cause.
    QTest::addRow("FFT 256") << wave << Contour(125, 220.0) << 256 << kFs
                             << (QStringList{specStart(4000, 125, 256), smallFftWarning(256)}
                                 + runFailure(4000, 125, "62.5"));
    QTest::addRow("FFT 0") << wave << Contour{} << 0 << kFs
                           << (QStringList{specStart(4000, 0, 0), smallFftWarning(0)} + initFailure(0, 32));
    // An empty wave passes initialization and fails only in the run. There is no size warning,
    // since 1024 is the recommended minimum, and the threshold is 2 * 8000 / 1024 = 15.625.
    QTest::addRow("empty wave") << Contour{} << Contour{} << 1024 << kFs
                                << (QStringList{specStart(0, 0, 1024)} + runFailure(0, 0, "15.625"));
    // 2 * 44100 / 1024 = 86.1328125, written with six significant digits.
    QTest::addRow("note value at six digits")
        << wave << Contour{220.0, -1.0} << 1024 << 44100.0
        << (QStringList{specStart(4000, 2, 1024, "44100")} + runFailure(4000, 2, "86.1328"));
    // Half a hertz below the 8000 Hz of the other rows is already refused at initialization.
    QTest::addRow("sample rate out of range")
        << wave << Contour{} << 1024 << 7999.5
        << (QStringList{specStart(4000, 0, 1024, "7999.5")} + initFailure(1024, 32, "7999.5"));
}

void TestSpecService::spectrumMessages()
{
    QFETCH(Contour, wave);
    QFETCH(Contour, f0);
    QFETCH(int, fftLength);
    QFETCH(double, fs);
    QFETCH(QStringList, messages);

    SpecService service;
    LogCapture cap;
    const Frames spectrum = service.getSpec(wave, f0, fftLength, 32, fs, kNoRefinement);
    QCOMPARE(cap.messages(), messages);
    // The last expected line also decides the result: only a row that ends with the frame size
    // line may return frames, and every failure must return an empty spectrum.
    QCOMPARE(spectrum.empty(), !messages.constLast().startsWith(QStringLiteral("First spectrum frame size=")));
}

// The application's default: F0 refined against the samples first.
void TestSpecService::refinement()
{
    SpecService service;
    LogCapture cap;
    const Contour wave = note(8000);
    // The contour is 4 Hz above the true 220 Hz of the tone, which leaves the refinement something
    // to correct.
    const Frames refined = service.getSpec(wave, Contour(250, 224.0), 1024, 32, kFs, true);
    QCOMPARE(refined.size(), std::size_t(250));
    QCOMPARE(cap.messages(),
             (QStringList{"Start: getSpec - inputWaveData.size=8000, f0.size=250, fftLength=1024, frameShift=32, "
                          "sampleRate=8000, f0Refinement=1",
                          "Finish: getSpec - result.size=250", "First spectrum frame size=513"}));
    // The same input without refinement must give another spectrum, which proves that the flag has
    // an effect. This second call logs too, so it has to come after the message check.
    QVERIFY(refined != service.getSpec(wave, Contour(250, 224.0), 1024, 32, kFs, false));
}

void TestSpecService::cepstrumOrders_data()
{
    QTest::addColumn<int>("order");

    // The orders cover the valid range from 0 to fftLength / 2 = 512 at both ends. A frame has
    // order + 1 coefficients: 1, 26 and 513.
    QTest::addRow("order 0") << 0;
    QTest::addRow("order 25") << 25;
    QTest::addRow("order fftLength / 2") << 512;
}

void TestSpecService::cepstrumOrders()
{
    QFETCH(int, order);

    SpecService service;
    LogCapture cap;
    const Frames cepstra = service.getCepstr(note(8000), Contour(250, 220.0), 1024, 32, kFs, order, kNoRefinement);
    QCOMPARE(cepstra.size(), std::size_t(250));
    for (const auto &frame : cepstra)
        QCOMPARE(int(frame.size()), order + 1);
    // getCepstr obtains its spectrum through getSpec, so the complete getSpec log sits between its
    // own start and finish lines.
    QCOMPARE(cap.messages(),
             (QStringList{QStringLiteral("Start: getCepstr - inputWaveData.size=8000, f0.size=250, fftLength=1024, "
                                         "frameShift=32, sampleRate=8000, numOrder=%1, f0Refinement=0")
                              .arg(order),
                          specStart(8000, 250, 1024), "Finish: getSpec - result.size=250",
                          "First spectrum frame size=513", "Finish: getCepstr - result.size=250",
                          QStringLiteral("First cepstrum frame size=%1").arg(order + 1)}));
}

void TestSpecService::cepstrumFailures_data()
{
    QTest::addColumn<int>("fftLength");
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("messages");

    // These lists leave out the getCepstr start line, which the test checks separately. When the
    // spectrum fails, getSpec logs its own reason first and getCepstr adds one line.
    QTest::addRow("FFT 1000") << 1000 << 25
                              << (QStringList{specStart(4000, 125, 1000), smallFftWarning(1000)}
                                  + initFailure(1000, 32)
                                  + QStringList{"Failed to get spectrum for cepstrum calculation"});
    QTest::addRow("FFT 256") << 256 << 25
                             << (QStringList{specStart(4000, 125, 256), smallFftWarning(256)}
                                 + runFailure(4000, 125, "62.5")
                                 + QStringList{"Failed to get spectrum for cepstrum calculation"});
    // One above the highest valid order. The spectrum succeeds here, and only the cepstral
    // analysis that follows refuses the order.
    QTest::addRow("order above fftLength / 2")
        << 1024 << 513
        << QStringList{specStart(4000, 125, 1024), "Finish: getSpec - result.size=125", "First spectrum frame size=513",
                       "FastFourierTransformCepstralAnalysis initialization failed"};
    QTest::addRow("negative order")
        << 1024 << -1
        << QStringList{specStart(4000, 125, 1024), "Finish: getSpec - result.size=125", "First spectrum frame size=513",
                       "FastFourierTransformCepstralAnalysis initialization failed"};
}

void TestSpecService::cepstrumFailures()
{
    QFETCH(int, fftLength);
    QFETCH(int, order);
    QFETCH(QStringList, messages);

    SpecService service;
    LogCapture cap;
    QVERIFY(service.getCepstr(note(4000), Contour(125, 220.0), fftLength, 32, kFs, order, kNoRefinement).empty());
    // A copy that can be taken apart: the start line is removed and checked first, so the
    // remainder is exactly what the row lists.
    QStringList logged = cap.messages();
    QCOMPARE(logged.takeFirst(),
             QStringLiteral("Start: getCepstr - inputWaveData.size=4000, f0.size=125, fftLength=%1, frameShift=32, "
                            "sampleRate=8000, numOrder=%2, f0Refinement=0")
                 .arg(fftLength)
                 .arg(order));
    QCOMPARE(logged, messages);
}

QTEST_MAIN(TestSpecService)
#include "tst_specservice.moc"

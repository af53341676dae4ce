// Amplitude envelope and its derivative.

#include "contourcompare.h"
#include "log/filelogger.h"
#include "logcapture.h"
#include "services/amplitudeservice.h"

#include <QtTest>

#include <cmath>

using Contour = std::vector<double>;

// Pins the results and log lines of getAmplitude and getAmplitudeDerivative. Each _data function
// supplies the rows for the test of the same name, and every test builds its own service, so no
// state passes between rows.
class TestAmplitudeService : public QObject
{
    Q_OBJECT

private slots:
    // The log file is truncated when first opened; open it before any capture.
    void initTestCase() { FileLogger::getInstance(); }
    void envelopeAndDerivative_data();
    void envelopeAndDerivative();
    void frameCount_data();
    void frameCount();
    void refusesNonPositiveWindowOrShift_data();
    void refusesNonPositiveWindowOrShift();
    void logLines();
};

void TestAmplitudeService::envelopeAndDerivative_data()
{
    QTest::addColumn<Contour>("samples");
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("shift");
    QTest::addColumn<Contour>("envelope");
    QTest::addColumn<Contour>("derivative");

    // With a frame every 2 samples, the window of 4 around sample 0 holds only 2 samples: the mean
    // magnitude is 2 * 1000 / 4 = 500, against 1000 for the later frames. Scaling 500..1000 to
    // 0..1 gives 0, 1, 1, 1. The alternating signs show that magnitudes are averaged, as a signed
    // mean would cancel to 0.
    QTest::addRow("first window reaches before the start")
        << Contour{1000, -1000, 1000, -1000, 1000, -1000, 1000, -1000} << 4 << 2 << Contour{0, 1, 1, 1}
        << Contour{0, 1, 0, 0};
    // The means 50, 100, 50, 0 scale to 0.5, 1, 0.5, 0. The steps between frames, with 0 for the
    // first, are 0, 0.5, -0.5, -0.5; scaled again to 0..1 they become 0.5, 1, 0, 0. A derivative
    // of 0 here therefore means the steepest fall, not a level stretch.
    QTest::addRow("falling level") << Contour{100, 100, 100, 100, 0, 0, 0, 0} << 4 << 2 << Contour{0.5, 1, 0.5, 0}
                                   << Contour{0.5, 1, 0, 0};
    // Three samples still yield one frame, and a single value has no range to scale over, so it
    // comes out as 0.
    QTest::addRow("recording no longer than shift") << Contour{5, -5, 5} << 4 << 8 << Contour{0} << Contour{0};
    // Equal values must give 0 rather than the NaN of 0 / 0. Ten samples at a shift of 3 make four
    // frames, the last one started by a single sample.
    QTest::addRow("silence") << Contour(10, 0.0) << 4 << 3 << Contour{0, 0, 0, 0} << Contour{0, 0, 0, 0};
    // Frames near the ends still divide by the full window: the first frame
    // (5 of 9 samples inside) equals the second, not 9/5 of it.
    QTest::addRow("window longer than recording") << Contour{8, 0, 0, 0, 0, 0, 0, 0, 0, 0} << 9 << 4
                                                  << Contour{1, 1, 0} << Contour{1, 1, 0};
    QTest::addRow("empty recording") << Contour{} << 4 << 2 << Contour{} << Contour{};
}

void TestAmplitudeService::envelopeAndDerivative()
{
    QFETCH(Contour, samples);
    QFETCH(int, window);
    QFETCH(int, shift);
    QFETCH(Contour, envelope);
    QFETCH(Contour, derivative);

    AmplitudeService service;
    // The tolerance is absolute, which suits results scaled to 0..1.
    COMPARE_CONTOUR(service.getAmplitude(samples, window, shift), envelope, 1e-12);
    COMPARE_CONTOUR(service.getAmplitudeDerivative(samples, window, shift), derivative, 1e-12);
}

// The count is the sample count divided by the shift, rounded up, whatever the window: 1024 / 512
// gives 2, and one sample more gives 3.
void TestAmplitudeService::frameCount_data()
{
    QTest::addColumn<int>("sampleCount");
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("shift");
    QTest::addColumn<int>("frames");

    QTest::addRow("defaults, 1000 samples") << 1000 << 1024 << 512 << 2;
    QTest::addRow("exact multiple") << 1024 << 1024 << 512 << 2;
    QTest::addRow("one more") << 1025 << 1024 << 512 << 3;
    QTest::addRow("one sample") << 1 << 5 << 3 << 1;
    // The window is the largest 32-bit int, so adding a frame's position to it in int arithmetic
    // would overflow. The count stays 50 / 10 = 5.
    QTest::addRow("huge window") << 50 << 2147483647 << 10 << 5;
}

void TestAmplitudeService::frameCount()
{
    QFETCH(int, sampleCount);
    QFETCH(int, window);
    QFETCH(int, shift);
    QFETCH(int, frames);

    Contour samples;
    // A sine varies in level from frame to frame, so the longer rows have a real range to scale.
    for (int i = 0; i < sampleCount; ++i)
        samples.push_back(1000.0 * std::sin(i * 0.05));
    AmplitudeService service;
    const Contour envelope = service.getAmplitude(samples, window, shift);
    QCOMPARE(envelope.size(), std::size_t(frames));
    // NaN fails both comparisons, so this also catches a division by a zero range, as in the row
    // with one sample.
    for (const double value : envelope)
        QVERIFY(value >= 0.0 && value <= 1.0);
    // The derivative keeps one value per envelope frame, although there is one step fewer between
    // frames than there are frames.
    QCOMPARE(service.getAmplitudeDerivative(samples, window, shift).size(), std::size_t(frames));
}

void TestAmplitudeService::refusesNonPositiveWindowOrShift_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("shift");

    QTest::addRow("window 0") << 0 << 2;
    QTest::addRow("negative window") << -4 << 2;
    QTest::addRow("shift 0") << 4 << 0;
    QTest::addRow("negative shift") << 4 << -2;
}

void TestAmplitudeService::refusesNonPositiveWindowOrShift()
{
    QFETCH(int, window);
    QFETCH(int, shift);
    const Contour samples{1, 2, 3, 4};

    AmplitudeService service;
    // Created after the service, so the constructor's lines stay out of the exact list below.
    LogCapture cap;
    QVERIFY(service.getAmplitude(samples, window, shift).empty());
    // The whole list is compared: a refused call logs its start and the refusal, with no
    // normalization and no finish line.
    QCOMPARE(cap.messages(),
             (QStringList{QStringLiteral("Start: getAmplitude - inputWaveData.size=4, window=%1, shift=%2")
                              .arg(window)
                              .arg(shift),
                          QStringLiteral("getAmplitude called with non-positive window/shift")}));

    // A fresh capture leaves out the lines of the direct getAmplitude call above.
    LogCapture derivativeCap;
    QVERIFY(service.getAmplitudeDerivative(samples, window, shift).empty());
    const QStringList messages = derivativeCap.messages();
    QVERIFY(messages.contains(QStringLiteral("getAmplitude called with non-positive window/shift")));
    // The refusal comes from the inner getAmplitude call; the derivative then carries on with the
    // empty envelope and normalizes an empty result, rather than stopping early.
    QVERIFY(messages.contains(QStringLiteral("Finish: normalizeFromTo - result.size=0 (empty input)")));
    QCOMPARE(messages.last(), QStringLiteral("Finish: getAmplitudeDerivative - deriv.size=0"));
}

void TestAmplitudeService::logLines()
{
    LogCapture cap;
    {
        // The inner scope destroys the service while the capture is still active, so the
        // destructor's lines are recorded before the comparison.
        AmplitudeService service;
        service.getAmplitudeDerivative({100, 100, 100, 100, 0, 0, 0, 0}, 4, 2);
    }
    // Order matters: the derivative calls getAmplitude, which normalizes the envelope, and then
    // normalizes its own differences. That is why the normalizeFromTo pair appears twice with the
    // same sizes.
    QCOMPARE(cap.messages(), (QStringList{
                                 "Start: AmplitudeService constructor",
                                 "Finish: AmplitudeService constructor",
                                 "Start: getAmplitudeDerivative - inputWaveData.size=8, window=4, shift=2",
                                 "Start: getAmplitude - inputWaveData.size=8, window=4, shift=2",
                                 "Start: normalizeFromTo - from=0, to=1, data.size=4",
                                 "Finish: normalizeFromTo - result.size=4",
                                 "Finish: getAmplitude - result.size=4",
                                 "Start: normalizeFromTo - from=0, to=1, data.size=4",
                                 "Finish: normalizeFromTo - result.size=4",
                                 "Finish: getAmplitudeDerivative - deriv.size=4",
                                 "Start: AmplitudeService destructor",
                                 "Finish: AmplitudeService destructor",
                             }));
    // Function fields name the operation, constructor and destructor included.
    const QStringList lines = cap.lines();
    QVERIFY(lines.first().contains(QStringLiteral(" amplitudeservice.cpp:")));
    QVERIFY(lines.first().contains(QStringLiteral(" [AmplitudeService] ")));
    // The last line comes from the destructor, and the tilde inside the brackets tells it from the
    // constructor's field.
    QVERIFY(lines.last().contains(QStringLiteral(" [~AmplitudeService] ")));
}

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestAmplitudeService)
#include "tst_amplitudeservice.moc"

// The road of one take, end to end through the interface objects: a lesson
// with p/n/t cue points and takes made from it (later, slower, transposed,
// with silence around, or with the melody inverted) are opened, analysed,
// aligned, turned into UMP contours and scored.

#include "api/analysisapi.h"
#include "api/wavfileapi.h"
#include "datadirfixture.h"
#include "lessonwav.h"

#include <QPointF>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

struct Streams
{
    QVariantList amplitude, amplitudeDerivative, pitch, pitchLog, pitchDerivative, spectrum, cepstrum;
    QVariantList pitchHz;
    QVariantList cues;
    int size = 0;
};

Streams extract(WavFileApi &api, const QString &path)
{
    const QVariant file = api.openWavFile(path);
    Streams s;
    s.pitch = api.getScoringPitch(file);
    s.pitchLog = api.getPitch(file, "RAPT", 32, 8000, 80, 500, 0, "LOG_F0", "max", "Linear");
    s.pitchDerivative = api.getPitchDerivative(file, "RAPT", 32, 8000, 80, 500, 0, "PITCH");
    s.spectrum = api.getSpec(file, 1024, 32, 8000);
    s.cepstrum = api.getCepstr(file, 1024, 32, 8000, 25);
    s.amplitude = api.getAmplitude(file, 256, 32);
    s.amplitudeDerivative = api.getAmplitudeDerivative(file, 256, 32);
    s.pitchHz = api.getPitch(file, "RAPT", 32, 8000, 80, 500, 0, "F0", "max", "Linear", "Median", 16, 1, 1, false);
    s.cues = api.getCuePoints(file);
    s.size = static_cast<int>(api.getWaveData(file, false).size());
    return s;
}

QVariantMap align(WavFileApi &api, const Streams &lesson, const Streams &take, const QVariantList &pitch)
{
    return api.getDP(lesson.amplitude, lesson.amplitudeDerivative, lesson.pitch, lesson.pitchLog,
                     lesson.pitchDerivative, lesson.spectrum, lesson.cepstrum, take.amplitude,
                     take.amplitudeDerivative, take.pitch, take.pitchLog, take.pitchDerivative, take.spectrum,
                     take.cepstrum, pitch, {});
}

struct Score
{
    double similarity = 0.0;
    double tonalErrorHz = 0.0;
    double cost = 0.0;
};

} // namespace

class TestTakeAlignment : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase() { m_dataDir.reset(); }
    void similarTakesScoreHigh();
    void invertedMelodyScoresNearZero();

private:
    Score score(const QString &takePath);
    std::unique_ptr<DataDirFixture> m_dataDir;
};

void TestTakeAlignment::initTestCase()
{
    DataDirFixture::setUpApplication();
    m_dataDir = std::make_unique<DataDirFixture>();
    const auto write = [this](const QString &name, const lessonwav::Take &take) {
        const std::vector<char> bytes = lessonwav::wavBytes(take);
        m_dataDir->writeFile(name, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())));
    };
    write(QStringLiteral("lesson.wav"), lessonwav::sing(lessonwav::risingLine(), 0.3, 0.3));
    lessonwav::Take take = lessonwav::sing(lessonwav::risingLine(), 0.5, 0.5, 30.0, 1.15);
    take.regions.clear(); // takes carry no cue points
    write(QStringLiteral("transposed.wav"), take);
    take = lessonwav::sing(lessonwav::risingLine(), 0.5, 0.5, 0.0, 1.15);
    take.regions.clear();
    write(QStringLiteral("intune.wav"), take);
    take = lessonwav::sing(lessonwav::fallingLine(), 0.5, 0.5, 0.0, 1.15);
    take.regions.clear();
    write(QStringLiteral("inverted.wav"), take);
}

Score TestTakeAlignment::score(const QString &takePath)
{
    WavFileApi api;
    AnalysisApi analysis;
    const Streams lesson = extract(api, QStringLiteral("lesson.wav"));
    const Streams take = extract(api, takePath);
    const QVariantMap aligned = align(api, lesson, take, take.pitch);
    Score result;
    result.cost = aligned.value("minFinalCost").toDouble();
    const QVariantList warped = aligned.value("pitch").toList();
    [&] { QCOMPARE(warped.size(), lesson.pitch.size()); }();

    const QVariantMap reference = api.getScoringUMP(lesson.pitch, lesson.cues, lesson.size);
    const QVariantMap user = api.getScoringUMP(warped, lesson.cues, lesson.size);
    const QVariantMap comparison =
        analysis.compareUMP(reference.value("ump").toList(), user.value("ump").toList(),
                            reference.value("cuePoints").toList(), user.value("cuePoints").toList(), 80, 500);
    [&] { QVERIFY(comparison.value("valid").toBool()); }();
    result.similarity = comparison.value("shapeSimilarity").toDouble();

    // The same road in Hz, unnormalised, so that a transposition shows.
    const QVariantMap alignedHz = align(api, lesson, take, take.pitchHz);
    const QVariantMap referenceHz =
        api.getUMP(lesson.pitchHz, lesson.cues, 50, 100, 50, lesson.size, "Linear", "None", 5, 1, 1, false);
    const QVariantMap userHz = api.getUMP(alignedHz.value("pitch").toList(), lesson.cues, 50, 100, 50, lesson.size,
                                          "Linear", "None", 5, 1, 1, false);
    const QVariantMap comparisonHz =
        analysis.compareUMP(referenceHz.value("ump").toList(), userHz.value("ump").toList(),
                            referenceHz.value("cuePoints").toList(), userHz.value("cuePoints").toList(), 80, 500,
                            true);
    result.tonalErrorHz = comparisonHz.value("meanTonalError").toDouble();
    return result;
}

// Both takes keep the melody's shape; only the transposed one is off pitch,
// by 30 cents (1.75 % of F0, 3.4 to 5.8 Hz over these notes), which the
// tonal error in Hz must show beyond what timing alone leaves (the power
// mean with p = 3 is dominated by the note transitions, so the margin is
// smaller than the shift itself).
void TestTakeAlignment::similarTakesScoreHigh()
{
    const Score transposed = score(QStringLiteral("transposed.wav"));
    const Score inTune = score(QStringLiteral("intune.wav"));
    qInfo("similarity %.2f / %.2f, tonal error %.2f / %.2f Hz", transposed.similarity, inTune.similarity,
          transposed.tonalErrorHz, inTune.tonalErrorHz);
    QVERIFY(transposed.similarity > 95.0);
    QVERIFY(inTune.similarity > 95.0);
    QVERIFY(std::isfinite(transposed.cost) && std::isfinite(inTune.cost));
    QVERIFY(transposed.tonalErrorHz > inTune.tonalErrorHz + 1.0);
}

void TestTakeAlignment::invertedMelodyScoresNearZero()
{
    const Score result = score(QStringLiteral("inverted.wav"));
    QVERIFY2(result.similarity < 20.0, qPrintable(QString::number(result.similarity)));
}

QTEST_GUILESS_MAIN(TestTakeAlignment)

#include "tst_takealignment.moc"

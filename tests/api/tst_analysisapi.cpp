// Take comparison through the interface object: list conversion, the
// nucleus restriction and the tonal-error exponent from the settings.

#include "api/analysisapi.h"
#include "api/helpers/appsettings.h"
#include "api/helpers/settings.h"
#include "datadirfixture.h"
#include "logcapture.h"

#include <QPointF>
#include <QSettings>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// The values climb from 100 + offset and start again every 37 points, so they cover 100 to 136
// without an offset. The offset shifts the whole curve and leaves its shape alone.
QVariantList ramp(int count, double offset = 0.0)
{
    QVariantList points;
    for (int i = 0; i < count; ++i)
        points.append(QPointF(i, 100.0 + offset + i % 37));
    return points;
}

// A cue covers the points from position up to, but not including, position + length. In the rows
// below, type 1 is the one that counts as nucleus.
QVariantMap cue(int type, int position, int length)
{
    return {{QStringLiteral("type"), type}, {QStringLiteral("position"), position}, {QStringLiteral("length"), length}};
}

} // namespace

class TestAnalysisApi : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { DataDirFixture::setUpApplication(); }
    // Qt Test calls init and cleanup around every row, so each row gets a data directory fixture
    // of its own.
    void init() { m_dataDir = std::make_unique<DataDirFixture>(); }
    void cleanup() { m_dataDir.reset(); }

    void invalidWithoutWarning_data();
    void invalidWithoutWarning();
    void nucleusPairs_data();
    void nucleusPairs();
    void noUsableNucleusWarns();
    void exponentFromSettings_data();
    void exponentFromSettings();
    void numbersAndPointsCompareAlike();

private:
    std::unique_ptr<DataDirFixture> m_dataDir;
};

void TestAnalysisApi::invalidWithoutWarning_data()
{
    QTest::addColumn<QVariantList>("reference");
    QTest::addColumn<QVariantList>("user");
    QTest::addRow("199 against 200") << ramp(200) << ramp(199);
    QTest::addRow("empty lesson") << QVariantList{} << ramp(3);
    QTest::addRow("both empty") << QVariantList{} << QVariantList{};
}

void TestAnalysisApi::invalidWithoutWarning()
{
    QFETCH(QVariantList, reference);
    QFETCH(QVariantList, user);
    LogCapture log;
    AnalysisApi api;
    // The nucleus restriction is on and both cue lists are empty, yet no warning may appear:
    // unequal or empty contours must be turned away before the cues are looked at.
    const QVariantMap result = api.compareUMP(reference, user, {}, {}, 80, 500, true);
    // An invalid result holds nothing but the flag, so callers have to test "valid" before they
    // read a measure.
    QCOMPARE(result, (QVariantMap{{QStringLiteral("valid"), false}}));
    QCOMPARE(log.messages().size(), 1); // the start line only
}

void TestAnalysisApi::nucleusPairs_data()
{
    QTest::addColumn<QVariantList>("referenceCues");
    QTest::addColumn<QVariantList>("userCues");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("count");
    // The reference nucleus covers 50 to 149 and the user's 60 to 159. Both hold from 60 to 149,
    // which makes 90 pairs.
    QTest::addRow("overlap 60..149") << QVariantList{cue(0, 0, 50), cue(1, 50, 100), cue(2, 150, 50)}
                                     << QVariantList{cue(1, 60, 100)} << 60 << 90;
    // The nucleus would run to 229 but the contour has 200 points, so 180 to 199 remain, 20 pairs.
    QTest::addRow("beyond the end") << QVariantList{cue(1, 180, 50)} << QVariantList{cue(1, 0, 200)} << 180 << 20;
    QTest::addRow("pre and post never count")
        << QVariantList{cue(0, 0, 100), cue(1, 100, 10), cue(2, 110, 90)} << QVariantList{cue(1, 0, 200)} << 100
        << 10;
}

// The restricted comparison must equal a comparison of exactly the pairs
// inside both sides' nuclei.
void TestAnalysisApi::nucleusPairs()
{
    QFETCH(QVariantList, referenceCues);
    QFETCH(QVariantList, userCues);
    QFETCH(int, first);
    QFETCH(int, count);
    QVariantList reference;
    QVariantList user;
    // The two sines differ in speed, height and centre, so a selection shifted by even one pair
    // would change the measures.
    for (int i = 0; i < 200; ++i) {
        reference.append(QPointF(i, 100 + std::sin(i * 0.1) * 20));
        user.append(QPointF(i, 105 + std::sin(i * 0.13) * 25));
    }
    AnalysisApi api;
    const QVariantMap restricted = api.compareUMP(reference, user, referenceCues, userCues, 80, 500, true);
    QVERIFY(restricted.value(QStringLiteral("valid")).toBool());
    // The cut-out slices are compared with the restriction off and without cues, which gives the
    // expected result independently of any cue handling.
    const QVariantMap expected =
        api.compareUMP(reference.mid(first, count), user.mid(first, count), {}, {}, 80, 500, false);
    QCOMPARE(restricted, expected);
}

void TestAnalysisApi::noUsableNucleusWarns()
{
    LogCapture log;
    AnalysisApi api;
    // These cues span all 200 points but have no type. An absent type must not pass for a nucleus,
    // so no pair is left.
    const QVariantList untyped{QVariantMap{{QStringLiteral("position"), 0}, {QStringLiteral("length"), 200}}};
    const QVariantMap result = api.compareUMP(ramp(200), ramp(200, 3), untyped, untyped, 80, 500, true);
    QCOMPARE(result, (QVariantMap{{QStringLiteral("valid"), false}}));
    QVERIFY(log.messages().contains(QStringLiteral("compareUMP: useOnlyN=true but no matching NUCLEUS frames found")));
}

// Numbers outside the range move to the nearest limit, whereas text that is no number falls back
// to 3. A fraction such as 2.5 is kept.
void TestAnalysisApi::exponentFromSettings_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("used");
    // The settings reader clamps the power to 1..10.
    QTest::addRow("zero") << "0" << "1";
    QTest::addRow("negative") << "-2" << "1";
    QTest::addRow("huge") << "1e6" << "10";
    QTest::addRow("text") << "loud" << "3";
    QTest::addRow("two and a half") << "2.5" << "2.5";
}

void TestAnalysisApi::exponentFromSettings()
{
    QFETCH(QString, stored);
    QFETCH(QString, used);
    {
        // The block ends the life of the QSettings object, whose destructor writes pending changes
        // to the file. Without it the API could read the settings before the new power is stored.
        QSettings file(Settings::getSettingsFilePath(), QSettings::IniFormat);
        file.beginGroup(QStringLiteral("General"));
        file.setValue(QStringLiteral("tonalErrorPower"), stored);
    }
    LogCapture log;
    AnalysisApi api;
    const QVariantMap result = api.compareUMP(ramp(50), ramp(50, 2), {}, {}, 80, 500);
    QVERIFY(result.value(QStringLiteral("valid")).toBool());
    // The returned map does not contain the exponent, so the finish line of the log is the place
    // to observe it.
    const QStringList finish = log.messages().filter(QStringLiteral("Finish: AnalysisApi::compareUMP"));
    QCOMPARE(finish.size(), 1);
    QVERIFY2(finish.front().endsWith(QStringLiteral(", p= ") + used), qPrintable(finish.front()));
    // QVariantMap keeps its keys sorted, so the expected names stand in alphabetical order.
    QCOMPARE(result.keys(), (QStringList{"meanTonalError", "rangeSimilarity", "referenceRange", "shapeSimilarity",
                                         "userRange", "valid"}));
}

void TestAnalysisApi::numbersAndPointsCompareAlike()
{
    QVariantList numbers;
    // Only the y values are kept. Equal results show that a list of plain numbers is accepted and
    // that x plays no part in the comparison.
    for (const QVariant &point : ramp(40))
        numbers.append(point.toPointF().y());
    AnalysisApi api;
    QCOMPARE(api.compareUMP(numbers, ramp(40, 1), {}, {}, 80, 500), api.compareUMP(ramp(40), ramp(40, 1), {}, {}, 80, 500));
}

QTEST_GUILESS_MAIN(TestAnalysisApi)

#include "tst_analysisapi.moc"

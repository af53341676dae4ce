/*
 * Checks the ColorMap lookup against fixed values and against itself. Scheme names become scheme
 * values through schemeFromName, and color then gives red, green and blue for a position from 0 to
 * 1. The later tests build on that lookup: clamping is judged by comparing two lookups, and
 * fillArgb is held to what color returns for the same value.
 */
#include "charts/colormap.h"

#include <QTest>

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

class TestColorMap : public QObject
{
    Q_OBJECT

private slots:
    void tableValues_data();
    void tableValues();
    void outOfRangeIsClamped_data();
    void outOfRangeIsClamped();
    void unknownNamesAreViridis_data();
    void unknownNamesAreViridis();
    void runsGiveTheSingleColours();
};

void TestColorMap::tableValues_data()
{
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<double>("t");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::addRow("viridis 0") << "viridis" << 0.0 << 68 << 1 << 84;
    QTest::addRow("viridis 0.5") << "viridis" << 0.5 << 55 << 64 << 122;
    QTest::addRow("viridis 1") << "viridis" << 1.0 << 84 << 183 << 128;
    QTest::addRow("plasma 0") << "plasma" << 0.0 << 12 << 7 << 134;
    QTest::addRow("plasma 0.5") << "plasma" << 0.5 << 126 << 67 << 84;
    QTest::addRow("plasma 1") << "plasma" << 1.0 << 239 << 7 << 33;
    QTest::addRow("hot 0") << "hot" << 0.0 << 0 << 0 << 0;
    // Halfway, 0.5 * 255 is 127.5 and the expected green is 127: fractions are cut off. A change
    // to rounding would fail here and in the middle cool row.
    QTest::addRow("hot 0.5") << "hot" << 0.5 << 255 << 127 << 0;
    QTest::addRow("hot 1") << "hot" << 1.0 << 255 << 255 << 255;
    QTest::addRow("cool 0") << "cool" << 0.0 << 0 << 255 << 255;
    QTest::addRow("cool 0.5") << "cool" << 0.5 << 127 << 127 << 255;
    QTest::addRow("cool 1") << "cool" << 1.0 << 255 << 0 << 255;
}

void TestColorMap::tableValues()
{
    QFETCH(QString, scheme);
    QFETCH(double, t);
    const ColorMap::Rgb c = ColorMap::color(t, ColorMap::schemeFromName(scheme.toStdString()));
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    QCOMPARE(c.r, r);
    QCOMPARE(c.g, g);
    QCOMPARE(c.b, b);
}

void TestColorMap::outOfRangeIsClamped_data()
{
    QTest::addColumn<double>("t");
    QTest::addColumn<double>("same");
    QTest::addRow("below") << -3.0 << 0.0;
    QTest::addRow("above") << 7.5 << 1.0;
    // A NaN fails both t < 0 and t > 1, so a plain pair of range tests would let it through; it
    // has to land on the low end.
    QTest::addRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0.0;
}

void TestColorMap::outOfRangeIsClamped()
{
    QFETCH(double, t);
    QFETCH(double, same);
    for (const auto scheme : {ColorMap::Scheme::Viridis, ColorMap::Scheme::Plasma, ColorMap::Scheme::Hot, ColorMap::Scheme::Cool}) {
        const ColorMap::Rgb got = ColorMap::color(t, scheme);
        const ColorMap::Rgb want = ColorMap::color(same, scheme);
        QCOMPARE(got.r, want.r);
        QCOMPARE(got.g, want.g);
        QCOMPARE(got.b, want.b);
    }
}

void TestColorMap::unknownNamesAreViridis_data()
{
    QTest::addColumn<QString>("name");
    QTest::addRow("capitalised") << "Viridis";
    // Matching is case-sensitive: a listed scheme written with a capital falls back to viridis
    // just as an unlisted name does.
    QTest::addRow("capitalised other") << "Hot";
    QTest::addRow("empty") << "";
    QTest::addRow("unlisted") << "jet";
}

void TestColorMap::unknownNamesAreViridis()
{
    QFETCH(QString, name);
    QVERIFY(ColorMap::schemeFromName(name.toStdString()) == ColorMap::Scheme::Viridis);
}

// The heat map colours whole runs of cells at once; every cell must get the
// colour a single lookup gives, out-of-range and NaN values included.
void TestColorMap::runsGiveTheSingleColours()
{
    std::vector<double> t;
    // Counting in whole thousandths avoids summed rounding errors. The values run from -0.02 to
    // 1.02, 20 of them below the range and 20 above it.
    for (int i = -20; i <= 1020; ++i)
        t.push_back(i / 1000.0);
    t.push_back(std::numeric_limits<double>::quiet_NaN());
    for (const auto scheme : {ColorMap::Scheme::Viridis, ColorMap::Scheme::Plasma, ColorMap::Scheme::Hot, ColorMap::Scheme::Cool}) {
        // The extra last element lies outside the span handed to fillArgb and must still be 0
        // afterwards, which reveals a write one past the end.
        std::vector<std::uint32_t> argb(t.size() + 1, 0u);
        ColorMap::fillArgb(t, scheme, std::span(argb.data(), t.size()));
        for (size_t i = 0; i < t.size(); ++i) {
            const ColorMap::Rgb c = ColorMap::color(t[i], scheme);
            // Opaque alpha goes in the top byte, then red, green and blue: viridis at 0 is (68, 1,
            // 84), giving 0xff440154.
            const std::uint32_t want = 0xff000000u | static_cast<std::uint32_t>(c.r) << 16
                                       | static_cast<std::uint32_t>(c.g) << 8 | static_cast<std::uint32_t>(c.b);
            QCOMPARE(argb[i], want);
        }
        QCOMPARE(argb.back(), 0u);
    }
}

QTEST_APPLESS_MAIN(TestColorMap)
#include "tst_colormap.moc"

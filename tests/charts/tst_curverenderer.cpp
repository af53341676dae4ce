/*
 * Renders small curve scenes to images and checks their pixels. Helpers build the plot and layer
 * maps, CurveScene::fromVariant turns them into a scene, and CurveRenderer::render paints it in a
 * given number of strips. The expected result is either another rendering of the same scene or the
 * alpha or colour of chosen pixels; the last test counts the layers that fromVariant keeps.
 */
#include "charts/curverenderer.h"
#include "charts/curvescene.h"

#include <QByteArray>
#include <QTest>

#include <cmath>

class TestCurveRenderer : public QObject
{
    Q_OBJECT

private slots:
    void stripsGiveTheSamePixels_data();
    void stripsGiveTheSamePixels();
    void inkStaysInsideThePanel();
    void translucentCurveHasNoDarkerJoins();
    void unusableLayersAreLeftOut_data();
    void unusableLayersAreLeftOut();
};

namespace {

const QSize kSize(640, 300);

QVariantMap plot(bool outline = false)
{
    // The panel covers x 40-640 and y 10-280 of the 640 x 300 image, so it touches the right edge
    // and leaves a margin on the other sides.
    QVariantMap map{{"x", 40.0}, {"y", 10.0}, {"width", 600.0}, {"height", 270.0}, {"radius", 12.0}};
    if (outline)
        map.insert("outline", QColor(0x74, 0x77, 0x7f, 64));
    return map;
}

// x, y pairs as the chart's script packs them (a Float64Array's buffer).
QByteArray packed(const QList<QPointF> &points)
{
    QByteArray bytes;
    for (const QPointF &p : points) {
        // A point becomes 16 bytes, two doubles in the machine's byte order, whatever type qreal
        // is.
        const double xy[2] = {p.x(), p.y()};
        bytes.append(reinterpret_cast<const char *>(xy), sizeof xy);
    }
    return bytes;
}

// A steep, wiggly curve across the whole panel: many pieces cross the strip edges.
QList<QPointF> wiggle(int n, double phase)
{
    // n must be at least 2, since the step divides by n - 1 to put the last point on x = 640. The
    // rows stay within 25-265, inside the panel.
    QList<QPointF> points;
    for (int i = 0; i < n; ++i)
        points.append(QPointF(40.0 + 600.0 * i / (n - 1), 145.0 + 120.0 * std::sin(0.07 * i + phase)));
    return points;
}

QVariantMap layer(const QString &kind, const QList<QPointF> &points, const QColor &color, double width = 2.5,
                  double opacity = 1.0)
{
    return {{"kind", kind}, {"points", packed(points)}, {"color", color}, {"width", width}, {"opacity", opacity}};
}

} // namespace

void TestCurveRenderer::stripsGiveTheSamePixels_data()
{
    QTest::addColumn<QVariantList>("layers");
    QTest::addColumn<qreal>("dpr");
    QTest::addRow("opaque curves") << QVariantList{layer("curve", wiggle(900, 0.0), Qt::red),
                                                   layer("curve", wiggle(900, 1.0), Qt::blue, 5.0)}
                                   << qreal(1.0);
    // The two added points run back along y = 20, above the curve's highest row of 25, and give
    // the fill its far side.
    QTest::addRow("fill, translucent curve, line")
        << QVariantList{layer("fill", wiggle(400, 0.0) + QList<QPointF>{{640, 20}, {40, 20}}, QColor(255, 0, 0, 60)),
                        layer("curve", wiggle(400, 2.0), Qt::darkGreen, 4.0, 0.5),
                        layer("line", {{40, 100}, {640, 100}}, Qt::magenta, 2.0)}
        << qreal(1.0);
    QTest::addRow("two device pixels per pixel") << QVariantList{layer("curve", wiggle(700, 0.5), Qt::black)} << qreal(2.0);
    // Far more points than columns: filled column by column.
    QTest::addRow("dense curve, translucent") << QVariantList{layer("curve", wiggle(20000, 0.3), Qt::black, 2.5, 0.6)}
                                              << qreal(1.0);
}

void TestCurveRenderer::stripsGiveTheSamePixels()
{
    QFETCH(QVariantList, layers);
    QFETCH(qreal, dpr);
    const CurveScene scene = CurveScene::fromVariant(plot(true), layers);
    // Without this, layers dropped on the way in could leave images that match merely because both
    // lack them.
    QCOMPARE(scene.layers().size(), static_cast<size_t>(layers.size()));
    const QSize size = kSize * dpr;
    // One pass has no cuts and serves as the reference; the other strip counts must match it
    // exactly, antialiased edges at the cuts included.
    const QImage whole = CurveRenderer::render(scene, size, dpr, 1);
    for (const int strips : {2, 3, 6}) {
        const QImage cut = CurveRenderer::render(scene, size, dpr, strips);
        QVERIFY2(cut == whole, qPrintable(QStringLiteral("%1 strips differ from one pass").arg(strips)));
    }
}

void TestCurveRenderer::inkStaysInsideThePanel()
{
    // A fat curve running along and beyond the panel's edges: everything
    // outside the rounded panel stays transparent.
    const QList<QPointF> edge{{0, 5}, {320, 5}, {700, 290}, {0, 290}};
    // The pen reaches 6 px to each side of its line at y = 5, down to y = 11, so pixel row 10 is
    // fully covered while row 9 is cut away by the panel. Pixel (41, 11) is almost 15 px from the
    // corner's centre at (52, 22), beyond the radius of 12.
    const CurveScene scene = CurveScene::fromVariant(plot(), QVariantList{layer("curve", edge, Qt::red, 12.0)});
    const QImage image = CurveRenderer::render(scene, kSize, 1.0, 3);
    QCOMPARE(qAlpha(image.pixel(20, 150)), 0);   // left of the panel
    QCOMPARE(qAlpha(image.pixel(200, 9)), 0);    // above it
    QCOMPARE(qAlpha(image.pixel(41, 11)), 0);    // in the rounded corner
    QCOMPARE(qAlpha(image.pixel(200, 10)), 255); // the pen's lower half, inside the panel
}

void TestCurveRenderer::translucentCurveHasNoDarkerJoins()
{
    // A straight translucent curve of many pieces must be even along its
    // length: overlapping pieces would show where they meet.
    QList<QPointF> straight;
    for (int i = 0; i <= 600; ++i)
        straight.append(QPointF(40.0 + i, 150.0));
    const CurveScene scene = CurveScene::fromVariant(plot(), QVariantList{layer("curve", straight, Qt::blue, 6.0, 0.5)});
    const QImage image = CurveRenderer::render(scene, kSize, 1.0, 4);
    const QRgb first = image.pixel(60, 150);
    // Half opacity gives an alpha near 128. Two layers of ink would reach about 191, outside this
    // band.
    QVERIFY(qAlpha(first) > 100 && qAlpha(first) < 160);
    // The range stays 20 px away from the curve's ends, where the pen's caps and the panel's edge
    // could change the colour.
    for (int x = 60; x < 620; ++x)
        QCOMPARE(image.pixel(x, 150), first);
}

void TestCurveRenderer::unusableLayersAreLeftOut_data()
{
    QTest::addColumn<QVariant>("plot");
    QTest::addColumn<QVariantList>("layers");
    QTest::addColumn<int>("kept");
    const QVariantMap good = layer("curve", {{40, 10}, {100, 100}}, Qt::red);
    // Changing a copied map leaves good itself intact for the rows below.
    QVariantMap unknownKind = good;
    unknownKind.insert("kind", "spline");
    QVariantMap noColor = good;
    noColor.remove("color");
    const QVariantMap onePoint = layer("curve", {{40, 10}}, Qt::red);
    const QVariantMap notFinite = layer("curve", {{40, 10}, {qQNaN(), 100}}, Qt::red);
    QVariantMap numbers = good;
    // Five numbers make the points (40, 10) and (100, 100); the 7 has no partner and is dropped.
    numbers.insert("points", QVariantList{40, 10, 100, 100, 7});
    QTest::addRow("all good") << QVariant(plot()) << QVariantList{good, good} << 2;
    QTest::addRow("unknown kind") << QVariant(plot()) << QVariantList{unknownKind, good} << 1;
    QTest::addRow("no colour") << QVariant(plot()) << QVariantList{noColor} << 0;
    QTest::addRow("one point") << QVariant(plot()) << QVariantList{onePoint} << 0;
    QTest::addRow("not finite") << QVariant(plot()) << QVariantList{notFinite} << 0;
    QTest::addRow("plain numbers, odd one ignored") << QVariant(plot()) << QVariantList{numbers} << 1;
    QTest::addRow("no plot") << QVariant() << QVariantList{good} << 0;
    QTest::addRow("layers not a list") << QVariant(plot()) << QVariantList{QVariant(42)} << 0;
}

void TestCurveRenderer::unusableLayersAreLeftOut()
{
    // The fetched value hides the helper function plot in this scope.
    QFETCH(QVariant, plot);
    QFETCH(QVariantList, layers);
    QFETCH(int, kept);
    const CurveScene scene = CurveScene::fromVariant(plot, layers);
    QCOMPARE(static_cast<int>(scene.layers().size()), kept);
    // The strip count is left to its default. Rendering must work even when no layer is left, and
    // still give an image of the full size.
    const QImage image = CurveRenderer::render(scene, kSize, 1.0);
    QCOMPARE(image.size(), kSize);
}

QTEST_MAIN(TestCurveRenderer)
#include "tst_curverenderer.moc"

/*
 * Tests how a dense curve is reduced to a range of rows per pixel column and drawn from those
 * ranges. Small hand-made curves go to ColumnSpans::of and inked, whose results hold a first
 * column number with parallel top and bottom lists. isDense is tried on synthetic waveforms on
 * both sides of its threshold. The last test draws such waveforms through CurveScene and
 * CurveRenderer and compares them with plainly stroked ones, tolerating small differences.
 */
#include "charts/columnspans.h"
#include "charts/curverenderer.h"
#include "charts/curvescene.h"

#include <QByteArray>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <limits>
#include <random>

class TestColumnSpans : public QObject
{
    Q_OBJECT

private slots:
    void rowsOfEachColumn_data();
    void rowsOfEachColumn();
    void penReachesNeighbours();
    void onlyDenseCurvesAreFilled_data();
    void onlyDenseCurvesAreFilled();
    void drawingLooksLikeTheStrokedCurve_data();
    void drawingLooksLikeTheStrokedCurve();
};

namespace {

// Marks a column without ink: top is +infinity and bottom -infinity, so a real row wins any min or
// max taken with them.
constexpr double kMissed = std::numeric_limits<double>::infinity();

// A sung tone with noise, as a waveform chart maps it: `count` samples
// across `width` pixels from x = `left`, around the middle of a 300 px panel.
QPolygonF waveform(int count, double left, double width, unsigned seed)
{
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0.0, 6.0);
    QPolygonF points;
    points.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Dividing by count rather than count - 1 spaces the samples exactly width / count apart;
        // the last one stops that far short of the right end.
        const double t = static_cast<double>(i) / count;
        const double envelope = 0.2 + 0.8 * std::sin(M_PI * t);
        points.append(QPointF(left + width * t, 150.0 + 100.0 * envelope * std::sin(2 * M_PI * 1960.0 * t)
                                                    + noise(random)));
    }
    return points;
}

QByteArray packed(const QPolygonF &points)
{
    // Copies the points' memory as it lies, x, y pairs of doubles where qreal is double. The byte
    // array owns its copy and may outlive the polygon.
    return QByteArray(reinterpret_cast<const char *>(points.constData()),
                      static_cast<qsizetype>(points.size() * sizeof(QPointF)));
}

} // namespace

void TestColumnSpans::rowsOfEachColumn_data()
{
    QTest::addColumn<QPolygonF>("points");
    QTest::addColumn<double>("columnWidth");
    QTest::addColumn<long>("first");
    QTest::addColumn<QList<double>>("top");
    QTest::addColumn<QList<double>>("bottom");
    QTest::addRow("within one column") << QPolygonF{{0.2, 5}, {0.8, 9}} << 1.0 << 0L << QList<double>{5}
                                       << QList<double>{9};
    QTest::addRow("zigzag within one column") << QPolygonF{{0.1, 5}, {0.2, 9}, {0.3, 1}, {0.9, 4}} << 1.0 << 0L
                                              << QList<double>{1} << QList<double>{9};
    // Rising 2 rows a pixel: each column holds the rows of its stretch.
    QTest::addRow("segment across columns") << QPolygonF{{0.5, 0}, {2.5, 4}} << 1.0 << 0L
                                            << QList<double>{0, 1, 3} << QList<double>{1, 3, 4};
    QTest::addRow("drawn backwards") << QPolygonF{{2.5, 4}, {0.5, 0}} << 1.0 << 0L << QList<double>{0, 1, 3}
                                     << QList<double>{1, 3, 4};
    // Column numbers round down: x = -1.5 belongs to column -2, where cutting towards zero would
    // give -1. The line crosses x = -1 at row 3, the border both columns share.
    QTest::addRow("left of zero") << QPolygonF{{-1.5, 2}, {-0.5, 4}} << 1.0 << -2L << QList<double>{2, 3}
                                  << QList<double>{3, 4};
    // Column 0 ends at x = 0.5. The segment from 0.4 to 0.6 crosses there at row 2.5, inside the
    // rows both columns already hold, so the points alone set 1-9 and 2-4.
    QTest::addRow("half-pixel columns") << QPolygonF{{0.1, 5}, {0.2, 9}, {0.4, 1}, {0.6, 4}, {0.9, 2}} << 0.5 << 0L
                                        << QList<double>{1, 2} << QList<double>{9, 4};
    // No point falls in column 1, yet it gets the rows of the segment crossing it. That segment
    // rises 6 rows over 1.6 px, 3.75 a pixel, so it is at 1 + 0.1 * 3.75 = 1.375 for x = 1 and at
    // 5.125 for x = 2.
    QTest::addRow("a column passed over") << QPolygonF{{0.5, 1}, {0.9, 1}, {2.5, 7}, {2.7, 7}} << 1.0 << 0L
                                          << QList<double>{1, 1.375, 5.125} << QList<double>{1.375, 5.125, 7};
}

void TestColumnSpans::rowsOfEachColumn()
{
    QFETCH(QPolygonF, points);
    QFETCH(double, columnWidth);
    QFETCH(long, first);
    QFETCH(QList<double>, top);
    QFETCH(QList<double>, bottom);
    const ColumnSpans::Spans spans = ColumnSpans::of(points, columnWidth);
    QCOMPARE(spans.first, first);
    QCOMPARE(QList<double>(spans.top.begin(), spans.top.end()), top);
    QCOMPARE(QList<double>(spans.bottom.begin(), spans.bottom.end()), bottom);
}

void TestColumnSpans::penReachesNeighbours()
{
    // One column's rows 10-20 under a pen of radius 1.25: the column itself
    // gains the radius above and below, its neighbours the height of the
    // pen's circle one column over (0.75), columns two over nothing.
    ColumnSpans::Spans spans;
    spans.first = 5;
    spans.top = {10};
    spans.bottom = {20};
    const ColumnSpans::Spans ink = ColumnSpans::inked(spans, 1.25);
    // The result reaches two columns to either side, so it starts at 5 - 2 = 3 and has five
    // entries. The outermost are kept although they hold no ink.
    QCOMPARE(ink.first, 3L);
    QCOMPARE(QList<double>(ink.top.begin(), ink.top.end()), (QList<double>{kMissed, 9.25, 8.75, 9.25, kMissed}));
    QCOMPARE(QList<double>(ink.bottom.begin(), ink.bottom.end()),
             (QList<double>{-kMissed, 20.75, 21.25, 20.75, -kMissed}));
}

void TestColumnSpans::onlyDenseCurvesAreFilled_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<double>("columnWidth");
    QTest::addColumn<bool>("dense");
    // Over 1,200 px: a 10 s waveform, a 10 s pitch track, a waveform on a
    // screen of two device pixels per pixel.
    QTest::addRow("waveform") << 80000 << 1.0 << true;
    QTest::addRow("pitch track") << 2500 << 1.0 << false;
    // Over 1199 px, 4796 samples are exactly 4 a column and must not count as dense, while 5995
    // are 5 and must.
    QTest::addRow("four points a column") << 4796 << 1.0 << false;
    QTest::addRow("five points a column") << 5995 << 1.0 << true;
    QTest::addRow("waveform, half-pixel columns") << 80000 << 0.5 << true;
}

void TestColumnSpans::onlyDenseCurvesAreFilled()
{
    QFETCH(int, samples);
    QFETCH(double, columnWidth);
    QFETCH(bool, dense);
    QCOMPARE(ColumnSpans::isDense(waveform(samples, 40.0, 1199.0, 3), columnWidth), dense);
}

void TestColumnSpans::drawingLooksLikeTheStrokedCurve_data()
{
    QTest::addColumn<int>("samples");
    QTest::addColumn<double>("penWidth");
    QTest::addColumn<qreal>("dpr");
    QTest::addRow("waveform, default pen") << 80000 << 2.5 << qreal(1.0);
    // A pen under two device pixels is stroked: filling would close the
    // gaps it leaves between the swings.
    QTest::addRow("waveform, thin pen") << 80000 << 1.0 << qreal(1.0);
    QTest::addRow("waveform, UMP's pen") << 80000 << 5.0 << qreal(1.0);
    QTest::addRow("waveform, two device pixels per pixel") << 80000 << 2.5 << qreal(2.0);
    QTest::addRow("waveform of 30 s") << 240000 << 2.5 << qreal(1.0);
}

void TestColumnSpans::drawingLooksLikeTheStrokedCurve()
{
    QFETCH(int, samples);
    QFETCH(double, penWidth);
    QFETCH(qreal, dpr);
    const QSize size = QSize(1280, 300) * dpr;
    const QPolygonF points = waveform(samples, 40.0, 1200.0, 11);
    const QVariantMap plot{{"x", 40.0}, {"y", 10.0}, {"width", 1200.0}, {"height", 280.0}, {"radius", 0.0}};
    const QVariantList layers{QVariantMap{{"kind", "curve"}, {"points", packed(points)}, {"color", QColor(Qt::black)},
                                          {"width", penWidth}}};
    // One strip, so the comparison concerns the way of drawing and not the cutting.
    const QImage drawn = CurveRenderer::render(CurveScene::fromVariant(plot, layers), size, dpr, 1);

    // The whole curve, every sample stroked with the chart's pen.
    QImage whole(size, QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels are read.
        QPainter painter(&whole);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.scale(dpr, dpr);
        // Set after the scale, so the rectangle is in logical pixels and matches the plot given to
        // the renderer.
        painter.setClipRect(QRectF(40, 10, 1200, 280));
        painter.setPen(QPen(Qt::black, penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // Neighbouring pieces share a point: a piece takes up to kPiecePoints + 1 points while
        // start advances by kPiecePoints, so no segment is lost between them. The last piece takes
        // what is left, at least two points.
        for (qsizetype start = 0; start + 1 < points.size(); start += CurveRenderer::kPiecePoints)
            painter.drawPolyline(points.constData() + start,
                                 static_cast<int>(std::min<qsizetype>(CurveRenderer::kPiecePoints + 1,
                                                                      points.size() - start)));
    }

    // As the eye takes it in: the ink of each pixel's 3 x 3 neighbourhood
    // the same but for a few rim pixels, and as much ink in all.
    double wholeInk = 0;
    double drawnInk = 0;
    qint64 inked = 0;
    qint64 differing = 0;
    // The outermost pixels are skipped because the 3 x 3 sums read one pixel to each side.
    for (int y = 1; y + 1 < size.height(); ++y) {
        for (int x = 1; x + 1 < size.width(); ++x) {
            int around[2] = {0, 0};
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    around[0] += qAlpha(whole.pixel(x + dx, y + dy));
                    around[1] += qAlpha(drawn.pixel(x + dx, y + dy));
                }
            }
            wholeInk += qAlpha(whole.pixel(x, y));
            drawnInk += qAlpha(drawn.pixel(x, y));
            if (around[0] > 0 || around[1] > 0)
                ++inked;
            // The sums span nine pixels, so the limit of 576 is an average alpha difference of 64
            // out of 255.
            if (std::abs(around[0] - around[1]) > 9 * 64)
                ++differing;
        }
    }
    QVERIFY(wholeInk > 0);
    QVERIFY2(std::abs(drawnInk / wholeInk - 1.0) < 0.01, qPrintable(QString::number(drawnInk / wholeInk)));
    // One pixel in 200 may differ: 10000 inked pixels allow 50.
    QVERIFY2(differing <= inked / 200,
             qPrintable(QStringLiteral("%1 of %2 inked pixels differ").arg(differing).arg(inked)));
}

QTEST_MAIN(TestColumnSpans)
#include "tst_columnspans.moc"

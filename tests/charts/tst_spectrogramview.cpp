/*
 * Drives SpectrogramView in a real window and checks its figures, its labels and the pixels it
 * paints. Helpers turn frames into the three forms setMatrix is given here: nested lists, raw
 * float bytes and a list of floats. A Stage owns the window and hands out the view; tests set
 * options and data on the view, then read its values or grab the window and compare pixels at
 * places taken from plotRect with ColorMap colours.
 */
#include "charts/colormap.h"
#include "charts/spectrogramview.h"

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

using Frames = QList<QList<double>>;

QVariant asFrameList(const Frames &frames)
{
    QVariantList list;
    for (const auto &frame : frames) {
        QVariantList values;
        for (double v : frame)
            values.append(v);
        // Wrapping the frame in a QVariant keeps it as one element; appending the bare list would
        // join its values onto the outer list and lose the frames.
        list.append(QVariant(values));
    }
    return list;
}

QVariant asPackedBytes(const Frames &frames)
{
    QByteArray bytes;
    for (const auto &frame : frames) {
        for (double v : frame) {
            // Values are stored as 4-byte floats, frame after frame, with no mark between frames.
            // The bin count given to setPackedBins is what tells them apart.
            const float f = static_cast<float>(v);
            bytes.append(reinterpret_cast<const char *>(&f), sizeof f);
        }
    }
    return bytes;
}

QVariant asPackedFloats(const Frames &frames)
{
    QList<float> values;
    for (const auto &frame : frames)
        for (double v : frame)
            values.append(static_cast<float>(v));
    return QVariant::fromValue(values);
}

QRgb schemeColor(double t, ColorMap::Scheme scheme)
{
    // qRgb sets alpha to 255, as the RGB32 images from Stage::grab have it, so whole pixel values
    // can be compared directly.
    const ColorMap::Rgb c = ColorMap::color(t, scheme);
    return qRgb(c.r, c.g, c.b);
}

// A window holding one chart, grabbed through the scene graph.
class Stage
{
public:
    Stage(int width, int height)
    {
        m_window.resize(width, height);
        m_window.setColor(Qt::white);
        // The window's content item is passed as parent; Stage keeps a plain pointer and does not
        // delete the view itself.
        m_view = new SpectrogramView(m_window.contentItem());
        m_view->setSize(QSizeF(width, height));
        m_window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_window));
    }
    SpectrogramView *view() const { return m_view; }
    QImage grab() { return m_window.grabWindow().convertToFormat(QImage::Format_RGB32); }

private:
    QQuickWindow m_window;
    SpectrogramView *m_view = nullptr;
};

} // namespace

class TestSpectrogramView : public QObject
{
    Q_OBJECT

private slots:
    // The graphics API has to be chosen before the first QQuickWindow is made; QTest runs this
    // slot ahead of the tests.
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
    void formsDrawTheSameCells_data();
    void formsDrawTheSameCells();
    void emptyAndBinlessData_data();
    void emptyAndBinlessData();
    void binZeroAtTheBottomWithoutSeams();
    void singleCellFillsThePlot();
    void logScaleFloorsZerosAndNegatives();
    void linearLabelsKeepTheSign();
    void allEqualValuesTakeTheLowestColour();
    void newDataRepaints();
};

void TestSpectrogramView::formsDrawTheSameCells_data()
{
    QTest::addColumn<QString>("form");
    QTest::addRow("packed bytes") << "bytes";
    QTest::addRow("packed floats") << "floats";
}

void TestSpectrogramView::formsDrawTheSameCells()
{
    QFETCH(QString, form);
    Frames frames;
    for (int f = 0; f < 9; ++f) {
        QList<double> frame;
        // Adding 0.01 keeps the values above zero, so none falls to the floor of the log scale,
        // which is in use unless switched off.
        for (int b = 0; b < 6; ++b)
            frame.append(0.01 + std::abs(std::sin(f * 0.7 + b * 1.3)));
        frames.append(frame);
    }
    Stage lists(400, 200);
    lists.view()->setMatrix(asFrameList(frames));
    Stage packed(400, 200);
    // The packed form holds 54 values; 6 bins a frame make that 9 frames.
    packed.view()->setPackedBins(6);
    packed.view()->setMatrix(form == QLatin1String("bytes") ? asPackedBytes(frames) : asPackedFloats(frames));
    QCOMPARE(packed.view()->frameCount(), 9);
    QCOMPARE(packed.view()->binCount(), 6);
    QCOMPARE(packed.view()->minValue(), lists.view()->minValue());
    QCOMPARE(packed.view()->maxValue(), lists.view()->maxValue());
    QCOMPARE(packed.grab(), lists.grab());
}

void TestSpectrogramView::emptyAndBinlessData_data()
{
    QTest::addColumn<QVariant>("matrix");
    QTest::addColumn<int>("packedBins");
    QTest::addColumn<bool>("empty");
    QTest::addRow("null") << QVariant() << 0 << true;
    QTest::addRow("empty list") << QVariant(QVariantList()) << 0 << true;
    QTest::addRow("empty packed") << QVariant(QByteArray()) << 4 << true;
    // Data without usable bins still counts as data: isEmpty is false when the first frame is
    // empty or when packed values come without a bin count.
    QTest::addRow("first frame empty") << asFrameList({{}, {1.0, 2.0}}) << 0 << false;
    QTest::addRow("packed without a bin count") << asPackedFloats({{1.0, 2.0}}) << 0 << false;
    QTest::addRow("not a matrix") << QVariant(QStringLiteral("spectrum")) << 0 << true;
}

void TestSpectrogramView::emptyAndBinlessData()
{
    QFETCH(QVariant, matrix);
    QFETCH(int, packedBins);
    Stage stage(300, 150);
    stage.view()->setPackedBins(packedBins);
    stage.view()->setMatrix(matrix);
    QFETCH(bool, empty);
    QCOMPARE(stage.view()->isEmpty(), empty);
}

void TestSpectrogramView::binZeroAtTheBottomWithoutSeams()
{
    // Odd sizes give cells of fractional width and height: every pixel of the
    // plot must still be a cell colour, and bin 0 must lie at the bottom.
    Stage stage(337, 173);
    SpectrogramView *view = stage.view();
    view->setColorScheme(QStringLiteral("hot"));
    // On the linear scale 0 and 1 are the two ends of the range, so the cells take exactly the
    // black and white of the hot scheme.
    view->setUseLogScale(false);
    Frames frames;
    for (int f = 0; f < 7; ++f) {
        QList<double> frame;
        for (int b = 0; b < 5; ++b)
            frame.append(b == 0 ? 1.0 : 0.0);
        frames.append(frame);
    }
    view->setMatrix(asFrameList(frames));
    const QImage image = stage.grab();
    const QRect plot = view->plotRect().toRect();
    const QRgb top = schemeColor(0.0, ColorMap::Scheme::Hot);
    const QRgb bottom = schemeColor(1.0, ColorMap::Scheme::Hot);
    // toRect rounds the plot's edges to whole pixels, so the outermost ones are left out.
    for (int y = plot.top() + 1; y < plot.bottom(); ++y) {
        for (int x = plot.left() + 1; x < plot.right(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            QVERIFY2(pixel == top || pixel == bottom, qPrintable(QStringLiteral("seam at %1,%2").arg(x).arg(y)));
        }
    }
    QCOMPARE(image.pixel(plot.center().x(), plot.bottom() - 2), bottom);
    // A fifth of the height up is the border between bins 0 and 1. In a plot 150 px high that is
    // 30 rows, and two more land in bin 1.
    QCOMPARE(image.pixel(plot.center().x(), plot.bottom() - plot.height() / 5 - 2), top);
    QCOMPARE(image.pixel(plot.center().x(), plot.top() + 2), top);
}

void TestSpectrogramView::singleCellFillsThePlot()
{
    Stage stage(300, 150);
    stage.view()->setMatrix(asFrameList({{0.5}}));
    QCOMPARE(stage.view()->frameCount(), 1);
    QCOMPARE(stage.view()->binCount(), 1);
    const QImage image = stage.grab();
    const QRect plot = stage.view()->plotRect().toRect();
    // With a single value the lowest and highest are equal, and the cell takes the colour for 0,
    // not for 0.5.
    const QRgb cell = schemeColor(0.0, ColorMap::Scheme::Viridis);
    for (const QPoint p : {plot.topLeft() + QPoint(2, 1), plot.topRight() + QPoint(-1, 1), plot.bottomRight() - QPoint(1, 2),
                           plot.center()})
        QCOMPARE(image.pixel(p), cell);
}

void TestSpectrogramView::logScaleFloorsZerosAndNegatives()
{
    Stage stage(300, 150);
    SpectrogramView *view = stage.view();
    view->setMatrix(asFrameList({{0.0, -4.0}, {2500.0, 1.0}}));
    // Zero and -4 have no logarithm and count as 1e-10, whose log10 is -10.
    QCOMPARE(view->minValue(), -10.0);
    QCOMPARE(view->scaleLabel(view->minValue()), QStringLiteral("1.0e-10"));
    // scaleLabel takes a value on the scale in use: here log10(2500), about 3.398, is turned back
    // into 2500 for the text.
    QCOMPARE(view->scaleLabel(view->maxValue()), QStringLiteral("2.5e+3"));
    QCOMPARE(view->scaleLabel(std::log10(0.05)), QStringLiteral("5.0e-2"));
}

void TestSpectrogramView::linearLabelsKeepTheSign()
{
    Stage stage(300, 150);
    SpectrogramView *view = stage.view();
    view->setUseLogScale(false);
    view->setMatrix(asFrameList({{-2.04, 0.5}, {3.26, 1.0}}));
    // Without the log scale the value itself is printed, rounded to one decimal: -2.04 gives -2.0
    // and 3.26 gives 3.3.
    QCOMPARE(view->scaleLabel(view->minValue()), QStringLiteral("-2.0"));
    QCOMPARE(view->scaleLabel(view->maxValue()), QStringLiteral("3.3"));
}

void TestSpectrogramView::allEqualValuesTakeTheLowestColour()
{
    Stage stage(300, 150);
    stage.view()->setColorScheme(QStringLiteral("Plasma")); // unlisted spelling: viridis
    stage.view()->setMatrix(asFrameList({{0.3, 0.3}, {0.3, 0.3}}));
    // The range has no width, so (value - min) / (max - min) would be 0 / 0; the cells must still
    // get the colour for 0.
    QCOMPARE(stage.view()->minValue(), stage.view()->maxValue());
    const QImage image = stage.grab();
    QCOMPARE(image.pixel(stage.view()->plotRect().center().toPoint()), schemeColor(0.0, ColorMap::Scheme::Viridis));
}

void TestSpectrogramView::newDataRepaints()
{
    Stage stage(300, 150);
    stage.view()->setColorScheme(QStringLiteral("cool"));
    stage.view()->setUseLogScale(false);
    stage.view()->setMatrix(asFrameList({{0.0, 1.0}}));
    // One frame of two bins fills the plot as two halves with bin 0 below, so a point 20 px under
    // the centre lies in bin 0.
    const QPoint lowCell = (stage.view()->plotRect().center() + QPointF(0, 20)).toPoint();
    QCOMPARE(stage.grab().pixel(lowCell), schemeColor(0.0, ColorMap::Scheme::Cool));
    // The range stays 0 to 1 and just the two cells swap, so a picture kept from the first grab
    // would still show cyan where magenta is expected.
    stage.view()->setMatrix(asFrameList({{1.0, 0.0}}));
    QCOMPARE(stage.grab().pixel(lowCell), schemeColor(1.0, ColorMap::Scheme::Cool));
}

QTEST_MAIN(TestSpectrogramView)
#include "tst_spectrogramview.moc"

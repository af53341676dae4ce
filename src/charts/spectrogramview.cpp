/*
 * Draws a matrix as a heat map in two stages, so that repainting stays cheap. Whatever changes the
 * cells' colours (matrix, bin count, scale or scheme) ends in rebuildImage, which finds the
 * extremes, colours one pixel per cell into m_cells and announces imageChanged. Axis and text
 * colours and the item's size only ask for a repaint. paint then stretches m_cells into plotRect
 * and adds the axes and the colour bar, whose labels come from the m_min and m_max left by the
 * last rebuild.
 */
#include "spectrogramview.h"

#include "log/qtlog.h"

#include <QFont>
#include <QLocale>
#include <QPainter>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

namespace {

// Layout of the chart in item pixels.
constexpr double kLeftMargin = 50.0;
constexpr double kRightMargin = 80.0;
constexpr double kTopPadding = 10.0;
constexpr double kBottomPadding = 30.0;
// Bar and labels share the right margin of 80. In an item 600 wide the plot ends at 520, the bar
// covers 530 to 560 and its labels start at 565.
constexpr double kBarOffset = 70.0; // colour bar's left edge, from the right
constexpr double kBarWidth = 30.0;
constexpr int kBarSteps = 100;
// Keeps the logarithm finite: zero and negative values are raised to this floor and come out as
// -10.
constexpr double kLogFloor = 1e-10;
// Also the length of the buffer each block keeps on its stack in rebuildImage.
constexpr int kFrameBlock = 64; // frames coloured together

// Sized in pixels, not points, so that the text keeps its proportion to the margins above on every
// screen.
QFont chartFont(int pixelSize)
{
    QFont font(QStringLiteral("sans-serif"));
    font.setPixelSize(pixelSize);
    return font;
}

QString shortest(double v)
{
    return QString::number(v, 'g', QLocale::FloatingPointShortest);
}

// Draws text with its horizontal anchor (left, centre or right) at x and its
// vertical anchor (top or centre) at y.
void drawAnchored(QPainter *painter, double x, double y, const QString &text, Qt::Alignment align)
{
    // Measured with the painter's current font, so callers set the font before they call.
    const QFontMetricsF metrics(painter->font());
    const double w = metrics.horizontalAdvance(text);
    const double h = metrics.height();
    double left = x;
    if (align & Qt::AlignHCenter)
        left = x - w / 2.0;
    else if (align & Qt::AlignRight)
        left = x - w;
    const double top = (align & Qt::AlignTop) ? y : y - h / 2.0;
    painter->drawText(QRectF(left, top, w, h), Qt::AlignCenter, text);
}

} // namespace

SpectrogramView::SpectrogramView(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setImplicitSize(600, 300);
    setAntialiasing(true);
}

// There is no test for an equal value: setting the same object again is a way to have its changed
// contents read. m_matrixObject must be set before reloadMatrix, because liveMatrix consults it.
void SpectrogramView::setMatrix(const QVariant &matrix)
{
    m_matrixValue = matrix;
    m_matrixObject = matrix.metaType().flags().testFlag(QMetaType::PointerToQObject) ? matrix.value<QObject *>()
                                                                                      : nullptr;
    reloadMatrix();
    emit matrixChanged();
}

// The bin count decides how packed values are cut into frames, so the matrix is read again from
// the source value, not just recoloured.
void SpectrogramView::setPackedBins(int bins)
{
    if (bins == m_packedBins)
        return;
    m_packedBins = bins;
    reloadMatrix();
    emit packedBinsChanged();
}

void SpectrogramView::setUseLogScale(bool on)
{
    if (on == m_useLogScale)
        return;
    // m_matrix holds the values before any logarithm, so a change of scale needs no new reading of
    // the source.
    m_useLogScale = on;
    rebuildImage();
    emit useLogScaleChanged();
}

void SpectrogramView::setColorScheme(const QString &scheme)
{
    if (scheme == m_colorScheme)
        return;
    m_colorScheme = scheme;
    rebuildImage();
    emit colorSchemeChanged();
}

void SpectrogramView::setAxisColor(const QColor &color)
{
    if (color == m_axisColor)
        return;
    m_axisColor = color;
    update();
    emit axisColorChanged();
}

void SpectrogramView::setTextColor(const QColor &color)
{
    if (color == m_textColor)
        return;
    m_textColor = color;
    update();
    emit textColorChanged();
}

// Width or height turns negative in an item smaller than its margins (less than 130 wide or 40
// high); paint checks for this before it draws the cells.
QRectF SpectrogramView::plotRect() const
{
    return {kLeftMargin, kTopPadding, width() - kLeftMargin - kRightMargin, height() - kTopPadding - kBottomPadding};
}

QColor SpectrogramView::colorAt(double t, const QString &scheme) const
{
    const ColorMap::Rgb c = ColorMap::color(t, ColorMap::schemeFromName(scheme.toStdString()));
    return QColor(c.r, c.g, c.b);
}

// On the log scale the extreme is already a base 10 logarithm and is raised back to a plain value
// first.
QString SpectrogramView::scaleLabel(double extreme) const
{
    if (!m_useLogScale)
        return QString::number(extreme, 'f', 1);
    // Written as a script's toExponential(1) writes it: no padding of the exponent.
    const QString text = QString::number(std::max(std::pow(10.0, extreme), kLogFloor), 'e', 1);
    // Qt pads the exponent to two digits: for 2500 the text is "2.5e+03", which is split into
    // "2.5", "+" and "03"; the conversion to int drops the zero and gives "2.5e+3".
    const qsizetype e = text.indexOf(u'e');
    const QString sign = text.mid(e + 1, 1);
    const QString exponent = QString::number(text.mid(e + 2).toInt());
    return text.left(e) + u'e' + sign + exponent;
}

// The variant keeps its raw pointer after the object is deleted, whereas the QPointer turns null.
// A pointer in the one and null in the other therefore means a dangling object, which must not be
// passed on.
QVariant SpectrogramView::liveMatrix() const
{
    const bool heldObject = m_matrixValue.metaType().flags().testFlag(QMetaType::PointerToQObject)
        && m_matrixValue.value<QObject *>() != nullptr;
    return heldObject && m_matrixObject.isNull() ? QVariant() : m_matrixValue;
}

void SpectrogramView::reloadMatrix()
{
    m_matrix = SpectrumMatrix::fromVariant(liveMatrix(), m_packedBins);
    rebuildImage();
}

double SpectrogramView::scaled(float value) const
{
    return m_useLogScale ? std::log10(std::max(static_cast<double>(value), kLogFloor)) : static_cast<double>(value);
}

void SpectrogramView::rebuildImage()
{
    const int frames = m_matrix.frameCount();
    const int bins = m_matrix.binCount();
    m_min = 0.0;
    m_max = 0.0;
    if (frames > 0 && bins > 0) {
        // Starting from reversed infinities, lo stays above hi only if no finite value turns up;
        // both then become 0.
        double lo = std::numeric_limits<double>::infinity();
        double hi = -lo;
        for (int f = 0; f < frames; ++f) {
            for (int b = 0; b < bins; ++b) {
                const float v = m_matrix.value(f, b);
                if (std::isfinite(v)) {
                    lo = std::min(lo, static_cast<double>(v));
                    hi = std::max(hi, static_cast<double>(v));
                }
            }
        }
        if (lo > hi)
            lo = hi = 0.0;
        // The logarithm never reverses the order of values, so scaling the two extremes is enough.
        // Values from 0 to 100 give -10 and 2 on the log scale, a span of 12, and a value of 1
        // lands at (0 + 10) / 12, about 0.83.
        m_min = scaled(static_cast<float>(lo));
        m_max = scaled(static_cast<float>(hi));
        QLOG_DEBUG << QStringLiteral("Spectrogram - Frames: %1, Bins: %2").arg(frames).arg(bins);
        QLOG_DEBUG << QStringLiteral("Spectrogram - MinVal: %1, MaxVal: %2").arg(shortest(m_min), shortest(m_max));

        // When all finite values are equal the span would be 0; dividing by 1 instead puts every
        // cell at t = 0.
        const double span = (m_max - m_min) == 0.0 ? 1.0 : m_max - m_min;
        const ColorMap::Scheme scheme = ColorMap::schemeFromName(m_colorScheme.toStdString());
        // Image x is the frame, image y the bin counted from the top, so that
        // bin 0 lies at the bottom.
        // A new scheme or scale on the same matrix colours the cells anew in
        // the image they already have.
        if (m_cells.width() != frames || m_cells.height() != bins)
            m_cells = QImage(frames, bins, QImage::Format_RGB32);
        // Blocks of frames: the block's slice of the matrix stays in the cache
        // while its bins are visited, each bin's colours are made in one run,
        // and the blocks (distinct columns of the image) are coloured on
        // several threads.
        uchar *const pixels = m_cells.bits();
        const qsizetype stride = m_cells.bytesPerLine();
        QList<int> blocks;
        // 150 frames give blocks starting at 0, 64 and 128, the last with 22 frames.
        for (int first = 0; first < frames; first += kFrameBlock)
            blocks.append(first);
        // The call returns only when all blocks are done, so the lambda may capture locals by
        // reference and no repaint is requested for a half coloured image.
        QtConcurrent::blockingMap(blocks, [&](int first) {
            const int count = std::min(kFrameBlock, frames - first);
            std::array<double, kFrameBlock> t{};
            for (int b = 0; b < bins; ++b) {
                for (int i = 0; i < count; ++i) {
                    const float v = m_matrix.value(first + i, b);
                    // NaN and infinite cells were left out of the extremes and take the colour of
                    // the lowest value.
                    t[i] = std::isfinite(v) ? (scaled(v) - m_min) / span : 0.0;
                }
                // The stride counts bytes, so it is applied before the cast, while first counts
                // pixels and is added after it. With 4 bins, bin 0 goes to row 3.
                auto *line = reinterpret_cast<std::uint32_t *>(pixels + (bins - 1 - b) * stride) + first;
                ColorMap::fillArgb(std::span(t.data(), count), scheme, std::span(line, count));
            }
        });
    } else {
        // A null image makes paint leave out the axes and the colour bar as well.
        m_cells = QImage();
    }
    update();
    emit imageChanged();
}

void SpectrogramView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // A mere move changes neither the layout nor the picture.
    if (newGeometry.size() != oldGeometry.size()) {
        update();
        emit plotRectChanged();
    }
}

void SpectrogramView::paint(QPainter *painter)
{
    if (m_cells.isNull())
        return;
    const QRectF plot = plotRect();
    if (plot.width() > 0 && plot.height() > 0) {
        // Smoothing would blend neighbouring cells into each other when the image is enlarged.
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter->drawImage(plot, m_cells);
    }
    drawAxes(painter);
    drawColorBar(painter);
}

void SpectrogramView::drawAxes(QPainter *painter) const
{
    const double w = width();
    const double h = height();
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(m_axisColor, 1));
    painter->drawLine(QPointF(kLeftMargin, kTopPadding), QPointF(kLeftMargin, h - kBottomPadding));
    painter->drawLine(QPointF(kLeftMargin, h - kBottomPadding), QPointF(w - kRightMargin, h - kBottomPadding));

    painter->setRenderHint(QPainter::TextAntialiasing, true);
    painter->setPen(m_textColor);
    painter->setFont(chartFont(10));
    const Qt::Alignment rightMiddle = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment centreTop = Qt::AlignHCenter | Qt::AlignTop;
    drawAnchored(painter, kLeftMargin - 5, h - kBottomPadding, QStringLiteral("0"), rightMiddle);
    drawAnchored(painter, kLeftMargin - 5, kTopPadding, QString::number(binCount()), rightMiddle);
    drawAnchored(painter, kLeftMargin, h - kBottomPadding + 5, QStringLiteral("0"), centreTop);
    drawAnchored(painter, w - kRightMargin, h - kBottomPadding + 5, QString::number(frameCount()), centreTop);
    drawAnchored(painter, (kLeftMargin + w - kRightMargin) / 2.0, h - 10, QStringLiteral("Time (Frames)"), centreTop);

    // The origin moves to the title's centre before the turn, so the text is anchored at 0, 0 and
    // reads from bottom to top.
    painter->save();
    painter->translate(15, h / 2.0);
    painter->rotate(-90);
    drawAnchored(painter, 0, 0, QStringLiteral("Frequency Bins"), Qt::AlignHCenter | Qt::AlignVCenter);
    painter->restore();
}

void SpectrogramView::drawColorBar(QPainter *painter) const
{
    const double x = width() - kBarOffset;
    const double y = kTopPadding;
    const double h = height() - kTopPadding - kBottomPadding;
    const double step = h / kBarSteps;
    painter->setRenderHint(QPainter::Antialiasing, false);
    for (int i = 0; i < kBarSteps; ++i) {
        const QColor color = colorAt(static_cast<double>(i) / kBarSteps, m_colorScheme);
        // Steps are stacked from the bottom up. Each reaches down over the one painted before it,
        // which closes the seams that fractional edges would leave: a bar 260 high has steps of
        // 2.6, drawn 4 high.
        painter->fillRect(QRectF(x, y + h - (i + 1) * step, kBarWidth, std::ceil(step) + 1), color);
    }
    painter->setPen(QPen(m_axisColor, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(x, y, kBarWidth, h));

    painter->setPen(m_textColor);
    painter->setFont(chartFont(9));
    drawAnchored(painter, x + 35, y, scaleLabel(m_max), Qt::AlignLeft | Qt::AlignVCenter);
    drawAnchored(painter, x + 35, y + h, scaleLabel(m_min), Qt::AlignLeft | Qt::AlignVCenter);
}

#include "curverenderer.h"

#include "columnspans.h"

#include <QPainter>
#include <QThread>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <numeric>

namespace {

// Strips narrower than this cost more in per-strip set-up than they save.
constexpr int kMinStripWidth = 96; // [device px]

int stripCount(int requested, int width)
{
    const int wanted = requested > 0 ? requested : QThread::idealThreadCount();
    return std::clamp(std::min(wanted, width / kMinStripWidth), 1, 16);
}

} // namespace

QImage CurveRenderer::render(const CurveScene &scene, QSize size, qreal dpr, int strips)
{
    QImage image;
    renderInto(&image, scene, size, dpr, strips);
    return image;
}

void CurveRenderer::renderInto(QImage *target, const CurveScene &scene, QSize size, qreal dpr, int strips)
{
    if (target->size() != size || target->format() != QImage::Format_ARGB32_Premultiplied)
        *target = QImage(size, QImage::Format_ARGB32_Premultiplied);
    QImage &image = *target;
    if (image.isNull())
        return;
    image.setDevicePixelRatio(1.0);
    image.fill(Qt::transparent);
    if (scene.isEmpty())
        return;
    const int count = stripCount(strips, size.width());
    const int width = size.width();
    QList<int> indices(count);
    std::iota(indices.begin(), indices.end(), 0);
    // The pool's threads sleep between charts (no spinning workers), and a
    // strip that no pool thread has taken yet is drawn by the waiting thread.
    QtConcurrent::blockingMap(indices, [&](int s) {
        drawStrip(scene, &image, width * s / count, width * (s + 1) / count, dpr);
    });
    image.setDevicePixelRatio(dpr);
}

void CurveRenderer::drawStrip(const CurveScene &scene, QImage *image, int x0, int x1, qreal dpr)
{
    // A view of the strip's columns of the shared image: the strips never
    // write to the same pixels, so they need no locking.
    QImage strip(image->bits() + static_cast<qsizetype>(x0) * 4, x1 - x0, image->height(), image->bytesPerLine(),
                 image->format());
    QPainter painter(&strip);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.translate(-x0, 0);
    painter.scale(dpr, dpr);
    const double left = x0 / dpr;
    const double right = x1 / dpr;

    painter.setClipPath(scene.clipPath());
    for (const CurveScene::Layer &layer : scene.layers()) {
        switch (layer.kind) {
        case CurveScene::Layer::Kind::Fill:
            painter.setPen(Qt::NoPen);
            painter.setBrush(layer.color);
            painter.drawPolygon(layer.points, Qt::WindingFill);
            break;
        case CurveScene::Layer::Kind::Line:
            painter.setPen(QPen(layer.color, layer.width, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
            painter.setBrush(Qt::NoBrush);
            painter.drawPolyline(layer.points);
            break;
        case CurveScene::Layer::Kind::Curve:
            // A thin pen leaves gaps between a waveform's swings that a fill
            // would close; its stroke is cheap anyway.
            if (layer.width * dpr >= 2.0 && ColumnSpans::isDense(layer.points, 1.0 / dpr))
                fillSpans(&painter, layer, left, right, 1.0 / dpr);
            else
                strokeCurve(&painter, layer, left, right);
            break;
        }
    }
    painter.setClipping(false);
    if (scene.outlineColor().isValid()) {
        painter.setPen(QPen(scene.outlineColor(), 1.0));
        painter.setBrush(Qt::NoBrush);
        const QRectF plot = scene.plotRect();
        painter.drawRoundedRect(plot.adjusted(0.5, 0.5, -0.5, -0.5), scene.radius(), scene.radius());
    }
}

void CurveRenderer::strokeCurve(QPainter *painter, const CurveScene::Layer &layer, double left, double right)
{
    const QPolygonF &points = layer.points;
    const double reach = layer.width / 2.0 + 2.0; // half the pen and the antialiased rim
    auto strokePieces = [&](QPainter *target) {
        target->setPen(QPen(layer.color, layer.width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        target->setBrush(Qt::NoBrush);
        for (qsizetype start = 0; start + 1 < points.size(); start += kPiecePoints) {
            const qsizetype n = std::min<qsizetype>(kPiecePoints + 1, points.size() - start);
            const auto [lo, hi] = std::minmax_element(points.cbegin() + start, points.cbegin() + start + n,
                                                      [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
            if (hi->x() + reach < left || lo->x() - reach > right)
                continue;
            target->drawPolyline(points.constData() + start, static_cast<int>(n));
        }
    };
    if (layer.opacity >= 1.0) {
        strokePieces(painter);
        return;
    }
    // A translucent curve is drawn whole into a layer of its own and laid on
    // with its opacity, so the round ends where its pieces meet do not show
    // as darker dots.
    const QImage *device = static_cast<const QImage *>(painter->device());
    QImage scratch(device->size(), QImage::Format_ARGB32_Premultiplied);
    scratch.fill(Qt::transparent);
    {
        QPainter layerPainter(&scratch);
        layerPainter.setRenderHint(QPainter::Antialiasing, true);
        layerPainter.setTransform(painter->transform());
        strokePieces(&layerPainter);
    }
    painter->save();
    painter->resetTransform();
    painter->setOpacity(layer.opacity);
    painter->drawImage(0, 0, scratch);
    painter->restore();
}

void CurveRenderer::fillSpans(QPainter *painter, const CurveScene::Layer &layer, double left, double right,
                              double columnWidth)
{
    const ColumnSpans::Spans ink =
        ColumnSpans::inked(ColumnSpans::of(layer.points, columnWidth), layer.width / 2.0);
    painter->save();
    // Columns never overlap, so a translucent curve is even without a layer.
    painter->setOpacity(layer.opacity);
    for (std::size_t k = 0; k < ink.top.size(); ++k) {
        const double x = static_cast<double>(ink.first + static_cast<long>(k)) * columnWidth;
        if (ink.top[k] > ink.bottom[k] || x + columnWidth < left || x > right)
            continue;
        painter->fillRect(QRectF(x, ink.top[k], columnWidth, ink.bottom[k] - ink.top[k]), layer.color);
    }
    painter->restore();
}

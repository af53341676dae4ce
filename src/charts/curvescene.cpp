/*
 * Turns a script's loosely typed description of a plot into a CurveScene that can be drawn without
 * checking it again. fromVariant reads the panel first and gives up on the whole scene if that is
 * unusable; it then hands each list entry to layerFrom, which takes its points from pointsOf. A
 * bad layer is dropped alone, and the rest keep their list order, which is the order they are
 * painted in.
 */
#include "curvescene.h"

#include <QByteArray>

#include <algorithm>
#include <cmath>
#include <cstring>

QPainterPath CurveScene::clipPath() const
{
    QPainterPath path;
    path.addRoundedRect(m_plot, m_radius, m_radius);
    return path;
}

QPolygonF CurveScene::pointsOf(const QVariant &value)
{
    QPolygonF points;
    if (value.metaType() == QMetaType::fromType<QByteArray>()) {
        const QByteArray bytes = value.toByteArray();
        // The division drops an incomplete pair at the end: 40 bytes make two points and the last
        // 8 bytes are ignored.
        const qsizetype count = bytes.size() / static_cast<qsizetype>(2 * sizeof(double));
        points.resize(count);
        // QPointF is two doubles, x then y: the packed pairs are its layout.
        static_assert(sizeof(QPointF) == 2 * sizeof(double));
        std::memcpy(static_cast<void *>(points.data()), bytes.constData(), static_cast<size_t>(count) * sizeof(QPointF));
        return points;
    }
    const QVariantList numbers = value.toList();
    points.reserve(numbers.size() / 2);
    for (qsizetype i = 0; i + 1 < numbers.size(); i += 2)
        points.append(QPointF(numbers.at(i).toDouble(), numbers.at(i + 1).toDouble()));
    return points;
}

// On false the layer may already be partly filled, so the caller must discard it.
bool CurveScene::layerFrom(const QVariantMap &map, Layer *layer)
{
    const QString kind = map.value(QStringLiteral("kind")).toString();
    if (kind == QLatin1String("fill"))
        layer->kind = Layer::Kind::Fill;
    else if (kind == QLatin1String("curve"))
        layer->kind = Layer::Kind::Curve;
    else if (kind == QLatin1String("line"))
        layer->kind = Layer::Kind::Line;
    else
        return false;
    layer->points = pointsOf(map.value(QStringLiteral("points")));
    layer->color = map.value(QStringLiteral("color")).value<QColor>();
    layer->width = map.value(QStringLiteral("width"), 1.0).toDouble();
    layer->opacity = std::clamp(map.value(QStringLiteral("opacity"), 1.0).toDouble(), 0.0, 1.0);
    // One NaN or infinite coordinate rejects the whole layer rather than leaving a hole in the
    // curve.
    for (const QPointF &p : std::as_const(layer->points))
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()))
            return false;
    const qsizetype least = layer->kind == Layer::Kind::Fill ? 3 : 2;
    return layer->color.isValid() && std::isfinite(layer->width) && layer->points.size() >= least;
}

CurveScene CurveScene::fromVariant(const QVariant &plot, const QVariant &layers)
{
    CurveScene scene;
    const QVariantMap p = plot.toMap();
    scene.m_plot = QRectF(p.value(QStringLiteral("x")).toDouble(), p.value(QStringLiteral("y")).toDouble(),
                          p.value(QStringLiteral("width")).toDouble(), p.value(QStringLiteral("height")).toDouble());
    scene.m_radius = std::max(0.0, p.value(QStringLiteral("radius")).toDouble());
    // A rectangle is valid only with a width and height above zero. The scene returned otherwise
    // has neither layers nor an outline, so isEmpty() holds for it.
    if (!scene.m_plot.isValid())
        return {};
    scene.m_outline = p.value(QStringLiteral("outline")).value<QColor>();
    for (const QVariant &entry : layers.toList()) {
        Layer layer;
        if (layerFrom(entry.toMap(), &layer))
            scene.m_layers.push_back(std::move(layer));
    }
    return scene;
}

/*
 * Keeps a rendered image of the scene and redraws it only when needed. A new scene or item size
 * marks the image stale and requests a paint; paint() then renders once and afterwards just copies
 * the image.
 */
#include "curvelayerview.h"

#include "curverenderer.h"

#include <QPainter>
#include <QQuickWindow>

#include <cmath>

CurveLayerView::CurveLayerView(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
}

void CurveLayerView::setScene(const QVariant &plot, const QVariant &layers)
{
    m_scene = CurveScene::fromVariant(plot, layers);
    m_stale = true;
    update();
    emit sceneChanged();
}

void CurveLayerView::clear()
{
    setScene(QVariant(), QVariant());
}

void CurveLayerView::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        m_stale = true;
        update();
    }
}

void CurveLayerView::paint(QPainter *painter)
{
    if (m_scene.isEmpty())
        return;
    const qreal dpr = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounded up so that a fractional last pixel is still covered.
    const QSize size(static_cast<int>(std::ceil(width() * dpr)), static_cast<int>(std::ceil(height() * dpr)));
    if (size.isEmpty())
        return;
    // The size test also catches a changed pixel ratio, which geometryChange() does not see.
    if (m_stale || m_image.size() != size) {
        CurveRenderer::renderInto(&m_image, m_scene, size, dpr);
        m_stale = false;
    }
    painter->drawImage(QPointF(0, 0), m_image);
}

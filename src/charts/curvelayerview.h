#pragma once

#include "curvescene.h"

#include <QImage>
#include <QQuickPaintedItem>
#include <QVariant>

// The ink of a line chart over its plot panel: shaded area, curves, threshold
// line and the panel's outline (see CurveScene), drawn by CurveRenderer. The
// chart's script paints the panel, guides, axis and cue bands beneath it on
// a Canvas and hands this item the mapped curves at each of its paints.
class CurveLayerView : public QQuickPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(int layerCount READ layerCount NOTIFY sceneChanged FINAL)

public:
    explicit CurveLayerView(QQuickItem *parent = nullptr);

    int layerCount() const { return static_cast<int>(m_scene.layers().size()); }

    // plot and layers as CurveScene::fromVariant reads them.
    Q_INVOKABLE void setScene(const QVariant &plot, const QVariant &layers);
    Q_INVOKABLE void clear();

    void paint(QPainter *painter) override;

signals:
    void sceneChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    CurveScene m_scene;
    // The scene drawn at the size of the last paint, its pixels reused by
    // the next drawing at that size.
    QImage m_image;
    bool m_stale = true;
};

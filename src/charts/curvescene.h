#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QVariant>

#include <vector>

// What a line chart draws over its plot panel, in item pixels: the shaded
// area between two curves, the curves themselves and a threshold line, all
// clipped to the panel's rounded rectangle, and then the panel's outline over
// them. The chart's script maps the data to pixels and hands the result over
// in this form; nothing here knows about data ranges.
class CurveScene
{
public:
    struct Layer
    {
        enum class Kind { Fill, Curve, Line };
        Kind kind = Kind::Curve;
        QPolygonF points;  // [px]
        QColor color;      // alpha included
        double width = 1.0; // stroke width [px]; unused by a fill
        double opacity = 1.0; // of the whole curve, so that its pieces never overlap visibly
    };

    // From the script's description: plot {x, y, width, height, radius},
    // outline {color} (optional), layers [{kind: "fill"|"curve"|"line",
    // points: packed float64 x, y pairs (an ArrayBuffer) or a list of
    // numbers, color, width, opacity}]. Anything unusable is left out.
    static CurveScene fromVariant(const QVariant &plot, const QVariant &layers);

    bool isEmpty() const { return m_layers.empty() && !m_outline.isValid(); }
    QRectF plotRect() const { return m_plot; }
    double radius() const { return m_radius; }
    QPainterPath clipPath() const;
    const std::vector<Layer> &layers() const { return m_layers; }
    // Invalid when no outline is drawn.
    QColor outlineColor() const { return m_outline; }

private:
    static QPolygonF pointsOf(const QVariant &value);
    static bool layerFrom(const QVariantMap &map, Layer *layer);

    QRectF m_plot;
    double m_radius = 0.0;
    QColor m_outline;
    std::vector<Layer> m_layers;
};

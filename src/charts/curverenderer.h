#pragma once

#include "curvescene.h"

#include <QImage>
#include <QSize>

// Draws a curve scene into a transparent image. Antialiased wide strokes are
// the expensive part of a line chart: a curve is stroked in pieces of a few
// dozen points (the stroker's cost grows much faster than the length of one
// long path), and the image is cut into vertical strips that are drawn side
// by side on several threads, each stroking only the pieces that reach into
// it. The strips give the same pixels as one pass over the whole image. A
// curve of more points than the image has columns for (a waveform) is filled
// column by column over the rows its stroke would ink (ColumnSpans).
class CurveRenderer
{
public:
    CurveRenderer() = delete;

    static constexpr int kPiecePoints = 64;

    // size in device pixels; dpr device pixels per item pixel; strips 0
    // chooses by the number of threads available.
    static QImage render(const CurveScene &scene, QSize size, qreal dpr, int strips = 0);
    // render() into `image`, whose pixels are reused when it has the size
    // already: a chart redrawn at the same size allocates nothing.
    static void renderInto(QImage *image, const CurveScene &scene, QSize size, qreal dpr, int strips = 0);

private:
    static void drawStrip(const CurveScene &scene, QImage *image, int x0, int x1, qreal dpr);
    static void strokeCurve(QPainter *painter, const CurveScene::Layer &layer, double left, double right);
    static void fillSpans(QPainter *painter, const CurveScene::Layer &layer, double left, double right,
                          double columnWidth);
};

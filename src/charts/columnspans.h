#pragma once

#include <QPolygonF>

#include <vector>

// The rows a curve covers in each pixel column it crosses, and those its
// stroke inks. A curve of far more points than columns (a 10 s waveform's
// 80,000 samples across a chart of 1,200 pixels) is drawn by filling these
// spans: stroking it point by point costs hundreds of milliseconds with a
// wide antialiased pen, and cutting it to a few extremes per column does not
// help, since the stroker's cost follows the height it zigzags through.
class ColumnSpans
{
public:
    // The rows of each column from the first column the curve reaches:
    // top[k] <= bottom[k], or top[k] > bottom[k] for a column it misses.
    // Item pixels, y down.
    struct Spans
    {
        long first = 0;      // index of the first column
        double columnWidth = 1.0; // [item px]
        std::vector<double> top;
        std::vector<double> bottom;
    };

    ColumnSpans() = delete;

    // Whether the curve is dense enough to be drawn by its spans: more
    // points than kPointsPerColumn for each column its x range crosses.
    static constexpr int kPointsPerColumn = 4;
    static bool isDense(const QPolygonF &points, double columnWidth);

    // The rows the polyline through `points` (item px) covers in each column
    // `columnWidth` item pixels wide, its straight segments included.
    static Spans of(const QPolygonF &points, double columnWidth);
    // The rows a round pen of `radius` item pixels inks along the curve of
    // `spans`: each column's span grown by the pen as it reaches over from
    // itself and its neighbours.
    static Spans inked(const Spans &spans, double radius);
};

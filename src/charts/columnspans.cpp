/*
 * Reduces a polyline to one vertical interval per pixel column, then widens those intervals by a
 * round pen. isDense() tells whether the reduction pays off, of() builds the spans and inked()
 * takes them to the spans of the stroke. Columns are counted from x = 0 in steps of columnWidth,
 * and a Spans stores them relative to its first column.
 */
#include "columnspans.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The column must lie within the spans' range: nothing checks it, and one left of first would wrap
// to a huge index.
void include(ColumnSpans::Spans *spans, long column, double y)
{
    const auto k = static_cast<std::size_t>(column - spans->first);
    spans->top[k] = std::min(spans->top[k], y);
    spans->bottom[k] = std::max(spans->bottom[k], y);
}

} // namespace

bool ColumnSpans::isDense(const QPolygonF &points, double columnWidth)
{
    // Written as a negation so that a NaN width is rejected too.
    if (points.size() < 2 || !(columnWidth > 0.0))
        return false;
    const auto [lo, hi] = std::minmax_element(points.cbegin(), points.cend(),
                                              [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
    // Counts both end columns: x from 0.5 to 9.5 at width 1 crosses 10, so 41 points are dense and
    // 40 are not.
    const double columns = std::floor(hi->x() / columnWidth) - std::floor(lo->x() / columnWidth) + 1.0;
    return static_cast<double>(points.size()) > kPointsPerColumn * columns;
}

ColumnSpans::Spans ColumnSpans::of(const QPolygonF &points, double columnWidth)
{
    Spans spans;
    spans.columnWidth = columnWidth;
    if (points.isEmpty() || !(columnWidth > 0.0))
        return spans;
    const auto [lo, hi] = std::minmax_element(points.cbegin(), points.cend(),
                                              [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
    spans.first = static_cast<long>(std::floor(lo->x() / columnWidth));
    const auto count = static_cast<std::size_t>(static_cast<long>(std::floor(hi->x() / columnWidth)) - spans.first + 1);
    // Infinities of opposite sign mark a column as missed and let the first include() set both
    // ends.
    spans.top.assign(count, std::numeric_limits<double>::infinity());
    spans.bottom.assign(count, -std::numeric_limits<double>::infinity());
    // Gives a curve of a single point its span, as the loop below handles only segments.
    include(&spans, static_cast<long>(std::floor(points.first().x() / columnWidth)), points.first().y());
    for (qsizetype i = 1; i < points.size(); ++i) {
        QPointF a = points.at(i - 1);
        QPointF b = points.at(i);
        if (a.x() > b.x())
            std::swap(a, b);
        const long from = static_cast<long>(std::floor(a.x() / columnWidth));
        const long to = static_cast<long>(std::floor(b.x() / columnWidth));
        // Also takes vertical segments, whose zero width would otherwise divide the slope below.
        if (from == to) {
            include(&spans, from, a.y());
            include(&spans, from, b.y());
            continue;
        }
        // A segment across columns covers, in each, the rows between the
        // heights where it enters and leaves it.
        const double slope = (b.y() - a.y()) / (b.x() - a.x());
        // From (0.5, 0) to (2.5, 4) at width 1 the slope is 2, and columns 0, 1 and 2 get rows 0
        // to 1, 1 to 3 and 3 to 4.
        for (long k = from; k <= to; ++k) {
            const double x0 = std::max(a.x(), k * columnWidth);
            const double x1 = std::min(b.x(), (k + 1) * columnWidth);
            include(&spans, k, a.y() + slope * (x0 - a.x()));
            include(&spans, k, a.y() + slope * (x1 - a.x()));
        }
    }
    return spans;
}

ColumnSpans::Spans ColumnSpans::inked(const Spans &spans, double radius)
{
    const double w = spans.columnWidth;
    // Rounded up, so the outermost columns can stay missed: radius 1.5 at width 1 reaches 2, but
    // only offsets up to 1 get ink.
    const long reach = static_cast<long>(std::ceil(radius / w));
    Spans ink;
    ink.columnWidth = w;
    ink.first = spans.first - reach;
    const std::size_t count = spans.top.size() + 2 * static_cast<std::size_t>(reach);
    ink.top.assign(count, std::numeric_limits<double>::infinity());
    ink.bottom.assign(count, -std::numeric_limits<double>::infinity());
    for (std::size_t k = 0; k < spans.top.size(); ++k) {
        if (spans.top[k] > spans.bottom[k])
            continue;
        for (long j = -reach; j <= reach; ++j) {
            // The pen reaches a column j columns away, centre to centre, by
            // the height of its circle there.
            const double dx = std::abs(j) * w;
            // Also keeps the square root below from a negative argument.
            if (dx > radius)
                continue;
            const double dy = std::sqrt(radius * radius - dx * dx);
            // The ink starts reach columns earlier than the spans, so offset -reach lands on index
            // k.
            const std::size_t target = k + static_cast<std::size_t>(j + reach);
            ink.top[target] = std::min(ink.top[target], spans.top[k] - dy);
            ink.bottom[target] = std::max(ink.bottom[target], spans.bottom[k] + dy);
        }
    }
    return ink;
}

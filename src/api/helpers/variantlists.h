#pragma once

#include "services/cuepointdata.h"

#include <QVariantList>
#include <QVariantMap>

#include <vector>

// Conversions between the lists and maps that cross to the interface and the
// plain vectors of the analysis. A contour list is a list of points
// (index, value); a frame list a list of lists of numbers; a cue point map
// has "id", "position", "length", "label" and "type".
namespace variantlists {

// One value per element: a point's y, otherwise the element as a number
// (0 when it is not one).
std::vector<double> toValues(const QVariantList &list);
// One frame per element, each item as a number (0 when it is not one).
std::vector<std::vector<double>> toFrames(const QVariantList &list);
// Frames from a frame list (also one still wrapped as a script value);
// anything else gives none.
std::vector<std::vector<double>> toFrames(const QVariant &value);
// A missing key, or a value that is not a finite number, counts as 0 (or the
// empty label); other keys are ignored.
CuePointData toCuePoint(const QVariantMap &map);
std::vector<CuePointData> toCuePoints(const QVariantList &list);
// Whole non-negative number below 2^32 from a variant, or 0.
uint32_t toUnsigned(const QVariant &value);

QVariantList toContourList(const std::vector<double> &values);
QVariantList toFrameList(const std::vector<std::vector<double>> &frames);
// "id", "label", "position", "length"; with withType also "type".
QVariantMap toCueMap(const CuePointData &cue, bool withType);

} // namespace variantlists

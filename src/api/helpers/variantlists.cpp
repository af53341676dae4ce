/*
 * Converts between Qt's variant containers and the plain vectors and cue point structs of the
 * analysis. List conversions build a fresh container reserved to the source's size and keep order
 * and element count, so index i on one side is index i on the other. Reading is tolerant: what
 * cannot be read as a number becomes 0 instead of stopping the conversion, and the file-local
 * helpers share that rule.
 */
#include "api/helpers/variantlists.h"

#include <QJSValue>
#include <QPointF>

#include <algorithm>
#include <cmath>

namespace variantlists {

namespace {

double toNumber(const QVariant &value)
{
    // The lists this module builds hold doubles; reading them directly skips
    // the general conversion, a tenth of a spectrum's round trip.
    if (value.typeId() == QMetaType::Double)
        return *static_cast<const double *>(value.constData());
    // Text such as "2.5" parses to 2.5, while "abc" gives 0; NaN and infinity pass through
    // unchanged.
    bool ok = false;
    const double number = value.toDouble(&ok);
    return ok ? number : 0.0;
}

bool isPoint(const QVariant &value)
{
    const int type = value.typeId();
    return type == QMetaType::QPointF || type == QMetaType::QPoint;
}

// The range is tested before rounding, because llround and the narrowing cast have no dependable
// result for NaN or numbers too large. Halves round away from zero: 2.5 gives 3, -2.5 gives -3.
int toInt(const QVariant &value)
{
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number) || number < -2147483648.0 || number > 2147483647.0)
        return 0;
    return static_cast<int>(std::llround(number));
}

} // namespace

std::vector<double> toValues(const QVariantList &list)
{
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(list.size()));
    // Only y is kept, so a point's place in the list, not its x, decides its index.
    for (const QVariant &element : list)
        values.push_back(isPoint(element) ? element.toPointF().y() : toNumber(element));
    return values;
}

std::vector<std::vector<double>> toFrames(const QVariantList &list)
{
    std::vector<std::vector<double>> frames;
    frames.reserve(static_cast<std::size_t>(list.size()));
    for (const QVariant &element : list) {
        // An element that cannot convert to a list gives an empty frame instead of being skipped,
        // so later frames keep their numbers.
        const QVariantList items = element.toList();
        std::vector<double> frame;
        frame.reserve(static_cast<std::size_t>(items.size()));
        for (const QVariant &item : items)
            frame.push_back(toNumber(item));
        frames.push_back(std::move(frame));
    }
    return frames;
}

std::vector<std::vector<double>> toFrames(const QVariant &value)
{
    // A list handed in from script may still be wrapped.
    const QVariant data =
        value.metaType() == QMetaType::fromType<QJSValue>() ? value.value<QJSValue>().toVariant() : value;
    if (data.typeId() == QMetaType::QVariantList)
        return toFrames(data.toList());
    return {};
}

uint32_t toUnsigned(const QVariant &value)
{
    // 4294967295 is the largest 32-bit value and a double holds it exactly, so it still passes; -1
    // gives 0 and 1.5 gives 2.
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number) || number < 0.0 || number > 4294967295.0)
        return 0;
    return static_cast<uint32_t>(std::llround(number));
}

CuePointData toCuePoint(const QVariantMap &map)
{
    CuePointData cue;
    cue.id = toUnsigned(map.value(QStringLiteral("id")));
    cue.position = toUnsigned(map.value(QStringLiteral("position")));
    cue.length = toUnsigned(map.value(QStringLiteral("length")));
    cue.label = map.value(QStringLiteral("label")).toString().toStdString();
    // The number is cast as it stands; a map without "type" yields the enumerator value 0.
    cue.type = static_cast<CuePointType>(toInt(map.value(QStringLiteral("type"))));
    return cue;
}

std::vector<CuePointData> toCuePoints(const QVariantList &list)
{
    std::vector<CuePointData> cues;
    cues.reserve(static_cast<std::size_t>(list.size()));
    for (const QVariant &element : list)
        cues.push_back(toCuePoint(element.toMap()));
    return cues;
}

// The index becomes x: {5, 7} gives the points (0, 5) and (1, 7).
QVariantList toContourList(const std::vector<double> &values)
{
    QVariantList list;
    list.reserve(static_cast<qsizetype>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i)
        list.append(QPointF(static_cast<double>(i), values[i]));
    return list;
}

// The explicit QVariant around each frame keeps the nesting: appending a bare QVariantList would
// splice its items into the outer list, turning two frames of three numbers into six entries.
QVariantList toFrameList(const std::vector<std::vector<double>> &frames)
{
    QVariantList list;
    list.reserve(static_cast<qsizetype>(frames.size()));
    // Built in one pass into storage of the right size: appending item by
    // item was most of the cost of handing a spectrum to the interface.
    for (const std::vector<double> &frame : frames)
        list.append(QVariant(QVariantList(frame.begin(), frame.end())));
    return list;
}

QVariantMap toCueMap(const CuePointData &cue, bool withType)
{
    QVariantMap map{{QStringLiteral("id"), cue.id},
                    {QStringLiteral("label"), QString::fromStdString(cue.label)},
                    {QStringLiteral("position"), cue.position},
                    {QStringLiteral("length"), cue.length}};
    if (withType)
        map.insert(QStringLiteral("type"), static_cast<int>(cue.type));
    return map;
}

} // namespace variantlists

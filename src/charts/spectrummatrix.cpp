/*
 * Brings the forms in which a spectrogram can arrive into one block of floats, stored frame after
 * frame with the same number of bins in each. fromVariant unwraps script values and picks the
 * route: packed values are cut by the given bin count, while lists of frames and FeatureFrames
 * objects take it from their first frame. Gaps are filled with NaN, so a cell without data stays
 * distinct from a zero. m_empty records only that the input held nothing; input that cannot be
 * laid out leaves it false with both counts at 0.
 */
#include "spectrummatrix.h"

#include "api/featureframes.h"
#include "log/qtlog.h"

#include <QByteArray>
#include <QJSValue>
#include <QList>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

QVariant unwrapScriptValue(const QVariant &data)
{
    if (data.metaType() == QMetaType::fromType<QJSValue>())
        return data.value<QJSValue>().toVariant();
    return data;
}

// Has to be tested before isList, since a QList of numbers also converts to a QVariantList and
// would be taken for a list of frames.
bool isPackedForm(const QVariant &data)
{
    const QMetaType type = data.metaType();
    return type == QMetaType::fromType<QByteArray>() || type == QMetaType::fromType<QList<float>>()
        || type == QMetaType::fromType<QList<double>>();
}

// A text converts to a list of one text; it is no list of numbers.
bool isList(const QVariant &data)
{
    return data.metaType() != QMetaType::fromType<QString>() && data.canConvert<QVariantList>();
}

std::vector<float> floatsOf(const QByteArray &bytes)
{
    // Bytes that do not fill a whole float are dropped. The copy avoids any demand on the
    // alignment of the byte array.
    std::vector<float> values(static_cast<size_t>(bytes.size()) / sizeof(float));
    std::memcpy(values.data(), bytes.constData(), values.size() * sizeof(float));
    return values;
}

// The numbers of one frame or of a packed matrix, whatever list form holds them.
std::vector<float> numbersOf(const QVariant &data)
{
    const QVariant list = unwrapScriptValue(data);
    const QMetaType type = list.metaType();
    if (type == QMetaType::fromType<QByteArray>())
        return floatsOf(list.toByteArray());
    if (type == QMetaType::fromType<QList<float>>()) {
        const auto values = list.value<QList<float>>();
        return {values.begin(), values.end()};
    }
    if (type == QMetaType::fromType<QList<double>>()) {
        const auto values = list.value<QList<double>>();
        return {values.begin(), values.end()};
    }
    std::vector<float> values;
    if (isList(list)) {
        const QVariantList items = list.toList();
        values.reserve(static_cast<size_t>(items.size()));
        for (const QVariant &item : items) {
            bool ok = false;
            const double v = item.toDouble(&ok);
            // An item that is no number still takes its place as NaN; skipping it would shift the
            // later bins down.
            values.push_back(ok ? static_cast<float>(v) : std::numeric_limits<float>::quiet_NaN());
        }
    }
    return values;
}

} // namespace

SpectrumMatrix SpectrumMatrix::fromVariant(const QVariant &data, int packedBins)
{
    const QVariant value = unwrapScriptValue(data);
    if (!value.isValid() || value.isNull())
        return {};
    // An object of another class falls through to the checks below.
    if (value.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
        if (const auto *frames = qobject_cast<const FeatureFrames *>(value.value<QObject *>()))
            return fromFrames(frames->frames());
    }
    if (isPackedForm(value))
        return fromPacked(numbersOf(value), packedBins);
    if (isList(value))
        return fromFrames(value.toList());
    QLOG_WARNING << "Spectrogram data of type" << value.typeName() << "is neither a list of frames nor packed values";
    return {};
}

SpectrumMatrix SpectrumMatrix::fromPacked(std::vector<float> values, int packedBins)
{
    SpectrumMatrix matrix;
    matrix.m_empty = values.empty();
    if (matrix.m_empty)
        return matrix;
    if (packedBins <= 0) {
        QLOG_WARNING << "Packed spectrogram data without a bin count:" << values.size() << "values left undrawn";
        return matrix;
    }
    matrix.m_bins = packedBins;
    // Only whole frames count: 10 values with 4 bins make 2 frames, and the resize below cuts off
    // the last 2 values.
    matrix.m_frames = static_cast<int>(values.size() / static_cast<size_t>(packedBins));
    // With fewer values than one frame needs, both counts go to 0 together.
    if (matrix.m_frames == 0)
        matrix.m_bins = 0;
    values.resize(static_cast<size_t>(matrix.m_frames) * static_cast<size_t>(matrix.m_bins));
    matrix.m_values = std::move(values);
    return matrix;
}

SpectrumMatrix SpectrumMatrix::fromFrames(const QVariantList &frames)
{
    SpectrumMatrix matrix;
    matrix.m_empty = frames.isEmpty();
    if (matrix.m_empty)
        return matrix;
    std::vector<float> first = numbersOf(frames.front());
    // Without bins in the first frame there is no row length to lay the others out by, even if
    // they hold values.
    if (first.empty())
        return matrix;
    matrix.m_frames = static_cast<int>(frames.size());
    matrix.m_bins = static_cast<int>(first.size());
    const size_t bins = first.size();
    matrix.m_values.assign(static_cast<size_t>(matrix.m_frames) * bins, std::numeric_limits<float>::quiet_NaN());
    std::copy(first.begin(), first.end(), matrix.m_values.begin());
    for (int f = 1; f < matrix.m_frames; ++f) {
        const std::vector<float> frame = numbersOf(frames.at(f));
        // Rows keep the first frame's length. With 3 bins, a frame of 2 values leaves its third
        // cell NaN, and one of 5 loses its last two.
        std::copy_n(frame.begin(), std::min(frame.size(), bins), matrix.m_values.begin() + static_cast<ptrdiff_t>(f * bins));
    }
    return matrix;
}

// Follows the same rules as the list version, but reads the doubles directly without a variant for
// each number.
SpectrumMatrix SpectrumMatrix::fromFrames(const std::vector<std::vector<double>> &frames)
{
    SpectrumMatrix matrix;
    matrix.m_empty = frames.empty();
    if (matrix.m_empty || frames.front().empty())
        return matrix;
    const size_t bins = frames.front().size();
    matrix.m_frames = static_cast<int>(frames.size());
    matrix.m_bins = static_cast<int>(bins);
    matrix.m_values.assign(frames.size() * bins, std::numeric_limits<float>::quiet_NaN());
    auto out = matrix.m_values.begin();
    for (const std::vector<double> &frame : frames) {
        std::transform(frame.begin(), frame.begin() + static_cast<ptrdiff_t>(std::min(frame.size(), bins)), out,
                       [](double v) { return static_cast<float>(v); });
        // Moves on by a full row however many values were copied, so a short frame does not pull
        // the next one forward.
        out += static_cast<ptrdiff_t>(bins);
    }
    return matrix;
}

#pragma once

#include <QVariant>

#include <vector>

// A matrix of frames x bins as a heat map reads it, from any of the forms the
// interface hands over: a FeatureFrames object (the analysis's own frames,
// which never cross into script), a list of frames (each a list of numbers),
// or the values packed frame after frame (a byte array of 32-bit floats, or a
// list of floats or doubles) together with the number of bins per frame.
// Packed forms cross into and out of QML without a per-value conversion.
class SpectrumMatrix
{
public:
    static SpectrumMatrix fromVariant(const QVariant &data, int packedBins);

    // No data at all: null, undefined or an empty list.
    bool isEmpty() const { return m_empty; }
    int frameCount() const { return m_frames; }
    int binCount() const { return m_bins; }
    // Bin b of frame f; frames shorter than the first read NaN past their end.
    float value(int frame, int bin) const { return m_values[static_cast<size_t>(frame) * m_bins + bin]; }

private:
    static SpectrumMatrix fromPacked(std::vector<float> values, int packedBins);
    static SpectrumMatrix fromFrames(const QVariantList &frames);
    static SpectrumMatrix fromFrames(const std::vector<std::vector<double>> &frames);

    std::vector<float> m_values;
    int m_frames = 0;
    int m_bins = 0;
    bool m_empty = true;
};

#pragma once

#include <QObject>

#include <memory>
#include <vector>

// Frames of one feature stream (spectrum or cepstrum) kept on the native
// side: WavFileApi hands them to the interface as this opaque object, which
// its alignment accepts in place of the list of frames, so that hundreds of
// values a frame never cross into the script engine and back. The interface
// reads only `length`, the number of frames. Immutable.
class FeatureFrames : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int length READ length CONSTANT FINAL)

public:
    using Frames = std::vector<std::vector<double>>;

    explicit FeatureFrames(Frames frames, QObject *parent = nullptr);

    int length() const { return static_cast<int>(m_frames.size()); }
    const Frames &frames() const { return m_frames; }

private:
    const Frames m_frames;
};

/*
 * Moves the frames into the object instead of copying them again.
 */
#include "api/featureframes.h"

#include <utility>

FeatureFrames::FeatureFrames(Frames frames, QObject *parent)
    : QObject(parent)
    , m_frames(std::move(frames))
{
}

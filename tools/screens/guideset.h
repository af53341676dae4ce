#pragma once

#include "shot.h"

#include <QList>

// The user guide's pictures: seven screens of the application window in a
// narrow portrait window, light, in each language of the guide, written as
// "<language>/<NN-name>.png" below the guide's images folder.
namespace GuideSet {

QList<Shot> shots();

} // namespace GuideSet

#pragma once

// by.tarvik.charts: SpectrogramView, the spectrogram's painted item.

#include "charts/spectrogramview.h"

#include <QtQml/qqml.h>

struct SpectrogramViewForeign
{
    Q_GADGET
    QML_FOREIGN(SpectrogramView)
    QML_NAMED_ELEMENT(SpectrogramView)
};

#pragma once

// by.tarvik.charts: the painted items of the charts: SpectrogramView, the
// spectrogram's cells, axes and colour bar, and CurveLayerView, the curves
// of the line chart over its plot panel.

#include "charts/curvelayerview.h"
#include "charts/spectrogramview.h"

#include <QtQml/qqml.h>

struct SpectrogramViewForeign
{
    Q_GADGET
    QML_FOREIGN(SpectrogramView)
    QML_NAMED_ELEMENT(SpectrogramView)
};

struct CurveLayerViewForeign
{
    Q_GADGET
    QML_FOREIGN(CurveLayerView)
    QML_NAMED_ELEMENT(CurveLayerView)
};

#pragma once

// by.tarvik.analysis: AnalysisApi, creatable; each page makes its own.

#include "api/analysisapi.h"

#include <QtQml/qqml.h>

struct AnalysisApiForeign
{
    Q_GADGET
    QML_FOREIGN(AnalysisApi)
    QML_NAMED_ELEMENT(AnalysisApi)
};

/*
 * Declares StatisticsApi as a QML type through a separate wrapper struct.
 */
#pragma once

// by.tarvik.statistics: StatisticsApi, creatable.

#include "api/statisticsapi.h"

#include <QtQml/qqml.h>

struct StatisticsApiForeign
{
    Q_GADGET
    QML_FOREIGN(StatisticsApi)
    QML_NAMED_ELEMENT(StatisticsApi)
};

#pragma once

// by.tarvik.settings: SettingsApi, creatable, with its enumerations, named
// with their enumeration (SettingsApi.PitchSmoothingType.Median, ...).

#include "api/settingsapi.h"

#include <QtQml/qqml.h>

struct SettingsApiForeign
{
    Q_GADGET
    QML_FOREIGN(SettingsApi)
    QML_NAMED_ELEMENT(SettingsApi)
};

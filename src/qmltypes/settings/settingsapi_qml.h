#pragma once

// by.tarvik.settings: SettingsApi, creatable, with its enumerations
// (SettingsApi.Median, ...).

#include "api/settingsapi.h"

#include <QtQml/qqml.h>

struct SettingsApiForeign
{
    Q_GADGET
    QML_FOREIGN(SettingsApi)
    QML_NAMED_ELEMENT(SettingsApi)
};

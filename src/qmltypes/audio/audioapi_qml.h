#pragma once

// by.tarvik.audio: AudioApi, creatable; every control that needs audio makes its own.

#include "api/audioapi.h"

#include <QtQml/qqml.h>

struct AudioApiForeign
{
    Q_GADGET
    QML_FOREIGN(AudioApi)
    QML_NAMED_ELEMENT(AudioApi)
};

#pragma once

// by.tarvik.wavfile: WavFileApi, creatable; each page makes its own.

#include "api/wavfileapi.h"

#include <QtQml/qqml.h>

struct WavFileApiForeign
{
    Q_GADGET
    QML_FOREIGN(WavFileApi)
    QML_NAMED_ELEMENT(WavFileApi)
};

#pragma once

// by.tarvik.file: FileApi, creatable.

#include "api/fileapi.h"

#include <QtQml/qqml.h>

struct FileApiForeign
{
    Q_GADGET
    QML_FOREIGN(FileApi)
    // QML_ELEMENT would export the wrapper's own name.
    QML_NAMED_ELEMENT(FileApi)
};

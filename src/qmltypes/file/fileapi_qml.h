#pragma once

// by.tarvik.file: FileApi, creatable; DocumentPictures, a singleton with one
// instance per engine that installs the engine's document picture provider.

#include "api/documentpictures.h"
#include "api/fileapi.h"

#include <QtQml/qqml.h>
#include <QtQml/qqmlengine.h>

struct FileApiForeign
{
    Q_GADGET
    QML_FOREIGN(FileApi)
    // QML_ELEMENT would export the wrapper's own name.
    QML_NAMED_ELEMENT(FileApi)
};

struct DocumentPicturesForeign
{
    Q_GADGET
    QML_FOREIGN(DocumentPictures)
    QML_NAMED_ELEMENT(DocumentPictures)
    QML_SINGLETON

public:
    static DocumentPictures *create(QQmlEngine *engine, QJSEngine *) { return DocumentPictures::create(engine); }
};

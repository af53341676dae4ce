#pragma once

// by.tarvik.library: LessonListModel, creatable; NaturalOrder, the name
// order of the library's lists, a singleton.

#include "api/lessonlistmodel.h"
#include "api/naturalorderapi.h"

#include <QtQml/qqml.h>
#include <QtQml/qqmlengine.h>

struct LessonListModelForeign
{
    Q_GADGET
    QML_FOREIGN(LessonListModel)
    QML_NAMED_ELEMENT(LessonListModel)
};

struct NaturalOrderForeign
{
    Q_GADGET
    QML_FOREIGN(NaturalOrderApi)
    QML_NAMED_ELEMENT(NaturalOrder)
    QML_SINGLETON

public:
    // No parent: the engine owns the instance.
    static NaturalOrderApi *create(QQmlEngine *, QJSEngine *) { return new NaturalOrderApi; }
};

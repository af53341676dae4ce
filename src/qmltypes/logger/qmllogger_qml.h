#pragma once

// by.tarvik.logger: the native log as a singleton, one instance per engine.

#include "log/qmllogger.h"

#include <QtQml/qqml.h>
#include <QtQml/qqmlengine.h>

struct QmlLoggerForeign
{
    Q_GADGET
    QML_FOREIGN(QmlLogger)
    QML_NAMED_ELEMENT(QmlLogger)
    QML_SINGLETON

public:
    // No parent: the engine owns the instance.
    static QmlLogger *create(QQmlEngine *, QJSEngine *) { return new QmlLogger; }
};

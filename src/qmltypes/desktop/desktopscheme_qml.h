#pragma once

// by.tarvik.desktop: the desktop's colour scheme as a singleton, one instance
// per engine (its enumeration comes along: DesktopScheme.Dark).

#include "api/desktopscheme.h"

#include <QtQml/qqml.h>
#include <QtQml/qqmlengine.h>

struct DesktopSchemeForeign
{
    Q_GADGET
    QML_FOREIGN(DesktopScheme)
    QML_NAMED_ELEMENT(DesktopScheme)
    QML_SINGLETON

public:
    static DesktopScheme *create(QQmlEngine *, QJSEngine *) { return new DesktopScheme; }
};

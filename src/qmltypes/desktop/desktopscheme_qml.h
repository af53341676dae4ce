#pragma once

// by.tarvik.desktop: the desktop's colour scheme and the primary screen's
// available size, as singletons with one instance per engine (the scheme's
// enumeration comes along: DesktopScheme.Dark).

#include "api/desktopscheme.h"
#include "api/desktopscreen.h"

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

struct DesktopScreenForeign
{
    Q_GADGET
    QML_FOREIGN(DesktopScreen)
    QML_NAMED_ELEMENT(DesktopScreen)
    QML_SINGLETON

public:
    static DesktopScreen *create(QQmlEngine *, QJSEngine *) { return new DesktopScreen; }
};

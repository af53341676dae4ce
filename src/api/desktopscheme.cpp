/*
 * Resolves one light or dark scheme from an override and the application palette. Construction,
 * palette change events and override changes all end in update(), the one place that writes the
 * result. It signals only when the result differs.
 */
#include "desktopscheme.h"

#include <QEvent>
#include <QGuiApplication>

DesktopScheme::DesktopScheme(QObject *parent)
    : QObject(parent)
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
    update();
}

DesktopScheme::Scheme DesktopScheme::scheme() const
{
    return m_scheme;
}

DesktopScheme::Scheme DesktopScheme::overrideScheme() const
{
    return m_overrideScheme;
}

void DesktopScheme::setOverrideScheme(Scheme scheme)
{
    if (scheme == m_overrideScheme)
        return;
    m_overrideScheme = scheme;
    emit overrideSchemeChanged();
    update();
}

DesktopScheme::Scheme DesktopScheme::fromPalette(const QPalette &palette)
{
    const int window = palette.color(QPalette::Window).lightness();
    const int text = palette.color(QPalette::WindowText).lightness();
    if (window > text)
        return Light;
    if (window < text)
        return Dark;
    return Unknown;
}

bool DesktopScheme::eventFilter(QObject *watched, QEvent *event)
{
    // A filter on the application object sees the events of other objects too, so the receiver is
    // checked as well as the type.
    if (watched == QCoreApplication::instance() && event->type() == QEvent::ApplicationPaletteChange)
        update();
    return QObject::eventFilter(watched, event);
}

void DesktopScheme::update()
{
    // Without a QGuiApplication the palette is not asked for, and only an override can give a
    // scheme.
    const Scheme desktop = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                               ? fromPalette(QGuiApplication::palette())
                               : Unknown;
    const Scheme resolved = m_overrideScheme != Unknown ? m_overrideScheme : desktop;
    if (resolved == m_scheme)
        return;
    m_scheme = resolved;
    emit schemeChanged();
}

/*
 * Keeps the primary screen's available size current: a new primary screen goes through watch(), a
 * geometry change straight to update(), which signals once for both dimensions and only when one
 * differs.
 */
#include "api/desktopscreen.h"

#include <QGuiApplication>
#include <QScreen>

DesktopScreen::DesktopScreen(QObject *parent)
    : QObject(parent)
{
    connect(qGuiApp, &QGuiApplication::primaryScreenChanged, this, &DesktopScreen::watch);
    watch(QGuiApplication::primaryScreen());
}

qreal DesktopScreen::availableWidth() const
{
    return m_availableWidth;
}

qreal DesktopScreen::availableHeight() const
{
    return m_availableHeight;
}

void DesktopScreen::watch(QScreen *screen)
{
    // Drops the previous screen's connection first, so that a screen which is no longer primary
    // stops triggering updates.
    disconnect(m_geometryConnection);
    if (screen)
        m_geometryConnection = connect(screen, &QScreen::availableGeometryChanged, this, &DesktopScreen::update);
    update();
}

void DesktopScreen::update()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QRect geometry = screen ? screen->availableVirtualGeometry() : QRect();
    if (geometry.width() == m_availableWidth && geometry.height() == m_availableHeight)
        return;
    m_availableWidth = geometry.width();
    m_availableHeight = geometry.height();
    emit availableSizeChanged();
}

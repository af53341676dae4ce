#pragma once

#include <QMetaObject>
#include <QObject>

class QScreen;

// The room the desktop leaves for windows on the primary screen (its
// available virtual geometry, in device-independent pixels), followed through
// screen changes. Zero when there is no screen.
class DesktopScreen : public QObject
{
    Q_OBJECT
    Q_PROPERTY(qreal availableWidth READ availableWidth NOTIFY availableSizeChanged FINAL)
    Q_PROPERTY(qreal availableHeight READ availableHeight NOTIFY availableSizeChanged FINAL)

public:
    explicit DesktopScreen(QObject *parent = nullptr);

    qreal availableWidth() const;
    qreal availableHeight() const;

signals:
    void availableSizeChanged();

private:
    void watch(QScreen *screen);
    void update();

    QMetaObject::Connection m_geometryConnection;
    qreal m_availableWidth = 0;
    qreal m_availableHeight = 0;
};

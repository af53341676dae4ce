#pragma once

#include <QColor>
#include <QImage>
#include <QQuickImageProvider>
#include <QSize>
#include <QString>

// Serves the pictures of the interface module's documents, each at most as
// wide as asked, outlined, with clear space above it and half as much below
// (a caption under a picture stays with it). Ids: "<width>/<outline as
// aarrggbb>/<space>/<resource path>", e.g.
// "560/ffc4c6d0/12/qt/qml/tarvik/docs/images/en/01-home.png"; a path outside
// the module gives no picture.
class DocumentPictureProvider : public QQuickImageProvider
{
public:
    DocumentPictureProvider();

    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    static QString pictureId(int maximumWidth, const QColor &outline, int space, const QString &resourcePath);
};

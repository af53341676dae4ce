/*
 * Turns an id into a finished picture, and builds such ids. pictureId() writes the parts that
 * parse() reads back, so the two must change together. requestImage() loads the resource, shrinks
 * it if it is too wide and paints it with its outline onto a transparent canvas that includes the
 * clear space. A refused id and a picture that cannot be loaded both end as a null image.
 */
#include "documentpictureprovider.h"

#include "fileapi.h"
#include "log/qtlog.h"

#include <QPainter>
#include <QUrl>

namespace {

struct Request
{
    int maximumWidth = 0;
    QColor outline;
    int space = 0;
    QString resourcePath;
};

// The largest clear space kept around a picture, against ids made up to
// allocate huge images.
constexpr int kMaximumSpace = 200;

// An id split into its parts; an empty path when it is malformed or names
// no module resource.
Request parse(const QString &id)
{
    const QStringList parts = id.split(QLatin1Char('/'));
    Request request;
    bool widthOk = false;
    bool outlineOk = false;
    bool spaceOk = false;
    // The path contains slashes itself, so there may be more than four parts; those from the
    // fourth on are joined again below.
    if (parts.size() < 4)
        return request;
    request.maximumWidth = parts.at(0).toInt(&widthOk);
    const uint argb = parts.at(1).toUInt(&outlineOk, 16);
    request.space = parts.at(2).toInt(&spaceOk);
    if (!widthOk || !outlineOk || !spaceOk || request.maximumWidth <= 0 || parts.at(1).size() != 8
        || request.space < 0 || request.space > kMaximumSpace)
        return request;
    request.outline = QColor::fromRgba(argb);
    const QString path = parts.mid(3).join(QLatin1Char('/'));
    request.resourcePath = FileApi::moduleResourcePath(QUrl(QStringLiteral("qrc:/") + path), "picture");
    return request;
}

} // namespace

DocumentPictureProvider::DocumentPictureProvider()
    : QQuickImageProvider(QQuickImageProvider::Image)
{
}

// The outline is padded to eight hex digits because parse() refuses any other length. The path
// must begin with ":/", since its first two characters are cut off.
QString DocumentPictureProvider::pictureId(int maximumWidth, const QColor &outline, int space,
                                           const QString &resourcePath)
{
    // ":/qt/qml/..." -> "qt/qml/...".
    return QStringLiteral("%1/%2/%3/%4")
        .arg(maximumWidth)
        .arg(outline.rgba(), 8, 16, QLatin1Char('0'))
        .arg(space)
        .arg(resourcePath.mid(2));
}

QImage DocumentPictureProvider::requestImage(const QString &id, QSize *size, const QSize &)
{
    const Request request = parse(id);
    QImage picture = request.resourcePath.isEmpty() ? QImage() : QImage(request.resourcePath);
    if (picture.isNull()) {
        QLOG_WARNING << "No document picture for" << id;
        return picture;
    }
    if (picture.width() > request.maximumWidth)
        picture = picture.scaledToWidth(request.maximumWidth, Qt::SmoothTransformation);
    // With space 12, a 560 x 300 picture gets a 560 x 318 canvas: 12 rows above it and 6 below.
    const int below = request.space / 2;
    QImage shown(picture.width(), request.space + picture.height() + below, QImage::Format_ARGB32_Premultiplied);
    shown.fill(Qt::transparent);
    QPainter painter(&shown);
    painter.drawImage(0, request.space, picture);
    if (request.outline.alpha() > 0) {
        painter.setPen(request.outline);
        // An outline one pixel wide is drawn one pixel past the rectangle's width and height;
        // without the -1 its right edge would fall off the canvas.
        painter.drawRect(QRect(QPoint(0, request.space), picture.size()).adjusted(0, 0, -1, -1));
    }
    painter.end();
    if (size)
        *size = shown.size();
    return shown;
}

/*
 * Rewrites a document's Markdown picture links to load through the picture provider, which
 * create() registers under the same id that fitted() writes into them. The text between matches is
 * copied unchanged.
 */
#include "documentpictures.h"

#include "documentpictureprovider.h"
#include "fileapi.h"

#include <QQmlEngine>
#include <QRegularExpression>

DocumentPictures::DocumentPictures(QObject *parent)
    : QObject(parent)
{
}

DocumentPictures *DocumentPictures::create(QQmlEngine *engine)
{
    engine->addImageProvider(kProviderId, new DocumentPictureProvider);
    return new DocumentPictures;
}

QString DocumentPictures::fitted(const QString &markdown, const QUrl &baseUrl, int maximumWidth,
                                 const QColor &outline, int space) const
{
    if (maximumWidth <= 0)
        return markdown;
    // Captures the alt text and the target. A target followed by a title, or holding spaces or
    // parentheses, does not match and stays as written.
    static const QRegularExpression picture(QStringLiteral("!\\[([^\\]]*)\\]\\(([^()\\s]+)\\)"));
    QString result;
    qsizetype copied = 0;
    for (auto it = picture.globalMatch(markdown); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        result += QStringView(markdown).mid(copied, match.capturedStart() - copied);
        copied = match.capturedEnd();
        const QUrl target(match.captured(2));
        // Targets with another scheme skip moduleResourcePath(), which would log a warning for
        // each.
        const QString path = target.isRelative() || target.scheme() == QLatin1String("qrc")
                                 ? FileApi::moduleResourcePath(baseUrl.resolved(target), "picture")
                                 : QString();
        if (path.isEmpty()) {
            result += match.captured(0);
            continue;
        }
        // The three values are filled in together, so a "%2" inside the alt text stays plain text.
        result += QStringLiteral("![%1](image://%2/%3)")
                      .arg(match.captured(1), kProviderId,
                           DocumentPictureProvider::pictureId(maximumWidth, outline, space, path));
    }
    result += QStringView(markdown).mid(copied);
    return result;
}

/*
 * Cleans both paths, then tests relative ones for a leading ".." and absolute ones for the
 * folder's prefix.
 */
#include "api/helpers/datapath.h"

#include <QDir>


std::optional<QString> DataPath::relativeInside(const QString &folder, const QString &path)
{
    if (folder.isEmpty())
        return std::nullopt;
    const QString cleaned = QDir::cleanPath(path);
    if (!QDir::isAbsolutePath(cleaned)) {
        if (cleaned == QLatin1String("."))
            return QString();
        // Cleaning moves any surviving ".." to the front: "a/../../b" becomes "../b" and is
        // refused, while a name like "..b" passes.
        if (cleaned == QLatin1String("..") || cleaned.startsWith(QLatin1String("../")))
            return std::nullopt;
        return cleaned;
    }
    const QString root = QDir::cleanPath(folder);
    if (cleaned == root)
        return QString();
    // A root of "/" already ends in the separator; a second one would match nothing below it.
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    if (!cleaned.startsWith(prefix))
        return std::nullopt;
    return cleaned.mid(prefix.size());
}

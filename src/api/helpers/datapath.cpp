#include "api/helpers/datapath.h"

#include <QDir>

#include <algorithm>

std::optional<QString> DataPath::relativeInside(const QString &folder, const QString &path)
{
    if (folder.isEmpty())
        return std::nullopt;
    const QString cleaned = QDir::cleanPath(QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (!QDir::isAbsolutePath(cleaned)) {
        if (cleaned == QLatin1String("."))
            return QString();
        if (cleaned == QLatin1String("..") || cleaned.startsWith(QLatin1String("../")))
            return std::nullopt;
        return cleaned;
    }
    const QString root = QDir::cleanPath(folder);
    if (cleaned == root)
        return QString();
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    if (!cleaned.startsWith(prefix))
        return std::nullopt;
    return cleaned.mid(prefix.size());
}

std::string DataPath::withForwardSlashes(const std::string &path)
{
    std::string result = path;
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

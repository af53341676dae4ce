#include "api/fileapi.h"

#include "api/helpers/datapath.h"
#include "api/helpers/directorywalk.h"
#include "api/helpers/settings.h"
#include "log/qtlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace {

constexpr QLatin1String kModuleResourcePrefix(":/qt/qml/tarvik/");

QString resolvePath(const QString &path)
{
    if (QDir::isAbsolutePath(path))
        return path;
    const QString dataDir = Settings::getAppDataDir();
    return path.isEmpty() ? dataDir : dataDir + QLatin1Char('/') + path;
}

class NameFilter
{
public:
    explicit NameFilter(const QStringList &patterns)
    {
        for (const QString &pattern : patterns)
            m_patterns.push_back(QRegularExpression::fromWildcard(pattern, Qt::CaseSensitive));
    }

    bool accepts(const QString &name) const
    {
        if (m_patterns.empty())
            return true;
        return std::any_of(m_patterns.begin(), m_patterns.end(),
                           [&name](const QRegularExpression &pattern) { return pattern.match(name).hasMatch(); });
    }

private:
    std::vector<QRegularExpression> m_patterns;
};

// The folder's map taken out of its parent, so that it has one owner: a copy
// left behind in the parent would make every insertion below copy the whole
// map, which is quadratic in the number of entries of a folder.
QVariantMap takeFolder(QVariantMap &map, const QString &key)
{
    const QVariant existing = map.take(key);
    return existing.typeId() == QMetaType::QVariantMap ? existing.toMap() : QVariantMap();
}

void insertParts(QVariantMap &map, const QStringList &parts, int first, bool isFile)
{
    if (first >= parts.size())
        return;
    const QString &key = parts.at(first);
    if (first + 1 < parts.size()) {
        QVariantMap child = takeFolder(map, key);
        insertParts(child, parts, first + 1, isFile);
        map.insert(key, child);
    } else if (isFile) {
        map.insert(key, QVariant());
    } else if (!map.contains(key)) {
        map.insert(key, QVariantMap());
    }
}

// Strictly below the folder, not the folder itself.
bool isInside(const QString &path, const QString &folder)
{
    const std::optional<QString> relative = DataPath::relativeInside(folder, path);
    return relative && !relative->isEmpty();
}

} // namespace

FileApi::FileApi(QObject *parent)
    : QObject(parent)
{
}

QVariantMap FileApi::getFiles(const QString &path, const QStringList &nameFilters) const
{
    QLOG_DEBUG << "Start: getFiles - path=" << path << ", nameFilters=" << nameFilters;
    const NameFilter filter(nameFilters);
    QVariantMap tree;
    for (const DirectoryWalk::Entry &entry : DirectoryWalk::entries(resolvePath(path))) {
        if (entry.isFile && !filter.accepts(entry.name))
            continue;
        insertParts(tree, entry.relativePath.split(QLatin1Char('/')), 0, entry.isFile);
    }
    QLOG_DEBUG << "Finish: getFiles - fileCount=" << tree.size();
    return tree;
}

QVariantList FileApi::getFolders(const QString &path) const
{
    QLOG_DEBUG << "Start: getFolders - path=" << path;
    QStringList names =
        QDir(resolvePath(path)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    names.removeIf([](const QString &name) { return name.startsWith(QLatin1Char('.')); });
    QVariantList folders;
    for (const QString &name : names)
        folders.append(name);
    QLOG_DEBUG << "Finish: getFolders - folderCount=" << folders.size();
    return folders;
}

QVariantList FileApi::getFilesList(const QString &path, const QStringList &nameFilters) const
{
    QLOG_DEBUG << "Start: getFilesList - path=" << path << ", nameFilters=" << nameFilters;
    const NameFilter filter(nameFilters);
    struct Row
    {
        QString fileName;
        QString filePath;
        QString directory;
    };
    std::vector<Row> rows;
    for (const DirectoryWalk::Entry &entry : DirectoryWalk::entries(resolvePath(path))) {
        if (!entry.isFile || !filter.accepts(entry.name))
            continue;
        const qsizetype slash = entry.relativePath.lastIndexOf(QLatin1Char('/'));
        rows.push_back({entry.name, entry.relativePath, slash < 0 ? QString() : entry.relativePath.left(slash)});
    }
    // QString's operator< compares UTF-16 code units: upper case first.
    std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        return a.directory != b.directory ? a.directory < b.directory : a.fileName < b.fileName;
    });
    QVariantList list;
    for (const Row &row : rows) {
        list.append(QVariantMap{
            {QStringLiteral("fileName"), row.fileName},
            {QStringLiteral("filePath"), row.filePath},
            {QStringLiteral("directory"), row.directory},
        });
    }
    QLOG_DEBUG << "Finish: getFilesList - fileCount=" << list.size();
    return list;
}

bool FileApi::deleteFile(const QString &file) const
{
    QLOG_DEBUG << "Start: deleteFile - file=" << file;
    const QString resolved = resolvePath(file);
    const QFileInfo info(resolved);
    const QString recordsDir = QFileInfo(Settings::getAppDataDir() + QStringLiteral("/data/records")).canonicalFilePath();
    const QString canonical = info.canonicalFilePath();
    bool removed = false;
    // Only the user's takes may go: a link, a folder or anything outside the
    // records folder (also by "..") is refused.
    if (!info.exists() && !info.isSymLink()) {
        QLOG_WARNING << "Refused to delete missing file:" << resolved;
    } else if (info.isSymLink() || !info.isFile()) {
        QLOG_WARNING << "Refused to delete non-regular file:" << resolved;
    } else if (!isInside(canonical, recordsDir)) {
        QLOG_WARNING << "Refused to delete file outside records folder:" << resolved;
    } else if (!QFile::remove(canonical)) {
        QLOG_WARNING << "Failed to delete file:" << resolved;
    } else {
        removed = true;
    }
    QLOG_DEBUG << "Finish: deleteFile";
    return removed;
}

QString FileApi::getApplicationDirPath() const
{
    return Settings::getAppDataDir();
}

QUrl FileApi::getUrlFromPath(const QString &path) const
{
    return QUrl::fromLocalFile(path);
}

QString FileApi::getPathFromUrl(const QUrl &url) const
{
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

QString FileApi::readTextResource(const QUrl &url) const
{
    if (url.scheme() != QLatin1String("qrc")) {
        QLOG_WARNING << "Rejected non-resource text URL:" << url;
        return QString();
    }
    const QString resourcePath = QDir::cleanPath(QLatin1Char(':') + url.path(QUrl::FullyDecoded));
    if (!resourcePath.startsWith(kModuleResourcePrefix)) {
        QLOG_WARNING << "Rejected text resource outside application module:" << resourcePath;
        return QString();
    }
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        QLOG_WARNING << "Failed to open text resource:" << resourcePath;
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

bool FileApi::directoryExists(const QString &path) const
{
    QLOG_DEBUG << "Start: directoryExists - path=" << path;
    const QString resolved = resolvePath(path);
    const bool exists = QFileInfo(resolved).isDir();
    QLOG_DEBUG << "Finish: directoryExists - exists=" << exists << ", path=" << resolved;
    return exists;
}

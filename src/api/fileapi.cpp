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
#include <cerrno>
#include <optional>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

enum class Removal { Removed, Missing, NotRegular, Outside, Failed };

// An open descriptor, closed when the holder goes.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    {
    }
    ~Descriptor()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    Descriptor(Descriptor &&other) noexcept
        : m_fd(std::exchange(other.m_fd, -1))
    {
    }
    Descriptor &operator=(Descriptor &&other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }

    int get() const { return m_fd; }

private:
    int m_fd;
};

// Removes relative (a cleaned path strictly below folder) through
// descriptors: every folder below is opened without following a link, and
// the last name is checked and removed in the one folder that stays open, so
// a folder swapped for a link on the way can never redirect the removal.
Removal removeBelow(const QString &folder, const QString &relative)
{
    const QStringList parts = relative.split(QLatin1Char('/'));
    Descriptor dir(open(QFile::encodeName(folder).constData(), O_DIRECTORY | O_RDONLY | O_CLOEXEC));
    if (dir.get() < 0)
        return Removal::Missing;
    for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
        const QByteArray part = QFile::encodeName(parts.at(i));
        Descriptor next(openat(dir.get(), part.constData(), O_DIRECTORY | O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
        if (next.get() < 0)
            return errno == ENOENT ? Removal::Missing : Removal::Outside;
        dir = std::move(next);
    }
    const QByteArray name = QFile::encodeName(parts.constLast());
    struct stat status{};
    if (fstatat(dir.get(), name.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Removal::Missing : Removal::Failed;
    // A link among the takes is listed as a take and goes like one: the
    // link itself is removed, never what it points to, wherever that lies.
    if (!S_ISREG(status.st_mode) && !S_ISLNK(status.st_mode))
        return Removal::NotRegular;
    return unlinkat(dir.get(), name.constData(), 0) == 0 ? Removal::Removed : Removal::Failed;
}

// The path below the records folder, as the data directory names it or as
// its canonical path does; nothing when it lies outside.
std::optional<QString> belowRecords(const QString &recordsDir, const QString &path)
{
    const std::optional<QString> relative = DataPath::relativeInside(recordsDir, path);
    return relative ? relative : DataPath::relativeInside(QFileInfo(recordsDir).canonicalFilePath(), path);
}

// Something stands at the path: a file, a folder or a link, even one that
// leads nowhere.
bool present(const QString &path)
{
    struct stat status{};
    return lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// Removes one take, refusing anything but a file or a link inside the
// records folder (also by "..", or through a linked folder), and logs why a
// file stays; true when it was removed.
bool removeTake(const QString &recordsDir, const QString &file)
{
    const QString resolved = resolvePath(file);
    const std::optional<QString> relative = belowRecords(recordsDir, resolved);
    Removal removal = Removal::Outside;
    if (relative)
        removal = relative->isEmpty() ? Removal::NotRegular : removeBelow(recordsDir, *relative);
    switch (removal) {
    case Removal::Removed:
        break;
    case Removal::Missing:
        QLOG_WARNING << "Refused to delete missing file:" << resolved;
        break;
    case Removal::NotRegular:
        QLOG_WARNING << "Refused to delete non-regular file:" << resolved;
        break;
    case Removal::Outside:
        QLOG_WARNING << "Refused to delete file outside records folder:" << resolved;
        break;
    case Removal::Failed:
        QLOG_WARNING << "Failed to delete file:" << resolved;
        break;
    }
    return removal == Removal::Removed;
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
    const bool removed = removeTake(Settings::getAppDataDir() + QStringLiteral("/data/records"), file);
    QLOG_DEBUG << "Finish: deleteFile";
    return removed;
}

QStringList FileApi::deleteFiles(const QStringList &files) const
{
    QLOG_DEBUG << "Start: deleteFiles - count=" << files.size();
    const QString recordsDir = Settings::getAppDataDir() + QStringLiteral("/data/records");
    QStringList gone;
    for (const QString &file : files) {
        if (removeTake(recordsDir, file) || !present(resolvePath(file)))
            gone.append(file);
    }
    QLOG_DEBUG << "Finish: deleteFiles - gone=" << gone.size();
    return gone;
}

bool FileApi::fileExists(const QString &file) const
{
    return present(resolvePath(file));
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

QString FileApi::moduleResourcePath(const QUrl &url, const char *kind)
{
    if (url.scheme() != QLatin1String("qrc")) {
        QLOG_WARNING << qPrintable(QStringLiteral("Rejected non-resource %1 URL:").arg(QLatin1String(kind))) << url;
        return QString();
    }
    const QString resourcePath = QDir::cleanPath(QLatin1Char(':') + url.path(QUrl::FullyDecoded));
    if (!resourcePath.startsWith(kModuleResourcePrefix)) {
        QLOG_WARNING << qPrintable(QStringLiteral("Rejected %1 resource outside application module:").arg(QLatin1String(kind)))
                     << resourcePath;
        return QString();
    }
    return resourcePath;
}

QString FileApi::readTextResource(const QUrl &url) const
{
    const QString resourcePath = moduleResourcePath(url, "text");
    if (resourcePath.isEmpty())
        return QString();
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

#include "api/helpers/directorywalk.h"

#include <QDir>
#include <QFileInfo>

std::vector<DirectoryWalk::Entry> DirectoryWalk::entries(const QString &root)
{
    std::vector<Entry> entries;
    collect(root, QString(), entries);
    return entries;
}

void DirectoryWalk::collect(const QString &dir, const QString &relativePrefix, std::vector<Entry> &entries)
{
    const QFileInfoList infos =
        QDir(dir).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &info : infos) {
        const QString name = info.fileName();
        if (name.startsWith(QLatin1Char('.')))
            continue;
        const QString relative = relativePrefix.isEmpty() ? name : relativePrefix + QLatin1Char('/') + name;
        entries.push_back({name, relative, info.isFile()});
        if (info.isDir() && !info.isSymLink())
            collect(info.absoluteFilePath(), relative, entries);
    }
}

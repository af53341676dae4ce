/*
 * Lists a folder tree depth first into one flat vector that all the recursive calls append to,
 * each handing down the relative path built so far. When asked, it reads each folder a second time
 * through std::filesystem, whose raw byte names reveal what Qt's listing dropped.
 */
#include "api/helpers/directorywalk.h"

#include "log/qtlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <filesystem>
#include <system_error>

std::vector<DirectoryWalk::Entry> DirectoryWalk::entries(const QString &root, bool reportUnlisted)
{
    std::vector<Entry> entries;
    collect(root, QString(), reportUnlisted, entries);
    return entries;
}

void DirectoryWalk::collect(const QString &dir, const QString &relativePrefix, bool reportUnlisted,
                            std::vector<Entry> &entries)
{
    // The order within a folder is whatever the file system gives, so a caller that needs a fixed
    // one must sort.
    const QFileInfoList infos =
        QDir(dir).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
    if (reportUnlisted)
        reportUndecodableNames(dir);
    for (const QFileInfo &info : infos) {
        const QString name = info.fileName();
        if (name.startsWith(QLatin1Char('.')))
            continue;
        const QString relative = relativePrefix.isEmpty() ? name : relativePrefix + QLatin1Char('/') + name;
        entries.push_back({name, relative, info.isFile()});
        if (info.isDir() && !info.isSymLink())
            collect(info.absoluteFilePath(), relative, reportUnlisted, entries);
    }
}

// Qt's listing leaves such names out without a word, and no QString could
// open them anyway: the user learns from the log which file to rename.
void DirectoryWalk::reportUndecodableNames(const QString &dir)
{
    std::error_code error;
    std::filesystem::directory_iterator raw(QFile::encodeName(dir).toStdString(), error);
    // A folder that cannot be opened ends only this report; the walk itself goes on.
    if (error)
        return;
    for (const std::filesystem::directory_entry &entry : raw) {
        const std::string name = entry.path().filename().string();
        if (name.empty() || name.front() == '.')
            continue;
        QStringDecoder decoder(QStringDecoder::Utf8);
        // Decoding happens on the conversion to QString, so hasError() means something only after
        // this line. Invalid bytes become replacement characters, which keeps the name printable.
        const QString readable = decoder(QByteArrayView(name.data(), static_cast<qsizetype>(name.size())));
        if (decoder.hasError())
            QLOG_WARNING << "Left out an entry whose name is not valid UTF-8; rename it to use it:"
                         << QDir(dir).filePath(readable);
    }
}

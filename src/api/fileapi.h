#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

// What the interface needs of the file system: the data directory, folder
// and file listings below it, deletion of takes and the text documents among
// the interface module's resources. A relative path is taken relative to the
// data directory, an absolute one as it is, an empty one as the directory.
class FileApi : public QObject
{
    Q_OBJECT

public:
    explicit FileApi(QObject *parent = nullptr);

    // Nested map: a folder maps to a map, a file to an empty variant.
    Q_INVOKABLE QVariantMap getFiles(const QString &path, const QStringList &nameFilters) const;
    Q_INVOKABLE QVariantList getFolders(const QString &path) const;
    // Entries {fileName, filePath, directory}, sorted by directory, then name.
    Q_INVOKABLE QVariantList getFilesList(const QString &path, const QStringList &nameFilters) const;
    // Removes a file or a link inside "data/records" only, never what a
    // link points to; true when removed.
    Q_INVOKABLE bool deleteFile(const QString &file) const;
    // deleteFile for each; returns those no longer there afterwards, removed
    // now or missing before.
    Q_INVOKABLE QStringList deleteFiles(const QStringList &files) const;
    // Whether anything (a file, a folder, a link) stands at the path.
    Q_INVOKABLE bool fileExists(const QString &file) const;
    Q_INVOKABLE QString getApplicationDirPath() const;
    Q_INVOKABLE QUrl getUrlFromPath(const QString &path) const;
    Q_INVOKABLE QString getPathFromUrl(const QUrl &url) const;
    Q_INVOKABLE QString readTextResource(const QUrl &url) const;
    Q_INVOKABLE bool directoryExists(const QString &path) const;

    // The resource path (":/qt/qml/tarvik/...") of a "qrc" URL inside the
    // interface module; empty, and logged with `kind` ("text", "picture"),
    // for any other URL.
    static QString moduleResourcePath(const QUrl &url, const char *kind);
};

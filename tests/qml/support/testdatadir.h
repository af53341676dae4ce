#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <vector>

// The QML tests' data directory: a temporary tree that APPIMAGE points into
// (<tmp>/by.morvath/Solvane), with helpers to lay out fixture files from QML
// as "testData". Shared by every tst_*.qml file of one run.
class TestDataDir : public QObject
{
    Q_OBJECT

public:
    explicit TestDataDir(QObject *parent = nullptr);
    ~TestDataDir() override;

    QString dataDir() const;

    // Paths are relative to the data directory.
    Q_INVOKABLE QString path(const QString &relative) const;
    Q_INVOKABLE bool writeFile(const QString &relative, const QString &content = QString()) const;
    Q_INVOKABLE bool exists(const QString &relative) const;
    Q_INVOKABLE bool isDirectory(const QString &relative) const;
    // The file's content as UTF-8 text; "" when it cannot be read.
    Q_INVOKABLE QString readFile(const QString &relative) const;
    // Every name in the folder, hidden ones included, sorted.
    Q_INVOKABLE QStringList entries(const QString &relative) const;
    Q_INVOKABLE bool removeAll(const QString &relative) const;
    // A symbolic link at `relative` to `targetRelative`.
    Q_INVOKABLE bool link(const QString &targetRelative, const QString &relative) const;
    // Whether a link stands at the path, whether or not it leads anywhere.
    Q_INVOKABLE bool isLink(const QString &relative) const;
    // Copies a file, or a folder with everything below it, from an absolute
    // path outside to `relative`; existing files of the same name are replaced.
    Q_INVOKABLE bool copyFrom(const QString &source, const QString &relative) const;
    // A sung lesson of four notes with p, n1..n4 and t cue points.
    Q_INVOKABLE bool writeLesson(const QString &relative) const;
    // The same line as a singer's take, with its own cue points: its third
    // note `cents` off and the whole stretched by `tempo`.
    Q_INVOKABLE bool writeTake(const QString &relative, double cents, double tempo) const;
    // The take of writeTake (in tune, in time) followed by silence up to
    // `seconds` in all.
    Q_INVOKABLE bool writeLongTake(const QString &relative, double seconds) const;
    // `seconds` of digital silence, as a take with no cue points.
    Q_INVOKABLE bool writeSilence(const QString &relative, double seconds) const;

private:
    bool writeBytes(const QString &relative, const std::vector<char> &bytes) const;

    QTemporaryDir m_root;
};

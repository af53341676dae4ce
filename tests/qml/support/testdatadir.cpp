/*
 * Builds a throw-away data tree and fills it with text files, copies, links and synthesized WAV
 * takes. The constructor points APPIMAGE into the temporary root, and the helpers resolve their
 * relative paths through path(). Those that create an entry make its parent folders first, so a
 * test need not prepare them. The audio writers build samples with lessonwav and pass the encoded
 * bytes to writeBytes().
 */
#include "testdatadir.h"

#include "lessonwav.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

TestDataDir::TestDataDir(QObject *parent)
    : QObject(parent)
{
    qputenv("APPIMAGE", QFile::encodeName(m_root.path() + QStringLiteral("/Solvane.AppImage")));
    QDir().mkpath(dataDir());
}

TestDataDir::~TestDataDir()
{
    // Runs before m_root is destroyed and its tree deleted, so APPIMAGE does not outlive the
    // folder it points into.
    qunsetenv("APPIMAGE");
}

QString TestDataDir::dataDir() const
{
    return m_root.path() + QStringLiteral("/by.morvath/Solvane");
}

QString TestDataDir::path(const QString &relative) const
{
    return dataDir() + QLatin1Char('/') + relative;
}

bool TestDataDir::writeFile(const QString &relative, const QString &content) const
{
    const QString target = path(relative);
    QDir().mkpath(QFileInfo(target).absolutePath());
    QFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Success is judged in encoded bytes, not characters: "é" is one character but two bytes in
    // UTF-8.
    const QByteArray bytes = content.toUtf8();
    return file.write(bytes) == bytes.size();
}

bool TestDataDir::writeLesson(const QString &relative) const
{
    return writeBytes(relative, lessonwav::wavBytes(lessonwav::sing(lessonwav::risingLine(), 0.3, 0.3)));
}

bool TestDataDir::writeTake(const QString &relative, double cents, double tempo) const
{
    std::vector<lessonwav::Note> notes = lessonwav::risingLine();
    // 1200 cents make an octave: 1200 doubles the frequency, 100 multiplies it by about 1.0595,
    // and 0 leaves it in tune.
    notes.at(2).f0 *= std::exp2(cents / 1200.0);
    return writeBytes(relative, lessonwav::wavBytes(lessonwav::sing(notes, 0.25, 0.35, 0.0, tempo)));
}

bool TestDataDir::writeLongTake(const QString &relative, double seconds) const
{
    lessonwav::Take take = lessonwav::sing(lessonwav::risingLine(), 0.25, 0.35);
    // Counts 8000 samples per second, so 10 s gives 80000. The length is exact: a value shorter
    // than the sung line cuts it off instead of leaving it whole.
    take.samples.resize(static_cast<std::size_t>(std::llround(seconds * 8000.0)), 0.0);
    return writeBytes(relative, lessonwav::wavBytes(take));
}

bool TestDataDir::writeSilence(const QString &relative, double seconds) const
{
    lessonwav::Take take;
    take.samples.assign(static_cast<std::size_t>(std::llround(seconds * 8000.0)), 0.0);
    return writeBytes(relative, lessonwav::wavBytes(take));
}

bool TestDataDir::writeBytes(const QString &relative, const std::vector<char> &bytes) const
{
    QDir().mkpath(QFileInfo(path(relative)).absolutePath());
    QFile file(path(relative));
    return file.open(QIODevice::WriteOnly) &&
           file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
}

bool TestDataDir::exists(const QString &relative) const
{
    // Follows links, so a link whose target is gone counts as absent here while isLink() still
    // reports it.
    return QFileInfo::exists(path(relative));
}

bool TestDataDir::isDirectory(const QString &relative) const
{
    return QFileInfo(path(relative)).isDir();
}

QString TestDataDir::readFile(const QString &relative) const
{
    QFile file(path(relative));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList TestDataDir::entries(const QString &relative) const
{
    return QDir(path(relative)).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                          QDir::Name);
}

bool TestDataDir::copyFrom(const QString &source, const QString &relative) const
{
    const QFileInfo from(source);
    if (!from.exists())
        return false;
    if (!from.isDir()) {
        const QString target = path(relative);
        QDir().mkpath(QFileInfo(target).absolutePath());
        // QFile::copy() refuses to overwrite, so an existing target has to go first.
        QFile::remove(target);
        return QFile::copy(from.filePath(), target);
    }
    const QDir folder(from.filePath());
    const QStringList names = folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    bool copied = QDir().mkpath(path(relative));
    // The recursive call stands left of &&, so one failed entry makes the result false but the
    // remaining entries are still copied.
    for (const QString &name : names)
        copied = copyFrom(folder.filePath(name), relative + QLatin1Char('/') + name) && copied;
    return copied;
}

bool TestDataDir::link(const QString &targetRelative, const QString &relative) const
{
    QDir().mkpath(QFileInfo(path(relative)).absolutePath());
    return QFile::link(path(targetRelative), path(relative));
}

bool TestDataDir::isLink(const QString &relative) const
{
    return QFileInfo(path(relative)).isSymLink();
}

bool TestDataDir::removeAll(const QString &relative) const
{
    const QFileInfo info(path(relative));
    return info.isDir() ? QDir(info.filePath()).removeRecursively() : QFile::remove(info.filePath());
}

// Writes the Icons singleton: the hand-written template with the glyph table
// of the pinned icon set filled in at its placeholder line.
//
//   tarvik_icongen <icon-families.json> <Icons.qml.in> <Icons.qml>

#include "iconglyphs.h"

#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QTextStream>

#include <cstdio>

namespace {

// The match takes in the four-space indent and the line feed, so the table replaces the whole
// line. The template is read without newline translation, so a line ending in carriage return and
// line feed does not match.
const QString placeholder = QStringLiteral("    // @GLYPH_TABLE@\n");

int fail(const QString &message)
{
    std::fprintf(stderr, "tarvik_icongen: %s\n", qPrintable(message));
    return 1;
}

bool readFile(const QString &path, QByteArray *content)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *content = file.readAll();
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4)
        return fail(QStringLiteral("usage: tarvik_icongen <icon-families.json> <template> <output>"));
    const QString metadataPath = QString::fromLocal8Bit(argv[1]);
    const QString templatePath = QString::fromLocal8Bit(argv[2]);
    const QString outputPath = QString::fromLocal8Bit(argv[3]);

    QByteArray metadataBytes;
    QByteArray templateBytes;
    if (!readFile(metadataPath, &metadataBytes))
        return fail(QStringLiteral("cannot read ") + metadataPath);
    if (!readFile(templatePath, &templateBytes))
        return fail(QStringLiteral("cannot read ") + templatePath);

    QJsonParseError parseError;
    const QJsonDocument metadata = QJsonDocument::fromJson(metadataBytes, &parseError);
    // fromJson() returns a null document on a syntax error, so this one test stops both broken
    // JSON and JSON whose top level is an array.
    if (!metadata.isObject())
        return fail(metadataPath + QStringLiteral(": ") + parseError.errorString());

    QString error;
    const QList<IconGlyph> glyphs = IconGlyphs::fromMetadata(metadata.object(), &error);
    if (glyphs.isEmpty())
        return fail(metadataPath + QStringLiteral(": ") + error);

    QString output = QString::fromUtf8(templateBytes);
    // Counted before replace(), which would fill in the table at each occurrence, or change
    // nothing when there is none.
    if (output.count(placeholder) != 1)
        return fail(templatePath + QStringLiteral(": needs the placeholder line exactly once"));
    output.replace(placeholder, IconGlyphs::qmlDeclarations(glyphs));

    QSaveFile file(outputPath);
    // QSaveFile writes to a temporary file and renames it in commit(), so a failed open or write
    // leaves an earlier output as it was. The short circuit keeps commit() from running after such
    // a failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(output.toUtf8()) < 0 || !file.commit())
        return fail(QStringLiteral("cannot write ") + outputPath);
    return 0;
}

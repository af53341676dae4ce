#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// The glyph table of the interface's Icons singleton, derived from the icon
// set's own metadata: every icon name and alias whose code point lies in the
// Private Use Area, brands first, each section by ascending code point.
struct IconGlyph
{
    QString propertyName;
    char16_t codePoint = 0;
    bool brands = false;
};

namespace IconGlyphs {

// "arrow-down-a-z" -> "faArrowDownAZ", brand "css3-alt" -> "faBrandsCss3Alt".
QString propertyName(const QString &iconName, bool brands);

// Builds the table from the icon set's per-icon metadata (name -> record with
// "unicode", "aliases.names" and "familyStylesByLicense.free"). Returns an
// empty list and sets `error` when the metadata gives one name twice or holds
// no glyph at all.
QList<IconGlyph> fromMetadata(const QJsonObject &metadata, QString *error);

// The property declarations, one line each, indented for the singleton's body.
QString qmlDeclarations(const QList<IconGlyph> &glyphs);

} // namespace IconGlyphs

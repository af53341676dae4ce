/*
 * Turns icon metadata in JSON into a sorted list of glyphs, and that list into QML string
 * properties. For each icon, fromMetadata checks the free styles and the code point, then adds one
 * glyph per name, aliases included. Brand glyphs come before the others, each section ordered by
 * code point. A repeated property name or an empty result gives an empty list and sets *error,
 * which is left untouched on success.
 */
#include "iconglyphs.h"

#include <QJsonArray>
#include <QSet>

#include <algorithm>

namespace {

constexpr char16_t privateUseFirst = 0xE000;
constexpr char16_t privateUseLast = 0xF8FF;

struct FreeStyles
{
    bool brands = false;
    bool solid = false;
};

// Missing or mistyped keys read as empty objects and arrays, so such an icon ends up with both
// flags false and is skipped by the caller.
FreeStyles freeStyles(const QJsonObject &icon)
{
    FreeStyles styles;
    const QJsonArray free = icon.value(QLatin1String("familyStylesByLicense")).toObject().value(QLatin1String("free")).toArray();
    for (const QJsonValue &entry : free) {
        const QJsonObject familyStyle = entry.toObject();
        if (familyStyle.value(QLatin1String("family")).toString() != QLatin1String("classic"))
            continue;
        const QString style = familyStyle.value(QLatin1String("style")).toString();
        // The flags accumulate over the entries, so a later style does not clear an earlier one.
        styles.brands = styles.brands || style == QLatin1String("brands");
        styles.solid = styles.solid || style == QLatin1String("solid");
    }
    return styles;
}

// 0 when the text is no code point of the Private Use Area.
char16_t privateUseCodePoint(const QString &hex)
{
    bool ok = false;
    const uint value = hex.toUInt(&ok, 16);
    // The range is checked before the narrowing cast: 1F600 would otherwise be cut to F600, which
    // lies inside the area. Empty or non-hex text fails the conversion.
    if (!ok || value < privateUseFirst || value > privateUseLast)
        return 0;
    return static_cast<char16_t>(value);
}

QStringList namesOf(const QString &iconName, const QJsonObject &icon)
{
    // The icon's own name goes in first; the stable sort in fromMetadata relies on this order.
    QStringList names{iconName};
    const QJsonArray aliases = icon.value(QLatin1String("aliases")).toObject().value(QLatin1String("names")).toArray();
    for (const QJsonValue &alias : aliases)
        names.append(alias.toString());
    return names;
}

} // namespace

// Joins the pieces in camel case: "arrow-left" gives "faArrowLeft", or "faBrandsArrowLeft" for a
// brand. Only the first letter of a piece is changed, and empty pieces are dropped.
QString IconGlyphs::propertyName(const QString &iconName, bool brands)
{
    QString name = brands ? QStringLiteral("faBrands") : QStringLiteral("fa");
    const QStringList pieces = iconName.split(QLatin1Char('-'), Qt::SkipEmptyParts);
    for (const QString &piece : pieces)
        name += piece.left(1).toUpper() + piece.mid(1);
    return name;
}

QList<IconGlyph> IconGlyphs::fromMetadata(const QJsonObject &metadata, QString *error)
{
    QList<IconGlyph> brandGlyphs;
    QList<IconGlyph> otherGlyphs;
    for (auto it = metadata.constBegin(); it != metadata.constEnd(); ++it) {
        const QJsonObject icon = it.value().toObject();
        const FreeStyles styles = freeStyles(icon);
        // Only the solid and brands faces are drawn; an icon in neither has no glyph here.
        if (!styles.brands && !styles.solid)
            continue;
        const char16_t codePoint = privateUseCodePoint(icon.value(QLatin1String("unicode")).toString());
        if (codePoint == 0)
            continue;
        // An icon with both styles counts as a brand only, so its names are not listed twice.
        QList<IconGlyph> &section = styles.brands ? brandGlyphs : otherGlyphs;
        for (const QString &name : namesOf(it.key(), icon))
            section.append({propertyName(name, styles.brands), codePoint, styles.brands});
    }
    // Stable: the names of one code point keep the icon's own name first.
    const auto byCodePoint = [](const IconGlyph &a, const IconGlyph &b) { return a.codePoint < b.codePoint; };
    std::stable_sort(brandGlyphs.begin(), brandGlyphs.end(), byCodePoint);
    std::stable_sort(otherGlyphs.begin(), otherGlyphs.end(), byCodePoint);

    QList<IconGlyph> glyphs = brandGlyphs + otherGlyphs;
    // Different icon names can give one property name, such as "a-b" and "aB", and QML does not
    // accept a property declared twice. The check spans both sections.
    QSet<QString> seen;
    for (const IconGlyph &glyph : std::as_const(glyphs)) {
        if (seen.contains(glyph.propertyName)) {
            *error = QStringLiteral("the name %1 occurs twice").arg(glyph.propertyName);
            return {};
        }
        seen.insert(glyph.propertyName);
    }
    if (glyphs.isEmpty()) {
        *error = QStringLiteral("the metadata holds no glyph of the Private Use Area");
        return {};
    }
    return glyphs;
}

QString IconGlyphs::qmlDeclarations(const QList<IconGlyph> &glyphs)
{
    QString text;
    for (const IconGlyph &glyph : glyphs) {
        text += QStringLiteral("    readonly property string %1: \"\\u%2\"\n")
                    .arg(glyph.propertyName)
                    .arg(uint(glyph.codePoint), 4, 16, QLatin1Char('0'));
    }
    return text;
}

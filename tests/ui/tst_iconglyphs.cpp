/*
 * Checks how icon metadata becomes QML string properties: an icon name turns into a property name,
 * a metadata object into a sorted list of IconGlyph entries, and that list into QML source text.
 * The metadata is built in memory by icon(), so no file is read. The names() helper reduces a
 * glyph list to its property names, which makes membership and order comparable in one step.
 */
#include "iconglyphs.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// Builds one metadata record. The code point is hexadecimal text without a prefix, and an empty
// alias list leaves the "aliases" key out, so records without it are covered too.
QJsonObject icon(const QString &unicode, const QStringList &styles, const QStringList &aliases = {})
{
    QJsonArray free;
    for (const QString &style : styles)
        free.append(QJsonObject{{"family", "classic"}, {"style", style}});
    QJsonObject record{{"unicode", unicode}, {"familyStylesByLicense", QJsonObject{{"free", free}}}};
    if (!aliases.isEmpty())
        record.insert("aliases", QJsonObject{{"names", QJsonArray::fromStringList(aliases)}});
    return record;
}

QStringList names(const QList<IconGlyph> &glyphs)
{
    QStringList result;
    for (const IconGlyph &glyph : glyphs)
        result.append(glyph.propertyName);
    return result;
}

} // namespace

class TestIconGlyphs : public QObject
{
    Q_OBJECT

private slots:
    void propertyName_data();
    void propertyName();
    void membershipAndOrder();
    void duplicateNameIsAnError();
    void declarations();
};

void TestIconGlyphs::propertyName_data()
{
    QTest::addColumn<QString>("iconName");
    QTest::addColumn<bool>("brands");
    QTest::addColumn<QString>("expected");

    QTest::addRow("words") << "magnifying-glass" << false << "faMagnifyingGlass";
    // A hyphen vanishes and the letter after it becomes a capital. A digit has no capital, so the
    // pieces 1 and 9 simply join.
    QTest::addRow("digits stay") << "arrow-down-1-9" << false << "faArrowDown19";
    QTest::addRow("single letters") << "arrow-down-a-z" << false << "faArrowDownAZ";
    QTest::addRow("one-letter piece") << "x-ray" << false << "faXRay";
    QTest::addRow("digit inside") << "money-bill-1-wave" << false << "faMoneyBill1Wave";
    QTest::addRow("brand starting with a digit") << "500px" << true << "faBrands500px";
    QTest::addRow("brand") << "css3-alt" << true << "faBrandsCss3Alt";
}

void TestIconGlyphs::propertyName()
{
    QFETCH(QString, iconName);
    QFETCH(bool, brands);
    QFETCH(QString, expected);
    QCOMPARE(IconGlyphs::propertyName(iconName, brands), expected);
}

void TestIconGlyphs::membershipAndOrder()
{
    const QJsonObject metadata{
        {"plus", icon("2b", {"solid"}, {"add"})},                 // ASCII: no property
        {"house", icon("f015", {"solid", "regular"}, {"home", "home-alt"})},
        {"caravan", icon("f8ff", {"solid"})},
        {"music", icon("f001", {"solid"})},
        {"github", icon("f09b", {"brands"})},
        {"500px", icon("f26e", {"brands"})},
        {"regular-only", icon("f111", {"regular"})},              // no drawn face
        {"supplementary", icon("1f600", {"solid"})},              // outside the BMP's private area
    };
    QString error;
    const QList<IconGlyph> glyphs = IconGlyphs::fromMetadata(metadata, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Brands come first, then the others, each group by code point: f09b, f26e, then f001, f015,
    // f8ff. Aliases follow their icon in the listed order. QJsonObject sorts its keys, so the
    // insertion order above cannot produce this.
    QCOMPARE(names(glyphs), QStringList({"faBrandsGithub", "faBrands500px", "faMusic", "faHouse", "faHome",
                                         "faHomeAlt", "faCaravan"}));
    // Index 4 is faHome, an alias, which must carry the code point of house.
    QCOMPARE(glyphs.at(4).codePoint, u'\uf015');
    QVERIFY(glyphs.at(0).brands);
    QVERIFY(!glyphs.at(2).brands);
}

// The alias cog of gear and the icon cog both give faCog, so the whole list is refused instead of
// one entry winning.
void TestIconGlyphs::duplicateNameIsAnError()
{
    const QJsonObject metadata{
        {"gear", icon("f013", {"solid"}, {"cog"})},
        {"cog", icon("f014", {"solid"})},
    };
    QString error;
    QVERIFY(IconGlyphs::fromMetadata(metadata, &error).isEmpty());
    QVERIFY(error.contains("faCog"));
}

void TestIconGlyphs::declarations()
{
    const QList<IconGlyph> glyphs{{"faMusic", u'\uf001', false}, {"faBrandsGithub", u'\ue007', true}};
    // The expected text holds a backslash escape, not the character itself, hence the doubled
    // backslash.
    QCOMPARE(IconGlyphs::qmlDeclarations(glyphs),
             QString("    readonly property string faMusic: \"\\uf001\"\n"
                     "    readonly property string faBrandsGithub: \"\\ue007\"\n"));
}

QTEST_GUILESS_MAIN(TestIconGlyphs)

#include "tst_iconglyphs.moc"

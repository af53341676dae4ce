// The pictures of the documents as the pages show them: the Markdown text's
// pictures handed to the provider with the column's width, and the provider
// serving module pictures shrunk to it, outlined and spaced, and nothing
// else.

#include "api/documentpictureprovider.h"
#include "api/documentpictures.h"

#include <QtTest>

namespace {

// The relative picture paths of the rows are resolved against this folder. The trailing slash
// matters: by the rules of URL resolution, "docs" would otherwise be replaced by the picture's
// path.
const QUrl kDocs(QStringLiteral("qrc:/qt/qml/tarvik/docs/"));
// Appears in the picture addresses as ff112233: opaque alpha first, then red, green and blue.
const QColor kOutline(0x11, 0x22, 0x33);

} // namespace

class TestDocumentPictures : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        Q_INIT_RESOURCE(tarvik_documents);
    }

    void fitted_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("expected");
        // After the provider's name come the width (320), the outline, the space (16) and the
        // resource path without its leading ":/".
        const QString home = QStringLiteral("![Home](image://documentpicture/320/ff112233/16/qt/qml/tarvik/docs/images/en/01-home.png)");
        QTest::addRow("module picture") << "![Home](images/en/01-home.png)" << 320 << home;
        // The rest of the text has to come back unchanged, and a picture in the middle of a line
        // is rewritten like one standing alone.
        QTest::addRow("text around, two pictures")
            << "Intro\n\n![Home](images/en/01-home.png)\n\nA **bold** line ![x](images/ru/07-settings.png) end\n" << 320
            << "Intro\n\n" + home
                   + "\n\nA **bold** line ![x](image://documentpicture/320/ff112233/16/qt/qml/tarvik/docs/images/ru/"
                     "07-settings.png) end\n";
        QTest::addRow("absolute module url") << "![a](qrc:/qt/qml/tarvik/docs/images/en/01-home.png)" << 100
                                             << "![a](image://documentpicture/100/ff112233/16/qt/qml/tarvik/docs/images/"
                                                "en/01-home.png)";
        // Four steps up from /qt/qml/tarvik/docs/ reach the root, so this resolves to /etc/x.png.
        // This row and those below expect the Markdown back as it was.
        QTest::addRow("outside the module") << "![a](../../../../etc/x.png)" << 320 << "![a](../../../../etc/x.png)";
        QTest::addRow("other scheme") << "![a](https://example.org/a.png)" << 320 << "![a](https://example.org/a.png)";
        QTest::addRow("a local file") << "![a](file:///etc/a.png)" << 320 << "![a](file:///etc/a.png)";
        QTest::addRow("no width yet") << "![Home](images/en/01-home.png)" << 0 << "![Home](images/en/01-home.png)";
        QTest::addRow("a link, not a picture") << "[Home](images/en/01-home.png)" << 320 << "[Home](images/en/01-home.png)";
    }

    void fitted()
    {
        QFETCH(QString, markdown);
        QFETCH(int, width);
        QFETCH(QString, expected);
        QCOMPARE(DocumentPictures().fitted(markdown, kDocs, width, kOutline, 16), expected);
    }

    void served_data()
    {
        QTest::addColumn<int>("maximumWidth");
        QTest::addColumn<int>("space");
        QTest::addColumn<QSize>("picture");
        // The picture is 600 x 891, so half the width gives a height of 445.5, rounded to 446.
        QTest::addRow("shrunk to the column") << 300 << 16 << QSize(300, 446);
        QTest::addRow("never enlarged") << 900 << 10 << QSize(600, 891);
        QTest::addRow("no space") << 600 << 0 << QSize(600, 891);
    }

    // A picture drawn under its clear space, outlined, with half the space
    // below it.
    void served()
    {
        QFETCH(int, maximumWidth);
        QFETCH(int, space);
        QFETCH(QSize, picture);
        DocumentPictureProvider provider;
        QSize size;
        const QString id = DocumentPictureProvider::pictureId(maximumWidth, kOutline, space,
                                                              QStringLiteral(":/qt/qml/tarvik/docs/images/en/01-home.png"));
        const QImage image = provider.requestImage(id, &size, QSize());
        // The space is added once above and half again below: for the first row 16 + 446 + 8 = 470
        // pixels of height. The width gets no margin.
        QCOMPARE(image.size(), QSize(picture.width(), space + picture.height() + space / 2));
        QCOMPARE(size, image.size());
        // Without space, row 0 already belongs to the outlined picture, so there is no clear pixel
        // to look for.
        if (space > 0)
            QCOMPARE(image.pixelColor(image.width() / 2, 0).alpha(), 0);
        QCOMPARE(image.pixelColor(0, space), kOutline);
        // The last corner of the picture itself, above the lower space: (299, 461) in the first
        // row.
        QCOMPARE(image.pixelColor(image.width() - 1, space + picture.height() - 1), kOutline);
        QCOMPARE(image.pixelColor(image.width() / 2, space + picture.height() / 2).alpha(), 255);
    }

    void refused_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addRow("outside the module") << "300/ff112233/16/etc/passwd";
        // The id begins with the module's folder but its three steps up lead to etc/x.png, so
        // comparing the prefix of the raw text would not be enough.
        QTest::addRow("climbing out") << "300/ff112233/16/qt/qml/tarvik/../../../etc/x.png";
        QTest::addRow("missing") << "300/ff112233/16/qt/qml/tarvik/docs/images/en/none.png";
        // The resource exists and lies inside the module, but cannot be decoded as an image.
        QTest::addRow("a text, not a picture") << "300/ff112233/16/qt/qml/tarvik/docs/quick_guide_en.md";
        QTest::addRow("no width") << "0/ff112233/16/qt/qml/tarvik/docs/images/en/01-home.png";
        QTest::addRow("bad outline") << "300/red/16/qt/qml/tarvik/docs/images/en/01-home.png";
        QTest::addRow("huge space") << "300/ff112233/100000/qt/qml/tarvik/docs/images/en/01-home.png";
        QTest::addRow("too short") << "300/ff112233";
    }

    void refused()
    {
        QFETCH(QString, id);
        DocumentPictureProvider provider;
        // A refusal must leave the caller's size alone, so it is compared with this starting value
        // afterwards.
        QSize size(-1, -1);
        QVERIFY(provider.requestImage(id, &size, QSize()).isNull());
        QCOMPARE(size, QSize(-1, -1));
    }
};

QTEST_MAIN(TestDocumentPictures)
#include "tst_documentpictures.moc"

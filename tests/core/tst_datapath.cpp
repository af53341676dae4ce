/*
 * Runs DataPath::relativeInside() over a table of folder and path pairs and checks both the
 * verdict and the remaining relative path. The rows work on text alone: the paths need not exist,
 * and dots and doubled slashes are resolved before the comparison.
 */
#include "api/helpers/datapath.h"

#include <QtTest>

// The one "inside a folder" rule shared by the progress store, its API and
// the deletion of takes.
class TestDataPath : public QObject
{
    Q_OBJECT

private slots:
    void relativeInside_data();
    void relativeInside();
};

void TestDataPath::relativeInside_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<QString>("relative");
    const QString d = QStringLiteral("/home/u/Solvane");
    QTest::addRow("file below") << d << d + "/data/patterns/a.wav" << true << "data/patterns/a.wav";
    QTest::addRow("the folder itself") << d << d << true << "";
    QTest::addRow("folder with slash") << d + "/" << d + "/x.wav" << true << "x.wav";
    // /home/u/Solvane2 starts with the folder's text but is another folder, so a plain prefix test
    // would get this row wrong.
    QTest::addRow("sibling sharing a prefix") << d << d + "2/x.wav" << false << "";
    QTest::addRow("parent") << d << "/home/u" << false << "";
    // Resolves to /home/u/x.wav, one level above the folder; the next row steps up only as far as
    // the folder and stays inside.
    QTest::addRow("climbs out") << d << d + "/data/../../x.wav" << false << "";
    QTest::addRow("climbs and returns") << d << d + "/data/../data/x.wav" << true << "data/x.wav";
    QTest::addRow("doubled slashes") << d << d + "//data///x.wav" << true << "data/x.wav";
    // A backslash is a character of a name: such a path is a relative one.
    QTest::addRow("backslashes name a file") << d << "\\home\\u\\Solvane\\data\\x.wav" << true
                                              << "\\home\\u\\Solvane\\data\\x.wav";
    QTest::addRow("backslash inside a name") << d << d + "/data/a\\b.wav" << true << "data/a\\b.wav";
    QTest::addRow("relative") << d << "data/./patterns/a.wav" << true << "data/patterns/a.wav";
    QTest::addRow("relative dot") << d << "." << true << "";
    QTest::addRow("relative parent") << d << ".." << false << "";
    QTest::addRow("relative climbs out") << d << "data/../../x.wav" << false << "";
    QTest::addRow("dots and backslash are one name") << d << "..\\x.wav" << true << "..\\x.wav";
    // Only a part that is exactly two dots climbs.
    QTest::addRow("name starting with dots") << d << "..x/y.wav" << true << "..x/y.wav";
    QTest::addRow("empty folder holds nothing") << QString() << "/x.wav" << false << "";
    QTest::addRow("root folder") << "/" << "/x/y.wav" << true << "x/y.wav";
}

void TestDataPath::relativeInside()
{
    QFETCH(QString, folder);
    QFETCH(QString, path);
    QFETCH(bool, inside);
    QFETCH(QString, relative);
    const std::optional<QString> result = DataPath::relativeInside(folder, path);
    // An empty string and no value differ: the folder itself gives an empty string, a path outside
    // gives none. The expected text of an outside row is not compared.
    QCOMPARE(result.has_value(), inside);
    if (inside)
        QCOMPARE(*result, relative);
}

QTEST_APPLESS_MAIN(TestDataPath)

#include "tst_datapath.moc"

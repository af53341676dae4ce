/*
 * Checks the conversion between UserStatistics and JSON in memory: toJson gives bytes, fromJson
 * takes a parsed object. A missing number, such as the error of a take without one, is NaN in
 * memory and null in the text. Most inputs are odd on purpose, with values left out, lists of
 * unequal length or scores that are no percentage, and the tests pin down what fromJson makes of
 * them.
 */
#include "api/helpers/statisticsjson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

#include <cmath>
#include <limits>

// The file format of the progress store, without any file.
class TestStatisticsJson : public QObject
{
    Q_OBJECT

private slots:
    void roundTripKeepsTreeAndHistory();
    void missingValuesReadAsDefaults();
    void errorsPairUpWithResults_data();
    void errorsPairUpWithResults();
    void scoresThatAreNoPercentage_data();
    void scoresThatAreNoPercentage();
};

namespace {

// Text that does not parse, or is no object at the top, gives an empty object and no error. A slip
// in a literal therefore shows up as missing values.
QJsonObject parse(const QByteArray &json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

void TestStatisticsJson::roundTripKeepsTreeAndHistory()
{
    UserStatistics statistics;
    auto folder = std::make_shared<StatisticsItem>();
    folder->type = StatisticsItem::Folder;
    // A name outside ASCII, so that the trip covers the text encoding as well.
    folder->name = "Уроки";
    folder->completeness = 50.0;
    folder->total_files = 2;
    folder->processed_files = 1;
    // No type is set: a new item counts as a file, which isFile confirms after the trip.
    auto file = std::make_shared<StatisticsItem>();
    file->name = "a.wav";
    file->results = {70.0, 80.5};
    // The first take has no error. NaN keeps its place, so that 12.25 still belongs to the second
    // result.
    file->errors = {std::numeric_limits<double>::quiet_NaN(), 12.25};
    // The mean of 70 and 80.5.
    file->avg_result = 75.25;
    file->best_result = 80.5;
    folder->items.push_back(file);
    statistics.items.push_back(folder);
    HistoryEntry entry;
    entry.userRecordPath = "data/records/take.wav";
    entry.patternPath = "data/patterns/Уроки/a.wav";
    entry.result = 80.5;
    statistics.history.push_back(entry);

    const QByteArray json = StatisticsJson::toJson(statistics);
    // JSON has no spelling for NaN, so null has to stand at that index. Leaving it out would shift
    // the later errors to the wrong results.
    const QJsonArray errors = parse(json)["items"][0]["items"][0]["errors"].toArray();
    QVERIFY(errors.at(0).isNull());

    const UserStatistics back = StatisticsJson::fromJson(parse(json));
    // Comparing the written bytes covers all written fields at once, including the NaN, which is
    // not equal to itself as a number.
    QCOMPARE(StatisticsJson::toJson(back), json);
    QCOMPARE(back.items.size(), std::size_t(1));
    const StatisticsItemPtr readFile = back.items.front()->items.front();
    QVERIFY(readFile->isFile());
    QVERIFY(std::isnan(readFile->errors.front()));
    QCOMPARE(readFile->errors.back(), 12.25);
    QCOMPARE(back.history.front().date, entry.date);
}

void TestStatisticsJson::missingValuesReadAsDefaults()
{
    // The outer node has no type and is read as a folder, so a file has to say that it is one.
    const QJsonObject root = parse(R"({"items": [{"name": "f", "items": [{"type": "file", "name": "x.wav"}]}]})");
    const UserStatistics statistics = StatisticsJson::fromJson(root);
    QVERIFY(statistics.history.empty());
    const StatisticsItemPtr folder = statistics.items.front();
    QVERIFY(folder->isFolder());
    QCOMPARE(folder->total_files, 0);
    const StatisticsItemPtr file = folder->items.front();
    QVERIFY(file->results.empty());
    QCOMPARE(file->best_result, 0.0);
}

void TestStatisticsJson::errorsPairUpWithResults_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("errorCount");
    QTest::addColumn<bool>("lastIsNaN");
    // The list is filled up at its end to 4, NaN, NaN, which keeps the one known error with the
    // first result.
    QTest::addRow("fewer errors: padded") << QByteArray(R"({"results": [1, 2, 3], "errors": [4]})") << 3 << true;
    // Errors beyond the last result are dropped, leaving only the 4.
    QTest::addRow("more errors: cut") << QByteArray(R"({"results": [1], "errors": [4, 5, 6]})") << 1 << false;
    // The text is replaced by NaN in place; the result itself is valid and stays.
    QTest::addRow("text error: NaN") << QByteArray(R"({"results": [1], "errors": ["x"]})") << 1 << true;
}

void TestStatisticsJson::errorsPairUpWithResults()
{
    QFETCH(QByteArray, file);
    QFETCH(int, errorCount);
    QFETCH(bool, lastIsNaN);
    QJsonObject node = parse(file);
    // Without the type this node would be read as a folder.
    node.insert(QStringLiteral("type"), QStringLiteral("file"));
    QJsonObject root;
    root.insert(QStringLiteral("items"), QJsonArray{node});
    const StatisticsItemPtr item = StatisticsJson::fromJson(root).items.front();
    QCOMPARE(int(item->errors.size()), errorCount);
    QCOMPARE(std::isnan(item->errors.back()), lastIsNaN);
}

// A hand-edited or damaged file. What is no number or is negative is no
// score: dropped from a lesson's results with its error, an unscored take in
// the history (a 0 % would show a failure never sung). Above 100 is clamped.
// A document built otherwise can hold numbers the text cannot spell.
void TestStatisticsJson::scoresThatAreNoPercentage_data()
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    QTest::addColumn<QJsonObject>("root");
    QTest::addColumn<std::vector<double>>("results");
    QTest::addColumn<std::vector<double>>("errors");
    QTest::addColumn<double>("best");
    QTest::addColumn<double>("average");
    QTest::addColumn<std::vector<double>>("history");

    // Of the results, -5, "NaN" and null go together with the errors 1, 2 and 4; 150 becomes 100
    // and keeps 3, while 55 and 0 keep 5 and 6. A true 0 is a valid score. The stored best and
    // average become 0 and are not worked out again from the results, or the best would be 100.
    QTest::addRow("hand-edited text")
        << parse(R"({"items": [{"type": "file", "name": "a.wav", "results": [-5, "NaN", 150, null, 55, 0],
                                 "errors": [1, 2, 3, 4, 5, 6], "best_result": "NaN", "avg_result": -5}],
                     "history": [{"result": -5}, {"result": "NaN"}, {"result": 150}, {"result": null}, {},
                                 {"result": 0}]})")
        << std::vector<double>{100, 55, 0} << std::vector<double>{3, 5, 6} << 0.0 << 0.0
        << std::vector<double>{nan, nan, 100, nan, nan, 0};

    // Infinity is dropped although it lies above 100, while the finite 120 becomes 100 and keeps
    // error 2. In the same way the infinite best reads as 0 and the huge but finite average as
    // 100.
    const QJsonObject file{{QStringLiteral("type"), QStringLiteral("file")},
                           {QStringLiteral("results"), QJsonArray{inf, 120, -inf, -3, nan, 55}},
                           {QStringLiteral("errors"), QJsonArray{1, 2, 3, 4, 5, 6}},
                           {QStringLiteral("best_result"), inf},
                           {QStringLiteral("avg_result"), 1e300}};
    // A take in the history is kept even when its score is unusable; only the score turns into
    // NaN.
    const QJsonObject entry{{QStringLiteral("result"), -inf}};
    QTest::addRow("numbers the text cannot spell")
        << QJsonObject{{QStringLiteral("items"), QJsonArray{file}}, {QStringLiteral("history"), QJsonArray{entry}}}
        << std::vector<double>{100, 55} << std::vector<double>{2, 6} << 0.0 << 100.0 << std::vector<double>{nan};
}

void TestStatisticsJson::scoresThatAreNoPercentage()
{
    QFETCH(QJsonObject, root);
    QFETCH(std::vector<double>, results);
    QFETCH(std::vector<double>, errors);
    QFETCH(double, best);
    QFETCH(double, average);
    QFETCH(std::vector<double>, history);
    const UserStatistics statistics = StatisticsJson::fromJson(root);
    const StatisticsItemPtr item = statistics.items.front();
    QCOMPARE(item->results, results);
    QCOMPARE(item->errors, errors);
    QCOMPARE(item->best_result, best);
    QCOMPARE(item->avg_result, average);

    // An unscored take is written as null and stays unscored.
    const UserStatistics back = StatisticsJson::fromJson(parse(StatisticsJson::toJson(statistics)));
    // The second pass shows that reading, writing and reading again changes nothing further.
    for (const UserStatistics *read : {&statistics, &back}) {
        QCOMPARE(read->history.size(), history.size());
        // Compared one by one, since two vectors holding NaN are never equal.
        for (size_t i = 0; i < history.size(); ++i) {
            const double result = read->history[i].result;
            QVERIFY2(std::isnan(history[i]) ? std::isnan(result) : result == history[i],
                     qPrintable(QStringLiteral("entry %1: %2").arg(i).arg(result)));
        }
    }
}

// No application object is made, as the conversion needs neither an event loop nor application
// paths.
QTEST_APPLESS_MAIN(TestStatisticsJson)

#include "tst_statisticsjson.moc"

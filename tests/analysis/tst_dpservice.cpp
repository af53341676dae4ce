// Spectrum aligner: first minimum of the last row, backtracking to the last
// signal frame of each template frame, frame repetition, distances.

#include "services/dpservice.h"

#include <QtTest>

#include <cmath>

using Side = DPService::Side;
using Stream = DPService::Stream;

namespace {

// Wraps each value in a one-element frame, so {1, 2} becomes {{1}, {2}} and alignments can be
// written as plain numbers.
Stream scalarStream(const std::vector<double> &values)
{
    Stream stream;
    for (double v : values)
        stream.push_back({v});
    return stream;
}

} // namespace

class TestDpService : public QObject
{
    Q_OBJECT

private slots:
    void alignment_data();
    void alignment();
    void equalLastRowGivesFirstIndex();
    void distances_data();
    void distances();
    void emptySignalGivesNoPath();
    void applyPathRepeatsValues();
    void scaleStreamRepeatsOrDrops();
};

void TestDpService::alignment_data()
{
    QTest::addColumn<std::vector<double>>("templ");
    QTest::addColumn<std::vector<double>>("signal");
    QTest::addColumn<std::vector<int>>("path");
    // Entry t of the expected path is the signal index for template frame t. The outer 5s stay
    // unmatched, so a path may start after the first signal frame and end before the last.
    QTest::addRow("subsequence") << std::vector<double>{1, 2, 3} << std::vector<double>{5, 1, 2, 3, 5}
                                 << std::vector<int>{1, 2, 3};
    // Template frame 1 is matched to signal frames 2, 3 and 4: it gets 4.
    QTest::addRow("last matched frame") << std::vector<double>{1, 5, 9} << std::vector<double>{0, 1, 5, 5, 5, 9}
                                        << std::vector<int>{1, 4, 5};
}

void TestDpService::alignment()
{
    QFETCH(std::vector<double>, templ);
    QFETCH(std::vector<double>, signal);
    QFETCH(std::vector<int>, path);
    DPService service({scalarStream(templ)}, {scalarStream(signal)});
    // The path is filled here, so compute() has to run before it is read.
    service.compute();
    QCOMPARE(service.path, path);
    // back() needs a non-empty path, so a row expecting no path cannot go in this table.
    QCOMPARE(service.findPositionForSignalEnd().first, static_cast<std::size_t>(path.back()));
}

void TestDpService::equalLastRowGivesFirstIndex()
{
    // All three signal frames match at distance 0, so the last row is a tie and index 0 must win.
    DPService service({scalarStream({4})}, {scalarStream({4, 4, 4})});
    service.compute();
    QCOMPARE(service.findPositionForSignalEnd().first, std::size_t(0));
    QCOMPARE(service.findPositionForSignalStart().first, std::size_t(0));
}

void TestDpService::distances_data()
{
    QTest::addColumn<std::vector<double>>("a");
    QTest::addColumn<std::vector<double>>("b");
    QTest::addColumn<double>("expected");
    QTest::addRow("two dimensions") << std::vector<double>{3, 4} << std::vector<double>{0, 0} << 5.0;
    // The missing element counts as 0: sqrt((1 - 1)^2 + (0 - 2)^2) = 2.
    QTest::addRow("shorter padded") << std::vector<double>{1} << std::vector<double>{1, 2} << 2.0;
    // An empty vector is not padded, which would give 1; the distance is 0.
    QTest::addRow("empty") << std::vector<double>{} << std::vector<double>{1} << 0.0;
}

void TestDpService::distances()
{
    QFETCH(std::vector<double>, a);
    QFETCH(std::vector<double>, b);
    QFETCH(double, expected);
    QCOMPARE(DPService::calculateDistance(a, b), expected);
    // Swapping the arguments puts the shorter or empty vector on the other side too.
    QCOMPARE(DPService::calculateDistance(b, a), expected);
}

void TestDpService::emptySignalGivesNoPath()
{
    DPService service({scalarStream({1, 2})}, {});
    service.compute();
    QVERIFY(service.path.empty());
    QVERIFY(service.applyPathToVector({1, 2}, 2).empty());
}

void TestDpService::applyPathRepeatsValues()
{
    // No compute() here: the path is filled by hand, one entry per value, so only
    // applyPathToVector is tested.
    DPService service({}, {});
    std::vector<double> values;
    for (int i = 0; i < 100; ++i) {
        service.path.push_back(i);
        values.push_back(i * 10.0);
    }
    // Stretching 100 entries to 200 uses each twice: results 0 and 1 are 0, results 2 and 3 are
    // 10.
    const std::vector<double> result = service.applyPathToVector(values, 200);
    QCOMPARE(result.size(), std::size_t(200));
    for (std::size_t r = 0; r < result.size(); ++r)
        QCOMPARE(result[r], values[r / 2]);
    QVERIFY(service.applyPathToVector(values, 0).empty());
}

void TestDpService::scaleStreamRepeatsOrDrops()
{
    const Stream four = scalarStream({0, 1, 2, 3});
    // Both scalings fit frame r * 4 / length in whole numbers: length 2 picks 0 and 2, length 8
    // picks 0, 0, 1, 1 and so on.
    QCOMPARE(DPService::scaleStream(four, 2), scalarStream({0, 2}));
    QCOMPARE(DPService::scaleStream(four, 8), scalarStream({0, 0, 1, 1, 2, 2, 3, 3}));
    QCOMPARE(DPService::scaleStream(Stream{}, 3), Stream{});
}

QTEST_GUILESS_MAIN(TestDpService)

#include "tst_dpservice.moc"

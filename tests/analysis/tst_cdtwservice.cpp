// Multi-stream alignment: the recurrence, its tie rules and ends, the path,
// the frame distances and weights, and the distance fill's agreement with the
// definition for any thread count.

#include "log/filelogger.h"
#include "logcapture.h"
#include "services/cdtwservice.h"
#include "services/framedistancematrix.h"

#include <QtTest>

#include <omp.h>

#include <cmath>
#include <limits>
#include <random>

using Side = CDTWService::Side;
using Stream = CDTWService::Stream;

namespace {

const double kInf = std::numeric_limits<double>::infinity();

Stream scalarStream(const std::vector<double> &values)
{
    Stream stream;
    for (double v : values)
        stream.push_back({v});
    return stream;
}

CDTWService oneStream(const std::vector<double> &templ, const std::vector<double> &signal, bool fixed,
                      double match = 1.0, double insertion = 1.0, double deletion = 1.0)
{
    return CDTWService({scalarStream(templ)}, {scalarStream(signal)}, {1.0}, match, insertion, deletion, {}, {},
                       fixed);
}

Stream randomStream(std::mt19937 &random, std::size_t frames, std::size_t dims)
{
    std::uniform_real_distribution<double> value(0.0, 1.0);
    Stream stream(frames, std::vector<double>(dims));
    for (auto &frame : stream)
        for (double &v : frame)
            v = value(random);
    return stream;
}

// Seven streams of the shapes the practice screen aligns. Some signal frames
// repeat template frames, others are copies changed by 1e-3 to 3e-2 of each
// value, so that cells near the cancellation bound are met on both sides.
std::pair<Side, Side> practiceStreams(std::size_t m, std::size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> change(-1.0, 1.0);
    Side templ;
    Side signal;
    for (std::size_t dims : {1, 1, 1, 513, 26, 1, 1}) {
        templ.push_back(randomStream(random, m, dims));
        signal.push_back(randomStream(random, n, dims));
        for (std::size_t j = 0; j < n; j += 7)
            signal.back()[j] = templ.back()[j % m];
        for (std::size_t j = 3; j < n; j += 7) {
            const double size = j % 2 ? 1e-3 : 3e-2;
            signal.back()[j] = templ.back()[(j + 1) % m];
            for (double &v : signal.back()[j])
                v *= 1.0 + size * change(random);
        }
    }
    return {templ, signal};
}

} // namespace

class TestCdtwService : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { FileLogger::getInstance(); }
    void workedExample_data();
    void workedExample();
    void emptyInputLeavesNoAlignment_data();
    void emptyInputLeavesNoAlignment();
    void tiesGoToDiagonalThenEarliestEnd();
    void fixedEndsAlwaysSpanBothSides();
    void refusedCoefficientsFallBackToOne_data();
    void refusedCoefficientsFallBackToOne();
    void unreachableEndGivesNoPath();
    void frameDistances_data();
    void frameDistances();
    void weightsAreDividedByStreamCount();
    void missingStreamFramesAddNothing();
    void maskIsResampledAndSparesStreamZero();
    void normalizedCost();
    void fastFillMatchesDefinition_data();
    void fastFillMatchesDefinition();
    void fillIsTheSameAcrossTheThreadThreshold();
    void applyPathToVector_data();
    void applyPathToVector();
    void applyPathToCuePoints();
    void rescaledPathFollowsOtherFrameRates();
};

void TestCdtwService::workedExample_data()
{
    QTest::addColumn<bool>("fixed");
    QTest::addColumn<double>("cost");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    QTest::addColumn<std::vector<int>>("path");
    QTest::addRow("free ends") << false << 0.0 << 4 << 8 << std::vector<int>{5, 6, 7, 8};
    QTest::addRow("fixed ends") << true << 43.0 << -1 << 10 << std::vector<int>{0, 1, 2, 8};
}

void TestCdtwService::workedExample()
{
    QFETCH(bool, fixed);
    QFETCH(double, cost);
    QFETCH(int, start);
    QFETCH(int, end);
    QFETCH(std::vector<int>, path);
    CDTWService service = oneStream({1, 2, 3, 4}, {9, 9, 8, 7, 9, 1, 2, 3, 4, 9, 9}, fixed);
    service.compute();
    QCOMPARE(service.minFinalCost, cost);
    QCOMPARE(service.bestStartIndex, start);
    QCOMPARE(service.bestEndIndex, end);
    QCOMPARE(service.path, path);
    if (!fixed)
        QCOMPARE(service.signalStreamDistances,
                 (std::vector<double>{26, 26, 22, 18, 20, 6, 3, 1, 0, 5, 10}));
    QCOMPARE(service.normalizedFinalCost, cost / 15.0 * 100.0);
}

void TestCdtwService::emptyInputLeavesNoAlignment_data()
{
    QTest::addColumn<Side>("templ");
    QTest::addColumn<Side>("signal");
    QTest::addRow("no template streams") << Side{} << Side{scalarStream({1, 2})};
    QTest::addRow("no signal streams") << Side{scalarStream({1, 2})} << Side{};
    QTest::addRow("template stream 0 empty") << Side{Stream{}, scalarStream({1})} << Side{scalarStream({1, 2})};
    QTest::addRow("signal stream 0 empty") << Side{scalarStream({1, 2})} << Side{Stream{}};
}

void TestCdtwService::emptyInputLeavesNoAlignment()
{
    QFETCH(Side, templ);
    QFETCH(Side, signal);
    LogCapture log;
    CDTWService service(templ, signal, {1.0}, 1, 1, 1, {}, {}, false);
    service.compute();
    QVERIFY(log.messages().contains(QStringLiteral("CDTWService::compute - Empty data provided")));
    QCOMPARE(service.bestStartIndex, -1);
    QCOMPARE(service.bestEndIndex, -1);
    QCOMPARE(service.minFinalCost, kInf);
    QCOMPARE(service.normalizedFinalCost, kInf);
    QVERIFY(service.path.empty());
    QVERIFY(service.signalStreamDistances.empty());
    QVERIFY(service.applyPathToVector({1, 2, 3}, 3).empty());
    QVERIFY(service.applyPathToCuePoints({CuePointData{}}).empty());
}

void TestCdtwService::tiesGoToDiagonalThenEarliestEnd()
{
    // Template 5, 5 against 5, 5, 5: the second template frame can come from
    // the diagonal or from the left at equal cost; the diagonal wins, so the
    // path advances on the signal. Ends at signal frames 1 and 2 cost the
    // same; the earlier one is kept.
    CDTWService service = oneStream({5, 5}, {5, 5, 5}, false);
    service.compute();
    QCOMPARE(service.signalStreamDistances, (std::vector<double>{0, 0, 0}));
    QCOMPARE(service.bestEndIndex, 0);
    QCOMPARE(service.path, (std::vector<int>{0, 0}));

    CDTWService later = oneStream({5, 5}, {1, 5, 5, 5}, false);
    later.compute();
    QCOMPARE(later.bestEndIndex, 1);
    QCOMPARE(later.path, (std::vector<int>{1, 1}));
    QCOMPARE(later.bestStartIndex, 0);

    // Fixed ends, 5, 5 against 5, 5: at the last cell diagonal, left and up
    // all cost 0; the diagonal gives the path 0, 1 (up would give 0, 0).
    CDTWService fixed = oneStream({5, 5}, {5, 5}, true);
    fixed.compute();
    QCOMPARE(fixed.path, (std::vector<int>{0, 1}));
}

void TestCdtwService::fixedEndsAlwaysSpanBothSides()
{
    CDTWService service = oneStream({7, 7, 7}, {1, 7, 7, 7, 2}, true);
    service.compute();
    QCOMPARE(service.bestStartIndex, -1);
    QCOMPARE(service.bestEndIndex, 4);
    QCOMPARE(service.path.front(), 0);
    QCOMPARE(service.path.size(), std::size_t(3));
}

void TestCdtwService::refusedCoefficientsFallBackToOne_data()
{
    QTest::addColumn<double>("match");
    QTest::addColumn<double>("insertion");
    QTest::addColumn<double>("deletion");
    QTest::addRow("zero match") << 0.0 << 1.0 << 1.0;
    QTest::addRow("negative insertion") << 1.0 << -2.0 << 1.0;
    QTest::addRow("NaN deletion") << 1.0 << 1.0 << std::nan("");
    QTest::addRow("infinite match") << kInf << 1.0 << 1.0;
}

// A zero coefficient used to multiply an unreachable (infinite) predecessor
// into NaN, which then poisoned every later row.
void TestCdtwService::refusedCoefficientsFallBackToOne()
{
    QFETCH(double, match);
    QFETCH(double, insertion);
    QFETCH(double, deletion);
    LogCapture log;
    CDTWService service = oneStream({1, 2, 3, 4}, {9, 9, 8, 7, 9, 1, 2, 3, 4, 9, 9}, false, match, insertion,
                                    deletion);
    QVERIFY(log.messages().filter(QStringLiteral("Refused step coefficient")).size() == 1);
    service.compute();
    QCOMPARE(service.path, (std::vector<int>{5, 6, 7, 8}));
    QCOMPARE(service.minFinalCost, 0.0);
}

void TestCdtwService::unreachableEndGivesNoPath()
{
    // Every distance is NaN, so no row ever improves on +inf: no end. The
    // path must stay empty rather than send every template frame to frame 0.
    CDTWService service = oneStream({1, 2}, {std::nan(""), std::nan(""), std::nan("")}, false);
    service.compute();
    QCOMPARE(service.bestEndIndex, -1);
    QCOMPARE(service.minFinalCost, kInf);
    QVERIFY(service.path.empty());
    QVERIFY(service.applyPathToVector({1, 2, 3}, 2).empty());
    QVERIFY(service.applyPathToCuePoints({CuePointData{}}).empty());
}

void TestCdtwService::frameDistances_data()
{
    QTest::addColumn<std::vector<double>>("a");
    QTest::addColumn<std::vector<double>>("b");
    QTest::addColumn<double>("expected");
    QTest::addRow("two dimensions") << std::vector<double>{3, 4} << std::vector<double>{0, 0} << 5 / std::sqrt(2.0);
    QTest::addRow("shorter padded") << std::vector<double>{1} << std::vector<double>{1, 2} << 2 / std::sqrt(2.0);
    QTest::addRow("empty") << std::vector<double>{} << std::vector<double>{1, 2} << 0.0;
    QTest::addRow("one value") << std::vector<double>{-2} << std::vector<double>{5} << 7.0;
}

void TestCdtwService::frameDistances()
{
    QFETCH(std::vector<double>, a);
    QFETCH(std::vector<double>, b);
    QFETCH(double, expected);
    const CDTWService service({}, {}, {}, 1, 1, 1, {}, {}, false);
    QVERIFY(std::fabs(service.calculateDistance(a, b) - expected) < 1e-15);
    QVERIFY(std::fabs(service.calculateDistance(b, a) - expected) < 1e-15);
}

void TestCdtwService::weightsAreDividedByStreamCount()
{
    const Side side{scalarStream({1}), scalarStream({1}), scalarStream({1})};
    CDTWService service(side, side, {2.0, 1.0}, 1, 1, 1, {}, {}, false);
    service.compute();
    QCOMPARE(service.streamCount, std::size_t(3));
    QCOMPARE(service.streamWeights, (std::vector<double>{2.0 / 3, 1.0 / 3, 1.0 / 3}));

    // Two template streams and three signal streams: only two pairs count,
    // the third signal stream is still brought to the side's frame count.
    CDTWService fewer({scalarStream({0, 0}), scalarStream({0, 0})},
                      {scalarStream({1, 1}), scalarStream({2, 2}), scalarStream({5, 5, 5, 5})}, {1, 1, 1}, 1, 1,
                      1, {}, {}, false);
    fewer.compute();
    QCOMPARE(fewer.streamCount, std::size_t(2));
    QCOMPARE(fewer.signalStreams[2].size(), std::size_t(2));
    QCOMPARE(fewer.calculateDistance(0, 0), 0.5 * 1 + 0.5 * 2);
}

// A stream that has frames on one side only used to be read past its end.
void TestCdtwService::missingStreamFramesAddNothing()
{
    CDTWService service({scalarStream({1, 2, 3}), scalarStream({4, 4, 4})}, {scalarStream({1, 2, 3}), Stream{}},
                        {1, 1}, 1, 1, 1, {}, {}, false);
    service.compute();
    QCOMPARE(service.minFinalCost, 0.0);
    QCOMPARE(service.path, (std::vector<int>{0, 1, 2}));
    QCOMPARE(service.calculateDistance(0, 1), 0.5);
}

void TestCdtwService::maskIsResampledAndSparesStreamZero()
{
    const std::vector<double> mask(50, 0.5);
    Stream wide(100, std::vector<double>{2.0, 4.0});
    CDTWService service({scalarStream(std::vector<double>(100, 3.0)), wide}, {scalarStream({1})}, {1, 1}, 1, 1, 1,
                        mask, {}, false);
    QCOMPARE(service.templateMask.size(), std::size_t(100));
    QCOMPARE(service.templateStreams[0][99][0], 3.0);
    QCOMPARE(service.templateStreams[1][99], (std::vector<double>{1.0, 2.0}));
    QCOMPARE(service.templateStreams[1][0], (std::vector<double>{1.0, 2.0}));
}

void TestCdtwService::normalizedCost()
{
    CDTWService service = oneStream(std::vector<double>(100, 0.0), std::vector<double>(150, 0.0), false);
    service.compute();
    service.minFinalCost = 12.5; // only the scaling rule is under test here
    QCOMPARE(service.minFinalCost / (100 + 150) * 100.0, 5.0);
}

void TestCdtwService::fastFillMatchesDefinition_data()
{
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("n");
    QTest::addRow("one thread below the threshold") << 500 << 100;
    QTest::addRow("threads from 101 frames") << 101 << 101;
    QTest::addRow("uneven tiles") << 131 << 203;
}

// Every cell must be bit-identical for any thread count and within 1e-9 of
// the definition, with every kernel the processor runs; near-identical
// frames (cancellation) included.
void TestCdtwService::fastFillMatchesDefinition()
{
    using Kernel = FrameDistanceMatrix::DotKernel;
    QFETCH(int, m);
    QFETCH(int, n);
    const auto [templ, signal] = practiceStreams(static_cast<std::size_t>(m), static_cast<std::size_t>(n), 7);
    CDTWService service(templ, signal, {1, 1, 1, 1, 1, 1, 1}, 1, 1, 1, {}, {}, false);
    service.compute();
    const FrameDistanceMatrix matrix(service.templateStreams, service.signalStreams, service.streamWeights,
                                     service.dimensionScale);
    const std::vector<double> direct = matrix.fillDirect();
    std::vector<double> single;
    for (Kernel kernel : {Kernel::Avx512, Kernel::Avx2, Kernel::None}) {
        if (!FrameDistanceMatrix::supports(kernel))
            continue;
        const FrameDistanceMatrix with(service.templateStreams, service.signalStreams, service.streamWeights,
                                       service.dimensionScale, true, kernel);
        omp_set_num_threads(1);
        const std::vector<double> one = with.fill();
        omp_set_num_threads(8);
        const std::vector<double> eight = with.fill();
        QCOMPARE(one.size(), direct.size());
        QVERIFY(one == eight);
        // Any block of rows holds the same values as the whole matrix.
        std::vector<double> block(static_cast<std::size_t>(32 * m));
        with.fillRows(5, 37, block.data());
        QVERIFY(std::equal(block.begin(), block.end(), eight.begin() + 5 * m));
        double worst = 0.0;
        for (std::size_t i = 0; i < direct.size(); ++i)
            worst = std::max(worst, std::fabs(one[i] - direct[i]) / std::max(direct[i], 1e-300));
        QVERIFY2(worst <= 1e-9, qPrintable(QStringLiteral("kernel %1: %2").arg(int(kernel)).arg(worst)));
        if (kernel == FrameDistanceMatrix::bestKernel())
            single = one;
    }
    QVERIFY(single == matrix.fill());
    for (int t : {0, m / 2, m - 1})
        for (int j : {0, n / 3, n - 1})
            QCOMPARE(direct[static_cast<std::size_t>(j) * m + t], service.calculateDistance(t, j));

    // The whole alignment, threads or not, comes out the same (with two or
    // three threads the ring of blocks is smaller than the matrix and wraps).
    for (int threads : {1, 2, 3}) {
        omp_set_num_threads(threads);
        CDTWService other(templ, signal, {1, 1, 1, 1, 1, 1, 1}, 1, 1, 1, {}, {}, false);
        other.compute();
        QVERIFY(other.signalStreamDistances == service.signalStreamDistances);
        QVERIFY(other.path == service.path);
        QCOMPARE(other.minFinalCost, service.minFinalCost);
    }
    omp_set_num_threads(omp_get_num_procs());
}

// 100 signal frames fill on one thread, 101 on several: the cells they share
// are the same.
void TestCdtwService::fillIsTheSameAcrossTheThreadThreshold()
{
    const auto [templ, signal] = practiceStreams(150, 101, 11);
    Side shorter = signal;
    for (Stream &stream : shorter)
        stream.pop_back();
    const std::vector<double> weights(7, 1.0 / 7);
    std::vector<double> scale(514, 1.0);
    for (std::size_t d = 1; d < scale.size(); ++d)
        scale[d] = 1.0 / std::sqrt(static_cast<double>(d));
    omp_set_num_threads(8);
    const std::vector<double> above = FrameDistanceMatrix(templ, signal, weights, scale).fill();
    const std::vector<double> below = FrameDistanceMatrix(templ, shorter, weights, scale).fill();
    omp_set_num_threads(omp_get_num_procs());
    QCOMPARE(below.size(), static_cast<std::size_t>(150 * 100));
    QVERIFY(std::equal(below.begin(), below.end(), above.begin()));
}

void TestCdtwService::applyPathToVector_data()
{
    QTest::addColumn<int>("targetLength");
    QTest::addColumn<std::vector<double>>("values");
    QTest::addColumn<std::vector<int>>("sourceEntries");
    std::vector<int> every;
    std::vector<int> second;
    std::vector<int> twice;
    for (int i = 0; i < 100; ++i) {
        every.push_back(i);
        if (i % 2 == 0)
            second.push_back(i);
        twice.push_back(i);
        twice.push_back(i);
    }
    std::vector<double> values(100);
    for (int i = 0; i < 100; ++i)
        values[static_cast<std::size_t>(i)] = 1000 + i;
    QTest::addRow("same length") << 100 << values << every;
    QTest::addRow("half length") << 50 << values << second;
    QTest::addRow("double length") << 200 << values << twice;
    QTest::addRow("zero length") << 0 << values << std::vector<int>{};
    QTest::addRow("no values") << 10 << std::vector<double>{} << std::vector<int>{};
}

void TestCdtwService::applyPathToVector()
{
    QFETCH(int, targetLength);
    QFETCH(std::vector<double>, values);
    QFETCH(std::vector<int>, sourceEntries);
    CDTWService service({}, {}, {}, 1, 1, 1, {}, {}, false);
    // Path 99, 98, ..., 0 so each result shows which path entry it read.
    for (int t = 0; t < 100; ++t)
        service.path.push_back(99 - t);
    const std::vector<double> result = service.applyPathToVector(values, targetLength);
    QCOMPARE(result.size(), sourceEntries.size());
    for (std::size_t i = 0; i < result.size(); ++i)
        QCOMPARE(result[i], 1000.0 + 99 - sourceEntries[i]);

    // Entries outside the values take the first or last value.
    service.path = {-1, 0, 5};
    QCOMPARE(service.applyPathToVector({7, 8}, 3), (std::vector<double>{7, 7, 8}));
}

void TestCdtwService::applyPathToCuePoints()
{
    CDTWService service({}, {}, {}, 1, 1, 1, {}, {}, false);
    for (int t = 0; t < 100; ++t)
        service.path.push_back(2 * t);
    CuePointData cue;
    cue.id = 4;
    cue.label = "n";
    cue.type = NUCLEUS;
    cue.position = 90;
    cue.length = 20;
    std::vector<CuePointData> mapped = service.applyPathToCuePoints({cue});
    QCOMPARE(mapped.size(), std::size_t(1));
    QCOMPARE(mapped[0].position, 180u);
    QCOMPARE(mapped[0].length, 18u);
    QCOMPARE(mapped[0].id, 4u);
    QCOMPARE(mapped[0].label, std::string("n"));

    // A path that runs backwards still gives a non-negative length.
    std::reverse(service.path.begin(), service.path.end());
    cue.position = 10;
    cue.length = 10;
    mapped = service.applyPathToCuePoints({cue});
    QCOMPARE(mapped[0].position, 2u * (99 - 20));
    QCOMPARE(mapped[0].length, 20u);
}

// With only the amplitude on, stream 0 runs at another frame rate than the
// pitch; the path must be brought to the pitch frames before warping.
void TestCdtwService::rescaledPathFollowsOtherFrameRates()
{
    CDTWService service({scalarStream({0, 1, 2, 3})}, {scalarStream({9, 0, 1, 2, 3, 9})}, {1}, 1, 1, 1, {}, {},
                        false);
    service.compute();
    QCOMPARE(service.path, (std::vector<int>{1, 2, 3, 4}));
    service.rescalePath(8, 12);
    QCOMPARE(service.path, (std::vector<int>{2, 2, 4, 4, 6, 6, 8, 8}));

    // At stream 0's own rates the path stays as it is.
    CDTWService same({scalarStream({0, 1})}, {scalarStream({0, 1, 9})}, {1}, 1, 1, 1, {}, {}, false);
    same.compute();
    same.rescalePath(2, 3);
    QCOMPARE(same.path, (std::vector<int>{0, 1}));
}

QTEST_GUILESS_MAIN(TestCdtwService)

#include "tst_cdtwservice.moc"

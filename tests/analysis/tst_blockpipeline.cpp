// The fill-ahead pipeline of the alignment: every block made once into its
// buffer and used in order on the calling thread, no buffer overwritten
// before its block was used, and helper threads doing part of the making.

#include "services/helpers/blockpipeline.h"

#include <QtTest>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <numeric>
#include <thread>
#include <vector>

class TestBlockPipeline : public QObject
{
    Q_OBJECT

private slots:
    void everyBlockMadeOnceAndUsedInOrder_data();
    void everyBlockMadeOnceAndUsedInOrder();
    void helpersMakeBlocksWhileTheCallerUsesOne();
    void aThrowOnTheCallingThreadReachesTheCaller();
};

void TestBlockPipeline::everyBlockMadeOnceAndUsedInOrder_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("ring");
    QTest::addColumn<int>("helpers");
    QTest::addRow("nothing to do") << 0 << 3 << 2;
    QTest::addRow("caller alone, one buffer") << 9 << 1 << 0;
    QTest::addRow("one buffer, helpers wait for it") << 12 << 1 << 3;
    QTest::addRow("small ring, one helper") << 200 << 3 << 1;
    QTest::addRow("small ring, many helpers") << 200 << 4 << 7;
    QTest::addRow("more buffers than blocks") << 5 << 8 << 2;
}

// A buffer holds the number of the block made into it, written a value at a
// time, so a block used before it is complete, or a buffer overwritten while
// its block is in use, shows as a wrong number.
void TestBlockPipeline::everyBlockMadeOnceAndUsedInOrder()
{
    QFETCH(int, count);
    QFETCH(int, ring);
    QFETCH(int, helpers);
    constexpr std::size_t kWidth = 512;
    std::vector<std::vector<std::atomic<int>>> buffers(static_cast<std::size_t>(ring));
    for (auto &buffer : buffers)
        buffer = std::vector<std::atomic<int>>(kWidth);
    std::vector<std::atomic<int>> made(static_cast<std::size_t>(count));
    std::atomic<int> usedCount{0};
    std::atomic<int> early{0};
    std::atomic<int> wrongSlot{0};
    std::atomic<int> torn{0};
    std::vector<int> usedOrder;
    const auto caller = std::this_thread::get_id();
    bool usedElsewhere = false;

    BlockPipeline::run(
        static_cast<std::size_t>(count), static_cast<std::size_t>(ring), static_cast<std::size_t>(helpers),
        [&](std::size_t block, std::size_t slot) {
            made[block].fetch_add(1);
            if (slot != block % static_cast<std::size_t>(ring))
                wrongSlot.fetch_add(1);
            // The block this buffer held before must have been used.
            if (static_cast<int>(block) >= ring && usedCount.load() < static_cast<int>(block) - ring + 1)
                early.fetch_add(1);
            for (std::size_t i = 0; i < kWidth; ++i) {
                buffers[slot][i].store(static_cast<int>(block), std::memory_order_relaxed);
                if (i == kWidth / 2)
                    std::this_thread::yield();
            }
        },
        [&](std::size_t block, std::size_t slot) {
            usedElsewhere = usedElsewhere || std::this_thread::get_id() != caller;
            usedOrder.push_back(static_cast<int>(block));
            for (const auto &value : buffers[slot])
                if (value.load(std::memory_order_relaxed) != static_cast<int>(block))
                    torn.fetch_add(1);
            // Give the helpers time to run ahead and try to overwrite it.
            std::this_thread::yield();
            for (const auto &value : buffers[slot])
                if (value.load(std::memory_order_relaxed) != static_cast<int>(block))
                    torn.fetch_add(1);
            usedCount.fetch_add(1);
        });

    std::vector<int> expected(static_cast<std::size_t>(count));
    std::iota(expected.begin(), expected.end(), 0);
    QCOMPARE(usedOrder, expected);
    QVERIFY(!usedElsewhere);
    for (int b = 0; b < count; ++b)
        QCOMPARE(made[static_cast<std::size_t>(b)].load(), 1);
    QCOMPARE(wrongSlot.load(), 0);
    QCOMPARE(early.load(), 0);
    QCOMPARE(torn.load(), 0);
}

// While the caller holds block 0, a helper must make block 1: the pipeline
// would otherwise quietly run on one thread.
void TestBlockPipeline::helpersMakeBlocksWhileTheCallerUsesOne()
{
    const auto caller = std::this_thread::get_id();
    std::atomic<bool> helped{false};
    BlockPipeline::run(
        4, 3, 1,
        [&](std::size_t, std::size_t) {
            if (std::this_thread::get_id() != caller)
                helped = true;
        },
        [&](std::size_t block, std::size_t) {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            while (block == 0 && !helped && std::chrono::steady_clock::now() < deadline)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    QVERIFY(helped);
}

// A step that throws on the calling thread (out of memory, say) must come
// out of run() as that exception, with every helper joined: helpers waiting
// for a buffer the caller will never free would hang the join instead. Run
// on a thread of its own so that a hang fails the test rather than stalls it.
void TestBlockPipeline::aThrowOnTheCallingThreadReachesTheCaller()
{
    for (const bool inUse : {true, false}) {
        auto outcome = std::make_shared<std::promise<bool>>();
        std::future<bool> thrown = outcome->get_future();
        std::thread([outcome, inUse] {
            const auto caller = std::this_thread::get_id();
            try {
                BlockPipeline::run(
                    64, 2, 3,
                    [&](std::size_t block, std::size_t) {
                        if (!inUse && block >= 1 && std::this_thread::get_id() == caller)
                            throw std::runtime_error("make");
                    },
                    [&](std::size_t block, std::size_t) {
                        // Let the helpers fill the ring and wait on it first.
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                        if (inUse && block == 1)
                            throw std::runtime_error("use");
                    });
                outcome->set_value(false);
            } catch (const std::runtime_error &) {
                outcome->set_value(true);
            }
        }).detach();
        if (thrown.wait_for(std::chrono::seconds(20)) != std::future_status::ready)
            QFAIL(inUse ? "run() hung after use threw" : "run() hung after make threw");
        QVERIFY2(thrown.get() || !inUse, "use's exception was lost");
    }
}

QTEST_GUILESS_MAIN(TestBlockPipeline)
#include "tst_blockpipeline.moc"

#include "services/helpers/blockpipeline.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// The shared state of one run. Counters are int: C++20 waits on a 32-bit
// atomic go straight to a futex, wider ones through a shared proxy.
class Ring
{
public:
    Ring(std::size_t count, std::size_t slots)
        : m_count(static_cast<int>(count))
        , m_slots(static_cast<int>(slots))
        , m_ready(std::make_unique<std::atomic<int>[]>(slots))
    {
        for (std::size_t s = 0; s < slots; ++s)
            m_ready[s].store(0, std::memory_order_relaxed);
    }

    enum class Claim { Block, Full, Done };

    // The next block not yet begun, if its buffer is free; `used` is set to
    // the count of blocks used so far, to wait on when the ring is full.
    Claim claim(int &block, int &used)
    {
        int next = m_next.load(std::memory_order_relaxed);
        for (;;) {
            if (next >= m_count)
                return Claim::Done;
            // Acquire: the caller's reads of the buffer come before our writes.
            used = m_used.load(std::memory_order_acquire);
            if (next >= used + m_slots)
                return Claim::Full;
            if (m_next.compare_exchange_weak(next, next + 1, std::memory_order_relaxed)) {
                block = next;
                return Claim::Block;
            }
        }
    }

    void make(int block, const BlockPipeline::Step &step)
    {
        const auto slot = static_cast<std::size_t>(block % m_slots);
        step(static_cast<std::size_t>(block), slot);
        m_ready[slot].store(block + 1, std::memory_order_release);
        m_ready[slot].notify_all();
    }

    // The calling thread's part: every block in order, making blocks while
    // the one it needs is being made elsewhere and another can be begun.
    void useAll(const BlockPipeline::Step &make, const BlockPipeline::Step &use)
    {
        for (int block = 0; block < m_count; ++block) {
            const auto slot = static_cast<std::size_t>(block % m_slots);
            for (;;) {
                const int ready = m_ready[slot].load(std::memory_order_acquire);
                if (ready == block + 1)
                    break;
                int other = 0;
                int used = 0;
                if (claim(other, used) == Claim::Block)
                    this->make(other, make);
                else
                    m_ready[slot].wait(ready, std::memory_order_acquire);
            }
            use(static_cast<std::size_t>(block), slot);
            m_used.store(block + 1, std::memory_order_release);
            m_used.notify_all();
        }
    }

    // After a step threw on the calling thread: no block is begun any more,
    // and threads waiting for a free buffer wake to find nothing left.
    void abandon()
    {
        m_next.store(m_count, std::memory_order_relaxed);
        m_used.store(m_count, std::memory_order_release);
        m_used.notify_all();
    }

    // Another thread's part: blocks as long as there are any to begin.
    void makeAll(const BlockPipeline::Step &make)
    {
        for (;;) {
            int block = 0;
            int used = 0;
            switch (claim(block, used)) {
            case Claim::Done:
                return;
            case Claim::Full:
                m_used.wait(used, std::memory_order_acquire);
                break;
            case Claim::Block:
                this->make(block, make);
                break;
            }
        }
    }

private:
    const int m_count;
    const int m_slots;
    std::atomic<int> m_next{0};
    std::atomic<int> m_used{0};
    // Per buffer: 1 + the block last completed in it.
    std::unique_ptr<std::atomic<int>[]> m_ready;
};

} // namespace

void BlockPipeline::run(std::size_t count, std::size_t slots, std::size_t helpers, const Step &make,
                        const Step &use)
{
    if (count == 0)
        return;
    Ring ring(count, std::max<std::size_t>(1, slots));
    // Threads of our own, started for this run and joined at its end. An
    // OpenMP team cost either way: started afresh for each alignment, 2-11 ms
    // of CPU on the test VM; kept, its idle workers spin for milliseconds
    // after each use (libgomp reads its wait policy from the environment
    // when it loads, before the program can set it). Starting and joining a
    // std::thread costs ~0.1 ms, and ours sleep whenever they wait.
    std::vector<std::jthread> team;
    team.reserve(helpers);
    for (std::size_t h = 0; h < helpers; ++h) {
        try {
            team.emplace_back([&ring, &make] { ring.makeAll(make); });
        } catch (const std::system_error &) {
            break; // fewer helpers: the calling thread makes what they leave
        }
    }
    try {
        ring.useAll(make, use);
    } catch (...) {
        // The helpers finish what they began and are joined before the
        // exception leaves (the buffers they write outlive this call).
        ring.abandon();
        throw;
    }
}

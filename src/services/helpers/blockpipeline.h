#pragma once

#include <cstddef>
#include <functional>

// Blocks 0 .. count - 1 made by any of several threads into a ring of
// buffers and used in order on the calling thread: while the caller uses
// block b, helper threads already make the next ones, and whenever the
// block the caller needs next is not ready it makes one itself instead of
// waiting. A thread that finds the ring full sleeps until the caller frees a
// buffer, so no thread spins through work it cannot help with.
//
// Each block is made exactly once, into buffer block % slots, and used after
// it is complete; block b + slots is not begun before the caller is done with
// block b. make must not throw on a helper thread; an exception from a step
// on the calling thread leaves run() once the helpers have stopped.
class BlockPipeline
{
public:
    // (block, buffer)
    using Step = std::function<void(std::size_t, std::size_t)>;

    // slots: buffers in the ring (at least 1); helpers: threads started for
    // the run besides the calling one (0: the calling thread does
    // everything, in order). Returns when every block has been used.
    static void run(std::size_t count, std::size_t slots, std::size_t helpers, const Step &make, const Step &use);
};

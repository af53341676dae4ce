/*
 * Replaces the global allocation operators with malloc and free, and makes one chosen allocation
 * fail. A stored size is matched by operator new, which clears it in the same step and throws, so
 * one arming gives one failure. The armed size is shared by all threads of the process.
 */
#include "failingallocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Zero means that no failure is armed.
std::atomic<std::size_t> armedBytes{0};

} // namespace

void failNextAllocationOf(std::size_t bytes)
{
    armedBytes.store(bytes);
}

bool disarmAllocationFailure()
{
    return armedBytes.exchange(0) != 0;
}

void *operator new(std::size_t bytes)
{
    std::size_t armed = bytes;
    // A failed exchange overwrites its first argument, hence the local copy. Without the zero
    // test, a zero-byte request would match the disarmed state and throw.
    if (bytes != 0 && armedBytes.compare_exchange_strong(armed, 0))
        throw std::bad_alloc();
    // malloc(0) may return null, which would look like exhausted memory.
    if (void *memory = std::malloc(bytes == 0 ? 1 : bytes))
        return memory;
    throw std::bad_alloc();
}

void *operator new[](std::size_t bytes)
{
    return ::operator new(bytes);
}

// The nothrow forms are replaced too, so that every plain allocation is a
// malloc and every release a free (AddressSanitizer checks that they pair).
void *operator new(std::size_t bytes, const std::nothrow_t &) noexcept
{
    try {
        return ::operator new(bytes);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void *operator new[](std::size_t bytes, const std::nothrow_t &) noexcept
{
    return ::operator new(bytes, std::nothrow);
}

void operator delete(void *memory, const std::nothrow_t &) noexcept
{
    std::free(memory);
}

void operator delete[](void *memory, const std::nothrow_t &) noexcept
{
    std::free(memory);
}

void operator delete(void *memory) noexcept
{
    std::free(memory);
}

void operator delete[](void *memory) noexcept
{
    std::free(memory);
}

void operator delete(void *memory, std::size_t) noexcept
{
    std::free(memory);
}

void operator delete[](void *memory, std::size_t) noexcept
{
    std::free(memory);
}

#include "failingallocation.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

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
    if (bytes != 0 && armedBytes.compare_exchange_strong(armed, 0))
        throw std::bad_alloc();
    if (void *memory = std::malloc(bytes == 0 ? 1 : bytes))
        return memory;
    throw std::bad_alloc();
}

void *operator new[](std::size_t bytes)
{
    return ::operator new(bytes);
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

/*
 * Converts 16- and 32-bit numbers to and from little-endian bytes for the WAV records. Both
 * directions share one pattern: copy the bytes, then reverse them unless the cached host order is
 * little-endian.
 */
#include "services/helpers/wavebyteorder.h"

#include "log/log.h"

#include <algorithm>
#include <bit>
#include <cstring>

std::atomic<int> HostEndianness{0};

namespace {

// Every first user stores the same value, so a relaxed store is enough.
int hostEndianness()
{
    int value = HostEndianness.load(std::memory_order_relaxed);
    if (value == 0) {
        value = getHostEndianness();
        HostEndianness.store(value, std::memory_order_relaxed);
    }
    return value;
}

template<typename T>
T fromLittleEndian(const char *bytes)
{
    // Working on a copy leaves the caller's bytes untouched, and memcpy lets them start at an
    // unaligned address.
    char copy[sizeof(T)];
    std::memcpy(copy, bytes, sizeof(T));
    if (hostEndianness() != 1)
        std::reverse(copy, copy + sizeof(T));
    T value;
    std::memcpy(&value, copy, sizeof(T));
    return value;
}

// The caller provides sizeof(T) writable bytes; 300 as a 32-bit value is stored as 2C 01 00 00.
template<typename T>
void toLittleEndian(T value, char *out)
{
    std::memcpy(out, &value, sizeof(T));
    if (hostEndianness() != 1)
        std::reverse(out, out + sizeof(T));
}

} // namespace

int getHostEndianness()
{
    return std::endian::native == std::endian::little ? 1 : 2;
}

uint32_t littleEndianBytesToUInt32(const char *bytes)
{
    return fromLittleEndian<uint32_t>(bytes);
}

void uint32ToLittleEndianBytes(uint32_t value, char *out)
{
    toLittleEndian(value, out);
}

uint16_t littleEndianBytesToUInt16(const char *bytes)
{
    return fromLittleEndian<uint16_t>(bytes);
}

void uint16ToLittleEndianBytes(uint16_t value, char *out)
{
    toLittleEndian(value, out);
}

uint32_t to_odd(uint32_t n)
{
    LOG_DEBUG << "Start: to_odd - value=" << n;
    // Adds the remainder: 5 becomes 6, while 6 stays 6.
    const uint32_t result = n + (n % 2);
    LOG_DEBUG << "Finish: to_odd - result=" << result;
    return result;
}

#pragma once

// Byte order of the WAV layer: every multi-byte number in a RIFF file is an
// unsigned little-endian integer. The host's order is found on first use and
// kept in HostEndianness (0 until then, 1 for a little-endian host).

#include <atomic>
#include <cstdint>

extern std::atomic<int> HostEndianness;

int getHostEndianness();

uint32_t littleEndianBytesToUInt32(const char *bytes);
void uint32ToLittleEndianBytes(uint32_t value, char *out);
uint16_t littleEndianBytesToUInt16(const char *bytes);
void uint16ToLittleEndianBytes(uint16_t value, char *out);

// The smallest even number not below n (RIFF pads odd sizes to even ones);
// the largest 32-bit value wraps to 0. Logs its argument and result.
uint32_t to_odd(uint32_t n);

#pragma once

// Out-of-memory on demand: a test executable that links failingallocation.cpp
// has its global operator new replaced, and the next allocation of exactly
// the armed size throws std::bad_alloc. Records of the WAV layer have sizes
// of their own, so arming sizeof(Record) fails the allocation of that record.

#include <cstddef>

void failNextAllocationOf(std::size_t bytes);

// True while the armed failure has not happened yet; disarms it.
bool disarmAllocationFailure();

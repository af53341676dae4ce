#pragma once

// Deterministic noise for the voice synthesiser: the same seed gives the same
// sequence on every machine and standard library (the standard distributions
// do not promise that), so generated lessons are byte-for-byte repeatable.

#include <cstdint>

namespace voice {

class Noise
{
public:
    explicit Noise(uint64_t seed);

    double uniform();  // [0, 1)
    double gaussian(); // zero mean, unit variance
    double symmetric() { return 2.0 * uniform() - 1.0; } // [-1, 1)

private:
    uint64_t next();

    uint64_t m_state;
    double m_spare = 0.0;
    bool m_hasSpare = false;
};

// 64-bit FNV-1a of a text: seeds derived from names stay stable when the
// order of a list changes.
uint64_t seedFromText(const char *text, uint64_t salt = 0);

} // namespace voice

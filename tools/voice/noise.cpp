#include "noise.h"

#include <cmath>
#include <numbers>

namespace voice {

Noise::Noise(uint64_t seed)
    // A zero state would stay zero in xorshift; the odd constant avoids it.
    : m_state(seed ^ 0x9E3779B97F4A7C15ull)
{
    if (m_state == 0)
        m_state = 0x2545F4914F6CDD1Dull;
}

uint64_t Noise::next()
{
    // xorshift64* (Vigna 2016)
    m_state ^= m_state >> 12;
    m_state ^= m_state << 25;
    m_state ^= m_state >> 27;
    return m_state * 0x2545F4914F6CDD1Dull;
}

double Noise::uniform()
{
    return static_cast<double>(next() >> 11) * 0x1.0p-53;
}

double Noise::gaussian()
{
    if (m_hasSpare) {
        m_hasSpare = false;
        return m_spare;
    }
    // Box-Muller; 1 - u keeps the logarithm away from 0.
    const double u = 1.0 - uniform();
    const double v = uniform();
    const double radius = std::sqrt(-2.0 * std::log(u));
    m_spare = radius * std::sin(2.0 * std::numbers::pi * v);
    m_hasSpare = true;
    return radius * std::cos(2.0 * std::numbers::pi * v);
}

uint64_t seedFromText(const char *text, uint64_t salt)
{
    uint64_t hash = 0xCBF29CE484222325ull ^ salt;
    for (const char *c = text; *c; ++c) {
        hash ^= static_cast<unsigned char>(*c);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

} // namespace voice

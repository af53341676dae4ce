#pragma once

// Small PCM fixtures for the capture tests: 16-bit samples and their bytes.

#include <QByteArray>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace audiosignals {

// amplitude sin(2 pi f n / fs), truncated toward zero like a 16-bit writer.
inline std::vector<int16_t> sine(double f, double fs, std::size_t count, double amplitude)
{
    std::vector<int16_t> x(count);
    for (std::size_t n = 0; n < count; ++n)
        x[n] = static_cast<int16_t>(amplitude * std::sin(2.0 * std::numbers::pi * f * static_cast<double>(n) / fs));
    return x;
}

inline std::vector<int16_t> constant(int16_t value, std::size_t count)
{
    return std::vector<int16_t>(count, value);
}

// A deterministic, uneven signal: a loudness that keeps changing.
inline std::vector<int16_t> wobble(std::size_t count)
{
    std::vector<int16_t> x(count);
    uint32_t state = 2463534242u;
    for (std::size_t n = 0; n < count; ++n) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const double envelope = 3000.0 + 2500.0 * std::sin(static_cast<double>(n) / 150.0);
        x[n] = static_cast<int16_t>(envelope * (static_cast<double>(state % 2001) / 1000.0 - 1.0));
    }
    return x;
}

inline QByteArray bytes(const std::vector<int16_t> &samples)
{
    QByteArray result;
    result.reserve(static_cast<qsizetype>(samples.size() * 2));
    for (const int16_t s : samples) {
        const auto u = static_cast<uint16_t>(s);
        result.append(static_cast<char>(u & 0xFF));
        result.append(static_cast<char>(u >> 8));
    }
    return result;
}

} // namespace audiosignals

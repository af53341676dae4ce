/*
 * Filters one sample per process call, in signal order, because the last two outputs are its
 * memory; set replaces only the coefficients.
 */
#include "resonator.h"

#include <cmath>
#include <numbers>

namespace voice {

void Resonator::set(double frequency, double bandwidth, double fs)
{
    const double t = 1.0 / fs;
    const double r = std::exp(-std::numbers::pi * bandwidth * t);
    m_c = -r * r;
    m_b = 2.0 * r * std::cos(2.0 * std::numbers::pi * frequency * t);
    // Makes the gain at 0 Hz, a / (1 - b - c), equal 1.
    m_a = 1.0 - m_b - m_c;
}

double Resonator::process(double x)
{
    const double y = m_a * x + m_b * m_y1 + m_c * m_y2;
    m_y2 = m_y1;
    m_y1 = y;
    return y;
}

} // namespace voice

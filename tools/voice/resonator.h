#pragma once

// Two-pole resonator of a formant synthesiser (Klatt 1980, "Software for a
// cascade/parallel formant synthesizer", JASA 67): unity gain at 0 Hz, a peak
// at the centre frequency of the given bandwidth. Coefficients may change
// between samples; the state carries over, so formants move without clicks.

namespace voice {

class Resonator
{
public:
    // frequency and bandwidth [Hz], fs [Hz]
    void set(double frequency, double bandwidth, double fs);
    double process(double x);

private:
    double m_a = 1.0;
    double m_b = 0.0;
    double m_c = 0.0;
    double m_y1 = 0.0;
    double m_y2 = 0.0;
};

} // namespace voice

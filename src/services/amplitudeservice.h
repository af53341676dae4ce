#pragma once

#include <vector>

// Amplitude envelope of a mono recording: the mean absolute sample value in
// a sliding window, one value per hop, scaled to 0..1. Stateless; the caller
// makes one object per call.
class AmplitudeService
{
public:
    AmplitudeService();
    ~AmplitudeService();

    AmplitudeService(const AmplitudeService &) = delete;
    AmplitudeService &operator=(const AmplitudeService &) = delete;

    // Frame k is the window of `window` samples centred on sample k * shift
    // [samples]; ceil(n / shift) frames. Empty for a window or shift below 1.
    std::vector<double> getAmplitude(const std::vector<double> &inputWaveData, int window, int shift);
    // First difference of the envelope (first value 0), scaled to 0..1.
    std::vector<double> getAmplitudeDerivative(const std::vector<double> &inputWaveData, int window, int shift);
};

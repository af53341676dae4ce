#pragma once

#include <vector>

// Spectral envelope and cepstrum of a mono recording, frame by frame, from the
// samples and their F0 contour. Stateless; the caller makes one object per
// call. Every failure is logged and gives an empty result.
class SpecService
{
public:
    SpecService();
    ~SpecService();

    SpecService(const SpecService &) = delete;
    SpecService &operator=(const SpecService &) = delete;

    // ceil(n / frameShift) frames of fftLength / 2 + 1 linear power values,
    // bin b at b * sampleRate / fftLength [Hz]. f0 [Hz] per frame of the same
    // shift, 0 when unvoiced; a list of another length is cut or extended
    // with its last value. With f0Refinement, F0 is first corrected against
    // the samples.
    std::vector<std::vector<double>> getSpec(const std::vector<double> &inputWaveData, const std::vector<double> &f0,
                                             int fftLength, int frameShift, double sampleRate, bool f0Refinement);

    // One cepstrum c(0) .. c(numOrder) per getSpec frame.
    std::vector<std::vector<double>> getCepstr(const std::vector<double> &inputWaveData,
                                               const std::vector<double> &f0, int fftLength, int frameShift,
                                               double sampleRate, int numOrder, bool f0Refinement);

    // The cepstra c(0) .. c(numOrder) of getSpec frames made with fftLength;
    // empty (logged) when one cannot be computed.
    std::vector<std::vector<double>> cepstrumOf(const std::vector<std::vector<double>> &spectrum, int fftLength,
                                                int numOrder);
};

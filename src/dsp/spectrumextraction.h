#pragma once

// Spectral-envelope extraction front end: one object per parameter set,
// validated once, estimating one envelope per frame of a whole wave from
// the wave and its F0 contour (see dsp/cheaptrick.h for the method).

#include <cstddef>
#include <vector>

namespace dsp {

class SpectrumExtraction
{
public:
    // The numbers are the algorithm indices callers store and pass on.
    enum Algorithm { kWorld = 0 };

    // fftLength [samples], frameShift [samples], sampleRate [Hz]. Valid when
    // fftLength is a power of two above 3, frameShift >= 1,
    // 8000 <= sampleRate <= 98000 and the algorithm is known. With
    // f0Refinement, each voiced frame's F0 is first corrected against the
    // wave by StoneMask (dsp/stonemask.h).
    SpectrumExtraction(int fftLength, int frameShift, double sampleRate, bool f0Refinement, Algorithm algorithm);

    bool IsValid() const { return m_valid; }

    // Fills `spectrum` with frameCount(wave.size()) envelopes of
    // fftLength / 2 + 1 linear power values each, frame k centred on sample
    // k * frameShift. f0 [Hz] per frame, 0 when unvoiced: a longer list is
    // cut, a shorter one extended with its last value, an empty one counts as
    // all unvoiced. Unvoiced frames, and frames whose F0 lies below
    // lowestF0() after refinement, are analysed at 500 Hz.
    // Returns false, leaving `spectrum` untouched, when the object is not
    // valid, `spectrum` is null, the wave is empty or holds a non-finite
    // value, an F0 value is negative, above sampleRate / 2 or not finite, or
    // the smaller of 71 Hz and the lowest voiced F0 lies below lowestF0(), or
    // samples so large that the power overflows.
    bool Run(const std::vector<double> &wave, const std::vector<double> &f0,
             std::vector<std::vector<double>> *spectrum) const;

    // Frames Run produces for `samples` samples: ceil(samples / frameShift).
    std::size_t frameCount(std::size_t samples) const;

    // Lowest F0 [Hz] this FFT length can analyse: 3 sampleRate / (fftLength - 3).
    double lowestF0() const;

private:
    bool acceptsF0(const std::vector<double> &f0) const;
    std::vector<double> framesF0(const std::vector<double> &wave, const std::vector<double> &f0) const;

    int m_fftLength;
    int m_frameShift;
    double m_sampleRate;
    bool m_f0Refinement;
    bool m_valid = false;
};

} // namespace dsp

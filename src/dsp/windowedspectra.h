#pragma once

// Power spectra of a signal in Hann windows centred at regular steps,
// computed only where asked for and kept. Used to read narrow bands (single
// harmonics) around many analysis frames that share few windows.
//
// Glossary: x input signal, fs sample rate [Hz], centre [samples of x].

#include "dsp/fft.h"
#include "dsp/poweroftwofft.h"

#include <cstddef>
#include <span>
#include <vector>

namespace dsp {

class WindowedSpectra
{
public:
    // What computes the spectra: FFTW, or PowerOfTwoFft, which needs no
    // planner (dsp/poweroftwofft.h) and whose spectra differ from FFTW's in
    // the last bits.
    enum class Transform { Fftw, PlannerFree };

    // Windows of `span` seconds, one centred every `hop` seconds from sample
    // 0; x is zero outside its samples. x must outlive the object.
    WindowedSpectra(std::span<const double> x, double fs, double span, double hop,
                    Transform transform = Transform::Fftw);

    // |X(b)|^2 of the window whose centre lies nearest to `centre`, one value
    // per bin of a transform of transformSize() points.
    const std::vector<double> &nearest(std::size_t centre);

    // Index of that window (0 for the one centred on sample 0).
    std::size_t nearestIndex(std::size_t centre) const;

    // Lets the spectra of windows centred before `centre` go, their memory to
    // be reused by the next ones computed: a caller that walks the signal
    // forwards then holds a few spectra at a time, not one per window, and
    // memory touched for the first time is dear (the kernel clears and maps
    // every new page). A spectrum asked for again is computed again.
    void forgetBefore(std::size_t centre);

    int transformSize() const { return m_size; }
    // Window length [samples].
    std::size_t windowLength() const { return m_window.size(); }

private:
    std::span<const double> m_x;
    std::size_t m_hop = 1;                   // [samples] between window centres
    std::vector<double> m_window;            // Hann
    std::vector<std::vector<double>> m_power; // per window; empty until asked for and after forgetBefore()
    std::vector<std::vector<double>> m_spare; // storage of forgotten spectra
    std::size_t m_forgotten = 0;              // windows below this index have been let go
    std::vector<double> m_segment;           // windowed samples of the window being transformed
    int m_size = 0;                          // transform size [points], a power of two
    RealFft m_fft;                           // size 0 (no plan) unless Transform::Fftw
    PowerOfTwoFft m_plannerFree;             // size 0 (invalid) unless Transform::PlannerFree
};

} // namespace dsp

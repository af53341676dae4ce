#pragma once

// Real-input discrete Fourier transform of one fixed size, over FFTW3.
//
// Thread safety: FFTW's planner is not thread-safe. Every plan creation and
// destruction in this library goes through one process-wide mutex (inside
// fft.cpp), so RealFft objects may be built, used and destroyed on any thread.
// Executing a plan is thread-safe in FFTW, but one RealFft object owns its work
// buffers: do not call one object from two threads at once.

#include <complex>
#include <memory>
#include <span>

namespace dsp {

class RealFft
{
public:
    // size [samples] > 0. The forward plan is made on the first forward() or
    // powerSpectrum(), the inverse plan on the first inverse(), each once per
    // object, with FFTW_ESTIMATE so that planning costs no trial transforms.
    explicit RealFft(int size);
    ~RealFft();

    RealFft(const RealFft &) = delete;
    RealFft &operator=(const RealFft &) = delete;
    RealFft(RealFft &&) noexcept;
    RealFft &operator=(RealFft &&) noexcept;

    // False when the size was not positive or FFTW could not allocate its
    // buffers (a transform whose plan FFTW cannot make returns false).
    bool isValid() const;
    int size() const { return m_size; }
    // Number of non-negative frequency bins: size / 2 + 1.
    int bins() const { return m_size / 2 + 1; }

    // Spectrum of x. x may be shorter than size() (the rest is zero) but not
    // longer; spectrum must hold bins() values. Bin b lies at b * fs / size().
    bool forward(std::span<const double> x, std::span<std::complex<double>> spectrum);

    // |X(b)|^2 of x for b = 0 .. bins() - 1, same input rules as forward().
    bool powerSpectrum(std::span<const double> x, std::span<double> power);

    // Inverse of forward(): spectrum holds bins() values, x receives size()
    // samples, scaled by 1 / size() so that inverse(forward(x)) == x.
    bool inverse(std::span<const std::complex<double>> spectrum, std::span<double> x);

private:
    struct Plans;

    bool loadInput(std::span<const double> x);

    int m_size = 0;
    std::unique_ptr<Plans> m_plans;
};

} // namespace dsp

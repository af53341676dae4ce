#pragma once

// Real-input discrete Fourier transform of one power-of-two size, without
// FFTW. Even with FFTW_ESTIMATE, FFTW's first plan in a process registers
// all its codelets: for RAPT on a take of a few seconds that was a twelfth
// of all its instructions, and more of its time. This one only fills its
// tables when built, and takes about 1.2 times FFTW's instructions per
// transform of 1024 points. Its results agree with FFTW's to rounding
// (about 1e-14 of the largest bin), not bit for bit.
//
// The real signal of N points is transformed as a complex one of N / 2
// points (even samples real, odd imaginary), loaded in bit-reversed order
// by the first stage, by radix-2 decimation in time with the stages fused in pairs (radix 2^2:
// three complex multiplications per four points instead of four), four
// points side by side; its spectrum is then split into the spectra of the
// even and odd samples and combined, bins k and N / 2 - k together.
//
// Glossary: N size [points], M = N / 2, W_L = exp(-2 pi i / L).

#include <complex>
#include <cstdint>
#include <span>
#include <vector>

namespace dsp {

class PowerOfTwoFft
{
public:
    // size [samples]: a power of two, 2 or more; any other size gives an
    // invalid object.
    explicit PowerOfTwoFft(int size);

    bool isValid() const { return m_size > 0; }
    int size() const { return m_size; }
    // Number of non-negative frequency bins: size / 2 + 1.
    int bins() const { return m_size / 2 + 1; }

    // Spectrum of x. x may be shorter than size() (the rest is zero) but not
    // longer; spectrum must hold bins() values. Bin b lies at b * fs / size().
    bool forward(std::span<const double> x, std::span<std::complex<double>> spectrum);

    // |X(b)|^2 of x for b = 0 .. bins() - 1, same input rules as forward().
    bool powerSpectrum(std::span<const double> x, std::span<double> power);

private:
    // One fused pair of stages on blocks of `length` points: the twiddles
    // W_length^j, ^2j and ^3j for j < length / 4, real and imaginary parts
    // apart; or a lone radix-2 stage: W_length^j for j < length / 2 in the
    // first pair.
    struct Stage
    {
        int length = 0;
        bool radix2 = false;
        std::vector<double> re1, im1, re2, im2, re3, im3;
    };

    // Leaves the complex spectrum Z of the N / 2 points in m_re, m_im.
    bool transform(std::span<const double> x);

    int m_size = 0;
    std::vector<Stage> m_stages;
    std::vector<std::uint32_t> m_reversed; // bit-reversed index of each of the M points
    std::vector<double> m_cos;             // cos(2 pi k / N), k <= M / 2
    std::vector<double> m_sin;             // sin(2 pi k / N), k <= M / 2
    std::vector<double> m_input;           // x zero-padded to N samples
    std::vector<double> m_re;              // work buffer, M points
    std::vector<double> m_im;
};

} // namespace dsp

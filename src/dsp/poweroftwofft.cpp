#include "dsp/poweroftwofft.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <numbers>

// The transform runs four points side by side as GCC vectors. Both versions
// below make the same multiplications and additions in the same order (never
// fused), so they agree to the bit; on x86-64 with GCC the AVX2 one, which
// takes the four in one instruction where SSE2 takes two, is chosen when the
// processor has it.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TARVIK_FFT_VERSIONS 1
#endif

namespace dsp {

namespace {

using Quad = double __attribute__((vector_size(4 * sizeof(double))));
constexpr int kLanes = 4;

// Complex values, `Value` (a double or a Quad) of real and of imaginary parts.
template <typename Value>
struct Complexes
{
    Value re;
    Value im;

    [[gnu::always_inline]] void load(const double *realParts, const double *imaginaryParts, int at)
    {
        std::memcpy(&re, realParts + at, sizeof re);
        std::memcpy(&im, imaginaryParts + at, sizeof im);
    }

    [[gnu::always_inline]] void store(double *realParts, double *imaginaryParts, int at) const
    {
        std::memcpy(realParts + at, &re, sizeof re);
        std::memcpy(imaginaryParts + at, &im, sizeof im);
    }

    [[gnu::always_inline]] Complexes operator+(const Complexes &o) const { return {re + o.re, im + o.im}; }
    [[gnu::always_inline]] Complexes operator-(const Complexes &o) const { return {re - o.re, im - o.im}; }
    [[gnu::always_inline]] Complexes operator*(const Complexes &o) const
    {
        return {re * o.re - im * o.im, re * o.im + im * o.re};
    }
    // -i times this
    [[gnu::always_inline]] Complexes turned() const { return {im, -re}; }
};

// What the kernels need of a transform, as plain pointers.
struct Work
{
    const double *input;             // N samples, zero-padded: M points, real and imaginary parts alternating
    const std::uint32_t *reversed;   // bit-reversed index of each of the M points
    double *re;
    double *im;
    int half; // M
    const double *cosines;
    const double *sines;
};

struct StageTwiddles
{
    int length;
    bool radix2; // a lone radix-2 stage, twiddles W_length^j in re1, im1
    const double *re1, *im1, *re2, *im2, *re3, *im3;
};

// Two radix-2 stages of decimation in time in one, on the points
// j, j + q, j + 2q, j + 3q of a block of 4q (lanes: j .. j + lanes - 1).
// The stage of half the length combines points 0 with 1 and 2 with 3, at
// twiddle W_{2q}^j = W_{4q}^2j; the stage of the full length 0 with 2 and 1
// with 3, at W_{4q}^j and W_{4q}^(j + q) = -i W_{4q}^j. Turning points 2
// and 3 by W^j first leaves three multiplications.
template <typename Value>
[[gnu::always_inline]] inline void fusedButterflies(double *re, double *im, int quarter, int j, const StageTwiddles &t)
{
    using C = Complexes<Value>;
    C a, x1, x2, x3, w1, w2, w3;
    a.load(re, im, j);
    x1.load(re + quarter, im + quarter, j);
    x2.load(re + 2 * quarter, im + 2 * quarter, j);
    x3.load(re + 3 * quarter, im + 3 * quarter, j);
    w1.load(t.re1, t.im1, j);
    w2.load(t.re2, t.im2, j);
    w3.load(t.re3, t.im3, j);
    const C b = x1 * w2;
    const C c = x2 * w1;
    const C d = x3 * w3;
    const C sum = a + b;
    const C diff = a - b;
    const C laterSum = c + d;
    const C laterDiff = (c - d).turned();
    (sum + laterSum).store(re, im, j);
    (diff + laterDiff).store(re + quarter, im + quarter, j);
    (sum - laterSum).store(re + 2 * quarter, im + 2 * quarter, j);
    (diff - laterDiff).store(re + 3 * quarter, im + 3 * quarter, j);
}

// Points n .. n + lanes - 1 of the input, real and imaginary parts apart.
template <typename Value>
[[gnu::always_inline]] inline Complexes<Value> inputPoints(const Work &w, int n)
{
    Complexes<Value> z;
    if constexpr (sizeof(Value) == sizeof(Quad)) {
        Quad low, high;
        std::memcpy(&low, w.input + 2 * n, sizeof low);
        std::memcpy(&high, w.input + 2 * n + kLanes, sizeof high);
        z.re = __builtin_shufflevector(low, high, 0, 2, 4, 6);
        z.im = __builtin_shufflevector(low, high, 1, 3, 5, 7);
    } else {
        z.re = w.input[2 * n];
        z.im = w.input[2 * n + 1];
    }
    return z;
}

// Values of `lanes` blocks (rows: a block's four points, lanes: the blocks)
// turned into one value per block (lanes: its four points).
[[gnu::always_inline]] inline void transpose(Quad &p0, Quad &p1, Quad &p2, Quad &p3)
{
    const Quad even01 = __builtin_shufflevector(p0, p1, 0, 4, 2, 6);
    const Quad odd01 = __builtin_shufflevector(p0, p1, 1, 5, 3, 7);
    const Quad even23 = __builtin_shufflevector(p2, p3, 0, 4, 2, 6);
    const Quad odd23 = __builtin_shufflevector(p2, p3, 1, 5, 3, 7);
    p0 = __builtin_shufflevector(even01, even23, 0, 1, 4, 5);
    p1 = __builtin_shufflevector(odd01, odd23, 0, 1, 4, 5);
    p2 = __builtin_shufflevector(even01, even23, 2, 3, 6, 7);
    p3 = __builtin_shufflevector(odd01, odd23, 2, 3, 6, 7);
}

// The input loaded in bit-reversed order and the fused stages of length 4,
// whose twiddles are all 1, in one pass (lanes: r .. r + lanes - 1, r <
// M / 4). Block 4s holds the points whose index reversed is 4s .. 4s + 3:
// r, r + M / 2, r + M / 4 and r + 3M / 4 for r the index of 4s reversed,
// so blocks whose r follow each other are done side by side.
template <typename Value>
[[gnu::always_inline]] inline void loadWithStageOfFour(const Work &w, int r)
{
    using C = Complexes<Value>;
    const int quarter = w.half / 4;
    const C a = inputPoints<Value>(w, r);
    const C b = inputPoints<Value>(w, r + 2 * quarter);
    const C c = inputPoints<Value>(w, r + quarter);
    const C d = inputPoints<Value>(w, r + 3 * quarter);
    const C sum = a + b;
    const C diff = a - b;
    const C laterSum = c + d;
    const C laterDiff = (c - d).turned();
    C p0 = sum + laterSum;
    C p1 = diff + laterDiff;
    C p2 = sum - laterSum;
    C p3 = diff - laterDiff;
    if constexpr (sizeof(Value) == sizeof(Quad)) {
        transpose(p0.re, p1.re, p2.re, p3.re);
        transpose(p0.im, p1.im, p2.im, p3.im);
        p0.store(w.re, w.im, static_cast<int>(w.reversed[r]));
        p1.store(w.re, w.im, static_cast<int>(w.reversed[r + 1]));
        p2.store(w.re, w.im, static_cast<int>(w.reversed[r + 2]));
        p3.store(w.re, w.im, static_cast<int>(w.reversed[r + 3]));
    } else {
        const int block = static_cast<int>(w.reversed[r]);
        p0.store(w.re, w.im, block);
        p1.store(w.re, w.im, block + 1);
        p2.store(w.re, w.im, block + 2);
        p3.store(w.re, w.im, block + 3);
    }
}

// The last radix-2 stage, over the whole M points at W_M^j = W_N^2j (with
// an odd number of radix-2 stages it stands alone).
template <typename Value>
[[gnu::always_inline]] inline void lastButterflies(const Work &w, const StageTwiddles &t, int j)
{
    using C = Complexes<Value>;
    const int apart = w.half / 2;
    C a, x, twiddle;
    a.load(w.re, w.im, j);
    x.load(w.re + apart, w.im + apart, j);
    twiddle.load(t.re1, t.im1, j);
    const C b = x * twiddle;
    (a + b).store(w.re, w.im, j);
    (a - b).store(w.re + apart, w.im + apart, j);
}

// |E[k] + W_N^k O[k]|^2 into power[k] and |E[k] - W_N^k O[k]|^2 (bin M - k)
// into power[M - k], where E[k] = (Z[k] + conj Z[M - k]) / 2 is the even
// samples' spectrum and O[k] = -i (Z[k] - conj Z[M - k]) / 2 the odd ones'
// (bin M - k: conj E[k] and conj O[k], and W_N^(M - k) = -conj W_N^k).
// Lanes: k .. k + lanes - 1, and M - k down to M - k - lanes + 1.
template <typename Value>
[[gnu::always_inline]] inline void powerPair(const Work &w, int k, double *power)
{
    constexpr bool quad = sizeof(Value) == sizeof(Quad);
    const int mirror = w.half - k - static_cast<int>(sizeof(Value) / sizeof(double)) + 1;
    Complexes<Value> z, m, angle;
    z.load(w.re, w.im, k);
    m.load(w.re, w.im, mirror);
    angle.load(w.cosines, w.sines, k);
    if constexpr (quad) {
        m.re = __builtin_shufflevector(m.re, m.re, 3, 2, 1, 0);
        m.im = __builtin_shufflevector(m.im, m.im, 3, 2, 1, 0);
    }
    const Value evenRe = 0.5 * (z.re + m.re);
    const Value evenIm = 0.5 * (z.im - m.im);
    const Value oddRe = 0.5 * (z.im + m.im);
    const Value oddIm = -0.5 * (z.re - m.re);
    // W_N^k O[k], W_N^k = cos - i sin
    const Value turnedRe = angle.re * oddRe + angle.im * oddIm;
    const Value turnedIm = angle.re * oddIm - angle.im * oddRe;
    const Value plusRe = evenRe + turnedRe;
    const Value plusIm = evenIm + turnedIm;
    const Value minusRe = evenRe - turnedRe;
    const Value minusIm = evenIm - turnedIm;
    const Value plus = plusRe * plusRe + plusIm * plusIm;
    Value minus = minusRe * minusRe + minusIm * minusIm;
    if constexpr (quad)
        minus = __builtin_shufflevector(minus, minus, 3, 2, 1, 0);
    std::memcpy(power + k, &plus, sizeof plus);
    std::memcpy(power + mirror, &minus, sizeof minus);
}

[[gnu::always_inline]] inline void runStages(const Work &w, const StageTwiddles *stages, int count)
{
    for (int s = 0; s < count; ++s) {
        const StageTwiddles &t = stages[s];
        if (t.length == 4) {
            const int quarter = w.half / 4;
            int r = 0;
            for (; r + kLanes <= quarter; r += kLanes)
                loadWithStageOfFour<Quad>(w, r);
            for (; r < quarter; ++r)
                loadWithStageOfFour<double>(w, r);
        } else if (t.radix2) {
            const int apart = w.half / 2;
            int j = 0;
            for (; j + kLanes <= apart; j += kLanes)
                lastButterflies<Quad>(w, t, j);
            for (; j < apart; ++j)
                lastButterflies<double>(w, t, j);
        } else {
            // Blocks of 16 or more: quarters of four points or more. The
            // twiddles are copied, so that the stores, which may alias
            // anything, do not make every butterfly read the pointers again.
            const StageTwiddles local = t;
            const int quarter = t.length / 4;
            for (int start = 0; start < w.half; start += t.length) {
                for (int j = 0; j < quarter; j += kLanes)
                    fusedButterflies<Quad>(w.re + start, w.im + start, quarter, j, local);
            }
        }
    }
}

[[gnu::always_inline]] inline void powerOf(const Work &w, double *power)
{
    const int half = w.half;
    // Bins 0 and M from Z[0] alone: the even samples' sum and the odd ones'.
    power[0] = (w.re[0] + w.im[0]) * (w.re[0] + w.im[0]);
    power[half] = (w.re[0] - w.im[0]) * (w.re[0] - w.im[0]);
    // Pairs k, M - k for 0 < k <= M / 2; bin M / 2 is its own mirror.
    int k = 1;
    for (; k + kLanes - 1 < half - k - kLanes + 1; k += kLanes)
        powerPair<Quad>(w, k, power);
    for (; k <= half / 2; ++k)
        powerPair<double>(w, k, power);
}

void stagesByPairs(const Work &w, const StageTwiddles *stages, int count)
{
    runStages(w, stages, count);
}

void powerByPairs(const Work &w, double *power)
{
    powerOf(w, power);
}

} // namespace

#ifdef TARVIK_FFT_VERSIONS

namespace {

__attribute__((target("avx2"))) void stagesByQuads(const Work &w, const StageTwiddles *stages, int count)
{
    runStages(w, stages, count);
}

__attribute__((target("avx2"))) void powerByQuads(const Work &w, double *power)
{
    powerOf(w, power);
}

void stages(const Work &w, const StageTwiddles *stages, int count)
{
    using Kernel = void (*)(const Work &, const StageTwiddles *, int);
    static const Kernel kernel = __builtin_cpu_supports("avx2") ? stagesByQuads : stagesByPairs;
    kernel(w, stages, count);
}

void powerSpectrumOf(const Work &w, double *power)
{
    using Kernel = void (*)(const Work &, double *);
    static const Kernel kernel = __builtin_cpu_supports("avx2") ? powerByQuads : powerByPairs;
    kernel(w, power);
}

} // namespace

#else

namespace {

void stages(const Work &w, const StageTwiddles *stages, int count)
{
    stagesByPairs(w, stages, count);
}

void powerSpectrumOf(const Work &w, double *power)
{
    powerByPairs(w, power);
}

} // namespace

#endif

PowerOfTwoFft::PowerOfTwoFft(int size)
{
    if (size < 2 || !std::has_single_bit(static_cast<unsigned>(size)))
        return;
    m_size = size;
    const int half = size / 2; // M
    const int bits = std::countr_zero(static_cast<unsigned>(half));
    m_reversed.resize(static_cast<size_t>(half));
    for (int n = 0; n < half; ++n) {
        std::uint32_t r = 0;
        for (int b = 0; b < bits; ++b)
            r |= ((static_cast<std::uint32_t>(n) >> b) & 1U) << (bits - 1 - b);
        m_reversed[n] = r;
    }
    // Bins k and M - k share W_N^k, k <= M / 2.
    m_cos.resize(static_cast<size_t>(half / 2 + 1));
    m_sin.resize(m_cos.size());
    for (size_t k = 0; k < m_cos.size(); ++k) {
        const double angle = 2.0 * std::numbers::pi * static_cast<double>(k) / size;
        m_cos[k] = std::cos(angle);
        m_sin[k] = std::sin(angle);
    }
    // Decimation in time: the shortest blocks first, in fused pairs of
    // stages; with an odd number of radix-2 stages the last, over all M
    // points, stands alone.
    auto twiddle = [](std::vector<double> &re, std::vector<double> &im, size_t count, int times, int length) {
        re.resize(count);
        im.resize(count);
        for (size_t j = 0; j < count; ++j) {
            const double angle = 2.0 * std::numbers::pi * static_cast<double>(times) * static_cast<double>(j) / length;
            re[j] = std::cos(angle);
            im[j] = -std::sin(angle);
        }
    };
    for (int length = 4; length <= half; length *= 4) {
        Stage stage;
        stage.length = length;
        const auto quarter = static_cast<size_t>(length / 4);
        twiddle(stage.re1, stage.im1, quarter, 1, length);
        twiddle(stage.re2, stage.im2, quarter, 2, length);
        twiddle(stage.re3, stage.im3, quarter, 3, length);
        m_stages.push_back(std::move(stage));
    }
    if (bits % 2 != 0) {
        Stage stage;
        stage.length = half;
        stage.radix2 = true;
        twiddle(stage.re1, stage.im1, static_cast<size_t>(half / 2), 1, half);
        m_stages.push_back(std::move(stage));
    }
    m_input.resize(static_cast<size_t>(size));
    m_re.resize(static_cast<size_t>(half));
    m_im.resize(static_cast<size_t>(half));
}

bool PowerOfTwoFft::transform(std::span<const double> x)
{
    if (!isValid() || x.size() > static_cast<size_t>(m_size))
        return false;
    const int half = m_size / 2;
    double *re = m_re.data();
    double *im = m_im.data();
    std::copy(x.begin(), x.end(), m_input.begin());
    std::fill(m_input.begin() + static_cast<long>(x.size()), m_input.end(), 0.0);
    // With 4 points or more the first stage loads them (loadWithStageOfFour());
    // 1 or 2 points are their own bit-reversed order.
    if (half < 4) {
        for (int n = 0; n < half; ++n) {
            re[n] = m_input[2 * static_cast<size_t>(n)];
            im[n] = m_input[2 * static_cast<size_t>(n) + 1];
        }
    }
    std::array<StageTwiddles, 16> table{}; // a size of int has at most 15 fused stages
    int count = 0;
    for (const Stage &s : m_stages)
        table[count++] = {s.length, s.radix2, s.re1.data(), s.im1.data(), s.re2.data(), s.im2.data(), s.re3.data(), s.im3.data()};
    stages({m_input.data(), m_reversed.data(), re, im, half, m_cos.data(), m_sin.data()}, table.data(), count);
    return true;
}

bool PowerOfTwoFft::forward(std::span<const double> x, std::span<std::complex<double>> spectrum)
{
    if (spectrum.size() < static_cast<size_t>(bins()) || !transform(x))
        return false;
    const int half = m_size / 2;
    for (int k = 0; k <= half; ++k) {
        // As powerPair(), one bin at a time, with the angle of bins past M / 2
        // taken from its mirror: W_N^k = -conj W_N^(M - k).
        const int m = (half - k) % half;
        const int z = k % half;
        const double evenRe = 0.5 * (m_re[z] + m_re[m]);
        const double evenIm = 0.5 * (m_im[z] - m_im[m]);
        const double oddRe = 0.5 * (m_im[z] + m_im[m]);
        const double oddIm = -0.5 * (m_re[z] - m_re[m]);
        const bool past = k > half / 2;
        const double c = past ? -m_cos[half - k] : m_cos[k];
        const double s = past ? m_sin[half - k] : m_sin[k];
        spectrum[k] = {evenRe + (c * oddRe + s * oddIm), evenIm + (c * oddIm - s * oddRe)};
    }
    return true;
}

bool PowerOfTwoFft::powerSpectrum(std::span<const double> x, std::span<double> power)
{
    if (power.size() < static_cast<size_t>(bins()) || !transform(x))
        return false;
    powerSpectrumOf({m_input.data(), m_reversed.data(), m_re.data(), m_im.data(), m_size / 2, m_cos.data(), m_sin.data()},
                    power.data());
    return true;
}

} // namespace dsp

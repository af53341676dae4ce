/*
 * Runs real-input FFTs of one fixed size through a pair of FFTW buffers that belong to each
 * object. A transform checks its sizes, makes its plan if there is none yet, copies the input into
 * the buffers, executes, and copies the result out. Forward and inverse share both buffers, so
 * each call overwrites what the previous one left there. Failed checks return false before the
 * caller's output is written.
 */
#include "dsp/fft.h"

#include <fftw3.h>

#include <algorithm>
#include <mutex>

namespace dsp {

namespace {

// FFTW keeps its planner state in globals; this guards every call into it.
std::mutex &plannerMutex()
{
    // Being local, the mutex is constructed on first use, so even a RealFft built during static
    // initialisation finds it ready.
    static std::mutex mutex;
    return mutex;
}

} // namespace

// Both plans are tied to the addresses of these two buffers, which therefore stay allocated and in
// place as long as a plan exists.
struct RealFft::Plans
{
    double *time = nullptr;
    fftw_complex *frequency = nullptr;
    fftw_plan forward = nullptr;
    fftw_plan inverse = nullptr;

    explicit Plans(int size)
    {
        const std::lock_guard<std::mutex> lock(plannerMutex());
        time = fftw_alloc_real(static_cast<size_t>(size));
        frequency = fftw_alloc_complex(static_cast<size_t>(size / 2 + 1));
    }

    // Each plan waits for its first use: many users transform one way only,
    // and planning costs as much as several transforms.
    // FFTW_ESTIMATE leaves the buffers untouched while planning.
    bool planForward(int size)
    {
        // The lock is taken only when a plan is missing; a failed attempt leaves null, so the next
        // call tries again.
        if (forward == nullptr && isValid()) {
            const std::lock_guard<std::mutex> lock(plannerMutex());
            forward = fftw_plan_dft_r2c_1d(size, time, frequency, FFTW_ESTIMATE);
        }
        return forward != nullptr;
    }

    bool planInverse(int size)
    {
        if (inverse == nullptr && isValid()) {
            const std::lock_guard<std::mutex> lock(plannerMutex());
            inverse = fftw_plan_dft_c2r_1d(size, frequency, time, FFTW_ESTIMATE);
        }
        return inverse != nullptr;
    }

    ~Plans()
    {
        const std::lock_guard<std::mutex> lock(plannerMutex());
        if (forward != nullptr)
            fftw_destroy_plan(forward);
        if (inverse != nullptr)
            fftw_destroy_plan(inverse);
        fftw_free(time);
        fftw_free(frequency);
    }

    Plans(const Plans &) = delete;
    Plans &operator=(const Plans &) = delete;

    bool isValid() const { return time != nullptr && frequency != nullptr; }
};

RealFft::RealFft(int size)
    : m_size(size)
{
    // Any other size leaves m_plans null, which isValid() reports as false.
    if (size > 0)
        m_plans = std::make_unique<Plans>(size);
}

RealFft::~RealFft() = default;
// A moved-from object keeps its m_size but loses its plans, so its transforms return false.
RealFft::RealFft(RealFft &&) noexcept = default;
RealFft &RealFft::operator=(RealFft &&) noexcept = default;

bool RealFft::isValid() const
{
    return m_plans != nullptr && m_plans->isValid();
}

bool RealFft::loadInput(std::span<const double> x)
{
    if (!isValid() || x.size() > static_cast<size_t>(m_size) || !m_plans->planForward(m_size))
        return false;
    std::copy(x.begin(), x.end(), m_plans->time);
    // Clears what an earlier transform left behind: with size 8 and 5 samples, entries 5 to 7
    // become 0.
    std::fill(m_plans->time + x.size(), m_plans->time + m_size, 0.0);
    return true;
}

bool RealFft::forward(std::span<const double> x, std::span<std::complex<double>> spectrum)
{
    if (spectrum.size() < static_cast<size_t>(bins()) || !loadInput(x))
        return false;
    fftw_execute(m_plans->forward);
    const fftw_complex *X = m_plans->frequency;
    for (int b = 0; b < bins(); ++b)
        spectrum[b] = {X[b][0], X[b][1]};
    return true;
}

bool RealFft::powerSpectrum(std::span<const double> x, std::span<double> power)
{
    if (power.size() < static_cast<size_t>(bins()) || !loadInput(x))
        return false;
    fftw_execute(m_plans->forward);
    const fftw_complex *X = m_plans->frequency;
    for (int b = 0; b < bins(); ++b)
        power[b] = X[b][0] * X[b][0] + X[b][1] * X[b][1];
    return true;
}

bool RealFft::inverse(std::span<const std::complex<double>> spectrum, std::span<double> x)
{
    if (!isValid() || spectrum.size() < static_cast<size_t>(bins()) || x.size() < static_cast<size_t>(m_size)
        || !m_plans->planInverse(m_size))
        return false;
    for (int b = 0; b < bins(); ++b) {
        m_plans->frequency[b][0] = spectrum[b].real();
        m_plans->frequency[b][1] = spectrum[b].imag();
    }
    // The c2r transform overwrites its input, which is our own copy.
    fftw_execute(m_plans->inverse);
    // FFTW's inverse is unscaled: eight ones give 8 in bin 0, which comes back as 8 per sample
    // before this factor of 1/8.
    const double scale = 1.0 / m_size;
    for (int i = 0; i < m_size; ++i)
        x[i] = m_plans->time[i] * scale;
    return true;
}

} // namespace dsp

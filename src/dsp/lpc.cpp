#include "dsp/lpc.h"

#include "dsp/dot.h"

#include <algorithm>

namespace dsp {

void autocorrelation(std::span<const double> x, std::span<double> r)
{
    for (std::size_t lag = 0; lag < r.size(); ++lag)
        r[lag] = lag < x.size() ? dot(x.data() + lag, x.data(), x.size() - lag) : 0.0;
}

double levinson(std::span<const double> r, std::span<double> a)
{
    if (r.empty() || a.size() < r.size())
        return 0.0;
    const std::size_t p = r.size() - 1;
    std::fill(a.begin(), a.end(), 0.0);
    a[0] = 1.0;
    double error = r[0];
    for (std::size_t i = 1; i <= p && error > 0.0; ++i) {
        double acc = r[i];
        for (std::size_t j = 1; j < i; ++j)
            acc += a[j] * r[i - j];
        const double k = -acc / error;
        // a[j] and a[i - j] are updated as a pair, each from both old
        // values, so the step needs no copy of a (j == m writes the same value twice).
        for (std::size_t j = 1, m = i - 1; j <= m; ++j, --m) {
            const double aj = a[j];
            const double am = a[m];
            a[j] = aj + k * am;
            a[m] = am + k * aj;
        }
        a[i] = k;
        error *= (1.0 - k * k);
    }
    return error;
}

double toeplitzQuadraticForm(std::span<const double> a, std::span<const double> r)
{
    const std::size_t p = a.size();
    double sum = 0.0;
    for (std::size_t i = 0; i < p; ++i) {
        // Row i in column order, split where |i - j| turns, rather than a test per element.
        for (std::size_t j = 0; j < i; ++j)
            sum += a[i] * a[j] * r[i - j];
        for (std::size_t j = i; j < p; ++j)
            sum += a[i] * a[j] * r[j - i];
    }
    return sum;
}

std::vector<double> predictionResidual(std::span<const double> x, std::span<const double> a)
{
    std::vector<double> e(x.size());
    for (std::size_t n = 0; n < x.size(); ++n) {
        const std::size_t taps = std::min(a.size(), n + 1);
        double acc = 0.0;
        for (std::size_t j = 0; j < taps; ++j)
            acc += a[j] * x[n - j];
        e[n] = acc;
    }
    return e;
}

} // namespace dsp

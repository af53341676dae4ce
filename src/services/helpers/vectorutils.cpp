#include "services/helpers/vectorutils.h"

#include "log/log.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Whether the values spread beyond what rounding of their mean can produce.
// Deviations of a constant contour from its computed mean are a few ulps of
// the values' magnitude, never exactly 0 for most values, so an exact test
// would give a constant contour a correlation by floating-point luck.
bool spreadsBeyondRounding(const std::vector<double> &values)
{
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    const double magnitude = std::max(std::fabs(*low), std::fabs(*high));
    const double tolerance =
        static_cast<double>(values.size()) * std::numeric_limits<double>::epsilon() * magnitude;
    return *high - *low > tolerance;
}

} // namespace

double VectorUtils::pearsonCorrelation(const std::vector<double> &vec1, const std::vector<double> &vec2)
{
    LOG_DEBUG << "Start: pearsonCorrelation - vec1.size=" << vec1.size() << ", vec2.size=" << vec2.size();
    if (vec1.empty() || vec2.empty() || vec1.size() != vec2.size()) {
        LOG_WARNING << "pearsonCorrelation: Invalid input - vec1 size=" << vec1.size()
                    << ", vec2 size=" << vec2.size();
        return 0.0;
    }

    const std::size_t n = vec1.size();
    double sum1 = 0.0;
    double sum2 = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        sum1 += vec1[i];
        sum2 += vec2[i];
    }
    const double mean1 = sum1 / static_cast<double>(n);
    const double mean2 = sum2 / static_cast<double>(n);

    double sxy = 0.0;
    double sxx = 0.0;
    double syy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double u = vec1[i] - mean1;
        const double v = vec2[i] - mean2;
        sxy += u * v;
        sxx += u * u;
        syy += v * v;
    }

    // A NaN or infinity anywhere makes a sum of squares NaN, which fails both
    // tests and yields 0 like a constant input.
    double r = 0.0;
    if (sxx > 0.0 && syy > 0.0 && spreadsBeyondRounding(vec1) && spreadsBeyondRounding(vec2)) {
        r = sxy / std::sqrt(sxx * syy);
        // Huge or tiny values can overflow or underflow the products into
        // inf / inf or 0 / 0; the clamp below would turn that NaN into a
        // perfect match, so it counts as input without a usable correlation.
        if (std::isnan(r))
            r = 0.0;
        r = r < 1.0 ? r : 1.0;
        r = r > -1.0 ? r : -1.0;
    }
    LOG_DEBUG << "Finish: pearsonCorrelation - correlation=" << r;
    return r;
}

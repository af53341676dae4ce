#pragma once

#include <libalglib/interpolation.h>

#include <vector>

namespace alglibpoints {

// Runs `build(ax, ay)`, an ALGLIB spline build or fit, on the points (x, y)
// as ALGLIB arrays. False when `build` says so or throws: ALGLIB's ap_error
// is not a std::exception, and whatever the build throws, the caller logs it
// and keeps its fallback result, so an unbuilt spline is never evaluated.
template <typename Build>
bool build(const std::vector<double> &x, const std::vector<double> &y, Build build)
{
    try {
        alglib::real_1d_array ax;
        alglib::real_1d_array ay;
        ax.setcontent(static_cast<alglib::ae_int_t>(x.size()), x.data());
        ay.setcontent(static_cast<alglib::ae_int_t>(y.size()), y.data());
        return build(ax, ay);
    } catch (...) {
        return false;
    }
}

} // namespace alglibpoints

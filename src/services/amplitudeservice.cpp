/*
 * Turns samples into a loudness curve: windowMean() averages absolute values around each hop
 * centre, and the resulting envelope is rescaled to 0..1. The derivative starts from that already
 * scaled envelope, so its differences go through a second scaling. Both methods log their start
 * and finish and keep nothing between calls.
 */
#include "services/amplitudeservice.h"

#include "log/log.h"
#include "services/helpers/vectorutils.h"

#include <algorithm>
#include <cmath>

namespace {

// Mean absolute value of the `window` samples starting at `first` [samples];
// samples outside the recording count as silence but the divisor stays the
// full window, as if the recording were padded with zeros.
double windowMean(const std::vector<double> &samples, long long first, int window)
{
    const long long n = static_cast<long long>(samples.size());
    // `first` is negative for the opening frames, hence the signed positions. With window 4 and
    // first -2, the loop reads samples 0 and 1, and their sum is still divided by 4.
    const long long begin = std::max(first, 0LL);
    const long long end = std::min(first + window, n);
    double sum = 0.0;
    for (long long i = begin; i < end; ++i)
        sum += std::fabs(samples[static_cast<std::size_t>(i)]);
    return sum / window;
}

} // namespace

AmplitudeService::AmplitudeService()
{
    LOG_DEBUG << "Start: AmplitudeService constructor";
    LOG_DEBUG << "Finish: AmplitudeService constructor";
}

AmplitudeService::~AmplitudeService()
{
    LOG_DEBUG << "Start: AmplitudeService destructor";
    LOG_DEBUG << "Finish: AmplitudeService destructor";
}

std::vector<double> AmplitudeService::getAmplitude(const std::vector<double> &inputWaveData, int window, int shift)
{
    LOG_DEBUG << "Start: getAmplitude - inputWaveData.size=" << inputWaveData.size() << ", window=" << window
              << ", shift=" << shift;
    // Checked before anything else: a zero shift would divide by zero in the reserve below and
    // never advance the centre.
    if (shift < 1 || window < 1) {
        LOG_WARNING << "getAmplitude called with non-positive window/shift";
        return {};
    }

    // An even window holds one sample more before its centre than after it.
    const long long half = window / 2;
    const auto n = static_cast<long long>(inputWaveData.size());
    std::vector<double> envelope;
    // Rounds up: 10 samples at shift 4 give (10 + 3) / 4 = 3 frames, centred on 0, 4 and 8.
    envelope.reserve(static_cast<std::size_t>((n + shift - 1) / shift));
    for (long long centre = 0; centre < n; centre += shift)
        envelope.push_back(windowMean(inputWaveData, centre - half, window));

    std::vector<double> result = VectorUtils::normalizeFromTo(0.0, 1.0, envelope);
    LOG_DEBUG << "Finish: getAmplitude - result.size=" << result.size();
    return result;
}

std::vector<double> AmplitudeService::getAmplitudeDerivative(const std::vector<double> &inputWaveData, int window,
                                                             int shift)
{
    LOG_DEBUG << "Start: getAmplitudeDerivative - inputWaveData.size=" << inputWaveData.size()
              << ", window=" << window << ", shift=" << shift;
    const std::vector<double> envelope = getAmplitude(inputWaveData, window, shift);

    std::vector<double> difference;
    difference.reserve(envelope.size());
    if (!envelope.empty()) {
        // The first frame has no predecessor; its zero keeps one value per envelope frame.
        difference.push_back(0.0);
        for (std::size_t i = 1; i < envelope.size(); ++i)
            difference.push_back(envelope[i] - envelope[i - 1]);
    }

    std::vector<double> deriv = VectorUtils::normalizeFromTo(0.0, 1.0, difference);
    LOG_DEBUG << "Finish: getAmplitudeDerivative - deriv.size=" << deriv.size();
    return deriv;
}

#pragma once

#include <cstddef>
#include <vector>

// Thresholds of the two voice detectors from a stretch of background noise.
class VadCalibration
{
public:
    VadCalibration() = delete;

    // Energy detector: 3 times the 95th percentile of the V values, at least
    // 1; the fallback when there are none.
    static double energyThreshold(const std::vector<double> &vValues, double fallback);

    // The highest energy threshold at which the detector still hears a take
    // sung at the level of the lesson set: above it a room is too loud for
    // the automatic stop (bench/README.md, "Noisy rooms", has the figures).
    static constexpr double kLoudestRoomThreshold = 700.0;
    static bool tooLoudForSinging(double energyThreshold) { return energyThreshold > kLoudestRoomThreshold; }

    struct Result
    {
        double value = 0.0;
        double mean = 0.0;
        double deviation = 0.0; // population standard deviation
        std::size_t count = 0;  // values it was made from; 0 for the fallback
    };

    // Autocorrelation on-threshold: mean U times k plus 0.05, kept within
    // 0.2 .. 0.6; the fallback (unclamped) when there are no U values.
    static Result autocorrelationThreshold(const std::vector<double> &uValues, double k, double fallback);

    // Energy gate: the greatest of mean + 3 sd, 1.5 mean and 0.0001 of the
    // frame energies R0; the fallback when there are none.
    static Result energyGate(const std::vector<double> &r0Values, double fallback);
};

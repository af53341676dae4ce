#pragma once

#include "services/helpers/contourmethods.h"

#include <optional>
#include <string>
#include <vector>

// Contour toolkit of the signal analysis: stateless functions over contours,
// one double per analysis frame [frames]. In pitch contours 0 marks a frame
// without pitch. Every function takes its input by const reference and
// returns a new vector; none keeps anything between calls.
//
// The members are split over several source files by area: correlation
// (vectorutils.cpp), normalisation, interpolation and smoothing
// (vectorutils_<area>.cpp).
class VectorUtils
{
public:
    VectorUtils() = delete;

    // --- Correlation -------------------------------------------------------

    // Pearson correlation clamped to -1..1; 0 for empty or unequal inputs and
    // for inputs without variance.
    static double pearsonCorrelation(const std::vector<double> &vec1, const std::vector<double> &vec2);

    // --- Normalisation -----------------------------------------------------

    // Maps data linearly onto from..to by its minimum and maximum; a range
    // below machine epsilon gives n copies of from.
    static std::vector<double> normalizeFromTo(double from, double to, const std::vector<double> &data);
    // As normalizeFromTo with one minimum and maximum over the whole matrix;
    // a constant matrix comes back unchanged. Taken by value and scaled in
    // place, so that a caller done with a spectrum moves it in.
    static std::vector<std::vector<double>> normalizeFromTo2D(double from, double to,
                                                              std::vector<std::vector<double>> data);
    // Divides by the maximum (not the magnitude) and multiplies by to.
    static std::vector<double> normalizeTo(double to, const std::vector<double> &data);
    // Centres on the mean and divides by the mean absolute deviation.
    static std::vector<double> normalizeByMeanDeviation(const std::vector<double> &data, bool skipZeros);
    // Centres on the mean.
    static std::vector<double> normalizeByMean(const std::vector<double> &data, bool skipZeros);
    // Shifts so that the minimum becomes 0 (the range is kept).
    static std::vector<double> normalizeByMinMax(const std::vector<double> &data, bool skipZeros);
    // Normalises a pitch contour by mode (zero frames take no part). Max
    // divides by the maximum when scaled and is otherwise a no-op; the other
    // modes apply whatever scaled says, and then, when scaled, the contour is
    // mapped onto 0..1 as is a contour without a mode.
    static std::vector<double> normalizePitch(const std::vector<double> &pitch,
                                              std::optional<PitchNormalization> mode, bool scaled);

    // --- Resampling and gap interpolation ----------------------------------

    // Plain linear resampling to targetLength values; zeros are ordinary values.
    static std::vector<double> linearInterpolation(const std::vector<double> &data, int targetLength);
    // Resampling of a pitch contour through a spline over its voiced frames;
    // output points outside the voiced span are 0, an empty result means the
    // spline could not be built.
    static std::vector<double> interpolationSplineLinear(const std::vector<double> &data, int targetLength);
    static std::vector<double> interpolationSplineCubic(const std::vector<double> &data, int targetLength);
    static std::vector<double> interpolationSplineAkima(const std::vector<double> &data, int targetLength);
    static std::vector<double> interpolationSplineMonotone(const std::vector<double> &data, int targetLength);
    // Chooses a spline resampler by its name in kInterpolationNames; unknown
    // names use the linear spline, and so does "None" unless the length stays.
    static std::vector<double> interpolate(const std::string &type, const std::vector<double> &data, int targetLength);
    // Fills frames that are exactly 0 with a spline through the other frames,
    // keeping the length; the flags keep the unvoiced ends at 0.
    static std::vector<double> interpolateMissingFrames(const std::string &type, const std::vector<double> &data,
                                                        bool skipLeading, bool skipTrailing);

    // --- Smoothing ---------------------------------------------------------

    // Window smoothers over 2 * (windowSize / 2) + 1 frames [frames], cut off
    // at the edges. With skipZeros, zero frames stay 0 and take no part in
    // their neighbours' values.
    static std::vector<double> smoothMovingAverage(const std::vector<double> &data, int windowSize, bool skipZeros);
    static std::vector<double> smoothMedian(const std::vector<double> &data, int windowSize, bool skipZeros);
    static std::vector<double> smoothGaussian(const std::vector<double> &data, int windowSize, double sigma,
                                              bool skipZeros);
    // Penalised regression spline through the non-zero frames, 0 outside
    // their span; an unchanged copy when the fit cannot be made.
    static std::vector<double> smoothSpline(const std::vector<double> &data, double penalty);
    // Chooses a smoother by its name in kSmoothingNames; "None" and unknown
    // names use the moving average.
    static std::vector<double> smooth(const std::string &type, const std::vector<double> &data,
                                      double windowSizeOrPenalty, double sigma, bool skipZeros);
    // As smooth, handing each method its own parameter: penalty to "Spline",
    // windowSize to the others and sigma to "Gaussian".
    static std::vector<double> smoothWith(const std::string &type, const std::vector<double> &data, int windowSize,
                                          double sigma, double penalty, bool skipZeros);
    // The log-pitch contour as a mask of the voiced stretches: a median and
    // then a moving average over medianWindowSize and movingAverageSize
    // frames, zeros included, so that short gaps and blips vanish. With a
    // binaryThreshold every value becomes 1 above it and 0 otherwise (a NaN
    // too).
    static std::vector<double> smoothLogPitch(const std::vector<double> &logPitch, int medianWindowSize,
                                              int movingAverageSize, std::optional<double> binaryThreshold);
};

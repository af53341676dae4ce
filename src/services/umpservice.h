#pragma once

#include "services/cuepointdata.h"

#include <string>
#include <vector>

// UMP contour of a recording and the comparison of two of them.
struct UMPResult
{
    // One segment per entry of cuePoints, in order: pLength points for a
    // pre-nucleus, tLength for a post-nucleus, nLength for anything else.
    std::vector<double> ump;
    // The rebuilt cue list; positions and lengths in samples.
    std::vector<CuePointData> cuePoints;
};

struct UMPComparison
{
    double referenceRange = 0.0;  // [% of fullMax - fullMin], at most 100
    double userRange = 0.0;       // [% of fullMax - fullMin], at most 100
    double rangeSimilarity = 0.0; // 100 - |referenceRange - userRange|, at least 0
    double shapeSimilarity = 0.0; // 100 * Pearson correlation when positive, else 0
    double meanTonalError = 0.0;  // power mean of |reference - user|, in the contours' unit
    bool valid = false;
};

// Stateless: every cue segment of a pitch contour is resampled to a length
// fixed by its type, so two recordings of one lesson give contours whose
// points correspond one to one.
class UMPService
{
public:
    UMPService() = delete;

    // pitch: one value per frame, 0 for a frame without pitch; cue positions
    // and lengths and waveDataSize in samples.
    static UMPResult getUMP(const std::string &interpolationType, const std::vector<double> &pitch,
                            const std::vector<CuePointData> &cuePoints, int pLength, int nLength, int tLength,
                            int waveDataSize, const std::string &smoothingType, int smoothingWindowSize,
                            double sigma, double penalty);

    // Points of the segment of a cue point of that type.
    static int segmentLength(CuePointType type, int pLength, int nLength, int tLength);

    // The contour of getUMP reduced to its nuclei: the stretches before the
    // first and after the last nucleus take that nucleus's end value, zeros
    // between nuclei are filled by gap interpolation, and the whole is then
    // moving-averaged over kNucleiSmoothingWindow points. Scaled to 0..1
    // before the filling when normalized.
    static std::vector<double> nucleiOnly(const std::vector<double> &ump, const std::vector<CuePointData> &cuePoints,
                                          int pLength, int nLength, int tLength,
                                          const std::string &interpolationType, bool normalized);
    static constexpr int kNucleiSmoothingWindow = 32; // [points]

    // reference and user of equal length; fullMin..fullMax is the range the
    // range figures refer to; p the exponent of the tonal-error power mean
    // (3 when it is not a positive finite number).
    static UMPComparison compareUMP(const std::vector<double> &reference, const std::vector<double> &user,
                                    double fullMin, double fullMax, double p);
};

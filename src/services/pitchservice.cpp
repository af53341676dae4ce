/*
 * Runs the dsp pitch extractor over a recording and reshapes the contours it yields. getPitch
 * refuses an unknown tracker, builds an extractor for that one call, runs it and passes the F0
 * values through inFormat; getPitchDerivative sends that result on to firstDifference. The
 * remaining functions work on a finished contour and need no extraction first. Nothing is kept
 * between calls, so they may come in any order, and an empty contour passes through each step as
 * an empty one.
 */
#include "services/pitchservice.h"

#include "dsp/pitchextraction.h"
#include "log/log.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

// The tracker crosses to the extractor by a cast, so each value must be the
// extractor's index of the same tracker.
static_assert(static_cast<int>(PitchAlgorithm::RAPT) == dsp::PitchExtraction::kRapt);
static_assert(static_cast<int>(PitchAlgorithm::SWIPE) == dsp::PitchExtraction::kSwipe);
static_assert(static_cast<int>(PitchAlgorithm::REAPER) == dsp::PitchExtraction::kReaper);
static_assert(static_cast<int>(PitchAlgorithm::DIO) == dsp::PitchExtraction::kDio);
static_assert(static_cast<int>(PitchAlgorithm::Harvest) == dsp::PitchExtraction::kHarvest);

namespace {

// A range check, which works because the enumerators run from 0 to 4 without gaps: a cast value of
// -1 or 5 is refused. A tracker added after Harvest would be refused until the upper bound here
// names it.
bool isKnown(PitchAlgorithm algorithm)
{
    const int index = static_cast<int>(algorithm);
    return index >= static_cast<int>(PitchAlgorithm::RAPT) && index <= static_cast<int>(PitchAlgorithm::Harvest);
}

// The extractor takes whole samples. A shift that has no whole part in the
// int range (NaN, infinite, enormous) becomes 0, which the extractor refuses.
int wholeSamples(double frameShift)
{
    // The test is negated on purpose: a comparison with NaN is false, so NaN lands in this branch
    // too. It has to come before the cast, since converting a double outside the int range is
    // undefined.
    if (!(std::fabs(frameShift) < static_cast<double>(INT_MAX)))
        return 0;
    // The cast cuts toward zero: 80.9 becomes 80, and 0.5 becomes 0 just like the refused values
    // above.
    return static_cast<int>(frameShift);
}

} // namespace

PitchService::PitchService()
{
    LOG_DEBUG << "Start: PitchService constructor";
    LOG_DEBUG << "Finish: PitchService constructor";
}

PitchService::~PitchService()
{
    LOG_DEBUG << "Start: PitchService destructor";
    LOG_DEBUG << "Finish: PitchService destructor";
}

std::vector<double> PitchService::getPitch(const std::vector<double> &inputWaveData, PitchAlgorithm algorithm,
                                           double frameShift, double sampleRate, double minF0, double maxF0,
                                           double voicingThreshold, PitchOutputFormat format)
{
    LOG_DEBUG << "Start: getPitch - inputWaveData.size=" << inputWaveData.size()
              << ", algorithm=" << static_cast<int>(algorithm) << ", frameShift=" << frameShift
              << ", sampleRate=" << sampleRate << ", minF0=" << minF0 << ", maxF0=" << maxF0
              << ", voicingThreshold=" << voicingThreshold << ", outputFormat=" << static_cast<int>(format);
    // Must stay ahead of the cast to the extractor's enum below, which would take any number.
    if (!isKnown(algorithm)) {
        LOG_WARNING << "Unknown algorithm";
        return {};
    }

    const dsp::PitchExtraction extraction(wholeSamples(frameShift), sampleRate, minF0, maxF0, voicingThreshold,
                                          static_cast<dsp::PitchExtraction::Algorithm>(algorithm));
    if (!extraction.IsValid()) {
        LOG_CRITICAL << "PitchExtraction initialization failed";
        return {};
    }
    std::vector<double> f0;
    std::vector<double> epochs;
    int polarity = 0;
    // Of the three results only f0 goes further; epochs and polarity end with this call.
    if (!extraction.Run(inputWaveData, &f0, &epochs, &polarity)) {
        LOG_CRITICAL << "Pitch extraction failed";
        return {};
    }

    // inFormat would hand back plain Hz for a format it does not know, so such a value is stopped
    // here, after the extraction has already run.
    if (format != PitchOutputFormat::PITCH && format != PitchOutputFormat::F0 &&
        format != PitchOutputFormat::LOG_F0) {
        LOG_WARNING << "Unknown output format";
        return {};
    }
    f0 = inFormat(std::move(f0), format);
    LOG_DEBUG << "Finish: getPitch - result.size=" << f0.size();
    return f0;
}

std::vector<double> PitchService::getPitchDerivative(const std::vector<double> &inputWaveData,
                                                     PitchAlgorithm algorithm, double frameShift, double sampleRate,
                                                     double minF0, double maxF0, double voicingThreshold,
                                                     PitchOutputFormat format)
{
    LOG_DEBUG << "Start: getPitchDerivative - inputWaveData.size=" << inputWaveData.size();
    // With LOG_F0 the differences are taken between logarithms, not Hz. A failed getPitch gives an
    // empty list, and so an empty derivative.
    std::vector<double> derivative =
        firstDifference(getPitch(inputWaveData, algorithm, frameShift, sampleRate, minF0, maxF0, voicingThreshold,
                                 format));
    LOG_DEBUG << "Finish: getPitchDerivative - result.size=" << derivative.size();
    return derivative;
}

std::vector<double> PitchService::inFormat(std::vector<double> f0, PitchOutputFormat format)
{
    if (format == PitchOutputFormat::LOG_F0) {
        // An unvoiced frame (or anything not a positive frequency) stays 0
        // rather than becoming -inf or NaN.
        for (double &value : f0)
            value = value > 0.0 ? std::log(value) : 0.0;
    }
    return f0;
}

// Counts up over positive values and falls back to 0 at any other, NaN included: 0, 110, 112, 0,
// 115 gives runs of 0, 1, 2, 0, 1 and the result 2.
std::size_t PitchService::longestVoicedRun(const std::vector<double> &f0)
{
    std::size_t longest = 0;
    std::size_t run = 0;
    for (const double value : f0) {
        run = value > 0.0 ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

std::vector<double> PitchService::firstDifference(const std::vector<double> &pitch)
{
    std::vector<double> derivative(pitch.size(), 0.0);
    // Starting at 1 keeps i - 1 in range, and an empty or one-frame contour skips the loop.
    // Voicing edges show as full jumps: 100, 110, 0 gives 0, 10, -110.
    for (std::size_t i = 1; i < pitch.size(); ++i)
        derivative[i] = pitch[i] - pitch[i - 1];
    return derivative;
}

std::vector<double> PitchService::keepCuePointSectors(const std::vector<double> &pitch,
                                                      const std::vector<CuePointData> &cuePoints, double frameShift,
                                                      double /*sampleRate*/)
{
    LOG_DEBUG << "Start: keepCuePointSectors - pitch.size=" << pitch.size() << ", cuePoints.size=" << cuePoints.size();
    // Filled with zeros at full length, so frames outside the regions read as unvoiced and the
    // others keep their index.
    std::vector<double> kept(pitch.size(), 0.0);
    for (std::size_t i = 0; i < pitch.size(); ++i) {
        // Compared in double: position + length may exceed 32 bits, and a
        // non-finite shift then keeps nothing instead of misbehaving.
        const double start = std::round(static_cast<double>(i) * frameShift);
        for (const CuePointData &cue : cuePoints) {
            const double begin = cue.position;
            const double end = begin + static_cast<double>(cue.length);
            // The end is exclusive, so a sample where two regions meet belongs to the later one
            // only. With a shift of 80, position 160 and length 160, frames 2 and 3 (samples 160
            // and 240) stay and frame 4 (sample 320) does not. A length of 0 keeps nothing.
            if (begin <= start && start < end) {
                kept[i] = pitch[i];
                // One matching region is enough, so overlapping regions and the order of the cue
                // points do not change the result.
                break;
            }
        }
    }
    LOG_DEBUG << "Finish: keepCuePointSectors - result.size=" << kept.size();
    return kept;
}

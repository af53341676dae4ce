/*
 * Turns a whole wave into an F0 track with one of five trackers and brings their differing results
 * into one shape. The constructor only records whether the parameters are usable, and Run()
 * refuses to work when they are not. Run() then gets a Track from track(), fits it to the frame
 * count, passes it through the level gate and writes the caller's outputs last. Both are const and
 * keep their working data in locals, so one wave leaves nothing behind for the next.
 */
#include "dsp/pitchextraction.h"

#include "dsp/dio.h"
#include "dsp/framing.h"
#include "dsp/harvest.h"
#include "dsp/levelgate.h"
#include "dsp/rapt.h"
#include "dsp/reaper.h"
#include "dsp/swipe.h"

#include <algorithm>
#include <cmath>

namespace dsp {

namespace {

constexpr double kSwipeDefaultThreshold = 0.3;
constexpr double kDioDefaultAllowedRange = 0.1;
constexpr double kHarvestDefaultThreshold = 0.5;

// Stored indices can be cast to the enum, so a value such as 7 can arrive here. A new algorithm
// needs an entry both here and in track(); with only this one, the object is valid but every Run()
// returns false.
bool implemented(PitchExtraction::Algorithm algorithm)
{
    return algorithm == PitchExtraction::kRapt || algorithm == PitchExtraction::kSwipe
        || algorithm == PitchExtraction::kReaper || algorithm == PitchExtraction::kDio
        || algorithm == PitchExtraction::kHarvest;
}

} // namespace

PitchExtraction::PitchExtraction(int frameShift, double sampleRate, double lowerF0, double upperF0,
                                 double voicingThreshold, Algorithm algorithm)
    : m_frameShift(frameShift)
    , m_sampleRate(sampleRate)
    , m_lowerF0(lowerF0)
    , m_upperF0(upperF0)
    , m_voicingThreshold(voicingThreshold)
    , m_algorithm(algorithm)
{
    // Written so that NaN in any bound fails the test.
    m_valid = frameShift > 0 && sampleRate > 6000.0 && sampleRate <= 98000.0 && lowerF0 > 10.0
        && upperF0 > lowerF0 && upperF0 < sampleRate / 2.0 && std::isfinite(voicingThreshold)
        && implemented(algorithm);
}

std::size_t PitchExtraction::frameCount(std::size_t samples) const
{
    // The qualifier is needed: the unqualified name would find this one-argument member and hide
    // the free function.
    return dsp::frameCount(samples, m_frameShift);
}

// Works for any options struct with these four members; its other fields keep the tracker's
// defaults, which track() then replaces or adjusts.
template <typename Options>
Options PitchExtraction::framing() const
{
    Options options;
    options.fs = m_sampleRate;
    options.shift = m_frameShift;
    options.f0Min = m_lowerF0;
    options.f0Max = m_upperF0;
    return options;
}

PitchExtraction::Track PitchExtraction::track(const std::vector<double> &wave) const
{
    if (m_algorithm == kRapt) {
        auto options = framing<RaptOptions>();
        options.voiceBias = m_voicingThreshold;
        return {rapt(wave, options), {}, 0};
    }
    if (m_algorithm == kSwipe) {
        auto options = framing<SwipeOptions>();
        options.strengthThreshold = m_voicingThreshold > 0.0 ? m_voicingThreshold : kSwipeDefaultThreshold;
        return {swipe(wave, options), {}, 0};
    }
    if (m_algorithm == kReaper) {
        auto options = framing<ReaperOptions>();
        // Added, not assigned, so the tracker's default stays the base: 0.45 with a threshold of
        // 0.1 gives 0.55.
        options.unvoicedCost += m_voicingThreshold;
        ReaperResult result = reaper(wave, options);
        return {std::move(result.f0), std::move(result.epochs), result.polarity};
    }
    if (m_algorithm == kDio) {
        auto options = framing<DioOptions>();
        options.allowedRange = m_voicingThreshold > 0.0 ? m_voicingThreshold : kDioDefaultAllowedRange;
        return {dio(wave, options), {}, 0};
    }
    if (m_algorithm == kHarvest) {
        // This threshold is bounded on both sides: 0.8 is kept, while 0.0 and 1.2 both become 0.5.
        auto options = framing<HarvestOptions>();
        // Thresholds of 1 or more could voice nothing; 0 or below selects the default.
        options.voicingThreshold = m_voicingThreshold > 0.0 && m_voicingThreshold < 1.0 ? m_voicingThreshold
                                                                                        : kHarvestDefaultThreshold;
        return {harvest(wave, options), {}, 0};
    }
    return {};
}

bool PitchExtraction::Run(const std::vector<double> &wave, std::vector<double> *f0, std::vector<double> *epochs,
                          int *polarity) const
{
    if (!m_valid || f0 == nullptr || wave.empty())
        return false;
    if (!std::all_of(wave.begin(), wave.end(), [](double v) { return std::isfinite(v); }))
        return false;
    Track result = track(wave);
    // Must precede the resize, since back() on an empty vector is undefined.
    if (result.f0.empty())
        return false;
    // Trackers already produce this count; the fit keeps the contract whatever they return.
    result.f0.resize(frameCount(wave.size()), result.f0.back());
    // Every tracker keeps following a decaying note long after it is heard.
    if (m_levelGate) {
        LevelGateOptions gate;
        gate.fs = m_sampleRate;
        gate.shift = m_frameShift;
        // The gate is computed for f0.size() frames, so it has to follow the resize.
        applyLevelGate(levelGateOpen(wave, result.f0.size(), gate), gate, result.f0, result.epochs);
    }
    *f0 = std::move(result.f0);
    if (epochs != nullptr)
        *epochs = std::move(result.epochs);
    if (polarity != nullptr)
        *polarity = result.polarity;
    return true;
}

} // namespace dsp

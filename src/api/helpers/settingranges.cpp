#include "api/helpers/settingranges.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <variant>

namespace {

using Member = std::variant<double AppSettings::*, int AppSettings::*>;

struct Entry
{
    std::string_view name;
    Member member;
    SettingRanges::Range range;
};

constexpr SettingRanges::Range decimal(double lowest, double highest)
{
    return {lowest, highest};
}

constexpr SettingRanges::Range whole(double lowest, double highest)
{
    return {lowest, highest, true};
}

constexpr SettingRanges::Range choice(double lowest, double highest)
{
    return {lowest, highest, true, true};
}

constexpr SettingRanges::Range powerOfTwo(double lowest, double highest)
{
    return {lowest, highest, true, false, true};
}

// Upper ends are where the analysis of an 11 s lesson and take still ends in
// seconds; lower ends are where a value stops meaning anything (a frame
// shift below 8 samples only multiplies the work, a weight of 0 drops its
// stream). Each range holds its default. The F0 ranges keep every lowest F0
// below every default highest one and the other way round, so that one
// value out of place cannot put a pair out of order.
#define ENTRY(field, range) Entry{#field, &AppSettings::field, range}
const std::vector<Entry> &table()
{
    static const std::vector<Entry> entries = {
        ENTRY(tonalErrorPower, decimal(1.0, 10.0)),
        ENTRY(fontSizeMultiplier, decimal(1.0, 2.0)),
        ENTRY(vadCalibrationDurationMs, whole(500, 10000)),
        ENTRY(autoStopSilenceDuration, whole(300, 60000)),
        ENTRY(vadMethod, choice(0, 3)),
        ENTRY(vadThreshold, decimal(1.0, 1e12)),
        ENTRY(autoCorrThreshold, decimal(0.01, 1.0)),
        ENTRY(autoCorrThresholdK, decimal(0.1, 10.0)),
        ENTRY(autoCorrMinF0, decimal(40.0, 250.0)),
        ENTRY(autoCorrMaxF0, decimal(100.0, 2000.0)),
        ENTRY(autoCorrEnergyThreshold, decimal(0.0001, 1.0)),
        ENTRY(minimumRecordLengthPercent, decimal(0.0, 1.0)),
        ENTRY(beepBeforeFreq, decimal(50.0, 4000.0)),
        ENTRY(beepBeforeDuration, whole(10, 2000)),
        ENTRY(beepBeforeAmplitude, decimal(0.0, 1.0)),
        ENTRY(beepAfterDoubleFreq1, decimal(50.0, 4000.0)),
        ENTRY(beepAfterDoubleDur1, whole(10, 2000)),
        ENTRY(beepAfterDoubleFreq2, decimal(50.0, 4000.0)),
        ENTRY(beepAfterDoubleDur2, whole(10, 2000)),
        ENTRY(beepAfterDoubleAmplitude, decimal(0.0, 1.0)),
        ENTRY(guidedListenTimeoutMs, whole(500, 60000)),
        ENTRY(guidedPrePlayListenDelayMs, whole(0, 5000)),
        ENTRY(frameShift, decimal(8.0, 1024.0)),
        // The rate the trackers are told the 8 kHz samples have: at 6000 Hz
        // and below none of the five accepts it (every lesson gave no pitch
        // frame), from 6001 Hz every one tracks every shipped lesson.
        ENTRY(sampleRate, decimal(6001.0, 48000.0)),
        ENTRY(minF0, decimal(40.0, 500.0)),
        ENTRY(maxF0, decimal(100.0, 2000.0)),
        ENTRY(voicingThreshold, decimal(-0.5, 1.0)),
        ENTRY(pitchSmoothingWindowSize, whole(1, 256)),
        ENTRY(pitchGaussianSmoothingSigma, decimal(0.01, 100.0)),
        // The spline's penalty is a power of ten; past 8 either way the fit
        // is a straight line or the raw contour.
        ENTRY(pitchSplineSmoothingPenalty, decimal(-8.0, 8.0)),
        ENTRY(specFftLength, powerOfTwo(256, 16384)),
        ENTRY(cepstrNumOrder, whole(1, 100)),
        ENTRY(amplitudeWindow, whole(64, 8192)),
        ENTRY(amplitudeShift, whole(8, 4096)),
        ENTRY(amplitudeSmoothingWindowSize, whole(1, 256)),
        ENTRY(amplitudeGaussianSmoothingSigma, decimal(0.01, 100.0)),
        // A UMP segment is at most 100 points long.
        ENTRY(umpSmoothingWindowSize, whole(1, 100)),
        ENTRY(umpGaussianSmoothingSigma, decimal(0.01, 50.0)),
        ENTRY(umpSplineSmoothingPenalty, decimal(-8.0, 8.0)),
        ENTRY(dpPitchCoef, decimal(0.001, 1000.0)),
        ENTRY(dpPitchDerivativeCoef, decimal(0.001, 1000.0)),
        ENTRY(dpPitchLogCoef, decimal(0.001, 1000.0)),
        ENTRY(pitchLogSmoothingWindowSize, whole(1, 512)),
        ENTRY(pitchLogSmoothingMovingAverageSize, whole(1, 512)),
        ENTRY(transformPitchLogThreshold, decimal(0.001, 1.0)),
        ENTRY(dpAmplitudeCoef, decimal(0.001, 1000.0)),
        ENTRY(dpAmplitudeDerivativeCoef, decimal(0.001, 1000.0)),
        ENTRY(dpSpectrumCoef, decimal(0.001, 1000.0)),
        ENTRY(dpCepstrumCoef, decimal(0.001, 1000.0)),
        ENTRY(dpMatchCoef, decimal(0.01, 100.0)),
        ENTRY(dpInsertionCoef, decimal(0.01, 100.0)),
        ENTRY(dpDeletionCoef, decimal(0.01, 100.0)),
        // 0 switches the distance check off.
        ENTRY(dtwDistanceLimit, decimal(0.0, 1e6)),
    };
    return entries;
}
#undef ENTRY

const Entry *entryNamed(std::string_view name)
{
    const auto &entries = table();
    const auto found = std::find_if(entries.begin(), entries.end(), [name](const Entry &e) { return e.name == name; });
    return found == entries.end() ? nullptr : &*found;
}

double defaultOf(const Member &member)
{
    static const AppSettings defaults;
    return std::visit([](auto field) { return static_cast<double>(defaults.*field); }, member);
}

// The shortest text that reads back as the same number.
std::string text(double value)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

std::string rangeText(const SettingRanges::Range &range)
{
    return text(range.lowest) + ".." + text(range.highest);
}

double nearestPowerOfTwo(double value)
{
    const double below = std::exp2(std::floor(std::log2(value)));
    return value - below < 2.0 * below - value ? below : 2.0 * below;
}

struct OrderedPair
{
    double AppSettings::*lower;
    double AppSettings::*upper;
    const char *lowerName;
    const char *upperName;
};

} // namespace

const SettingRanges::Range *SettingRanges::find(std::string_view name)
{
    const Entry *entry = entryNamed(name);
    return entry ? &entry->range : nullptr;
}

std::vector<std::string_view> SettingRanges::names()
{
    std::vector<std::string_view> result;
    for (const Entry &entry : table())
        result.push_back(entry.name);
    return result;
}

SettingRanges::Verdict SettingRanges::check(const Range &range, std::optional<double> raw, double fallback)
{
    if (!raw)
        return {fallback, "is not a number; using the default " + text(fallback)};
    double value = *raw;
    if (!std::isfinite(value))
        return {fallback, "is not finite; using the default " + text(fallback)};
    if (range.wholeNumber)
        value = std::round(value);
    if (value < range.lowest || value > range.highest) {
        if (range.choice)
            return {fallback, "is no choice of " + rangeText(range) + "; using the default " + text(fallback)};
        value = std::clamp(value, range.lowest, range.highest);
        return {value, "lies outside " + rangeText(range) + "; using " + text(value)};
    }
    if (range.powerOfTwo && nearestPowerOfTwo(value) != value) {
        value = nearestPowerOfTwo(value);
        return {value, "is not a power of two; using " + text(value)};
    }
    if (value != *raw)
        return {value, "is not a whole number; using " + text(value)};
    return {value, {}};
}

std::vector<std::string> SettingRanges::enforceOrder(AppSettings &settings)
{
    static const OrderedPair pairs[] = {
        {&AppSettings::minF0, &AppSettings::maxF0, "minF0", "maxF0"},
        {&AppSettings::autoCorrMinF0, &AppSettings::autoCorrMaxF0, "autoCorrMinF0", "autoCorrMaxF0"},
    };
    static const AppSettings defaults;
    std::vector<std::string> messages;
    for (const OrderedPair &pair : pairs) {
        if (settings.*pair.lower < settings.*pair.upper)
            continue;
        messages.push_back(std::string(pair.lowerName) + " " + text(settings.*pair.lower) + " is not below "
                           + pair.upperName + " " + text(settings.*pair.upper) + "; using the defaults "
                           + text(defaults.*pair.lower) + " and " + text(defaults.*pair.upper));
        settings.*pair.lower = defaults.*pair.lower;
        settings.*pair.upper = defaults.*pair.upper;
    }
    return messages;
}

double SettingRanges::clampArgument(std::string_view name, double value, std::string &problem)
{
    const Entry *entry = entryNamed(name);
    if (!entry) {
        problem.clear();
        return value;
    }
    Verdict verdict = check(entry->range, value, defaultOf(entry->member));
    problem = std::move(verdict.problem);
    return verdict.value;
}

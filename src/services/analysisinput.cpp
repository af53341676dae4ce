/*
 * Brings WAV data to the one form the analysis uses. formatOf() judges the header first, and
 * read() goes on only without a refusal: it averages the channels, rescales and, at another rate,
 * resamples. cuePoints() applies the same rate ratio to the cue marks so that they stay aligned
 * with those samples.
 */
#include "services/analysisinput.h"

#include "dsp/decimation.h"
#include "dsp/sincinterpolator.h"
#include "log/log.h"
#include "services/helpers/wavebyteorder.h"
#include "services/helpers/wavefile.h"
#include "services/wavfileservice.h"

#include <algorithm>
#include <cmath>

namespace {

// Phases of the interpolator: a read lands within 1/64 of a sample of where
// it should, far below what the pitch trackers resolve.
constexpr int kPhases = 64;
constexpr double kLowestRate = 4000.0;
constexpr double kHighestRate = 192000.0;

// Each depth to the 16-bit scale the detectors' thresholds and the
// amplitude envelope are set for.
double scaleTo16Bits(int bitDepth)
{
    // 16 bits give a factor of 1, 24 bits give 2^-8 = 1/256, and 8 bits give 2^8 = 256.
    return std::exp2(16 - bitDepth);
}

} // namespace

AnalysisInput::Format AnalysisInput::formatOf(const WaveFile *file, std::string &refusal)
{
    // Cleared first because callers take an empty string as success, and the string may still hold
    // an earlier reason.
    refusal.clear();
    Format format;
    if (!file || !file->formatChunk || !file->dataChunk) {
        refusal = "the file has no format or no data";
        return format;
    }
    const FormatChunk &chunk = *file->formatChunk;
    format.channels = littleEndianBytesToUInt16(chunk.numberOfChannels);
    format.rate = littleEndianBytesToUInt32(chunk.sampleRate);
    format.bitDepth = littleEndianBytesToUInt16(chunk.significantBitsPerSample);
    if (format.channels < 1 || format.channels > kMaxChannels) {
        refusal = "it has " + std::to_string(format.channels) + " channels";
        return format;
    }
    if (format.bitDepth != 8 && format.bitDepth != 16 && format.bitDepth != 24 && format.bitDepth != 32) {
        refusal = "its samples have " + std::to_string(format.bitDepth) + " bits";
        return format;
    }
    if (format.rate < kLowestRate || format.rate > kHighestRate) {
        refusal = "its sample rate is " + std::to_string(static_cast<long long>(format.rate)) + " Hz";
        return format;
    }
    const DataChunk &data = *file->dataChunk;
    // Takes the smaller of the declared size and the bytes present, so an overstated header cannot
    // inflate the frame count. The division below drops a trailing partial frame: 1001 bytes of
    // 16-bit stereo give 1001 / 4 = 250 frames.
    const std::uint64_t bytes =
        std::min<std::uint64_t>(littleEndianBytesToUInt32(data.chunkDataSize), data.waveformData.size());
    format.frames = bytes / (static_cast<std::uint64_t>(format.bitDepth / 8) * static_cast<std::uint64_t>(format.channels));
    return format;
}

std::uint64_t AnalysisInput::analysedLength(const Format &format)
{
    if (format.rate <= 0.0)
        return 0;
    return static_cast<std::uint64_t>(std::floor(static_cast<double>(format.frames) * kRate / format.rate));
}

AnalysisInput::Samples AnalysisInput::read(const WaveFile *file)
{
    Samples result;
    const Format format = formatOf(file, result.refusal);
    if (!result.refusal.empty())
        return result;
    std::vector<double> stored = WavFileService::readWaveData(file);
    const auto channels = static_cast<std::size_t>(format.channels);
    const double scale = scaleTo16Bits(format.bitDepth);
    // Already in the analysis form, so the samples move out unconverted. Exact comparison works
    // here: 2^0 is exactly 1, and the rate comes from a whole number.
    if (channels == 1 && scale == 1.0 && format.rate == kRate) {
        result.values = std::move(stored);
        return result;
    }
    LOG_INFO << "Converting for analysis: " << format.channels << " channels, " << format.rate << " Hz, "
             << format.bitDepth << " bits";
    std::vector<double> mono(stored.size() / channels);
    for (std::size_t f = 0; f < mono.size(); ++f) {
        double sum = 0.0;
        for (std::size_t c = 0; c < channels; ++c)
            sum += stored[f * channels + c];
        mono[f] = sum * scale / static_cast<double>(channels);
    }
    stored.clear();
    stored.shrink_to_fit();
    result.values = format.rate == kRate ? std::move(mono) : resample(mono, format.rate, kRate);
    return result;
}

std::vector<CuePointData> AnalysisInput::cuePoints(const WaveFile *file)
{
    std::vector<CuePointData> cues = WavFileService::readCuePoints(file);
    std::string refusal;
    const Format format = formatOf(file, refusal);
    if (!refusal.empty() || format.rate == kRate)
        return cues;
    // At 16000 Hz the ratio is 0.5, so a cue at sample 3001 moves to lround(1500.5) = 1501.
    const double ratio = kRate / format.rate;
    for (CuePointData &cue : cues) {
        cue.position = static_cast<std::uint32_t>(std::lround(cue.position * ratio));
        cue.length = static_cast<std::uint32_t>(std::lround(cue.length * ratio));
    }
    return cues;
}

std::vector<double> AnalysisInput::resample(std::span<const double> x, double fromRate, double toRate)
{
    if (x.empty() || !(fromRate > 0.0) || !(toRate > 0.0))
        return {};
    std::vector<double> filtered;
    std::span<const double> source = x;
    if (toRate < fromRate) {
        const double ratio = fromRate / toRate;
        // The reads below still step through `source` at the input rate, so this pass must filter
        // without thinning out the samples. From 16000 to 8000 Hz the ratio is 2, and the last two
        // arguments become 0.225 and 16.
        filtered = dsp::decimate(x, 1, 0.45 / ratio, static_cast<int>(std::ceil(8.0 * ratio)));
        source = filtered;
    }
    const dsp::SincInterpolator interpolator(kPhases);
    const auto count = static_cast<std::size_t>(std::floor(static_cast<double>(x.size()) * toRate / fromRate));
    const double step = fromRate / toRate * kPhases; // [fine samples per output sample]
    std::vector<double> out(count);
    // Each position is computed from k rather than accumulated, so rounding errors do not build
    // up. From 16000 to 8000 Hz the step is 128, and output 3 reads fine position 384, which is
    // input sample 6.
    for (std::size_t k = 0; k < count; ++k)
        out[k] = interpolator.at(source, std::lround(static_cast<double>(k) * step));
    return out;
}

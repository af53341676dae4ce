#include "voicesynth.h"

#include "controltracks.h"
#include "decimator.h"
#include "noise.h"
#include "resonator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace voice {

namespace {

constexpr double kFs = SungLine::kSampleRate * VoiceSynth::kOversampling; // [Hz]
constexpr int kSamplesPerControl = static_cast<int>(kFs / SungLine::kControlRate);
constexpr double kPeak = 0.72 * 32767.0;   // loudest sample of a lesson
constexpr double kNoiseFloor = 1.2;        // [LSB] RMS of the room, so silence is not digital zero

// Glottal flow over one period, phase 0 .. 1: the closed phase, a
// raised-cosine opening, then a quarter-cosine closing that ends with a kink
// at the end of the period (Rosenberg's pulse type B). The closure is the
// main excitation of the vocal tract; keeping it at the period boundary
// keeps the excitations exactly one period apart while the pulse shape
// changes with the effort, so a crescendo does not bend the pitch.
double glottalFlow(double phase, double open, double closing)
{
    const double start = 1.0 - open - closing;
    if (phase < start)
        return 0.0;
    if (phase < 1.0 - closing)
        return 0.5 * (1.0 - std::cos(std::numbers::pi * (phase - start) / open));
    return std::cos(0.5 * std::numbers::pi * (phase - 1.0 + closing) / closing);
}

double at(const std::vector<double> &track, std::size_t i, double frac)
{
    const std::size_t j = std::min(i + 1, track.size() - 1);
    return track[i] + (track[j] - track[i]) * frac;
}

// The source and the filters running at the oversampled rate.
class Voice
{
public:
    Voice(const VoiceProfile &profile, uint64_t seed)
        : m_profile(profile), m_noise(seed), m_open(profile.openPhase), m_closing(profile.closingPhase)
    {
    }

    std::vector<double> render(const ControlTracks &tracks);

private:
    void updateFilters(const ControlTracks &tracks, std::size_t i);
    double glottalSample(double f0, double voicing, double effort, double &flow);

    VoiceProfile m_profile;
    Noise m_noise;
    std::array<Resonator, 5> m_tract;
    Resonator m_frication;
    std::array<Resonator, 2> m_breath;
    double m_phase = 0.0;
    double m_previousFlow = 0.0;
    double m_periodScale = 1.0;
    double m_amplitudeScale = 1.0;
    double m_open;    // pulse shape of the current cycle, shares of the period
    double m_closing;
    double m_previousNoise = 0.0;
};

void Voice::updateFilters(const ControlTracks &tracks, std::size_t i)
{
    for (std::size_t k = 0; k < 5; ++k)
        m_tract[k].set(tracks.formant[k][i], tracks.bandwidth[k][i], kFs);
    m_frication.set(tracks.fricationFrequency[i], tracks.fricationBandwidth[i], kFs);
}

double Voice::glottalSample(double f0, double voicing, double effort, double &flow)
{
    m_phase += f0 * m_periodScale / kFs;
    if (m_phase >= 1.0) {
        // A new glottal cycle: its own period and amplitude, and the pulse
        // shape of the current effort (a louder voice closes faster).
        m_phase -= 1.0;
        m_periodScale = 1.0 / (1.0 + m_profile.jitter * std::clamp(m_noise.gaussian(), -3.0, 3.0));
        m_amplitudeScale = 1.0 + m_profile.shimmer * std::clamp(m_noise.gaussian(), -3.0, 3.0);
        m_open = m_profile.openPhase;
        m_closing = m_profile.closingPhase * (1.9 - 0.9 * effort);
    }
    flow = glottalFlow(m_phase, m_open, m_closing);
    // The derivative per unit of phase, so that the level does not grow with F0.
    const double derivative = (flow - m_previousFlow) * kFs / std::max(f0, 1.0);
    m_previousFlow = flow;
    return derivative * m_amplitudeScale * voicing;
}

std::vector<double> Voice::render(const ControlTracks &tracks)
{
    const std::size_t controls = tracks.size();
    std::vector<double> out(controls * kSamplesPerControl);
    // Pulsed aspiration: turbulence at the glottis follows the airflow.
    const double aspirationGain = 2.5;
    m_breath[0].set(1400.0, 1400.0, kFs);
    m_breath[1].set(2700.0, 1200.0, kFs);
    for (std::size_t i = 0; i < controls; ++i) {
        updateFilters(tracks, i);
        for (int s = 0; s < kSamplesPerControl; ++s) {
            const double frac = static_cast<double>(s) / kSamplesPerControl;
            const double voicing = at(tracks.voicing, i, frac);
            double flow = 0.0;
            double source = glottalSample(at(tracks.f0, i, frac), voicing, tracks.effort[i], flow);
            const double noise = m_noise.gaussian();
            const double breathy = m_profile.breathiness * voicing * (0.25 + 0.75 * flow);
            source += aspirationGain * noise * (breathy + at(tracks.aspiration, i, frac) * 0.35);
            double x = source;
            for (Resonator &formant : m_tract)
                x = formant.process(x);

            const double white = m_noise.gaussian();
            const double tilted = white - 0.6 * m_previousNoise; // fricatives are bright
            m_previousNoise = white;
            x += 4.0 * at(tracks.frication, i, frac) * m_frication.process(tilted);

            const double breath = at(tracks.breath, i, frac);
            if (breath > 0.0)
                x += 6.0 * breath * (m_breath[0].process(white) + 0.6 * m_breath[1].process(white));
            out[i * kSamplesPerControl + static_cast<std::size_t>(s)] = x;
        }
    }
    return out;
}

uint32_t toSamples(double seconds)
{
    return static_cast<uint32_t>(std::max(0.0, std::round(seconds * SungLine::kSampleRate)));
}

} // namespace

SungLine VoiceSynth::render(const Performance &performance)
{
    const ControlTracks tracks = buildControlTracks(performance);
    SungLine line;
    if (tracks.notes.empty())
        return line;

    Voice voice(performance.profile ? *performance.profile : voiceProfile(performance.voice),
                performance.seed ^ 0xA5A5A5A5ull);
    const std::vector<double> high = voice.render(tracks);
    std::vector<double> x = Decimator(kOversampling, 0.92, 24).run(high);

    double peak = 1e-9;
    for (const double v : x)
        peak = std::max(peak, std::abs(v));
    Noise room(performance.seed ^ 0x5A5A5A5Aull);
    line.samples.reserve(x.size());
    for (const double v : x) {
        const double value = std::round(v * kPeak / peak + kNoiseFloor * room.gaussian());
        line.samples.push_back(static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0)));
    }

    for (const TimedNote &note : tracks.notes) {
        const uint32_t start = toSamples(note.vowelOnset);
        line.nuclei.push_back({start, toSamples(note.nucleusEnd) - start});
    }
    const TimedNote &first = tracks.notes.front();
    const TimedNote &last = tracks.notes.back();
    const double leadStart = first.voiceStart() - (first.consonant.duration == 0.0 ? 0.05 : 0.0);
    line.lead = {toSamples(leadStart), toSamples(first.vowelOnset) - toSamples(leadStart)};
    line.release = {toSamples(last.nucleusEnd), toSamples(last.releaseEnd) - toSamples(last.nucleusEnd)};
    line.singing = {toSamples(leadStart), toSamples(last.releaseEnd) - toSamples(leadStart)};

    line.f0.resize(tracks.size());
    for (std::size_t i = 0; i < tracks.size(); ++i)
        line.f0[i] = tracks.sounding[i] > 0.0 ? tracks.f0[i] : 0.0;
    return line;
}

SungLine VoiceSynth::silence(double seconds, uint64_t seed)
{
    SungLine line;
    Noise room(seed);
    const uint32_t count = toSamples(seconds);
    for (uint32_t i = 0; i < count; ++i)
        line.samples.push_back(static_cast<int16_t>(std::round(kNoiseFloor * room.gaussian())));
    line.f0.assign(static_cast<std::size_t>(std::ceil(seconds * SungLine::kControlRate)), 0.0);
    return line;
}

SungLine VoiceSynth::trimmed(const SungLine &line, double margin)
{
    const uint32_t pad = toSamples(margin);
    const uint32_t from = line.singing.start > pad ? line.singing.start - pad : 0;
    const auto to = static_cast<uint32_t>(
        std::min<std::size_t>(line.samples.size(), std::size_t(line.singing.start) + line.singing.length + pad));
    if (from >= to)
        return {};
    SungLine cut;
    cut.samples.assign(line.samples.begin() + from, line.samples.begin() + to);
    const auto shift = [from](Region region) {
        region.start = region.start >= from ? region.start - from : 0;
        return region;
    };
    for (const Region &nucleus : line.nuclei)
        cut.nuclei.push_back(shift(nucleus));
    cut.lead = shift(line.lead);
    cut.release = shift(line.release);
    cut.singing = shift(line.singing);
    const auto skipped = static_cast<std::size_t>(from / SungLine::kSampleRate * SungLine::kControlRate);
    if (skipped < line.f0.size())
        cut.f0.assign(line.f0.begin() + static_cast<std::ptrdiff_t>(skipped), line.f0.end());
    return cut;
}

} // namespace voice

/*
 * Builds synthetic singing together with a per-sample reference pitch, degrades it with noise, and
 * measures how well a pitch estimate matches that reference. A signal is a list of segments;
 * rendering walks the list and appends every sample to four parallel vectors (waveform, reference
 * F0, envelope, level), so their lengths must stay equal. The noise stages scale themselves by the
 * power of the samples whose reference F0 is positive, so they have to run before the reference is
 * cleared where noise masks the voice. The reference is then thinned to frames and compared with
 * an estimate. The rest assembles named corpora from small note builders. Random numbers come from
 * fixed seeds, so a render can be repeated exactly.
 */
#include "signals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <utility>
#include <span>

namespace synth {

namespace {

// Length of the short raised-cosine edges that keep a note from starting or stopping with a click.
// It is also the shortest attack renderVoiced uses; at 8000 Hz it is 80 samples.
constexpr double kFade = 0.01; // [s]
// Where a long attack or a release tail is more than this far below the
// sustain, the reference calls it unvoiced: a listener no longer follows a
// pitch there, and a practice take must not be scored on it.
constexpr double kAudibleDb = 25.0;
// The level a release tail falls by over its length.
constexpr double kReleaseDb = 60.0;
// Mains hum of the hum condition, relative to the voiced power: audible, as in
// a home recording near a mains transformer.
constexpr double kHumDb = -20.0;

struct Formant
{
    double frequency; // [Hz]
    double bandwidth; // [Hz]
};

// Average adult formant frequencies of five vowels.
std::array<Formant, 4> formants(Vowel vowel)
{
    switch (vowel) {
    case Vowel::A: return {{{730, 80}, {1090, 90}, {2440, 120}, {3400, 150}}};
    case Vowel::E: return {{{530, 60}, {1840, 100}, {2480, 120}, {3400, 150}}};
    case Vowel::I: return {{{270, 60}, {2290, 100}, {3010, 120}, {3400, 150}}};
    case Vowel::O: return {{{570, 70}, {840, 80}, {2410, 120}, {3400, 150}}};
    case Vowel::U: return {{{300, 60}, {870, 80}, {2240, 120}, {3400, 150}}};
    }
    return {};
}

// Two-pole resonator with unity gain at 0 Hz.
class Resonator
{
public:
    // The bandwidth sets the pole radius and the frequency its angle; a positive bandwidth keeps
    // the radius below 1, so the filter is stable. At 8000 Hz, 730 Hz with 80 Hz bandwidth gives r
    // = 0.969, c = 1.628 and a gain of 0.311, which is exactly 1 - a1 - a2 and so makes the
    // response at 0 Hz equal to 1.
    Resonator(Formant f, double fs)
    {
        const double r = std::exp(-std::numbers::pi * f.bandwidth / fs);
        const double c = 2.0 * r * std::cos(2.0 * std::numbers::pi * f.frequency / fs);
        m_a1 = c;
        m_a2 = -r * r;
        m_gain = 1.0 - c + r * r;
    }
    // Carries the last two outputs from call to call, so samples must be fed in order and each
    // sound needs its own freshly built filters; reused ones would ring on from the previous
    // sound.
    double process(double x)
    {
        const double y = m_gain * x + m_a1 * m_y1 + m_a2 * m_y2;
        m_y2 = m_y1;
        m_y1 = y;
        return y;
    }

private:
    double m_a1 = 0.0, m_a2 = 0.0, m_gain = 1.0, m_y1 = 0.0, m_y2 = 0.0;
};

// F0 of a legato run at t [s]: the note sung then, or the glide between two.
double runF0(const Segment &s, double t)
{
    // The notes of a run share the duration equally. For 0.125 s notes with a 25 ms glide, t =
    // 0.13 s gives position 1.04, nearest boundary 1 and a distance of 5 ms, which lies inside the
    // 12.5 ms on either side of the boundary, so the pitch is still gliding.
    const double note = s.duration / static_cast<double>(s.run.size());
    const double position = std::min(t, s.duration) / note;
    const auto last = s.run.size() - 1;
    const auto boundary = static_cast<std::size_t>(std::lround(position));
    const double fromBoundary = (position - static_cast<double>(boundary)) * note; // [s]
    // The start and end of the run have no neighbour to glide to, and ruling them out keeps both
    // indices below in range. A glide of 0 also returns here, before the division by it. Past the
    // end, as in a release tail, the index is held at the last note.
    if (boundary == 0 || boundary > last || std::abs(fromBoundary) >= s.runGlide / 2.0)
        return s.run[std::min(static_cast<std::size_t>(position), last)];
    // A raised cosine on the logarithm of the pitch: 0 where the glide begins, 0.5 on the boundary
    // (the geometric mean of the two notes) and 1 where it ends. The 5 ms after the boundary in
    // the example above give 0.79.
    const double blend = 0.5 - 0.5 * std::cos(std::numbers::pi * (fromBoundary / s.runGlide + 0.5));
    return s.run[boundary - 1] * std::pow(s.run[boundary] / s.run[boundary - 1], blend);
}

// A run takes precedence and ignores the glide and vibrato fields. Otherwise the pitch moves
// evenly in cents from start to end, so 100 to 300 Hz passes 173 Hz halfway, not 200. The start
// pitch and duration must be positive, since both are divided by.
double instantaneousF0(const Segment &s, double t)
{
    if (!s.run.empty())
        return runF0(s, t);
    const double end = s.f0End > 0.0 ? s.f0End : s.f0Start;
    // A release tail holds the pitch the note ends on.
    const double base = s.f0Start * std::pow(end / s.f0Start, std::min(t, s.duration) / s.duration);
    // The depth is the peak deviation in cents: 50 cents around 260 Hz swings between about 252.6
    // and 267.6 Hz. The time is not clamped here, so the vibrato goes on through a release tail
    // although the base pitch is held.
    return base * std::exp2(s.vibratoDepth / 1200.0 * std::sin(2.0 * std::numbers::pi * s.vibratoRate * t));
}

// Amplitude envelope of sample i of a note with `sustain` samples, `attack`
// fade-in samples and `release` tail samples after the sustain (0: the note
// fades out over its last kFade instead).
double noteEnvelope(std::size_t i, std::size_t sustain, std::size_t attack, std::size_t release, std::size_t fade)
{
    // The attack is tested first, so in a note shorter than attack plus fade the rise wins over
    // the fade-out. With an attack of 0 this branch is never entered and nothing is divided by
    // zero.
    if (i < attack)
        return 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / attack);
    if (release == 0) {
        // The distance to the last sample reaches 0 on that sample, so the note ends on exactly
        // zero. Without a release, i must stay below the sustain length or the unsigned
        // subtraction would wrap.
        if (sustain - 1 - i < fade)
            return 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(sustain - 1 - i) / fade);
        return 1.0;
    }
    if (i < sustain)
        return 1.0;
    // The tail falls linearly in dB. A release of 1.2 s at 8000 Hz has 9600 samples, so it is 25
    // dB down after 4000 of them, or 0.5 s. At the end it would still stand near -60 dB, so its
    // last few milliseconds are also faded to zero.
    const double decay = std::pow(10.0, -kReleaseDb / 20.0 * static_cast<double>(i - sustain) / release);
    const std::size_t left = sustain + release - 1 - i;
    return left < fade ? decay * (0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(left) / fade)) : decay;
}

// Gaussian white noise; Box-Muller on the raw engine output, so that the same
// numbers come out on every platform.
class Gaussian
{
public:
    explicit Gaussian(unsigned seed)
        : m_engine(seed)
    {
    }
    double operator()()
    {
        // The two draws are separate statements because the order of evaluation within one
        // expression is not fixed, and swapping them would change the numbers between compilers.
        const double u1 = uniform();
        const double u2 = uniform();
        return std::sqrt(-2.0 * std::log(u1)) * std::cos(2.0 * std::numbers::pi * u2);
    }

private:
    // The engine gives 32-bit values, and the added half keeps the result strictly between 0 and
    // 1, so the logarithm above never sees 0. The smallest value, 0.5 / 2^32, limits the noise to
    // about 6.8 standard deviations.
    double uniform() { return (static_cast<double>(m_engine()) + 0.5) / 4294967296.0; }
    std::mt19937 m_engine;
};

// Returns the filters of a vowel with cleared state, meant to be run in series. A first formant of
// 0 keeps the vowel's own.
std::vector<Resonator> vocalTract(Vowel vowel, double fs, double firstFormant = 0.0)
{
    std::array<Formant, 4> tract = formants(vowel);
    if (firstFormant > 0.0) {
        // The second formant is pushed up when needed so that it stays at least 150 Hz above the
        // first: /o/ with its first formant moved to 900 Hz gets its second at 1050 instead of
        // 840.
        tract[0].frequency = firstFormant;
        tract[1].frequency = std::max(tract[1].frequency, firstFormant + 150.0);
    }
    std::vector<Resonator> filters;
    for (const Formant &f : tract) {
        // Formants close to or above half the sampling rate cannot be modelled and are dropped. At
        // 8000 Hz the bound is 3600 Hz, so the table's highest, 3400 Hz, is kept; at 6000 Hz it
        // would be 2700 Hz.
        if (f.frequency < 0.45 * fs)
            filters.emplace_back(f, fs);
    }
    return filters;
}

// Takes only the first n samples, so n must not exceed the vector's size. An empty range gives 0,
// which callers test before dividing by the result.
double rmsOf(const std::vector<double> &y, std::size_t n)
{
    double power = 0.0;
    for (std::size_t i = 0; i < n; ++i)
        power += y[i] * y[i];
    return n > 0 ? std::sqrt(power / static_cast<double>(n)) : 0.0;
}

// Aspiration: white noise through the vowel's formants, `lead` samples before
// the note at full level (fading in over 50 ms) and then under it, following
// the note's release. Scaled to `rms` over the note's sustain.
std::vector<double> breathNoise(const Segment &s, double fs, std::size_t lead, std::size_t sustain,
                                std::size_t release, double rms)
{
    // The noise has filters of its own, apart from those of the voice, because the two are
    // filtered separately and added later.
    std::vector<Resonator> filters = vocalTract(s.vowel, fs, s.firstFormant);
    // One seed per note, from its pitch and length: repeatable, yet notes differ.
    Gaussian gauss(static_cast<unsigned>(std::lround(s.f0Start * 1000.0 + s.duration * 10.0)));
    const std::size_t n = lead + sustain + release;
    std::vector<double> y(n);
    for (double &v : y) {
        v = gauss();
        for (Resonator &r : filters)
            v = r.process(v);
    }
    // The level is measured over the sustain alone, after skipping the lead, so neither a long
    // lead nor a release tail shifts the ratio between breath and voice.
    const double level = rmsOf(std::vector<double>(y.begin() + static_cast<long>(lead), y.end()), sustain);
    const double scale = level > 0.0 ? rms / level : 0.0;
    const auto rampIn = static_cast<std::size_t>(std::lround(0.05 * fs));
    const auto fade = static_cast<std::size_t>(std::lround(kFade * fs));
    for (std::size_t i = 0; i < n; ++i) {
        // The ramp-in is tested before the lead, so with a lead shorter than 50 ms it runs on into
        // the note, and with none the breath fades in under the note's start. Between the ramp and
        // the note the level is full. The envelope is asked for with an attack of 0 because the
        // breath does not follow the note's own attack.
        double envelope = 1.0;
        if (i < rampIn)
            envelope = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / rampIn);
        else if (i >= lead)
            envelope = noteEnvelope(i - lead, sustain, 0, release, fade);
        y[i] *= scale * envelope;
    }
    return y;
}

// One voice of a line: its share of the line's F0 (detuning, its own vibrato
// and jitter) and its phase.
struct EnsembleVoice
{
    double amplitude = 1.0;
    double detuneCents = 0.0;
    double vibratoCents = 0.0; // peak deviation
    double vibratoRate = 0.0;  // [Hz]
    double vibratoPhase = 0.0; // [rad]
    std::vector<double> jitterCents; // per sample; empty for none
    // Needed only to turn a time back into an index into the jitter; ensembleVoices sets it to the
    // render's rate whenever there is jitter.
    double fs = 8000.0;
    double phase = 0.0;        // [cycles]

    // Factor by which this voice's pitch departs from the line at time t. Detuning, vibrato and
    // jitter are added in cents and converted once, so 10 cents sharp is a factor of about 1.0058.
    double ratio(double t) const
    {
        if (detuneCents == 0.0 && vibratoCents == 0.0 && jitterCents.empty())
            return 1.0;
        // Recovers the sample index from the time; the index is then held at the last jitter value
        // so that it cannot run past the end.
        const auto i = static_cast<std::size_t>(std::lround(t * fs));
        const double jitter = jitterCents.empty() ? 0.0 : jitterCents[std::min(i, jitterCents.size() - 1)];
        const double vibrato = vibratoCents * std::sin(2.0 * std::numbers::pi * vibratoRate * t + vibratoPhase);
        return std::exp2((detuneCents + vibrato + jitter) / 1200.0);
    }
};

std::vector<EnsembleVoice> ensembleVoices(const Segment &s, double fs)
{
    // A solo gets a default voice, whose ratio is exactly 1 and whose phase starts at 0, so the
    // ensemble settings leave it untouched.
    if (s.voices <= 1)
        return {EnsembleVoice{}};
    // Singers of one section: within 10 cents of the line, vibratos of their
    // own rate, depth and phase, levels within 2 dB of each other.
    constexpr std::array<double, 4> kDetune = {0.0, 10.0, -10.0, 5.0};
    constexpr std::array<double, 4> kAmplitude = {1.0, 0.85, 0.95, 0.8};
    constexpr double kJitterCents = 5.0; // standard deviation of the jitter
    constexpr double kJitterBandwidth = 4.0; // [Hz]
    // The note's sustain and tail are rounded separately in renderVoiced and can come out one
    // sample longer than their rounded sum; the extra element covers that. It also means the
    // jitter is never empty here.
    const auto total = static_cast<std::size_t>(std::lround((s.duration + s.release) * fs)) + 1;
    // Coefficient of a one-pole low-pass that turns white noise into a slow drift. At 8000 Hz and
    // 4 Hz it is about 0.9969, a time constant of some 40 ms.
    const double a = std::exp(-2.0 * std::numbers::pi * kJitterBandwidth / fs);
    std::vector<EnsembleVoice> voices;
    for (int v = 0; v < s.voices; ++v) {
        EnsembleVoice voice;
        voice.fs = fs;
        // Amplitudes and detunings repeat after four voices, whereas the vibrato and phase values
        // below keep growing with the index: depths of 20, 27, 34 and 41 cents at 4.9, 5.35, 5.8
        // and 6.25 Hz.
        voice.amplitude = kAmplitude[static_cast<std::size_t>(v) % kAmplitude.size()];
        voice.detuneCents = kDetune[static_cast<std::size_t>(v) % kDetune.size()];
        voice.vibratoCents = 20.0 + 7.0 * v;
        voice.vibratoRate = 4.9 + 0.45 * v;
        voice.vibratoPhase = 1.3 * v;
        voice.phase = 0.37 * v;
        // The seed depends on the voice and the note's pitch, so the voices of a chord of singers
        // drift apart while the same note renders identically each time.
        Gaussian gauss(static_cast<unsigned>(1000 + v + std::lround(s.f0Start * 10.0)));
        voice.jitterCents.resize(total);
        double j = 0.0;
        for (double &c : voice.jitterCents) {
            // The factor sqrt(1 - a * a) cancels the smoothing's effect on the variance, so the
            // drift settles at a standard deviation of 5 cents whatever the sampling rate. It
            // starts from 0 and needs a few time constants to get there.
            j = a * j + kJitterCents * std::sqrt(1.0 - a * a) * gauss();
            c = j;
        }
        voices.push_back(std::move(voice));
    }
    return voices;
}

// A knock, click or pop: noise decaying over a few milliseconds.
void renderKnock(const Segment &s, double fs, double rms, Signal &out)
{
    constexpr double kDecay = 0.008; // [s] time constant
    const auto n = static_cast<std::size_t>(std::lround(s.duration * fs));
    // The number of samples already rendered enters the seed, so two knocks at different places in
    // one signal have different noise.
    Gaussian gauss(static_cast<unsigned>(4242 + out.x.size()));
    std::vector<double> y(n);
    for (std::size_t i = 0; i < n; ++i)
        y[i] = gauss() * std::exp(-static_cast<double>(i) / (kDecay * fs));
    const double level = rmsOf(y, n);
    // The knock's level is its rms over the whole segment, relative to the render's rms. With a
    // decay of 8 ms, a 40 ms knock has fallen by about 43 dB at its end, so its peak stands well
    // above that mean.
    const double scale = level > 0.0 ? rms * std::pow(10.0, s.knockDb / 20.0) / level : 0.0;
    for (double v : y) {
        out.x.push_back(v * scale);
        // A knock is no pitch, so its reference is unvoiced. One value must go to each of the four
        // vectors to keep them aligned.
        out.f0.push_back(0.0);
        out.envelopeDb.push_back(0.0);
        out.levelDb.push_back(0.0);
    }
}

// Amplifies y until its highest peak stands overDb above full scale and cuts
// it off at full scale.
void clip(std::span<double> y, double overDb)
{
    constexpr double kFullScale = 32767.0;
    double peak = 0.0;
    for (const double v : y)
        peak = std::max(peak, std::abs(v));
    if (peak <= 0.0)
        return;
    // The gain depends on the peak alone, so it replaces whatever level the samples had before. At
    // 6 dB the peak would reach about 65379, and everything above roughly half of it is cut off.
    // Silence has returned above, before this division.
    const double gain = kFullScale * std::pow(10.0, overDb / 20.0) / peak;
    for (double &v : y)
        v = std::clamp(v * gain, -kFullScale, kFullScale);
}

// Synthesises the raw note first, because its scale can be known only after its sustain has been
// measured, then appends the breath lead and finally the scaled note. The lead lengthens the
// segment beyond its duration plus release. The start pitch, and those of a run, must be positive.
void renderVoiced(const Segment &s, double fs, double rms, Signal &out)
{
    const auto n = static_cast<std::size_t>(std::lround(s.duration * fs));
    const auto release = static_cast<std::size_t>(std::lround(s.release * fs));
    const auto lead = static_cast<std::size_t>(std::lround(s.breathLead * fs));
    const std::size_t total = n + release;
    std::vector<double> y(total);
    std::vector<double> f0(total);
    std::vector<Resonator> filters = vocalTract(s.vowel, fs, s.firstFormant);
    const double nyquist = fs / 2.0;
    std::vector<EnsembleVoice> ensemble = ensembleVoices(s, fs);
    for (std::size_t i = 0; i < total; ++i) {
        const double t = static_cast<double>(i) / fs;
        const double line = instantaneousF0(s, t);
        f0[i] = line;
        double source = 0.0;
        for (EnsembleVoice &voice : ensemble) {
            const double f = line * voice.ratio(t);
            double one = 0.0;
            // Sums the harmonics below 95 % of the Nyquist rate. At 8000 Hz a 900 Hz note uses
            // four, the last at 3600 Hz with a taper of 0.5. The loop ends only because f is
            // positive.
            for (int k = 1; k * f < 0.95 * nyquist; ++k) {
                // Harmonics fade out between 85 % and 95 % of the Nyquist rate, so
                // that none switches on or off abruptly during a glide.
                const double taper = std::clamp((0.95 * nyquist - k * f) / (0.1 * nyquist), 0.0, 1.0);
                // Amplitudes fall as 1 / k, and only the first harmonic has a gain of its own,
                // which lets a note have a fundamental weaker than its overtones.
                const double gain = (k == 1 ? s.fundamentalGain : 1.0) / k;
                one += taper * gain * std::sin(2.0 * std::numbers::pi * k * voice.phase);
            }
            // A solo's source is its one voice, unscaled.
            source = ensemble.size() == 1 ? one : source + voice.amplitude * one;
            // The phase is accumulated rather than computed from f times t; otherwise vibrato and
            // glides would make the waveform jump.
            voice.phase += f / fs;
            // Dropping whole cycles keeps the phase small and precise. It is inaudible in every
            // harmonic, since k times a whole cycle is still a whole number of cycles.
            voice.phase -= std::floor(voice.phase);
        }
        double v = source;
        for (Resonator &r : filters)
            v = r.process(v);
        y[i] = v;
    }
    // The sustain sets the level; a release tail only falls from it.
    const double level = rmsOf(y, n);
    const double sustainRms = s.levelDb == 0.0 ? rms : rms * std::pow(10.0, s.levelDb / 20.0);
    const double scale = level > 0.0 ? sustainRms / level : 0.0;
    const auto fade = static_cast<std::size_t>(std::lround(kFade * fs));
    // Even a note with no attack of its own gets the short fade. Only an attack longer than this
    // is judged by audibility below.
    const auto attack = std::max(fade, static_cast<std::size_t>(std::lround(s.attack * fs)));
    std::vector<double> breath;
    // Values of -200 dB or less mean no breath, and the vector then stays empty. Otherwise the
    // breath is set relative to this note's own level, so a softer note also has softer breath;
    // -15 dB is a factor of 0.18.
    if (s.breathDb > -200.0)
        breath = breathNoise(s, fs, lead, n, release, sustainRms * std::pow(10.0, s.breathDb / 20.0));
    // A crescendo or diminuendo over the sustain; a tail keeps the end level.
    const double rampDb = s.levelEndDb - s.levelDb;
    // With a ramp time the change starts at its own offset into the note; without one it spans the
    // whole sustain.
    const double rampStart = s.rampTime > 0.0 ? s.rampStart * fs : 0.0;     // [samples]
    const double rampLength = s.rampTime > 0.0 ? s.rampTime * fs : static_cast<double>(n); // [samples]
    auto ramp = [&](std::size_t i) {
        // Limiting i to the sustain freezes the ramp in the tail. For a fall of 30 dB that starts
        // at 0.5 s and lasts 1 s, the sample at 1.0 s has progress 0.5, so it is 15 dB down, a
        // factor of 0.18. The starting level is already in the scale, so the ramp begins at 1.
        const double progress = std::clamp((static_cast<double>(std::min(i, n)) - rampStart) / rampLength, 0.0, 1.0);
        return rampDb == 0.0 ? 1.0 : std::pow(10.0, rampDb / 20.0 * progress);
    };
    for (std::size_t i = 0; i < lead; ++i) {
        out.x.push_back(breath[i]);
        out.f0.push_back(0.0);
        out.envelopeDb.push_back(0.0);
        out.levelDb.push_back(0.0);
    }
    const double audible = std::pow(10.0, -kAudibleDb / 20.0);
    // The lead has just been appended, so subtracting it gives the first sample of this segment.
    // Clipping from here covers breath and note and leaves earlier segments alone.
    const std::size_t noteStart = out.x.size() - lead;
    for (std::size_t i = 0; i < total; ++i) {
        const double envelope = noteEnvelope(i, n, attack, release, fade);
        // Only the long attacks and tails are judged by level; the short
        // fades of plain notes belong to the note.
        const bool judged = (i < attack && attack > fade) || i >= n;
        // The breath is added outside the product because it already carries its own envelope and
        // level; the crescendo acts on the voice only.
        out.x.push_back(y[i] * scale * envelope * ramp(i) + (breath.empty() ? 0.0 : breath[lead + i]));
        // The reference turns unvoiced where the envelope is below 0.056. A 1.2 s tail therefore
        // counts as voiced for its first 0.5 s, and a 0.15 s attack from about 23 ms on.
        out.f0.push_back(judged && envelope < audible ? 0.0 : f0[i]);
        // The floor of 1e-15 stands for -300 dB and keeps the logarithm finite where the envelope
        // is zero. Samples that are not judged get 0 dB, so applyCondition does not take short
        // fades for masked voice.
        out.envelopeDb.push_back(judged ? 20.0 * std::log10(std::max(envelope, 1e-15)) : 0.0);
        // A note with neither level set stores 0 dB throughout, which applyCondition reads as not
        // to be judged by level.
        const bool levelled = s.levelDb != 0.0 || s.levelEndDb != 0.0;
        out.levelDb.push_back(levelled ? 20.0 * std::log10(std::max(envelope * ramp(i), 1e-15)) + s.levelDb : 0.0);
    }
    // Clipping comes last so that it acts on the sum of voice and breath. The reference and the
    // level vectors are left as they were.
    if (s.clipDb > -200.0)
        clip(std::span<double>(out.x).subspan(noteStart), s.clipDb);
}

// Rounds to whole numbers and saturates at the 16-bit range, although the samples stay stored as
// doubles. The noise functions apply it again after adding, as a recording of the mixture would.
double quantise(double v)
{
    return std::clamp(std::round(v), -32768.0, 32767.0);
}

} // namespace

// A positive start pitch makes a segment a note, otherwise a knock level above -200 dB makes it a
// knock, and what remains is silence; pitch wins if both are set. Segments are simply joined in
// order. Quantising waits until the end, so levels are worked out on unrounded samples.
Signal render(const std::vector<Segment> &segments, double fs, double rms)
{
    Signal out;
    out.fs = fs;
    out.rms = rms;
    for (const Segment &s : segments) {
        if (s.f0Start > 0.0) {
            renderVoiced(s, fs, rms, out);
        } else if (s.knockDb > -200.0) {
            renderKnock(s, fs, rms, out);
        } else {
            const auto n = static_cast<std::size_t>(std::lround(s.duration * fs));
            out.x.insert(out.x.end(), n, 0.0);
            out.f0.insert(out.f0.end(), n, 0.0);
            out.envelopeDb.insert(out.envelopeDb.end(), n, 0.0);
            out.levelDb.insert(out.levelDb.end(), n, 0.0);
        }
    }
    std::transform(out.x.begin(), out.x.end(), out.x.begin(), quantise);
    return out;
}

// Applies the hum that belongs to the named signal. Rendering only its segments with the other
// overload leaves the hum out.
Signal render(const NamedSignal &named, double fs)
{
    Signal signal = render(named.segments, fs);
    if (named.humDb > -200.0)
        addHum(signal, named.humDb, 50.0);
    return signal;
}

// Mean square over the samples with a voiced reference, so pauses and knocks do not lower it and
// the signal-to-noise ratio describes the singing itself. It is 0 with no voiced sample, and the
// noise functions then add nothing.
double voicedPower(const Signal &signal)
{
    double power = 0.0;
    std::size_t voiced = 0;
    for (std::size_t i = 0; i < signal.x.size(); ++i) {
        if (signal.f0[i] > 0.0) {
            power += signal.x[i] * signal.x[i];
            ++voiced;
        }
    }
    return voiced > 0 ? power / static_cast<double>(voiced) : 0.0;
}

void addWhiteNoise(Signal &signal, double snrDb, unsigned seed)
{
    const double power = voicedPower(signal);
    if (power <= 0.0)
        return;
    // For 10 dB the noise power is a tenth of the voiced power: a voice with an rms of 1000 gets
    // noise with a standard deviation of about 316. The noise covers pauses as well.
    const double sigma = std::sqrt(power / std::pow(10.0, snrDb / 10.0));
    Gaussian gauss(seed);
    for (double &v : signal.x)
        v = quantise(v + sigma * gauss());
}

void addPinkNoise(Signal &signal, double snrDb, unsigned seed)
{
    const double power = voicedPower(signal);
    if (power <= 0.0 || signal.x.empty())
        return;
    // White noise through a sum of first-order low-passes whose corner
    // frequencies are spread a decade apart (P. Kellet's approximation): within
    // about 0.5 dB of -3 dB per octave from 10 Hz to near the Nyquist rate.
    constexpr std::array<double, 6> kPole = {0.99886, 0.99332, 0.96900, 0.86650, 0.55000, -0.7616};
    constexpr std::array<double, 6> kGain = {0.0555179, 0.0750759, 0.1538520, 0.3104856, 0.5329522, -0.0168980};
    std::array<double, 7> state{};
    Gaussian gauss(seed);
    std::vector<double> pink(signal.x.size());
    for (double &v : pink) {
        const double white = gauss();
        double sum = 0.0;
        for (std::size_t k = 0; k < kPole.size(); ++k) {
            state[k] = kPole[k] * state[k] + kGain[k] * white;
            sum += state[k];
        }
        // The last state holds the previous white sample, scaled, so it has to be read here before
        // it is replaced on the next line.
        v = sum + state[6] + 0.5362 * white;
        state[6] = 0.115926 * white;
    }
    double pinkPower = 0.0;
    for (double v : pink)
        pinkPower += v * v;
    // The pink noise is measured after it is generated, so the requested ratio holds for this very
    // realisation, whereas the white noise above relies on its expected power.
    pinkPower /= static_cast<double>(pink.size());
    const double scale = std::sqrt(power / std::pow(10.0, snrDb / 10.0) / pinkPower);
    for (std::size_t i = 0; i < pink.size(); ++i)
        signal.x[i] = quantise(signal.x[i] + scale * pink[i]);
}

void addHum(Signal &signal, double levelDb, double mains)
{
    const double power = voicedPower(signal);
    if (power <= 0.0)
        return;
    // Rectifier and transformer hum: the odd harmonics stronger than the even.
    constexpr std::array<double, 6> kHarmonic = {1.0, 0.4, 0.7, 0.25, 0.35, 0.15};
    // A sine of amplitude a has power a * a / 2, so the six harmonics sum to 0.92875. Dividing by
    // it makes the level refer to the whole hum rather than to its fundamental.
    double humPower = 0.0;
    for (double a : kHarmonic)
        humPower += 0.5 * a * a;
    // The level has the opposite sign to a signal-to-noise ratio: -20 dB puts the hum at a
    // hundredth of the voiced power.
    const double scale = std::sqrt(power * std::pow(10.0, levelDb / 10.0) / humPower);
    for (std::size_t i = 0; i < signal.x.size(); ++i) {
        const double t = static_cast<double>(i) / signal.fs;
        double hum = 0.0;
        for (std::size_t k = 0; k < kHarmonic.size(); ++k) {
            const double f = mains * static_cast<double>(k + 1);
            if (f < signal.fs / 2.0)
                hum += kHarmonic[k] * std::sin(2.0 * std::numbers::pi * f * t + 0.7 * static_cast<double>(k));
        }
        signal.x[i] = quantise(signal.x[i] + scale * hum);
    }
}

namespace {

// Uniform numbers in [0, 1) from the raw engine output, the same on every platform.
class Uniform
{
public:
    explicit Uniform(unsigned seed)
        : m_engine(seed)
    {
    }
    double operator()() { return static_cast<double>(m_engine()) / 4294967296.0; }
    double between(double low, double high) { return low + (high - low) * (*this)(); }

private:
    std::mt19937 m_engine;
};

// One talker of a babble, `n` samples: syllables on random vowels with a
// gliding F0 around `pitch` [Hz], separated by short pauses. The source is
// an impulse train (split between the two samples around each period's
// start) through a leaky integrator, which gives the 1 / k harmonic slope of
// the sung voice at a fraction of the cost of summing harmonics.
std::vector<double> talker(std::size_t n, double fs, double pitch, unsigned seed)
{
    // One generator supplies all choices for this talker, so the order of the draws is part of the
    // result: adding or moving one changes every syllable after it.
    Uniform random(seed);
    std::vector<double> y(n, 0.0);
    std::size_t start = static_cast<std::size_t>(random.between(0.0, 0.2) * fs);
    while (start < n) {
        const auto length = static_cast<std::size_t>(random.between(0.1, 0.3) * fs);
        const double f0Start = pitch * random.between(0.85, 1.15);
        const double f0End = f0Start * random.between(0.8, 1.2);
        const double gain = std::pow(10.0, random.between(-6.0, 0.0) / 20.0);
        std::vector<Resonator> filters =
            vocalTract(static_cast<Vowel>(std::min(4, static_cast<int>(random() * 5.0))), fs);
        const auto edge = static_cast<std::size_t>(0.03 * fs);
        double phase = random();
        double integrated = 0.0, previousIn = 0.0, blocked = 0.0;
        // One element longer than the syllable, because a pulse in its last sample also writes to
        // the next one.
        std::vector<double> source(length + 1, 0.0);
        for (std::size_t i = 0; i < length; ++i) {
            const double f0 = f0Start * std::pow(f0End / f0Start, static_cast<double>(i) / static_cast<double>(length));
            phase += f0 / fs;
            if (phase >= 1.0) {
                phase -= 1.0;
                // Places the pulse between samples, so the pitch is not forced to a whole number
                // of samples per period. At 8000 Hz and 200 Hz the phase grows by 0.025; arriving
                // at 1.015 means the period began 0.6 samples ago, so 0.4 goes to this sample and
                // 0.6 to the next.
                const double late = phase * fs / f0; // samples since the period began
                source[i] += 1.0 - std::min(late, 1.0);
                source[i + 1] += std::min(late, 1.0);
            }
        }
        // The syllable is cut where the signal ends. Integrator, blocker and filters start from
        // zero for each syllable, and the envelope's 30 ms edges hide the joins; the edges cannot
        // overlap, as syllables last at least about 0.1 s.
        for (std::size_t i = 0; i < length && start + i < n; ++i) {
            integrated = 0.97 * integrated + source[i];
            // DC blocker: the integrated pulse train has a large mean.
            blocked = integrated - previousIn + 0.995 * blocked;
            // Must follow the blocker's line, which needs the integrator's value from the sample
            // before.
            previousIn = integrated;
            double v = blocked;
            for (Resonator &r : filters)
                v = r.process(v);
            double envelope = 1.0;
            if (i < edge)
                envelope = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / edge);
            else if (length - 1 - i < edge)
                envelope = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(length - 1 - i) / edge);
            y[start + i] = gain * envelope * v;
        }
        // Moves past the syllable and a pause of 0.02 to 0.35 s, both drawn afresh.
        start += length + static_cast<std::size_t>(random.between(0.02, 0.35) * fs);
    }
    return y;
}

} // namespace

void addBabble(Signal &signal, double snrDb, unsigned seed, int talkers)
{
    const double power = voicedPower(signal);
    if (power <= 0.0 || signal.x.empty() || talkers <= 0)
        return;
    // Men's and women's speaking pitches.
    constexpr std::array<double, 6> kPitch = {105.0, 215.0, 125.0, 190.0, 145.0, 240.0};
    std::vector<double> babble(signal.x.size(), 0.0);
    for (int k = 0; k < talkers; ++k) {
        // The six pitches are reused in turn when there are more talkers, but each has a seed of
        // its own, so two at the same pitch still say different things.
        const std::vector<double> one = talker(babble.size(), signal.fs,
                                               kPitch[static_cast<std::size_t>(k) % kPitch.size()],
                                               seed * 7919u + static_cast<unsigned>(k));
        // Every talker equally loud over the signal's length.
        const double level = rmsOf(one, one.size());
        // A talker that stayed silent, which can happen in a very short signal, has level 0 and is
        // skipped instead of being divided by it.
        for (std::size_t i = 0; level > 0.0 && i < babble.size(); ++i)
            babble[i] += one[i] / level;
    }
    // Talkers of equal rms do not add up to a predictable total, so the mixture is measured again
    // before it is scaled to the requested ratio.
    const double babbleRms = rmsOf(babble, babble.size());
    if (babbleRms <= 0.0)
        return;
    const double scale = std::sqrt(power / std::pow(10.0, snrDb / 10.0)) / babbleRms;
    for (std::size_t i = 0; i < babble.size(); ++i)
        signal.x[i] = quantise(signal.x[i] + scale * babble[i]);
}

std::vector<Condition> benchmarkConditions()
{
    // The name is what renderUnder looks up. The number is a signal-to-noise ratio in dB and has
    // no effect for the clean condition.
    return {
        {"clean", Noise::None, 0.0},   {"snr20", Noise::White, 20.0},    {"white10", Noise::White, 10.0},
        {"pink10", Noise::Pink, 10.0}, {"hum10", Noise::WhiteHum, 10.0}, {"babble10", Noise::Babble, 10.0},
    };
}

void applyCondition(Signal &signal, const Condition &condition, unsigned seed)
{
    // Taken before the switch, because the noise functions change the samples this power is
    // measured on.
    const double noisePower = voicedPower(signal) / std::pow(10.0, condition.snrDb / 10.0);
    switch (condition.noise) {
    case Noise::None:
        break;
    case Noise::White:
        addWhiteNoise(signal, condition.snrDb, seed);
        break;
    case Noise::Pink:
        addPinkNoise(signal, condition.snrDb, seed);
        break;
    case Noise::WhiteHum:
        // The hum goes in first, so the white noise is then scaled against a voiced power that
        // already includes it, about 1 % more.
        addHum(signal, kHumDb, 50.0);
        addWhiteNoise(signal, condition.snrDb, seed);
        break;
    case Noise::Babble:
        addBabble(signal, condition.snrDb, seed);
        break;
    }
    if (condition.noise == Noise::None)
        return;
    // The noise's level relative to the render's rms, for notes given a level.
    const double noiseDb = 10.0 * std::log10(std::max(noisePower, 1e-300) / (signal.rms * signal.rms));
    // Clears the reference where a note with a given level lies below the noise. If the voiced
    // power equals the square of the rms, 10 dB of ratio puts the noise at -10 dB: a passage at
    // -17 dB loses its reference and one at -6 dB keeps it. A level of exactly 0 is passed over.
    for (std::size_t i = 0; i < signal.f0.size() && i < signal.levelDb.size(); ++i) {
        if (signal.levelDb[i] != 0.0 && signal.levelDb[i] < noiseDb)
            signal.f0[i] = 0.0;
    }
    // Does the same for attacks and tails, relative to the note's own sustain. At 10 dB a 1.2 s
    // tail falling by 60 dB keeps its reference for 0.2 s, against 0.5 s in the clean signal.
    for (std::size_t i = 0; i < signal.f0.size() && i < signal.envelopeDb.size(); ++i) {
        if (signal.envelopeDb[i] < -condition.snrDb)
            signal.f0[i] = 0.0;
    }
}

std::optional<Signal> renderUnder(const std::vector<NamedSignal> &among, const std::string &name,
                                  const std::string &condition, double fs, unsigned seed)
{
    const auto named = std::find_if(among.begin(), among.end(), [&](const NamedSignal &n) { return n.name == name; });
    // Kept in a variable because the iterator found below points into it and is used until the
    // condition has been applied.
    const std::vector<Condition> conditions = benchmarkConditions();
    const auto how = std::find_if(conditions.begin(), conditions.end(),
                                  [&](const Condition &c) { return c.name == condition; });
    // An unknown signal or condition name gives an empty result before anything is rendered.
    if (named == among.end() || how == conditions.end())
        return std::nullopt;
    Signal signal = render(*named, fs);
    applyCondition(signal, *how, seed);
    return signal;
}

// Puts the same silence before, between and after the notes, so n notes become 2n + 1 segments,
// and an empty list still gives one silence.
std::vector<Segment> withSilences(const std::vector<Segment> &voiced, double silence)
{
    std::vector<Segment> result;
    Segment gap;
    gap.duration = silence;
    result.push_back(gap);
    for (const Segment &s : voiced) {
        result.push_back(s);
        result.push_back(gap);
    }
    return result;
}

std::vector<double> referenceF0(const Signal &signal, int shift)
{
    std::vector<double> f0;
    // A shift of 0 would keep the loop below from advancing, so it gives an empty result, as a
    // negative one does.
    if (shift <= 0)
        return f0;
    // Picks single samples, without averaging: frame k is the reference at sample k * shift. An
    // estimate compared with it must count its frames from the same origin.
    for (std::size_t i = 0; i < signal.f0.size(); i += static_cast<std::size_t>(shift))
        f0.push_back(signal.f0[i]);
    return f0;
}

// Compares frame by frame over the shorter of the two lists; a value of 0 or less means unvoiced.
// Each rate is set only when its denominator is not zero and otherwise keeps its initial value.
Accuracy compare(const std::vector<double> &truth, const std::vector<double> &estimate)
{
    Accuracy a;
    a.frames = std::min(truth.size(), estimate.size());
    std::size_t gross = 0;
    std::size_t voicingErrors = 0;
    std::size_t truthVoiced = 0;
    double cents = 0.0;
    for (std::size_t i = 0; i < a.frames; ++i) {
        const bool t = truth[i] > 0.0;
        const bool e = estimate[i] > 0.0;
        if (t != e)
            ++voicingErrors;
        if (t)
            ++truthVoiced;
        if (!t || !e)
            continue;
        ++a.bothVoiced;
        // More than 20 % off is a gross error, such as an octave: 100 Hz for 200 Hz has a ratio of
        // 0.5. Gross frames are left out of the cents, so a few octave errors do not swamp the
        // fine error; 202 Hz for 200 Hz adds about 17 cents.
        if (std::abs(estimate[i] / truth[i] - 1.0) > 0.2)
            ++gross;
        else
            cents += std::abs(1200.0 * std::log2(estimate[i] / truth[i]));
    }
    if (a.bothVoiced > 0) {
        a.grossErrorRate = static_cast<double>(gross) / static_cast<double>(a.bothVoiced);
        if (a.bothVoiced > gross)
            a.fineErrorCents = cents / static_cast<double>(a.bothVoiced - gross);
    }
    if (a.frames > 0)
        a.voicingErrorRate = static_cast<double>(voicingErrors) / static_cast<double>(a.frames);
    if (truthVoiced > 0)
        a.voicedShare = static_cast<double>(a.bothVoiced) / static_cast<double>(truthVoiced);
    return a;
}

NoteAccuracy noteAccuracy(const std::vector<double> &truth, const std::vector<double> &estimate, double frameSeconds,
                          double minFlip)
{
    // [cents/s] Faster than a vibrato of +-50 cents at 5.5 Hz (1730 at
    // most) or any glide of the corpus, slower than the middle of a legato
    // run's step: a new note begins there.
    constexpr double kNoteStep = 5000.0;
    NoteAccuracy a;
    const std::size_t frames = std::min(truth.size(), estimate.size());
    // Right means both voiced and within 50 cents. A voiced frame the estimate missed is therefore
    // wrong too, unlike in compare, where it counts only as a voicing error.
    auto close = [&](std::size_t i) {
        return truth[i] > 0.0 && estimate[i] > 0.0 && std::abs(1200.0 * std::log2(estimate[i] / truth[i])) <= 50.0;
    };
    auto gross = [&](std::size_t i) {
        return truth[i] > 0.0 && estimate[i] > 0.0 && std::abs(estimate[i] / truth[i] - 1.0) > 0.2;
    };
    std::size_t voiced = 0, right = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        voiced += truth[i] > 0.0 ? 1 : 0;
        right += close(i) ? 1 : 0;
    }
    a.rawPitchAccuracy = voiced > 0 ? static_cast<double>(right) / static_cast<double>(voiced) : 1.0;
    // Fewest frames that last minFlip. The small subtraction keeps a quotient that rounding has
    // put just above a whole number from being raised to the next one.
    const auto shortestFlip = static_cast<std::size_t>(std::ceil(minFlip / frameSeconds - 1e-9));
    for (std::size_t i = 0; i < frames;) {
        std::size_t end = i;
        while (end < frames && gross(end))
            ++end;
        // The second test matters when the shortest flip is 0 frames; without it every frame with
        // no gross error would count as a flip.
        if (end - i >= shortestFlip && end > i)
            ++a.flips;
        // Jumps past the run just examined, or moves one frame on when there was none, so the loop
        // always advances.
        i = std::max(end, i + 1);
    }
    const auto shortestNote = static_cast<std::size_t>(std::ceil(0.04 / frameSeconds - 1e-9));
    for (std::size_t i = 0; i < frames;) {
        if (truth[i] <= 0.0) {
            ++i;
            continue;
        }
        std::size_t end = i;
        std::size_t hits = 0;
        // The first frame is taken without a test, so a note has at least one frame and the outer
        // loop advances. Further frames join while the truth moves slowly enough: with 5 ms frames
        // up to 25 cents per frame, so a sudden semitone starts a new note.
        do {
            hits += close(end) ? 1 : 0;
            ++end;
        } while (end < frames && truth[end] > 0.0
                 && std::abs(1200.0 * std::log2(truth[end] / truth[end - 1])) <= kNoteStep * frameSeconds);
        // Stretches under 40 ms, 8 frames of 5 ms, are not counted; the frames inside a fast glide
        // fall into such fragments.
        if (end - i >= shortestNote) {
            ++a.notes;
            // A note is lost when fewer than half of its frames are right: 4 of 10 loses it, 5 of
            // 10 does not.
            if (2 * hits < end - i)
                ++a.lostNotes;
        }
        i = end;
    }
    return a;
}

std::vector<NamedSignal> benchmarkCorpus()
{
    auto note = [](double f0, Vowel v, double duration = 0.6) {
        Segment s;
        s.duration = duration;
        s.f0Start = f0;
        s.vowel = v;
        return s;
    };
    auto glide = [](double from, double to, Vowel v, double duration) {
        Segment s;
        s.duration = duration;
        s.f0Start = from;
        s.f0End = to;
        s.vowel = v;
        return s;
    };
    auto vibrato = [](double f0, Vowel v) {
        Segment s;
        s.duration = 1.0;
        s.f0Start = f0;
        s.vibratoDepth = 50.0;
        s.vibratoRate = 5.5;
        s.vowel = v;
        return s;
    };
    Segment weak = note(180.0, Vowel::A);
    // Leaves the fundamental at a fifth of the second harmonic's source amplitude, 0.1 against
    // 0.5, which tempts a pitch estimator to the octave above.
    weak.fundamentalGain = 0.1;
    return {
        {"notes", withSilences({note(80, Vowel::U), note(110, Vowel::O), note(150, Vowel::A), note(220, Vowel::E),
                                note(330, Vowel::A), note(440, Vowel::O), note(550, Vowel::E), note(700, Vowel::A),
                                weak})},
        {"glides", withSilences({glide(100, 300, Vowel::A, 1.0), glide(300, 150, Vowel::E, 1.0),
                                 glide(200, 600, Vowel::O, 1.2), glide(600, 250, Vowel::A, 1.0)})},
        {"vibrato", withSilences({vibrato(130, Vowel::A), vibrato(260, Vowel::O), vibrato(520, Vowel::E),
                                  vibrato(350, Vowel::I)})},
    };
}

std::vector<NamedSignal> extendedCorpus()
{
    auto released = [](double f0, Vowel v) {
        Segment s;
        s.duration = 0.5;
        s.f0Start = f0;
        s.vowel = v;
        // The tail outlasts the 0.5 s sustain, but only its first 0.5 s is voiced in the clean
        // reference.
        s.release = 1.2;
        return s;
    };
    auto breathy = [](double f0, Vowel v, double vibratoDepth) {
        Segment s;
        s.duration = 0.7;
        s.f0Start = f0;
        s.vowel = v;
        s.vibratoDepth = vibratoDepth;
        s.attack = 0.15;
        s.breathLead = 0.12;
        s.breathDb = -15.0;
        return s;
    };
    std::vector<NamedSignal> corpus = benchmarkCorpus();
    corpus.push_back({"releases", withSilences({released(110, Vowel::O), released(196, Vowel::A),
                                                released(294, Vowel::E), released(440, Vowel::A),
                                                released(587, Vowel::O)})});
    corpus.push_back({"breathy", withSilences({breathy(147, Vowel::A, 0.0), breathy(262, Vowel::E, 30.0),
                                               breathy(392, Vowel::O, 0.0), breathy(523, Vowel::A, 30.0)})});
    for (auto *more : {noteGrid, levelSignals, ensembles}) {
        // The returned vector lives until the loop ends, so its elements can be moved out instead
        // of copied.
        for (NamedSignal &named : more())
            corpus.push_back(std::move(named));
    }
    for (auto *more : {runs, humPhrases, singers, clippedSignals, softAfterLoud, lowVoices}) {
        for (NamedSignal &named : more())
            corpus.push_back(std::move(named));
    }
    return corpus;
}

namespace {

Segment sung(double f0, Vowel vowel, double duration, double levelDb = 0.0)
{
    Segment s;
    s.duration = duration;
    s.f0Start = f0;
    s.vowel = vowel;
    s.levelDb = levelDb;
    // Start and end level must be set together. With only the first set, the note would drift from
    // it towards the default end level over its sustain; callers that want a swell change this
    // field afterwards.
    s.levelEndDb = levelDb;
    return s;
}

Segment pause(double duration)
{
    Segment s;
    s.duration = duration;
    return s;
}

// Notes with `gap` seconds of silence between them and 0.3 s at either end.
std::vector<Segment> phrase(const std::vector<Segment> &notes, double gap)
{
    std::vector<Segment> result{pause(0.3)};
    for (std::size_t k = 0; k < notes.size(); ++k) {
        result.push_back(notes[k]);
        // The closing pause is 0.3 s whatever the gap, so the last note has the same room as the
        // first.
        result.push_back(pause(k + 1 < notes.size() ? gap : 0.3));
    }
    return result;
}

// noteGrid takes its signal names from a list in this same order, so the two must be changed
// together.
constexpr std::array<Vowel, 5> kVowels = {Vowel::A, Vowel::E, Vowel::I, Vowel::O, Vowel::U};

} // namespace

std::vector<NamedSignal> noteGrid()
{
    const char *names[] = {"a", "e", "i", "o", "u"};
    std::vector<double> pitches;
    // Steps of a quarter octave, or three semitones; the last is 80 * 2^3.5 = 905 Hz.
    for (int k = 0; k <= 14; ++k)
        pitches.push_back(80.0 * std::exp2(k / 4.0)); // 80 .. 905 Hz
    // The highest whose 35 cents of vibrato stay below a ceiling of 1000 Hz.
    pitches.push_back(960.0);
    std::vector<NamedSignal> result;
    for (const double vibrato : {0.0, 35.0}) {
        for (std::size_t v = 0; v < kVowels.size(); ++v) {
            std::vector<Segment> notes;
            for (std::size_t k = 0; k < pitches.size(); ++k) {
                // Sung first formants: open /a/ 700 .. 1000 Hz, /o/ and /e/
                // lower, the close vowels near 300 Hz; on notes above it
                // singers raise F1 to just above the fundamental.
                double f1 = 0.0;
                switch (kVowels[v]) {
                case Vowel::A: f1 = 700.0 + 100.0 * static_cast<double>(k % 4); break;
                case Vowel::O: f1 = 550.0 + 50.0 * static_cast<double>(k % 4); break;
                case Vowel::E: f1 = 450.0 + 50.0 * static_cast<double>(k % 4); break;
                case Vowel::I: f1 = 280.0 + 40.0 * static_cast<double>(k % 2); break;
                case Vowel::U: f1 = 300.0 + 40.0 * static_cast<double>(k % 2); break;
                }
                Segment note = sung(pitches[k], kVowels[v], 0.5);
                // Keeps the first formant at least 10 % above the note: at 905 Hz an /a/ that
                // would have 900 Hz gets about 996.
                note.firstFormant = std::max(f1, 1.1 * pitches[k]);
                note.vibratoDepth = vibrato;
                notes.push_back(note);
            }
            result.push_back({std::string(vibrato > 0.0 ? "gridvib_" : "grid_") + names[v], phrase(notes, 0.2)});
        }
    }
    return result;
}

std::vector<NamedSignal> levelSignals()
{
    const std::array<double, 10> melody = {196, 247, 294, 262, 330, 220, 247, 294, 349, 262};
    auto note = [&](std::size_t k, double levelDb, double duration = 0.45) {
        return sung(melody[k % melody.size()], kVowels[k % kVowels.size()], duration, levelDb);
    };
    std::vector<NamedSignal> result;
    // A phrase at -34 dB with a knock (40 ms, most of it in the first 20 ms)
    // in the second and fourth gaps; its level is its mean square over the
    // 40 ms, as a level meter would show it.
    constexpr double kQuiet = -34.0;
    for (const int above : {10, 16, 20, 26, 30}) {
        std::vector<Segment> segments{pause(0.3)};
        for (std::size_t k = 0; k < 6; ++k) {
            segments.push_back(note(k, kQuiet));
            if (k == 1 || k == 3) {
                // The knock and the silences around it add up to 0.15 s, the length of the other
                // gaps, so the notes keep their rhythm.
                Segment knock = pause(0.04);
                knock.knockDb = kQuiet + above;
                segments.insert(segments.end(), {pause(0.055), knock, pause(0.055)});
            } else {
                segments.push_back(pause(k + 1 < 6 ? 0.15 : 0.3));
            }
        }
        result.push_back({"knock" + std::to_string(above), segments});
    }
    for (const int softer : {20, 30}) {
        std::vector<Segment> notes;
        for (std::size_t k = 0; k < 10; ++k)
            notes.push_back(note(k, k < 5 ? -softer : 0.0));
        result.push_back({"softhalf" + std::to_string(softer), phrase(notes, 0.15)});
    }
    std::vector<Segment> crescendo;
    for (std::size_t k = 0; k < 6; ++k)
        crescendo.push_back(note(k, -30.0 + 6.0 * static_cast<double>(k)));
    // Rises by 30 dB within one 3 s note, after six notes that climb from -30 to 0 dB in steps of
    // 6.
    Segment swell = note(6, -30.0, 3.0);
    swell.levelEndDb = 0.0;
    crescendo.push_back(swell);
    result.push_back({"crescendo", phrase(crescendo, 0.1)});
    std::vector<Segment> softEnd;
    // Two groups of four notes, each falling from 0 through -3 and -6 to -17 dB; only the last of
    // a group has a release tail.
    for (std::size_t k = 0; k < 8; k += 4) {
        softEnd.push_back(note(k, 0.0));
        softEnd.push_back(note(k + 1, -3.0));
        softEnd.push_back(note(k + 2, -6.0));
        Segment last = note(k + 3, -17.0, 0.5);
        last.release = 1.2;
        softEnd.push_back(last);
    }
    result.push_back({"softend", phrase(softEnd, 0.1)});
    return result;
}

std::vector<NamedSignal> ensembles()
{
    const std::array<double, 8> low = {220, 247, 262, 294, 330, 294, 262, 247};
    const std::array<double, 8> high = {392, 440, 494, 523, 587, 659, 698, 784};
    std::vector<NamedSignal> result;
    for (const int voices : {3, 4}) {
        const auto &line = voices == 3 ? low : high;
        std::vector<Segment> notes;
        for (std::size_t k = 0; k < line.size(); ++k) {
            Segment s = sung(line[k], kVowels[k % kVowels.size()], 0.5);
            s.voices = voices;
            notes.push_back(s);
        }
        result.push_back({"ensemble" + std::to_string(voices), phrase(notes, 0.1)});
    }
    return result;
}

namespace {

// Pitches [Hz] `semitones` above `tonic`.
std::vector<double> degrees(double tonic, const std::vector<int> &semitones)
{
    std::vector<double> pitches;
    for (const int k : semitones)
        pitches.push_back(tonic * std::exp2(k / 12.0));
    return pitches;
}

} // namespace

std::vector<NamedSignal> runs()
{
    // A major scale up and down the octave, then the arpeggio twice: 32 notes
    // of 125 ms, 4 s of legato.
    const std::vector<int> figure = {0, 2, 4, 5, 7, 9, 11, 12, 11, 9, 7, 5, 4, 2, 0, 4,
                                     7, 12, 7, 4, 0, 4, 7, 12, 16, 12, 7, 4, 0, 2, 4, 0};
    struct Voice
    {
        const char *name;
        double tonic; // [Hz]
        Vowel vowel;
    };
    const std::array<Voice, 4> voices = {{{"soprano", 440.0, Vowel::A},
                                          {"mezzo", 349.2, Vowel::A},
                                          {"tenor", 196.0, Vowel::O},
                                          {"baritone", 146.8, Vowel::E}}};
    std::vector<NamedSignal> result;
    for (const Voice &voice : voices) {
        std::vector<double> pitches = degrees(voice.tonic, figure);
        // The arpeggio reaches a tenth; keep the run within the octave.
        for (double &p : pitches)
            p = std::min(p, 2.0 * voice.tonic);
        // The start pitch only marks the segment as a note here; the pitches sung come from the
        // run. 32 notes of 0.125 s make 4 s.
        Segment run = sung(pitches.front(), voice.vowel, 0.125 * static_cast<double>(pitches.size()));
        run.run = pitches;
        // A semitone over 25 ms peaks near 6280 cents per second, above the 5000 at which
        // noteAccuracy starts a new note, so the notes of the run are counted one by one.
        run.runGlide = 0.025;
        result.push_back({std::string("run_") + voice.name, phrase({run}, 0.3)});
    }
    // Octave leaps within a run, on a close vowel, with quick glides.
    const std::vector<int> leaps = {0, 12, 11, 9, 7, 5, 4, 2, 0, 12, 7, 4, 0, 7, 12, 0,
                                    12, 0, 12, 9, 5, 2, 0, 12, 0, 4, 7, 12, 9, 5, 2, 0};
    for (const Voice &voice : voices) {
        Segment run = sung(voice.tonic, Vowel::I, 0.125 * static_cast<double>(leaps.size()));
        run.run = degrees(voice.tonic, leaps);
        run.runGlide = 0.012;
        // Singers raise F1 to just above the highest note.
        run.firstFormant = 1.1 * 2.0 * voice.tonic;
        result.push_back({std::string("run_leaps_") + voice.name, phrase({run}, 0.3)});
    }
    return result;
}

std::vector<NamedSignal> humPhrases()
{
    // Four phrases, 8 + 8 + 8 + 7 notes, bass to soprano.
    const std::array<double, 4> tonics = {110.0, 196.0, 262.0, 392.0};
    const std::vector<int> melody = {0, 2, 4, 7, 5, 4, 2, 0};
    std::vector<Segment> notes;
    for (std::size_t v = 0; v < tonics.size(); ++v) {
        const std::vector<double> pitches = degrees(tonics[v], melody);
        // The last phrase drops its final note, which gives the 31 notes announced above.
        const std::size_t count = v + 1 < tonics.size() ? pitches.size() : pitches.size() - 1;
        for (std::size_t k = 0; k < count; ++k) {
            Segment s = sung(pitches[k], kVowels[(k + v) % kVowels.size()], k % 2 == 0 ? 0.45 : 0.35);
            s.vibratoDepth = k % 3 == 2 ? 40.0 : 0.0;
            notes.push_back(s);
        }
    }
    NamedSignal hum{"humphrase", phrase(notes, 0.1)};
    // Held by the named signal and not by its segments, so it takes effect only through the render
    // overload for named signals. At -10 dB the hum has a tenth of the voiced power.
    hum.humDb = -10.0;
    return {hum};
}

std::vector<NamedSignal> singers()
{
    struct Voice
    {
        const char *name;
        double tonic; // [Hz]
    };
    const std::array<Voice, 6> voices = {{{"bass", 98.0},
                                          {"baritone", 123.5},
                                          {"tenor", 174.6},
                                          {"alto", 233.1},
                                          {"soprano", 349.2},
                                          {"child", 293.7}}};
    const std::vector<int> melody = {0, 4, 7, 5, 9, 7, 4, 2, 4, 0};
    const std::array<double, 4> lengths = {0.4, 0.6, 0.3, 0.5};
    std::vector<NamedSignal> result;
    for (std::size_t v = 0; v < voices.size(); ++v) {
        const std::vector<double> pitches = degrees(voices[v].tonic, melody);
        std::vector<Segment> notes;
        for (std::size_t k = 0; k < pitches.size(); ++k) {
            // The last three notes fade into a soft passage, 4, 6 and 8 dB
            // down: under noise at 10 dB SNR still above the noise.
            const double level = k + 3 >= pitches.size() ? -4.0 - 2.0 * static_cast<double>(k + 3 - pitches.size()) : 0.0;
            // The level above comes out as -4, -6 and -8 dB for the last three of the ten notes;
            // its unsigned difference is evaluated only for those, so it cannot wrap. Adding the
            // voice's index turns the vowels round, so the voices sing the same melody on
            // different ones.
            Segment s = sung(pitches[k], kVowels[(k + v) % kVowels.size()], lengths[k % lengths.size()], level);
            s.vibratoDepth = lengths[k % lengths.size()] >= 0.5 ? 45.0 : 0.0;
            // With no breath lead set, the breath of these notes fades in under the attack instead
            // of preceding it.
            if ((k + v) % 3 == 0) {
                s.breathDb = -18.0;
                s.attack = 0.06;
            }
            notes.push_back(s);
        }
        result.push_back({std::string("singers_") + voices[v].name, phrase(notes, 0.08)});
    }
    return result;
}

std::vector<NamedSignal> clippedSignals()
{
    // Notes across the sung range, and C4 on every vowel: clipping cuts a
    // note's waveform where the vowel's formants make its peaks, so each
    // vowel is cut differently.
    const std::array<std::pair<double, Vowel>, 9> notes = {{{131, Vowel::O},
                                                            {196, Vowel::A},
                                                            {262, Vowel::A},
                                                            {262, Vowel::E},
                                                            {262, Vowel::I},
                                                            {262, Vowel::O},
                                                            {262, Vowel::U},
                                                            {392, Vowel::E},
                                                            {659, Vowel::A}}};
    std::vector<NamedSignal> result;
    for (const int overDb : {6, 12, 20}) {
        std::vector<Segment> phraseNotes;
        for (const auto &[f0, vowel] : notes) {
            Segment s = sung(f0, vowel, 0.5);
            // Clipping works on one segment at a time, so each note is driven to the same excess
            // over full scale by its own peak, whatever its level was.
            s.clipDb = overDb;
            phraseNotes.push_back(s);
        }
        result.push_back({"clip" + std::to_string(overDb), phrase(phraseNotes, 0.15)});
    }
    return result;
}

std::vector<NamedSignal> softAfterLoud()
{
    const std::array<double, 9> melody = {220, 247, 262, 294, 330, 294, 262, 247, 220};
    auto note = [&](std::size_t k, double levelDb, double duration = 0.45) {
        return sung(melody[k % melody.size()], kVowels[k % kVowels.size()], duration, levelDb);
    };
    auto legato = [](const std::vector<Segment> &notes) {
        // No pauses between the notes, so a loud note is followed directly by a soft one with only
        // their short fades in between.
        std::vector<Segment> result{pause(0.3)};
        result.insert(result.end(), notes.begin(), notes.end());
        result.push_back(pause(0.3));
        return result;
    };
    std::vector<NamedSignal> result;
    for (const int drop : {20, 26}) {
        std::vector<Segment> notes;
        for (std::size_t k = 0; k < 9; ++k)
            notes.push_back(note(k, k < 4 ? 0.0 : -static_cast<double>(drop)));
        result.push_back({"subito" + std::to_string(drop), legato(notes)});
    }
    for (const int seconds : {1, 2}) {
        std::vector<Segment> notes{note(0, 0.0), note(1, 0.0), note(2, 0.0)};
        // Half a second at full level, then the fall by 30 dB over the given seconds, then 1.5 s
        // held at the soft level.
        Segment held = note(3, 0.0, 0.5 + seconds + 1.5);
        held.levelEndDb = -30.0;
        held.rampStart = 0.5;
        held.rampTime = seconds;
        notes.push_back(held);
        result.push_back({"dim" + std::to_string(seconds) + "s", legato(notes)});
    }
    std::vector<Segment> echo{pause(0.3)};
    // The same four notes twice, loud and then 28 dB softer, with a quarter of a second between.
    for (const double levelDb : {0.0, -28.0}) {
        for (std::size_t k = 0; k < 4; ++k)
            echo.push_back(note(k, levelDb));
        echo.push_back(pause(levelDb == 0.0 ? 0.25 : 0.3));
    }
    result.push_back({"echo28", echo});
    return result;
}

std::vector<NamedSignal> lowVoices()
{
    std::vector<NamedSignal> result;
    const std::array<std::pair<const char *, Vowel>, 3> vowels = {
        {{"a", Vowel::A}, {"o", Vowel::O}, {"u", Vowel::U}}};
    for (const auto &[name, vowel] : vowels) {
        std::vector<Segment> notes;
        // Thirteen semitones from 65.4 Hz up to its octave at 130.8 Hz.
        for (int semitone = 0; semitone <= 12; ++semitone)
            notes.push_back(sung(65.406 * std::exp2(semitone / 12.0), vowel, 0.5));
        result.push_back({std::string("bass_") + name, phrase(notes, 0.2)});
    }
    std::vector<Segment> tenor;
    for (const Vowel vowel : kVowels)
        tenor.push_back(sung(234.0, vowel, 0.8));
    // Close to a sine (the first formant on the fundamental), breathy and
    // unsteady (two voices 10 cents apart, each with its jitter): it
    // correlates as well at two and three times its period.
    for (const Vowel vowel : {Vowel::O, Vowel::U}) {
        Segment s = sung(234.0, vowel, 0.8);
        s.firstFormant = 250.0;
        s.voices = 2;
        s.breathDb = -12.0;
        tenor.push_back(s);
    }
    result.push_back({"tenor234", phrase(tenor, 0.2)});
    return result;
}

} // namespace synth

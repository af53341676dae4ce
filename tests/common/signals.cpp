#include "signals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>

namespace synth {

namespace {

constexpr double kFade = 0.01; // [s]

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
    Resonator(Formant f, double fs)
    {
        const double r = std::exp(-std::numbers::pi * f.bandwidth / fs);
        const double c = 2.0 * r * std::cos(2.0 * std::numbers::pi * f.frequency / fs);
        m_a1 = c;
        m_a2 = -r * r;
        m_gain = 1.0 - c + r * r;
    }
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

double instantaneousF0(const Segment &s, double t)
{
    const double end = s.f0End > 0.0 ? s.f0End : s.f0Start;
    const double base = s.f0Start * std::pow(end / s.f0Start, t / s.duration);
    return base * std::exp2(s.vibratoDepth / 1200.0 * std::sin(2.0 * std::numbers::pi * s.vibratoRate * t));
}

void renderVoiced(const Segment &s, double fs, double rms, Signal &out)
{
    const auto n = static_cast<std::size_t>(std::lround(s.duration * fs));
    std::vector<double> y(n);
    std::vector<double> f0(n);
    std::vector<Resonator> filters;
    for (const Formant &f : formants(s.vowel)) {
        if (f.frequency < 0.45 * fs)
            filters.emplace_back(f, fs);
    }
    const double nyquist = fs / 2.0;
    double phase = 0.0; // [cycles]
    for (std::size_t i = 0; i < n; ++i) {
        const double f = instantaneousF0(s, static_cast<double>(i) / fs);
        f0[i] = f;
        double source = 0.0;
        for (int k = 1; k * f < 0.95 * nyquist; ++k) {
            // Harmonics fade out between 85 % and 95 % of the Nyquist rate, so
            // that none switches on or off abruptly during a glide.
            const double taper = std::clamp((0.95 * nyquist - k * f) / (0.1 * nyquist), 0.0, 1.0);
            const double gain = (k == 1 ? s.fundamentalGain : 1.0) / k;
            source += taper * gain * std::sin(2.0 * std::numbers::pi * k * phase);
        }
        phase += f / fs;
        phase -= std::floor(phase);
        double v = source;
        for (Resonator &r : filters)
            v = r.process(v);
        y[i] = v;
    }
    double power = 0.0;
    for (double v : y)
        power += v * v;
    const double scale = power > 0.0 ? rms / std::sqrt(power / static_cast<double>(n)) : 0.0;
    const auto fade = static_cast<std::size_t>(std::lround(kFade * fs));
    for (std::size_t i = 0; i < n; ++i) {
        double envelope = 1.0;
        if (i < fade)
            envelope = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / fade);
        else if (n - 1 - i < fade)
            envelope = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(n - 1 - i) / fade);
        out.x.push_back(y[i] * scale * envelope);
        out.f0.push_back(f0[i]);
    }
}

double quantise(double v)
{
    return std::clamp(std::round(v), -32768.0, 32767.0);
}

} // namespace

Signal render(const std::vector<Segment> &segments, double fs, double rms)
{
    Signal out;
    out.fs = fs;
    for (const Segment &s : segments) {
        if (s.f0Start > 0.0) {
            renderVoiced(s, fs, rms, out);
        } else {
            const auto n = static_cast<std::size_t>(std::lround(s.duration * fs));
            out.x.insert(out.x.end(), n, 0.0);
            out.f0.insert(out.f0.end(), n, 0.0);
        }
    }
    std::transform(out.x.begin(), out.x.end(), out.x.begin(), quantise);
    return out;
}

void addWhiteNoise(Signal &signal, double snrDb, unsigned seed)
{
    double power = 0.0;
    std::size_t voiced = 0;
    for (std::size_t i = 0; i < signal.x.size(); ++i) {
        if (signal.f0[i] > 0.0) {
            power += signal.x[i] * signal.x[i];
            ++voiced;
        }
    }
    if (voiced == 0)
        return;
    const double sigma = std::sqrt(power / static_cast<double>(voiced) / std::pow(10.0, snrDb / 10.0));
    // Box-Muller on the raw engine output: the same numbers on every platform.
    std::mt19937 engine(seed);
    auto uniform = [&engine] { return (static_cast<double>(engine()) + 0.5) / 4294967296.0; };
    for (double &v : signal.x) {
        const double gauss = std::sqrt(-2.0 * std::log(uniform())) * std::cos(2.0 * std::numbers::pi * uniform());
        v = quantise(v + sigma * gauss);
    }
}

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
    if (shift <= 0)
        return f0;
    for (std::size_t i = 0; i < signal.f0.size(); i += static_cast<std::size_t>(shift))
        f0.push_back(signal.f0[i]);
    return f0;
}

Accuracy compare(const std::vector<double> &truth, const std::vector<double> &estimate)
{
    Accuracy a;
    a.frames = std::min(truth.size(), estimate.size());
    std::size_t gross = 0;
    std::size_t voicingErrors = 0;
    double cents = 0.0;
    for (std::size_t i = 0; i < a.frames; ++i) {
        const bool t = truth[i] > 0.0;
        const bool e = estimate[i] > 0.0;
        if (t != e)
            ++voicingErrors;
        if (!t || !e)
            continue;
        ++a.bothVoiced;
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

} // namespace synth

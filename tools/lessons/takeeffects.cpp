/*
 * Alters finished takes in one of two ways: by running the sox program on temporary files, or by
 * arithmetic on the samples in memory. The sox effects pass through sox(), which writes the raw
 * samples, has soxFile build and run the command, and reads the result back. Reverberation and
 * humming are then rescaled to the peak of their input. No state is kept between calls.
 */
#include "takeeffects.h"

#include "noise.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace lessons {

namespace {

// Limits the value before the cast, because converting an out-of-range double to int16_t is
// undefined. 40000.0 becomes 32767.
int16_t toSample(double value)
{
    return static_cast<int16_t>(std::clamp(std::round(value), -32768.0, 32767.0));
}

// Works in double because the magnitude of -32768 does not fit in int16_t. Empty input gives 0.
double peakOf(const std::vector<int16_t> &samples)
{
    double peak = 0.0;
    for (int16_t s : samples)
        peak = std::max(peak, std::fabs(static_cast<double>(s)));
    return peak;
}

// Scaled so that the peak is `peak` again (effects that add energy or take it away).
std::vector<int16_t> atPeak(const std::vector<int16_t> &samples, double peak)
{
    const double now = peakOf(samples);
    // Avoids a division by zero for silence. The empty vector of a failed sox run also leaves here
    // unchanged, so the caller still sees the failure.
    if (now <= 0.0 || peak <= 0.0)
        return samples;
    std::vector<int16_t> result;
    result.reserve(samples.size());
    // With a current peak of 5000 and a wanted peak of 8000, a sample of 2500 becomes 4000.
    for (int16_t s : samples)
        result.push_back(toSample(s * peak / now));
    return result;
}

// A temporary file that is removed with this object.
class TempFile
{
public:
    TempFile()
    {
        // mkstemp replaces the six X's in place, so this must be a writable array and not a
        // pointer to a literal.
        char name[] = "/tmp/tarvik-effectXXXXXX";
        const int fd = mkstemp(name);
        // Only the name is needed later, so the descriptor is closed at once. If creation fails
        // the path stays empty, which sox() checks.
        if (fd >= 0) {
            ::close(fd);
            m_path = name;
        }
    }
    ~TempFile()
    {
        if (!m_path.empty())
            std::remove(m_path.c_str());
    }
    // A copy would remove the same file a second time, possibly while the other object still uses
    // it.
    TempFile(const TempFile &) = delete;
    TempFile &operator=(const TempFile &) = delete;

    const std::string &path() const { return m_path; }

private:
    std::string m_path;
};

// Makes one shell word of the text. A single quote cannot stand inside single quotes, so it closes
// them, adds an escaped quote and reopens them: it's becomes 'it'\''s'.
std::string quoted(const std::string &text)
{
    std::string result = "'";
    for (char c : text)
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return result + "'";
}

} // namespace

std::vector<int16_t> TakeEffects::sox(const std::vector<int16_t> &samples, const std::vector<std::string> &effect)
{
    const TempFile in, out;
    if (in.path().empty() || out.path().empty())
        return {};
    {
        // The inner block closes the stream, and so flushes it, before sox opens the file.
        std::ofstream file(in.path(), std::ios::binary);
        file.write(reinterpret_cast<const char *>(samples.data()),
                   static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
        if (!file)
            return {};
    }
    // Raw files carry no header, so the format has to be spelled out for input and output alike.
    // No byte order is given; sox then uses the machine's own, which matches the samples as they
    // lie in memory.
    const std::string raw = "-t raw -r 8000 -e signed-integer -b 16 -c 1 ";
    if (!soxFile(raw + quoted(in.path()), raw + quoted(out.path()), effect))
        return {};
    std::ifstream file(out.path(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // The division drops an odd trailing byte: 5 bytes give 2 samples.
    std::vector<int16_t> result(bytes.size() / sizeof(int16_t));
    std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(result.size() * sizeof(int16_t)),
              reinterpret_cast<char *>(result.data()));
    return result;
}

bool TakeEffects::soxFile(const std::string &in, const std::string &out, const std::vector<std::string> &effect)
{
    // A name starting with "-t " comes from sox() with its format options and an already quoted
    // path; quoting it again would turn it into a single file name.
    const auto file = [](const std::string &name) { return name.rfind("-t ", 0) == 0 ? name : quoted(name); };
    // Repeatable: sox dithers its 16-bit output with a fresh seed otherwise,
    // and the same take would score differently from one run to the next.
    std::string command = "sox -q -V1 -R " + file(in) + " " + file(out);
    for (const std::string &arg : effect)
        command += " " + quoted(arg);
    // Comes last in the effect chain, so the output is mono whatever the effects before it
    // produce. Messages from sox are discarded; the exit status alone tells of success.
    command += " channels 1 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

std::vector<int16_t> TakeEffects::tempo(const std::vector<int16_t> &samples, double factor)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", factor);
    return sox(samples, {"tempo", "-s", text});
}

// The gain of -6 dB roughly halves the level first, leaving headroom for the added reverberation;
// atPeak restores the level afterwards.
std::vector<int16_t> TakeEffects::roomReverb(const std::vector<int16_t> &samples)
{
    // Reverberance 40 %, damping 50 %, a room of 30 % of the largest.
    return atPeak(sox(samples, {"gain", "-6", "reverb", "40", "50", "30"}), peakOf(samples));
}

std::vector<int16_t> TakeEffects::hallReverb(const std::vector<int16_t> &samples)
{
    // Reverberance 90 %, damping 30 %, the largest room, 20 ms pre-delay.
    return atPeak(sox(samples, {"gain", "-6", "reverb", "90", "30", "100", "100", "20"}), peakOf(samples));
}

std::vector<int16_t> TakeEffects::hummed(const std::vector<int16_t> &samples)
{
    return atPeak(sox(samples, {"lowpass", "350", "lowpass", "350"}), peakOf(samples));
}

std::vector<int16_t> TakeEffects::clipped(const std::vector<int16_t> &samples, double decibels)
{
    const double peak = peakOf(samples);
    if (peak <= 0.0)
        return samples;
    // For a peak of 16000 and 6 dB the gain is about 4.09: a sample of 5000 becomes about 20431,
    // while 10000 would reach 40862 and is cut to 32767. At 0 dB the peak just meets full scale.
    const double gain = 32767.0 * std::pow(10.0, decibels / 20.0) / peak;
    std::vector<int16_t> result;
    result.reserve(samples.size());
    for (int16_t s : samples)
        result.push_back(toSample(std::clamp(s * gain, -32767.0, 32767.0)));
    return result;
}

std::vector<int16_t> TakeEffects::withPinkNoise(const std::vector<int16_t> &samples, double snrDecibels,
                                                uint64_t seed)
{
    if (samples.empty())
        return samples;
    // Pink from white by Kellet's economy filter (within 0.5 dB above 40 Hz at 8 kHz).
    voice::Noise noise(seed);
    std::vector<double> pink(samples.size());
    // The filter's memory, carried from one sample to the next, so the loop must run in order.
    double b0 = 0.0, b1 = 0.0, b2 = 0.0;
    for (double &p : pink) {
        const double white = noise.gaussian();
        b0 = 0.99765 * b0 + white * 0.0990460;
        b1 = 0.96300 * b1 + white * 0.2965164;
        b2 = 0.57000 * b2 + white * 1.0526913;
        p = b0 + b1 + b2 + white * 0.1848;
    }
    double signal = 0.0, power = 0.0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        signal += static_cast<double>(samples[i]) * samples[i];
        power += pink[i] * pink[i];
    }
    // Both sums cover the same number of samples, so the root of their ratio is the ratio of the
    // RMS values. With RMS 2000 for the take, 2 for the noise and 20 dB, scale is 1000 * 0.1 = 100
    // and the added noise has RMS 200. A silent take gets scale 0 and stays silent.
    const double scale = power > 0.0 ? std::sqrt(signal / power) * std::pow(10.0, -snrDecibels / 20.0) : 0.0;
    std::vector<int16_t> result;
    result.reserve(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        result.push_back(toSample(samples[i] + scale * pink[i]));
    return result;
}

} // namespace lessons

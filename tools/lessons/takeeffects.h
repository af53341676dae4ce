#pragma once

// What a room, a microphone or a slower or quicker singer does to a take:
// effects on 8000 Hz mono samples. The time stretch, the reverberation and
// the low-pass filter are sox's (the `sox` program, installed with the
// build's tools); the rest is computed here. Every effect returns new
// samples and an empty vector when it failed (sox missing or refusing).

#include <cstdint>
#include <string>
#include <vector>

namespace lessons {

class TakeEffects
{
public:
    TakeEffects() = delete;

    // The samples through sox with `effect` (its arguments after the output
    // file, e.g. {"tempo", "-s", "1.15"}), mono 8000 Hz 16-bit in and out.
    static std::vector<int16_t> sox(const std::vector<int16_t> &samples, const std::vector<std::string> &effect);
    // A file through sox with `effect` into another file (formats by name);
    // false when sox failed.
    static bool soxFile(const std::string &in, const std::string &out, const std::vector<std::string> &effect);

    // Faster by `factor` (1.15: 15 % faster, 0.85: 15 % slower) with the
    // pitch kept (sox tempo, tuned for speech and song).
    static std::vector<int16_t> tempo(const std::vector<int16_t> &samples, double factor);

    // A small room or a hall (sox reverb), at the take's former peak.
    static std::vector<int16_t> roomReverb(const std::vector<int16_t> &samples);
    static std::vector<int16_t> hallReverb(const std::vector<int16_t> &samples);

    // A voice through closed lips: low-passed at 350 Hz (twice, 24 dB per
    // octave), at the take's former peak.
    static std::vector<int16_t> hummed(const std::vector<int16_t> &samples);

    // Amplified until its peak stands `decibels` over full scale, then
    // clipped there, as an overdriven input does.
    static std::vector<int16_t> clipped(const std::vector<int16_t> &samples, double decibels);

    // Pink noise (-3 dB per octave) added `snrDecibels` below the take's RMS.
    static std::vector<int16_t> withPinkNoise(const std::vector<int16_t> &samples, double snrDecibels,
                                              uint64_t seed);
};

} // namespace lessons

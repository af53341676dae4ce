#pragma once

// Sung lessons and takes as WAV bytes: a melody of steady notes rendered by
// the shared synthetic voice, with cue points in the lesson's form (a
// pre-nucleus "p", nuclei "n", a post-nucleus "t", each with its region
// length and label). Plain C++.

#include <cstdint>
#include <string>
#include <vector>

namespace lessonwav {

struct Note
{
    double f0 = 220.0;     // [Hz]
    double duration = 0.4; // [s]
};

struct Region
{
    std::string label;
    uint32_t position = 0; // [samples]
    uint32_t length = 0;   // [samples]
};

struct Take
{
    std::vector<double> samples; // 16-bit scale, 8000 Hz
    std::vector<Region> regions;
};

// The notes sung legato after `leadingSilence` seconds and followed by
// `trailingSilence` seconds; every note transposed by `cents` and stretched
// by `tempo` (1 = as written). Regions: "p" over the first note's first
// quarter, "n" over each note's remaining stretch, "t" over the last 0.1 s.
Take sing(const std::vector<Note> &notes, double leadingSilence, double trailingSilence, double cents = 0.0,
          double tempo = 1.0);

// A 16-bit mono 8000 Hz WAV file with the regions as cue points (ids from 1).
std::vector<char> wavBytes(const Take &take);

// Four-note rising line and its mirror image.
std::vector<Note> risingLine();
std::vector<Note> fallingLine();

} // namespace lessonwav

#pragma once

// The cheapest F0 contour through per-frame candidates (dynamic
// programming): every frame is either unvoiced or takes one of its
// candidates; a path pays each frame's local cost, a cost per octave of F0
// change between voiced frames and a cost for every change of voicing.
// DIO and Harvest choose their contours this way.

#include <cstddef>
#include <vector>

namespace dsp {

// Up to `width` candidates per frame, stored as value[frame * width + slot];
// a slot with f0 0 is empty.
struct ContourCandidates
{
    std::size_t frames = 0;
    std::size_t width = 0;
    std::vector<double> f0;   // [Hz]
    std::vector<double> cost; // local cost of taking the candidate
};

struct ContourCosts
{
    double unvoiced = 1.0;      // local cost of an unvoiced frame
    double voicingChange = 1.0; // per change from voiced to unvoiced or back
    double jumpPerOctave = 12.5; // per octave of F0 change between consecutive voiced frames (4 ms step)
};

// The costs DIO and Harvest use at a frame step of shift / fs: voicing
// change 1, and 5 per octave of F0 change at a 10 ms step, scaled by
// 10 ms / step so that a glide costs the same per second of audio at any
// step while local costs add up per frame (a sung glide moves a few octaves
// per second at most, an octave error a whole octave in one frame).
ContourCosts contourCostsForStep(double fs, int shift);

// F0 [Hz] per frame along the cheapest path, 0 where it is unvoiced.
std::vector<double> cheapestContour(const ContourCandidates &candidates, const ContourCosts &costs);

} // namespace dsp

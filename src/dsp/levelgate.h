#pragma once

// Level gate for pitch contours: frames far below the level of the singing
// around them are unvoiced. A decaying note tail, room reverberation or a
// distant voice can stay periodic enough for any tracker to follow it long
// after a listener has stopped hearing a sung pitch in it.
//
// The reference a frame is measured against is local, not the take's
// loudest moment: a knock, a pop or a louder passage elsewhere must not
// silence singing that is loud in its own context. It is the highest
// sustained level (events shorter than `shortEvent` removed) over the
// `memory` before the frame, restarting wherever the level rises again by
// `rise` (a new note, or singing after a pause): a tail only ever falls from
// its note, while a softer passage starts with a rise of its own. The
// reference looks back only: the end of a soft passage just before a loud
// one is soft singing, not a tail.
//
// A frame further below its reference stays open where the level holds: a
// span of `holdTime` around it keeps within `holdRange`. A tail only ever
// falls (60 dB in a second or so), while a subito piano, the pianissimo at
// the end of a diminuendo or a soft echo of a loud phrase hold their level
// for as long as they are sung.

#include <cstddef>
#include <span>
#include <vector>

namespace dsp {

struct LevelGateOptions
{
    double fs = 8000.0;       // [Hz]
    int shift = 32;           // [samples] frame i is centred on sample i * shift
    double window = 0.04;     // [s] the level of a frame is the mean square over this span around it
    // [dB] frames further below their reference are gated. Chosen on the
    // benchmark's notes with long releases (22 .. 28 dB score within a point
    // of voicing error of each other); a sung tail 25 dB down is no longer
    // heard as a pitch against the phrase.
    double belowReference = 25.0;
    // [s] events shorter than this (clicks, knocks, pops) do not count
    // towards the reference.
    double shortEvent = 0.06;
    // [s] how far back the reference reaches.
    double memory = 1.0;
    // [dB] a rise this large ...
    double rise = 10.0;
    // [s] ... within this time starts a new reference.
    double riseTime = 0.15;
    // [dB] frames this far below the take's highest sustained level are
    // always gated (near-silence, whatever its context).
    double belowLoudest = 50.0;
    // [s] a level holds over a span this long ...
    double holdTime = 0.25;
    // [dB] ... when it keeps within this range there. A tail falling 60 dB
    // in 1.2 s moves 12.5 dB in a span; the last 5 dB of a diminuendo of
    // 30 dB over 1 s, followed by its held pianissimo, move 5 dB.
    double holdRange = 6.0;
};

// One flag per frame (`frames` frames): true where the frame's level is
// within options.belowReference of its local reference or holds (see above),
// and within options.belowLoudest of the take's highest sustained level. All
// false for a silent signal.
std::vector<bool> levelGateOpen(std::span<const double> x, std::size_t frames, const LevelGateOptions &options);

// Sets f0 to 0 in the frames the gate closes, and drops the epochs [s] that
// fall in them.
void applyLevelGate(const std::vector<bool> &open, const LevelGateOptions &options, std::vector<double> &f0,
                    std::vector<double> &epochs);

} // namespace dsp

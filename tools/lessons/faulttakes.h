#pragma once

// Takes of a lesson with known faults, for judging the scores: faithful
// takes a teacher would pass (at tempo, 15 % slower or faster, by another
// voice, and transposed, which the scores forgive by design), takes with one
// kind of mistake each (one wrong note, intervals halved, the melody
// inverted, another lesson's melody of an unrelated shape, half the phrase),
// and what a microphone hears when nobody sings the lesson (silence, white
// noise, a steady tone, speech-like babble).
//
// Every take is a rendered line cut to its sung span with the margin the
// voice detector keeps around a take (0.3 s), so it looks like a saved
// recording; the signals without a voice last as long as the lesson.

#include "lessonset.h"
#include "sungline.h"

#include <string>
#include <vector>

namespace lessons {

enum class Fault {
    Faithful,
    FaithfulSlower,
    FaithfulFaster,
    OtherVoice,
    TransposedUp,
    TransposedDown,
    OneNoteUp100,
    OneNoteUp200,
    IntervalsHalved,
    Inverted,
    OtherMelody,
    HalfPhrase,
    Silence,
    WhiteNoise,
    SteadySine,
    Babble,
};

struct FaultClass
{
    Fault fault;
    const char *name;
    // What a fair score does with it: a teacher would pass it (true), or it
    // is a mistake or no singing at all (false).
    bool faithful;
    // Whether a voice sings the lesson's notes, some of them wrong (false for
    // silence, noise, a tone and babble).
    bool sung;
};

const std::vector<FaultClass> &faultClasses();
const FaultClass &faultClass(Fault fault);

class FaultTakes
{
public:
    FaultTakes() = delete;

    // The score of the take; empty for the faults without a sung line.
    // `set` is the whole lesson set, where "another lesson's melody" comes
    // from.
    static voice::Performance performance(const std::vector<Lesson> &set, std::size_t lesson, Fault fault);

    // The rendered take, cut like a saved recording. `lessonSeconds` is the
    // lesson's length, which the signals without a voice take.
    static voice::SungLine render(const std::vector<Lesson> &set, std::size_t lesson, Fault fault,
                                  double lessonSeconds);

    // Margin [s] the voice detector keeps before and after the sung span.
    static constexpr double kMargin = 0.3;
};

} // namespace lessons

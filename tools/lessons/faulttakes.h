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
    // A second singer (another timbre and vibrato, rubato of about 30 ms),
    // at tempo and time-stretched with the pitch kept.
    SecondVoice,
    SecondVoiceFaster15,
    SecondVoiceSlower15,
    SecondVoiceFaster30,
    SecondVoiceSlower30,
    // The faithful take time-stretched 30 % with the pitch kept.
    Faster30,
    Slower30,
    // An octave off: a man singing a woman's lesson an octave down, a woman
    // a man's an octave up.
    OctaveOff,
    // The faithful take as a room or a microphone gives it.
    RoomReverb,
    HallReverb,
    Clipped6,
    Clipped20,
    PinkNoise20,
    PinkNoise10,
    Humming,
    // The whole take flat, or sinking through the phrase.
    Flat20,
    Flat50,
    Flat100,
    Drift100,
    Drift200,
    // Every note entered from a semitone below.
    Scoops,
    // Note lengths and notes: the middle note twice as long; a note added.
    LongNote,
    ExtraNote,
    // Lesson i sung with lesson i + 5's notes, in its own register.
    Rotated,
    // Speech: voiced syllables with falling intonation, as long as the lesson.
    Speech,
};

struct FaultClass
{
    Fault fault;
    const char *name;
    // What a fair score does with it: a teacher would pass it (true), or it
    // is a mistake, no singing at all, or a take whose fairness is only
    // measured (false).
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

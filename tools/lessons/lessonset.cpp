/*
 * Builds the fixed set of lessons as scores, and a list of test takes derived from two of them.
 * The add functions run in a fixed order, writing melodies as semitone steps that phrase() places
 * on a tonic, performance() joins with a voice and tempo, and add() files under a folder and title
 * with a seed taken from the lesson's path. That path holds the title and the syllables, so
 * editing either changes the input of the seed. testTakes() finds its lessons by exact title and
 * varies copies of them. Order matters too, since a lesson's place in the set is its index for
 * code that picks lessons by number.
 */
#include "lessonset.h"

#include "noise.h"

#include <cmath>
#include <initializer_list>

namespace lessons {

using voice::Articulation;
using voice::Note;
using voice::Performance;
using voice::Phrase;
using voice::VoiceType;

namespace {

// MIDI numbers of the tonics used below. The highest note of the set is G4
// (392 Hz), well inside the pitch range the program tracks by default.
constexpr double F2 = 41, G2 = 43, A2 = 45, Bb2 = 46, C3 = 48, D3 = 50, F3 = 53, G3 = 55, A3 = 57, Bb3 = 58,
                 C4 = 60;

// A note of a melody: semitones above the tonic, length in beats.
struct Step
{
    double degree;
    double beats = 1.0;
    // The marker cannot be 0, because 0 is a real target here: a glide back to the tonic.
    double glideTo = -100.0; // semitones above the tonic; -100 = steady
};

// Movable-do name of a scale degree of the major scale.
std::string solfege(double degree)
{
    static const char *const names[12] = {"Do", "Di", "Re", "Ri", "Mi", "Fa", "Fi", "Sol", "Si", "La", "Li", "Ti"};
    // The remainder of a negative number is negative in C++, so 12 is added before the second one.
    // A degree of -1 gives 11, Ti, and 12 gives 0, Do.
    const int semitone = ((static_cast<int>(std::lround(degree)) % 12) + 12) % 12;
    return names[semitone];
}

// A phrase on solfège names (syllable empty) or on one syllable.
Phrase phrase(double tonic, std::initializer_list<Step> steps, const std::string &syllable = {},
              Articulation articulation = Articulation::Legato, double restAfter = 1.5)
{
    Phrase result;
    result.restAfter = restAfter;
    for (const Step &step : steps) {
        Note note;
        note.pitch = tonic + step.degree;
        note.beats = step.beats;
        // A glide is named after the degree it starts from. A given syllable is repeated on each
        // note of the phrase.
        note.syllable = syllable.empty() ? solfege(step.degree) : syllable;
        note.articulation = articulation;
        // Translates between two markers: -100 in a step becomes 0 in a note, and a real target
        // becomes an absolute pitch. On a tonic of 50, a target of 0 gives 50, which stays
        // distinct from a steady note.
        note.glideTo = step.glideTo > -100.0 ? tonic + step.glideTo : 0.0;
        result.notes.push_back(note);
    }
    return result;
}

// The seed is not set here: add() sets it for lessons, and a score built outside the set needs its
// own.
Performance performance(VoiceType voice, double tempo, std::vector<Phrase> phrases, double loudness = 0.8)
{
    Performance result;
    result.voice = voice;
    result.tempo = tempo;
    result.phrases = std::move(phrases);
    result.loudness = loudness;
    return result;
}

void add(std::vector<Lesson> &set, const std::string &folder, const std::string &title, Performance performance,
         bool leadAndRelease = false)
{
    Lesson lesson{folder, title, std::move(performance), leadAndRelease};
    // Runs after the lesson has taken over the score, because path() reads the syllables from it.
    // Seeding earlier would leave them out.
    lesson.performance.seed = voice::seedFromText(lesson.path().c_str());
    set.push_back(std::move(lesson));
}

// The first two end in a slash because a subfolder name is appended to them. The songs have no
// subfolders, so theirs is used as it stands.
const std::string kExamples = "1 Useful singing examples/Musical singing/";
const std::string kExercises = "2 Singing exercises/";
const std::string kSongs = "3 Song examples";

void addExamples(std::vector<Lesson> &set)
{
    const std::string alt = kExamples + "Alt";
    // The inner braces are one note each: {9, 2} is nine semitones above the tonic for two beats,
    // here 53 + 9 = 62, not two notes.
    add(set, alt, "1 Legato phrase on La",
        performance(VoiceType::Alto, 72, {phrase(F3, {{0}, {4}, {7}, {9, 2}, {7}, {5}, {4}, {2}, {0, 2}}, "La")}));
    add(set, alt, "2 Rising and falling line",
        performance(VoiceType::Alto, 76, {phrase(G3, {{0}, {2}, {4}, {7}, {9, 2}, {7}, {4}, {2}, {0, 2}})}));
    add(set, alt, "3 Descending five notes",
        performance(VoiceType::Alto, 66, {phrase(F3, {{7}, {5}, {4}, {2}, {0, 3}})}));
    add(set, alt, "4 Sixth and back",
        performance(VoiceType::Alto, 72, {phrase(F3, {{0}, {9, 2}, {7}, {5}, {4}, {2}, {0, 2}})}));
    // The fifth argument is the rest after the phrase, 2 beats here. The second phrase keeps the
    // default of 1.5.
    add(set, alt, "5 Two short phrases",
        performance(VoiceType::Alto, 80,
                    {phrase(G3, {{0}, {4}, {7, 2}}, {}, Articulation::Legato, 2.0), phrase(G3, {{7}, {4}, {0, 2}})}));
    // The scores compare the shape of the melody, and one held note has none
    // but its vibrato: every sustained-note lesson moves at least once.
    add(set, alt, "6 Slow swell on two notes",
        performance(VoiceType::Alto, 60, {phrase(F3, {{4, 3}, {7, 3}}, "A")}, 0.7));

    const std::string bass = kExamples + "Bass";
    add(set, bass, "1 Legato phrase on Lo",
        performance(VoiceType::Bass, 72, {phrase(G2, {{0}, {2}, {4}, {5, 2}, {4}, {2}, {0, 2}}, "Lo")}));
    add(set, bass, "2 Arch on a chord",
        performance(VoiceType::Bass, 76, {phrase(G2, {{0}, {4}, {7, 2}, {4}, {0, 2}})}));
    add(set, bass, "3 Long notes", performance(VoiceType::Bass, 66, {phrase(G2, {{0, 2}, {7, 2}, {12, 3}})}));

    const std::string soprano = kExamples + "Soprano";
    // On 58 the ninth semitone is 67, the G4 named above as the highest note of the set. A larger
    // step or a higher tonic here would break that limit.
    add(set, soprano, "1 Legato phrase on La",
        performance(VoiceType::Soprano, 76, {phrase(Bb3, {{0}, {4}, {7}, {9, 2}, {7}, {4}, {2}, {0, 2}}, "La")}));
    add(set, soprano, "2 Scale with a turn",
        performance(VoiceType::Soprano, 84, {phrase(C4, {{0}, {2}, {4}, {5}, {7}, {5}, {4}, {2}, {4}, {0, 2}})}));
    add(set, soprano, "3 Rising to a long Sol",
        performance(VoiceType::Soprano, 66, {phrase(C4, {{0}, {4}, {7, 4}})}));
    add(set, soprano, "4 Two phrases on Ma and Mi",
        performance(VoiceType::Soprano, 80,
                    {phrase(Bb3, {{0}, {4}, {7, 2}}, "Ma", Articulation::Legato, 2.0),
                     phrase(Bb3, {{7}, {4}, {0, 2}}, "Mi")}));

    const std::string tenor = kExamples + "Tenor";
    add(set, tenor, "1 Legato phrase on La",
        performance(VoiceType::Tenor, 72, {phrase(C3, {{0}, {4}, {7}, {9, 2}, {7}, {4}, {2}, {0, 2}}, "La")}));
    add(set, tenor, "2 Rising line",
        performance(VoiceType::Tenor, 80, {phrase(D3, {{0}, {2}, {4}, {5}, {7}, {9}, {7, 3}})}));
    add(set, tenor, "3 Leap and steps down",
        performance(VoiceType::Tenor, 76, {phrase(D3, {{0}, {7, 2}, {5}, {4}, {2}, {0, 2}})}));
    add(set, tenor, "4 Long final note", performance(VoiceType::Tenor, 66, {phrase(C3, {{4}, {2}, {0, 4}})}));
}

void addScalesAndArpeggios(std::vector<Lesson> &set)
{
    const std::string scales = kExercises + "1 Scales";
    // A named list keeps its elements alive until the function returns, so it can serve several
    // lessons but must not outlive it. Lessons sharing one list are the same melody on different
    // tonics, and FaultTakes does not offer one of them as another's unrelated melody.
    const std::initializer_list<Step> five = {{0}, {2}, {4}, {5}, {7}, {5}, {4}, {2}, {0, 2}};
    // Spans a full 12 semitones, so the tonic may be no higher than 55 if the top is to stay
    // within 67. The mezzo-soprano lesson on G3 uses all of that.
    const std::initializer_list<Step> octave = {{0}, {2}, {4}, {5}, {7}, {9}, {11}, {12},
                                                {11}, {9}, {7}, {5}, {4}, {2}, {0, 2}};
    add(set, scales, "1 Five-note scale, bass", performance(VoiceType::Bass, 96, {phrase(F2, five)}));
    add(set, scales, "2 Five-note scale, baritone", performance(VoiceType::Baritone, 96, {phrase(A2, five)}));
    add(set, scales, "3 Octave scale, tenor", performance(VoiceType::Tenor, 108, {phrase(C3, octave)}));
    add(set, scales, "4 Five-note scale on La, alto", performance(VoiceType::Alto, 96, {phrase(F3, five, "La")}));
    add(set, scales, "5 Octave scale, mezzo-soprano", performance(VoiceType::MezzoSoprano, 108, {phrase(G3, octave)}));
    add(set, scales, "6 Five-note scale, soprano", performance(VoiceType::Soprano, 96, {phrase(C4, five)}));

    const std::string arpeggios = kExercises + "2 Arpeggios";
    // Both shapes return to the tonic and hold it for two beats, while the other notes last one.
    const std::initializer_list<Step> triad = {{0}, {4}, {7}, {4}, {0, 2}};
    const std::initializer_list<Step> withOctave = {{0}, {4}, {7}, {12}, {7}, {4}, {0, 2}};
    add(set, arpeggios, "1 Major triad, bass", performance(VoiceType::Bass, 88, {phrase(G2, triad)}));
    add(set, arpeggios, "2 Triad with octave, baritone", performance(VoiceType::Baritone, 92, {phrase(A2, withOctave)}));
    add(set, arpeggios, "3 Major triad on Ma, tenor", performance(VoiceType::Tenor, 88, {phrase(D3, triad, "Ma")}));
    add(set, arpeggios, "4 Triad with octave, alto", performance(VoiceType::Alto, 92, {phrase(F3, withOctave)}));
    add(set, arpeggios, "5 Broken chord, mezzo-soprano",
        performance(VoiceType::MezzoSoprano, 92, {phrase(A3, {{0}, {4}, {7}, {4}, {7}, {4}, {0, 2}})}));
    add(set, arpeggios, "6 Triad with octave, soprano", performance(VoiceType::Soprano, 92, {phrase(G3, withOctave)}));
}

void addIntervalsAndArticulation(std::vector<Lesson> &set)
{
    const std::string intervals = kExercises + "3 Intervals";
    add(set, intervals, "1 Seconds and thirds, bass",
        performance(VoiceType::Bass, 84, {phrase(G2, {{0}, {2}, {0}, {4}, {0, 2}})}));
    add(set, intervals, "2 Fourths, baritone",
        performance(VoiceType::Baritone, 84, {phrase(A2, {{0}, {5}, {4}, {2}, {0, 2}})}));
    add(set, intervals, "3 Fifths, tenor",
        performance(VoiceType::Tenor, 84, {phrase(D3, {{0}, {7}, {5}, {4}, {2}, {0, 2}})}));
    add(set, intervals, "4 Sixths, alto",
        performance(VoiceType::Alto, 84, {phrase(F3, {{0}, {9}, {7}, {5}, {4}, {2}, {0, 2}})}));
    // The leap of an octave lands on 55 + 12 = 67, the top of the set, and the way down goes
    // through the fifth and the third.
    add(set, intervals, "5 Octaves, mezzo-soprano",
        performance(VoiceType::MezzoSoprano, 80, {phrase(G3, {{0}, {12, 2}, {7}, {4}, {0, 2}})}));
    add(set, intervals, "6 Thirds in a row, soprano",
        performance(VoiceType::Soprano, 88, {phrase(C4, {{0}, {4}, {2}, {5}, {4}, {7}, {5}, {2}, {0, 2}})}));

    const std::string articulation = kExercises + "4 Staccato and legato";
    // Differs from the list of the scales in its last note, which lasts one beat instead of two.
    // The pitches are the same, so a comparison by intervals alone treats them as one melody.
    const std::initializer_list<Step> five = {{0}, {2}, {4}, {5}, {7}, {5}, {4}, {2}, {0}};
    // The next lesson has the same notes and voice. The two differ in articulation and in tempo,
    // 120 against 100.
    add(set, articulation, "1 Staccato, tenor",
        performance(VoiceType::Tenor, 120, {phrase(C3, five, {}, Articulation::Staccato)}));
    add(set, articulation, "2 Legato, tenor", performance(VoiceType::Tenor, 100, {phrase(C3, five)}));
    add(set, articulation, "3 Staccato arpeggio, alto",
        performance(VoiceType::Alto, 112, {phrase(G3, {{0}, {4}, {7}, {4}, {0}}, {}, Articulation::Staccato)}));
    add(set, articulation, "4 Legato on La, baritone", performance(VoiceType::Baritone, 96, {phrase(Bb2, five, "La")}));
}

void addSustainedAndGlides(std::vector<Lesson> &set)
{
    const std::string sustained = kExercises + "5 Sustained notes";
    // Two notes of four beats at 80 a minute last 3 s each. The last argument lowers the loudness
    // from the default 0.8.
    add(set, sustained, "1 Sustained A on two notes, bass",
        performance(VoiceType::Bass, 80, {phrase(G2, {{5, 4}, {10, 4}}, "A")}, 0.75));
    add(set, sustained, "2 Three long notes, tenor",
        performance(VoiceType::Tenor, 72, {phrase(D3, {{0, 3}, {4, 3}, {7, 3}})}));
    add(set, sustained, "3 Sustained Mi and Do, alto",
        performance(VoiceType::Alto, 72, {phrase(F3, {{4, 3}, {0, 3}})}));
    add(set, sustained, "4 Long notes, soprano",
        performance(VoiceType::Soprano, 72, {phrase(G3, {{0, 3}, {7, 3}, {12, 3}})}));

    const std::string glides = kExercises + "6 Glides";
    // One note only, moving from 45 to 52 over three beats, which is 2.5 s at this tempo. Code
    // that works on the middle note or on half the notes must cope with a single one.
    add(set, glides, "1 Glide up a fifth, baritone",
        performance(VoiceType::Baritone, 72, {phrase(A2, {{0, 3, 7}}, "A")}));
    // The second step glides to 0, the tonic, so the line rises from 50 to 62 and comes back. Its
    // start matches the first step's target, which keeps the pitch continuous.
    add(set, glides, "2 Siren, tenor", performance(VoiceType::Tenor, 72, {phrase(D3, {{0, 3, 12}, {12, 3, 0}}, "U")}));
    add(set, glides, "3 Octave glide, mezzo-soprano",
        performance(VoiceType::MezzoSoprano, 72, {phrase(G3, {{0, 3, 12}, {12, 3, 0}}, "A")}));
    add(set, glides, "4 Slide a third, alto",
        performance(VoiceType::Alto, 72, {phrase(F3, {{0, 2, 4}, {4, 2, 0}, {0, 2}}, "La")}));
}

void addSongs(std::vector<Lesson> &set)
{
    // Traditional tunes and Beethoven's "Ode to Joy": all in the public domain.
    add(set, kSongs, "1 Twinkle, twinkle, little star, soprano",
        performance(VoiceType::Soprano, 100,
                    {phrase(Bb3, {{0}, {0}, {7}, {7}, {9}, {9}, {7, 2}}, {}, Articulation::Legato, 1.0),
                     phrase(Bb3, {{5}, {5}, {4}, {4}, {2}, {2}, {0, 2}})}),
        true);
    // The last argument sets leadAndRelease, which the songs turn on and the other lessons leave
    // at false.
    add(set, kSongs, "2 Frere Jacques, baritone",
        performance(VoiceType::Baritone, 104,
                    {phrase(Bb2, {{0}, {2}, {4}, {0}, {0}, {2}, {4}, {0}}, {}, Articulation::Legato, 1.0),
                     phrase(Bb2, {{4}, {5}, {7, 2}, {4}, {5}, {7, 2}})}),
        true);
    // The dotted rhythm keeps the count even: twelve single beats, then 1.5, 0.5 and 2, make 16
    // beats or 9.6 s at 100 a minute.
    add(set, kSongs, "3 Ode to Joy, alto",
        performance(VoiceType::Alto, 100,
                    {phrase(F3, {{4}, {4}, {5}, {7}, {7}, {5}, {4}, {2}, {0}, {0}, {2}, {4}, {4, 1.5}, {2, 0.5},
                                 {2, 2}})}),
        true);
}

Performance variant(const Lesson &lesson, const char *name)
{
    Performance result = lesson.performance;
    // Mixes the name with the lesson's seed, so variants of one lesson get different inputs, and a
    // name may be used again for another lesson, as "inverted" is below.
    result.seed = voice::seedFromText(name, lesson.performance.seed);
    return result;
}

} // namespace

// One entry a note in sung order across the phrases, repeats included, so the positions match a
// count of the notes.
std::vector<std::string> Lesson::captions() const
{
    std::vector<std::string> result;
    for (const Phrase &phrase : performance.phrases)
        for (const Note &note : phrase.notes)
            result.push_back(note.syllable);
    return result;
}

std::string Lesson::fileName() const
{
    std::string name = "(" + title + ") ";
    const std::vector<std::string> syllables = captions();
    // The first syllable gets a space of its own after the one behind the bracket, so two stand
    // there: "(1 Major triad, bass)  Do, Mi, Sol, Mi, Do.wav". Changing the format changes the
    // paths and the seeds made from them.
    for (std::size_t i = 0; i < syllables.size(); ++i)
        name += (i == 0 ? " " : ", ") + syllables[i];
    return name + ".wav";
}

std::string Lesson::path() const
{
    return "data/patterns/" + folder + "/" + fileName();
}

std::vector<Lesson> lessonSet()
{
    std::vector<Lesson> set;
    // The order of these calls fixes each lesson's index. Inserting a lesson shifts those after
    // it, and with them the choices FaultTakes makes by stride.
    addExamples(set);
    addScalesAndArpeggios(set);
    addIntervalsAndArticulation(set);
    addSustainedAndGlides(set);
    addSongs(set);
    return set;
}

std::vector<TestTake> testTakes()
{
    const std::vector<Lesson> set = lessonSet();
    // Returns a copy, so the takes do not depend on the local set. The title must match the one
    // given to add() exactly, and one that is not found yields the first lesson.
    const auto find = [&set](const std::string &title) {
        for (const Lesson &lesson : set)
            if (lesson.title == title)
                return lesson;
        return set.front();
    };
    const Lesson scale = find("2 Five-note scale, baritone");
    const Lesson song = find("3 Ode to Joy, alto");
    std::vector<TestTake> takes;

    // Starts from the lesson's score with a seed of its own and changes timing alone, so the
    // pitches stay as written.
    Performance timing = variant(scale, "timing");
    timing.tempoScale = 1.04;
    timing.onsetJitter = 0.025;
    takes.push_back({"Scale baritone - near copy, own timing.wav", scale.path(), TakeKind::NearCopy, timing});

    Performance pitch = variant(scale, "pitch");
    pitch.pitchErrorCents = 15.0;
    takes.push_back({"Scale baritone - near copy, small pitch errors.wav", scale.path(), TakeKind::NearCopy, pitch});

    Performance tenor = variant(scale, "tenor");
    // The notes keep their pitches. Only the voice changes, with a slightly quicker tempo and
    // small pitch errors.
    tenor.voice = VoiceType::Tenor;
    tenor.tempoScale = 0.97;
    tenor.pitchErrorCents = 8.0;
    takes.push_back({"Scale baritone - sung by a tenor.wav", scale.path(), TakeKind::NearCopy, tenor});

    Performance higher = variant(scale, "semitone");
    higher.transpose = 1.0;
    takes.push_back({"Scale baritone - a semitone higher.wav", scale.path(), TakeKind::Transposed, higher});

    Performance inverted = variant(scale, "inverted");
    inverted.invert = true;
    takes.push_back({"Scale baritone - melody inverted.wav", scale.path(), TakeKind::Inverted, inverted});

    // The score still holds the whole scale, so the kind is what marks this take as silent.
    takes.push_back({"Silence.wav", scale.path(), TakeKind::Silent, variant(scale, "silence")});

    // Half a beat at 100 a minute is 0.3 s, on the scale's first note. It is not built through
    // variant(), so it needs the seed set below.
    Performance shortTake = performance(VoiceType::Baritone, 100, {phrase(A2, {{0, 0.5}}, "La")});
    shortTake.seed = voice::seedFromText("very short");
    takes.push_back({"Very short.wav", scale.path(), TakeKind::VeryShort, shortTake});

    Performance songCopy = variant(song, "copy");
    songCopy.tempoScale = 0.98;
    songCopy.onsetJitter = 0.02;
    songCopy.pitchErrorCents = 8.0;
    takes.push_back({"Ode to Joy alto - near copy.wav", song.path(), TakeKind::NearCopy, songCopy});

    // Apart from the voice this has uneven onsets and no added pitch errors, unlike the near copy
    // before it.
    Performance mezzo = variant(song, "mezzo");
    mezzo.voice = VoiceType::MezzoSoprano;
    mezzo.onsetJitter = 0.02;
    takes.push_back({"Ode to Joy alto - sung by a mezzo-soprano.wav", song.path(), TakeKind::NearCopy, mezzo});

    Performance songInverted = variant(song, "inverted");
    songInverted.invert = true;
    takes.push_back({"Ode to Joy alto - melody inverted.wav", song.path(), TakeKind::Inverted, songInverted});
    return takes;
}

} // namespace lessons

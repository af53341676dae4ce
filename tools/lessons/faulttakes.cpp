/*
 * Turns one lesson of a set into a take with a chosen fault, made either in the score before
 * synthesis or in the samples after it. FaultTakes::performance copies the lesson's score and
 * alters it. FaultTakes::render takes one of three routes: noise and tones are written straight
 * into samples, babble and speech get a score of their own, and the rest go through performance(),
 * the synthesiser, the trim and then withEffect(). Both methods derive their seed from the fault's
 * name in the class table and the lesson's own seed, so those names feed the random choices and
 * are more than labels.
 */
#include "faulttakes.h"

#include "noise.h"
#include "takeeffects.h"
#include "voicesynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

namespace lessons {

using voice::Note;
using voice::Performance;
using voice::Phrase;
using voice::SungLine;
using voice::VoiceType;

namespace {

// Returns pointers into the performance itself, for edits in place. They dangle as soon as a
// phrase's note vector grows or the phrases are replaced, so finish with them before changing the
// structure.
std::vector<Note *> notesOf(Performance &performance)
{
    std::vector<Note *> notes;
    for (Phrase &phrase : performance.phrases)
        for (Note &note : phrase.notes)
            notes.push_back(&note);
    return notes;
}

// The const overload hands out copies, so the result stays valid whatever happens to the
// performance. Overload resolution picks it by constness alone.
std::vector<Note> notesOf(const Performance &performance)
{
    std::vector<Note> notes;
    for (const Phrase &phrase : performance.phrases)
        notes.insert(notes.end(), phrase.notes.begin(), phrase.notes.end());
    return notes;
}

// Each note counts once whatever its length, and a glide counts by its starting pitch. A five-note
// scale on 45 (45, 47, 49, 50, 52 and back) sums to 434 over 9 notes, about 48.2. A performance
// without notes gives 60, which avoids a division by zero.
double meanPitch(const Performance &performance)
{
    const std::vector<Note> notes = notesOf(performance);
    double sum = 0.0;
    for (const Note &note : notes)
        sum += note.pitch;
    return notes.empty() ? 60.0 : sum / static_cast<double>(notes.size());
}

// The intervals of a melody from its first note, glides included: two
// lessons with the same steps are the same melody in another key or voice.
std::vector<double> steps(const Performance &performance)
{
    const std::vector<Note> notes = notesOf(performance);
    std::vector<double> result;
    for (const Note &note : notes) {
        // Two entries a note keep the lists aligned: the start and the glide's target, both
        // relative to the first note. A glide from 45 to 52 at the start gives 0 and 7, a steady
        // note there 0 and -100. Beats are left out, so the same pitches in another rhythm still
        // compare equal.
        result.push_back(note.pitch - notes.front().pitch);
        result.push_back(note.glideTo > 0.0 ? note.glideTo - notes.front().pitch : -100.0);
    }
    return result;
}

// A neighbouring voice of the synthesiser singing the same notes.
VoiceType otherVoice(VoiceType voice)
{
    // The mapping is not its own inverse: Bass goes to Baritone, but Baritone goes to Tenor. The
    // return after the switch covers a value outside the list and leaves the voice as it is.
    switch (voice) {
    case VoiceType::Bass:
        return VoiceType::Baritone;
    case VoiceType::Baritone:
        return VoiceType::Tenor;
    case VoiceType::Tenor:
        return VoiceType::Baritone;
    case VoiceType::Alto:
        return VoiceType::MezzoSoprano;
    case VoiceType::MezzoSoprano:
        return VoiceType::Alto;
    case VoiceType::Soprano:
        return VoiceType::MezzoSoprano;
    }
    return voice;
}

// A voice type an octave away, and the octave [semitones].
std::pair<VoiceType, double> octaveOff(VoiceType voice)
{
    // The sign belongs to the voice chosen: the three lower types go up 12 to a higher one, the
    // three upper types go down 12. performance() must apply both halves of the pair, or the new
    // voice would sing in the old octave.
    switch (voice) {
    case VoiceType::Bass:
        return {VoiceType::Alto, 12.0};
    case VoiceType::Baritone:
        return {VoiceType::MezzoSoprano, 12.0};
    case VoiceType::Tenor:
        return {VoiceType::Soprano, 12.0};
    case VoiceType::Alto:
        return {VoiceType::Baritone, -12.0};
    case VoiceType::MezzoSoprano:
        return {VoiceType::Baritone, -12.0};
    case VoiceType::Soprano:
        return {VoiceType::Tenor, -12.0};
    }
    return {voice, 0.0};
}

// Another singer of the same voice type: a longer tract, a wider and
// quicker vibrato, a breathier and less regular source.
voice::VoiceProfile secondSinger(VoiceType type)
{
    voice::VoiceProfile profile = voice::voiceProfile(type);
    // The formant scale is changed relative to the type's own profile, while the values below are
    // absolute and so the same for each voice type. Fields not set here keep those of the type.
    profile.formantScale *= 0.93;
    profile.vibratoDepth = 60.0;
    profile.vibratoRate = 6.3;
    profile.breathiness = 0.09;
    profile.jitter = 0.008;
    profile.shimmer = 0.04;
    profile.openPhase = 0.5;
    profile.closingPhase = 0.14;
    return profile;
}

void shiftNote(Note &note, double semitones)
{
    note.pitch += semitones;
    // A glideTo of 0 means a steady note. Shifting that 0 by a semitone would turn the note into a
    // glide down to pitch 1.
    if (note.glideTo > 0.0)
        note.glideTo += semitones;
}

// The written line as a pitch contour: each note (its glide included) held
// for its beats, 8 points a beat.
std::vector<double> writtenContour(const Performance &performance)
{
    std::vector<double> contour;
    for (const Note &note : notesOf(performance)) {
        // At least one point, so that a very short note does not vanish from the contour: 0.05
        // beats give 0.4, rounded to 0 and raised to 1, while 1.5 beats give 12.
        const int points = std::max(1, static_cast<int>(std::lround(note.beats * 8.0)));
        for (int i = 0; i < points; ++i) {
            // The fraction starts at 0 and stops one step short of 1. A two-beat glide from 53 to
            // 57 has 16 points and ends at 53 + 15/16 * 4 = 56.75.
            const double at = static_cast<double>(i) / points;
            contour.push_back(note.glideTo > 0.0 ? note.pitch + at * (note.glideTo - note.pitch) : note.pitch);
        }
    }
    return contour;
}

// Pearson correlation of two contours resampled to one length; 0 when either
// does not move.
double shapeCorrelation(const std::vector<double> &a, const std::vector<double> &b)
{
    constexpr std::size_t kPoints = 200;
    // Picks the point at the same relative position in either contour, repeating points of a short
    // one and skipping some of a long one. With 80 points, i = 199 reads index 199 * 80 / 200 =
    // 79, the last. Both contours must hold at least one point.
    const auto at = [](const std::vector<double> &c, std::size_t i) { return c[i * c.size() / kPoints]; };
    double ma = 0.0, mb = 0.0;
    for (std::size_t i = 0; i < kPoints; ++i) {
        ma += at(a, i) / kPoints;
        mb += at(b, i) / kPoints;
    }
    double sab = 0.0, saa = 0.0, sbb = 0.0;
    for (std::size_t i = 0; i < kPoints; ++i) {
        sab += (at(a, i) - ma) * (at(b, i) - mb);
        saa += (at(a, i) - ma) * (at(a, i) - ma);
        sbb += (at(b, i) - mb) * (at(b, i) - mb);
    }
    // A sum of squares of zero means a contour that stays on its mean, where the quotient would be
    // undefined.
    return saa > 0.0 && sbb > 0.0 ? sab / std::sqrt(saa * sbb) : 0.0;
}

// A melody moved to this lesson's register and voice.
Performance inRegister(const Performance &melody, const Performance &own)
{
    Performance result = melody;
    result.voice = own.voice;
    result.loudness = own.loudness;
    // Rounded to whole semitones, so the melody keeps its place on the semitone grid: means of
    // 60.4 and 48.2 give a shift of 12, not 12.2. Tempo, seed and the remaining fields stay those
    // of the melody, which is why the callers set the seed and the errors again.
    const double shift = std::round(meanPitch(own) - meanPitch(result));
    for (Note *note : notesOf(result))
        shiftNote(*note, shift);
    return result;
}

// Another lesson's melody whose shape is unrelated to this one's (the
// written contours least correlated, either way), moved to this lesson's
// register and voice. Among equals the first in a fixed stride through the
// set wins.
Performance otherMelody(const std::vector<Lesson> &set, std::size_t lesson, const Performance &own)
{
    const std::vector<double> ownContour = writtenContour(own);
    // The starting choice stands if the loop below skips every candidate.
    std::size_t other = (lesson + 17) % set.size();
    // Above the largest possible absolute correlation of 1, so the first candidate that is not
    // skipped is taken.
    double best = 2.0;
    // As many strides as lessons, so each index comes up once. In a set of 50, lesson 40 begins at
    // 57 % 50 = 7. The strict comparison below keeps the earliest of equals, so the order of the
    // set affects the choice.
    for (std::size_t stride = 17; stride < 17 + set.size(); ++stride) {
        const std::size_t candidate = (lesson + stride) % set.size();
        const std::vector<double> contour = writtenContour(set[candidate].performance);
        // Skips the lesson itself, the same melody in another key or voice, and a melody that
        // stays on one pitch: that one has no shape to compare and could pass for the least
        // related. The minimum and maximum are dereferenced, so each lesson needs at least one
        // note.
        if (candidate == lesson || steps(set[candidate].performance) == steps(own) ||
            *std::min_element(contour.begin(), contour.end()) == *std::max_element(contour.begin(), contour.end()))
            continue;
        // The absolute value makes a mirrored melody count as related: -0.9 is as bad a choice
        // here as 0.9.
        const double r = std::fabs(shapeCorrelation(ownContour, contour));
        if (r < best) {
            best = r;
            other = candidate;
        }
    }
    return inRegister(set[other].performance, own);
}

// A note a tone above the `index`-th note (counted through the phrases),
// one beat long, right after it.
void addNeighbourNote(Performance &performance, std::size_t index)
{
    for (Phrase &phrase : performance.phrases) {
        if (index >= phrase.notes.size()) {
            // Makes the index relative to the next phrase. With two phrases of 7 notes, index 7
            // becomes 0 and finds the second phrase's first note. An index past the last note
            // leaves the performance unchanged.
            index -= phrase.notes.size();
            continue;
        }
        Note extra = phrase.notes[index];
        // Measured from where the note ends, so after a glide the step is still a tone. The copy
        // keeps the syllable and articulation, and its own glide is removed so that it holds the
        // new pitch.
        extra.pitch = (extra.glideTo > 0.0 ? extra.glideTo : extra.pitch) + 2.0;
        extra.glideTo = 0.0;
        extra.beats = 1.0;
        phrase.notes.insert(phrase.notes.begin() + static_cast<std::ptrdiff_t>(index) + 1, extra);
        return;
    }
}

void keepFirstHalf(Performance &performance)
{
    const std::vector<Note *> notes = notesOf(performance);
    // Rounding up would keep a single note whole, so its length is halved instead. This is the
    // case for a lesson made of one glide.
    if (notes.size() == 1) {
        notes.front()->beats /= 2.0;
        return;
    }
    // Rounds up, so 9 notes keep 5. Split as 3 and 6, the first phrase stays whole with 2 left
    // over, and the second is cut to 2. Phrases after the count runs out are dropped.
    std::size_t keep = (notes.size() + 1) / 2;
    std::vector<Phrase> phrases;
    for (const Phrase &phrase : performance.phrases) {
        if (keep == 0)
            break;
        Phrase cut = phrase;
        cut.notes.resize(std::min(keep, phrase.notes.size()));
        keep -= cut.notes.size();
        phrases.push_back(cut);
    }
    // Replaces the phrases and so invalidates the note pointers gathered above, which are not used
    // after this.
    performance.phrases = phrases;
}

// Speech-like babble: quick syllables at speaking pitch, each falling a
// little, in short bursts, for about `seconds`.
Performance babble(const Performance &own, double seconds, uint64_t seed)
{
    static const char *const syllables[] = {"La", "Ma", "Mi", "Do", "Re", "Fa", "Ti", "Lo", "Sol", "A", "U"};
    // The generator is seeded and drawn from in a fixed order. Adding, removing or reordering a
    // draw below changes the values that follow it.
    voice::Noise noise(seed);
    Performance result;
    result.voice = own.voice;
    result.tempo = 200.0;
    result.loudness = own.loudness;
    result.seed = seed;
    const double centre = meanPitch(own) - 3.0;
    const double beat = 60.0 / result.tempo;
    double elapsed = 0.0;
    // Whole phrases are added until less than a second remains, so the length is approximate and
    // the last phrase may run past the target. A target of one second or less gives no phrase.
    while (elapsed < seconds - 1.0) {
        Phrase phrase;
        // Rests are in beats, and a beat is 60 / 200 = 0.3 s here. With draws between 0 and 1 the
        // pause is 0.3 to 0.9 s, and the phrase has 3 to 7 syllables.
        phrase.restAfter = 1.0 + 2.0 * noise.uniform();
        const int count = 3 + static_cast<int>(5.0 * noise.uniform());
        for (int i = 0; i < count; ++i) {
            Note note;
            note.pitch = std::round(centre + 4.0 * noise.symmetric());
            note.glideTo = note.pitch - 1.0 - 2.0 * noise.uniform();
            note.beats = 0.75 + 0.5 * noise.uniform();
            // The index stays inside the array only while uniform() returns less than 1.
            note.syllable = syllables[static_cast<std::size_t>(noise.uniform() * std::size(syllables))];
            note.articulation = noise.uniform() < 0.5 ? voice::Articulation::Staccato : voice::Articulation::Legato;
            elapsed += note.beats * beat;
            phrase.notes.push_back(note);
        }
        elapsed += phrase.restAfter * beat;
        result.phrases.push_back(phrase);
    }
    return result;
}

// Speech: sentences of voiced syllables at about five a second, each
// syllable falling, each sentence falling from its start to its end, at
// speaking pitch, for about `seconds`.
Performance speech(const Performance &own, double seconds, uint64_t seed)
{
    static const char *const syllables[] = {"Na", "Mo", "Le", "Ma", "No", "Li", "Ra", "Do", "Me", "Lu"};
    voice::Noise noise(seed);
    Performance result;
    result.voice = own.voice;
    result.tempo = 300.0;
    result.loudness = own.loudness;
    result.seed = seed;
    const double beat = 60.0 / result.tempo;
    const double centre = meanPitch(own) - 4.0;
    double elapsed = 0.0;
    while (elapsed < seconds - 1.0) {
        Phrase phrase;
        phrase.restAfter = 1.5 + noise.uniform();
        // Longer groups than in babble(), 6 to 11 syllables for draws below 1, at a beat of 60 /
        // 300 = 0.2 s.
        const int count = 6 + static_cast<int>(6.0 * noise.uniform());
        for (int i = 0; i < count; ++i) {
            Note note;
            // The fall spreads over the sentence whatever its length. With 8 syllables the last is
            // lowered by 4 * 7 / 8 = 3.5 semitones, so before the random part the line runs from
            // centre + 2 to centre - 1.5. The double constant keeps the division from truncating.
            const double declination = 4.0 * i / count;
            note.pitch = std::round(centre + 2.0 - declination + noise.symmetric());
            note.glideTo = note.pitch - 1.0 - noise.uniform();
            note.beats = 0.8 + 0.4 * noise.uniform();
            note.syllable = syllables[static_cast<std::size_t>(noise.uniform() * std::size(syllables))];
            elapsed += note.beats * beat;
            phrase.notes.push_back(note);
        }
        elapsed += phrase.restAfter * beat;
        result.phrases.push_back(phrase);
    }
    return result;
}

// A signal without a voice over the room's noise floor, as long as the lesson.
SungLine unsung(Fault fault, double seconds, double toneHz, uint64_t seed)
{
    SungLine line = voice::VoiceSynth::silence(seconds, seed);
    // Seeded differently from the call to silence() above, so the added noise does not begin from
    // the same seed as the room's floor.
    voice::Noise noise(seed ^ 0x9E3779B97F4A7C15ull);
    for (std::size_t i = 0; i < line.samples.size(); ++i) {
        // Starts from the floor's sample. Silence matches neither branch below and keeps the floor
        // as it is.
        double value = line.samples[i];
        if (fault == Fault::WhiteNoise)
            value += 1500.0 * noise.gaussian();
        else if (fault == Fault::SteadySine)
            value += 6000.0 * std::sin(2.0 * std::numbers::pi * toneHz * static_cast<double>(i) / SungLine::kSampleRate);
        // Clamped before the cast, since converting a double outside the range of int16_t is
        // undefined and loud Gaussian peaks can add up past it.
        line.samples[i] = static_cast<int16_t>(std::clamp(std::round(value), -32768.0, 32767.0));
    }
    line.singing = {0, static_cast<uint32_t>(line.samples.size())};
    return line;
}

// The time stretch of a take sung at another tempo, or 0.
double tempoOf(Fault fault)
{
    // Factors above 1 are faster. FaithfulSlower and FaithfulFaster are absent because
    // performance() changes their speed in the score, before synthesis.
    switch (fault) {
    case Fault::Faster30:
    case Fault::SecondVoiceFaster30:
        return 1.3;
    case Fault::Slower30:
    case Fault::SecondVoiceSlower30:
        return 0.7;
    case Fault::SecondVoiceFaster15:
        return 1.15;
    case Fault::SecondVoiceSlower15:
        return 0.85;
    default:
        return 0.0;
    }
}

// The rendered take through the time stretch, the room or the microphone
// that `fault` stands for; nothing for a fault sung as it is rendered.
std::optional<std::vector<int16_t>> withEffect(Fault fault, const std::vector<int16_t> &x, uint64_t seed)
{
    // The tempo faults are settled here by their factor, so the switch below need not list them.
    if (const double tempo = tempoOf(fault); tempo > 0.0)
        return TakeEffects::tempo(x, tempo);
    switch (fault) {
    case Fault::RoomReverb:
        return TakeEffects::roomReverb(x);
    case Fault::HallReverb:
        return TakeEffects::hallReverb(x);
    case Fault::Clipped6:
        return TakeEffects::clipped(x, 6.0);
    case Fault::Clipped20:
        return TakeEffects::clipped(x, 20.0);
    case Fault::PinkNoise20:
        return TakeEffects::withPinkNoise(x, 20.0, seed);
    case Fault::PinkNoise10:
        return TakeEffects::withPinkNoise(x, 10.0, seed);
    case Fault::Humming:
        return TakeEffects::hummed(x);
    default:
        return std::nullopt;
    }
}

} // namespace

const std::vector<FaultClass> &faultClasses()
{
    // Built on the first call and kept to the end of the program, so references to its rows stay
    // valid. The first row doubles as the fallback of faultClass(), and a changed name changes the
    // input of that fault's seed.
    static const std::vector<FaultClass> classes = {
        {Fault::Faithful, "faithful", true, true},
        {Fault::FaithfulSlower, "faithful, 15 % slower", true, true},
        {Fault::FaithfulFaster, "faithful, 15 % faster", true, true},
        {Fault::OtherVoice, "faithful, another voice", true, true},
        {Fault::TransposedUp, "transposed +100 cents", true, true},
        {Fault::TransposedDown, "transposed -100 cents", true, true},
        {Fault::OneNoteUp100, "one note +100 cents", false, true},
        {Fault::OneNoteUp200, "one note +200 cents", false, true},
        {Fault::IntervalsHalved, "every interval halved", false, true},
        {Fault::Inverted, "melody inverted", false, true},
        {Fault::OtherMelody, "another lesson's melody", false, true},
        {Fault::HalfPhrase, "half the phrase", false, true},
        {Fault::Silence, "silence", false, false},
        {Fault::WhiteNoise, "white noise", false, false},
        {Fault::SteadySine, "steady sine", false, false},
        {Fault::Babble, "speech-like babble", false, false},
        {Fault::SecondVoice, "second voice", true, true},
        {Fault::SecondVoiceFaster15, "second voice, 15 % faster (stretched)", true, true},
        {Fault::SecondVoiceSlower15, "second voice, 15 % slower (stretched)", true, true},
        {Fault::SecondVoiceFaster30, "second voice, 30 % faster (stretched)", false, true},
        {Fault::SecondVoiceSlower30, "second voice, 30 % slower (stretched)", false, true},
        {Fault::Faster30, "faithful, 30 % faster (stretched)", false, true},
        {Fault::Slower30, "faithful, 30 % slower (stretched)", false, true},
        {Fault::OctaveOff, "an octave off, another voice type", true, true},
        {Fault::RoomReverb, "room reverb", true, true},
        {Fault::HallReverb, "hall reverb", false, true},
        {Fault::Clipped6, "clipped 6 dB over full scale", true, true},
        {Fault::Clipped20, "clipped 20 dB over full scale", false, true},
        {Fault::PinkNoise20, "pink noise at 20 dB", true, true},
        {Fault::PinkNoise10, "pink noise at 10 dB", true, true},
        {Fault::Humming, "humming (low-passed at 350 Hz)", true, true},
        {Fault::Flat20, "flat by 20 cents", false, true},
        {Fault::Flat50, "flat by 50 cents", false, true},
        {Fault::Flat100, "flat by 100 cents", false, true},
        {Fault::Drift100, "drifting to -100 cents", false, true},
        {Fault::Drift200, "drifting to -200 cents", false, true},
        {Fault::Scoops, "a scoop into every note", false, true},
        {Fault::LongNote, "the middle note twice as long", false, true},
        {Fault::ExtraNote, "an extra note", false, true},
        {Fault::Rotated, "lesson i + 5's melody", false, true},
        {Fault::Speech, "speech", false, false},
    };
    return classes;
}

const FaultClass &faultClass(Fault fault)
{
    for (const FaultClass &c : faultClasses())
        if (c.fault == fault)
            return c;
    // A fault without a row gets the Faithful entry, and with it that name in its seed.
    return faultClasses().front();
}

Performance FaultTakes::performance(const std::vector<Lesson> &set, std::size_t lesson, Fault fault)
{
    // at() throws std::out_of_range for a bad index. The score is copied below, so the set itself
    // is not altered.
    const Performance &own = set.at(lesson).performance;
    Performance result = own;
    result.seed = voice::seedFromText(faultClass(fault).name, own.seed);
    // Nobody sings a line exactly as written.
    result.onsetJitter = 0.02;
    result.pitchErrorCents = 6.0;
    switch (fault) {
    case Fault::Faithful:
        break;
    case Fault::FaithfulSlower:
        // tempoScale stretches time, so above 1 is slower. This is the reverse of the factors in
        // tempoOf(), where 1.3 is faster.
        result.tempoScale = 1.15;
        break;
    case Fault::FaithfulFaster:
        result.tempoScale = 0.85;
        break;
    case Fault::OtherVoice:
        result.voice = otherVoice(own.voice);
        break;
    case Fault::TransposedUp:
        result.transpose = 1.0;
        break;
    case Fault::TransposedDown:
        result.transpose = -1.0;
        break;
    case Fault::OneNoteUp100:
    case Fault::OneNoteUp200: {
        const std::vector<Note *> notes = notesOf(result);
        // The middle rounds towards the end: 9 notes give index 4, the fifth note, and 2 notes
        // give the second. The lesson must have at least one note.
        shiftNote(*notes[notes.size() / 2], fault == Fault::OneNoteUp100 ? 1.0 : 2.0);
        break;
    }
    case Fault::IntervalsHalved: {
        const std::vector<Note *> notes = notesOf(result);
        // Taken as a value before the loop rewrites the notes. From a first note of 45, a 52
        // becomes 45 + 7 / 2 = 48.5, so halved intervals may fall between semitones.
        const double first = notes.front()->pitch;
        for (Note *note : notes) {
            note->pitch = first + (note->pitch - first) / 2.0;
            if (note->glideTo > 0.0)
                note->glideTo = first + (note->glideTo - first) / 2.0;
        }
        break;
    }
    case Fault::Inverted:
        result.invert = true;
        break;
    case Fault::OtherMelody: {
        // otherMelody() returns a score with the other lesson's seed, and the assignment below
        // overwrites what was set at the top. The seed is therefore saved and the jitter and pitch
        // error are set again.
        const uint64_t seed = result.seed;
        result = otherMelody(set, lesson, own);
        result.seed = seed;
        result.onsetJitter = 0.02;
        result.pitchErrorCents = 6.0;
        break;
    }
    case Fault::HalfPhrase:
        keepFirstHalf(result);
        break;
    case Fault::SecondVoice:
    case Fault::SecondVoiceFaster15:
    case Fault::SecondVoiceSlower15:
    case Fault::SecondVoiceFaster30:
    case Fault::SecondVoiceSlower30:
        // The stretched versions share this score, and their change of speed comes later in
        // withEffect(). Called directly, this method gives them at normal tempo.
        result.profile = secondSinger(own.voice);
        result.onsetJitter = 0.03;
        break;
    case Fault::OctaveOff: {
        // The notes stay as written. The new voice and the octave are set beside them, with the
        // sign as octaveOff() pairs it.
        const auto [voice, octave] = octaveOff(own.voice);
        result.voice = voice;
        result.transpose = octave;
        break;
    }
    case Fault::Flat20:
    case Fault::Flat50:
    case Fault::Flat100:
        // transpose is in semitones, so 20 cents are 0.2.
        result.transpose = fault == Fault::Flat20 ? -0.2 : fault == Fault::Flat50 ? -0.5 : -1.0;
        break;
    case Fault::Drift100:
    case Fault::Drift200:
        result.driftCents = fault == Fault::Drift100 ? -100.0 : -200.0;
        break;
    case Fault::Scoops:
        result.scoopCents = 100.0;
        break;
    case Fault::LongNote: {
        const std::vector<Note *> notes = notesOf(result);
        notes[notes.size() / 2]->beats *= 2.0;
        break;
    }
    case Fault::ExtraNote:
        addNeighbourNote(result, notesOf(result).size() / 2);
        break;
    case Fault::Rotated: {
        const uint64_t seed = result.seed;
        // Wraps round at the end: in a set of 50, lesson 47 takes the melody of lesson 52 % 50 =
        // 2. Unlike otherMelody() this does not compare shapes, so the melody may be a similar
        // one.
        result = inRegister(set[(lesson + 5) % set.size()].performance, own);
        result.seed = seed;
        result.onsetJitter = 0.02;
        result.pitchErrorCents = 6.0;
        break;
    }
    case Fault::Faster30:
    case Fault::Slower30:
    case Fault::RoomReverb:
    case Fault::HallReverb:
    case Fault::Clipped6:
    case Fault::Clipped20:
    case Fault::PinkNoise20:
    case Fault::PinkNoise10:
    case Fault::Humming:
        break; // the faithful take, changed after rendering
    case Fault::Silence:
    case Fault::WhiteNoise:
    case Fault::SteadySine:
    case Fault::Babble:
    case Fault::Speech:
        return {};
    }
    return result;
}

SungLine FaultTakes::render(const std::vector<Lesson> &set, std::size_t lesson, Fault fault, double lessonSeconds)
{
    const Performance &own = set.at(lesson).performance;
    const uint64_t seed = voice::seedFromText(faultClass(fault).name, own.seed);
    switch (fault) {
    case Fault::Silence:
    case Fault::WhiteNoise:
    case Fault::SteadySine:
        // The tone sits at the lesson's mean pitch, with note 69 at 440 Hz and 12 semitones to a
        // doubling: a mean of 57 gives 220 Hz.
        return unsung(fault, lessonSeconds, 440.0 * std::pow(2.0, (meanPitch(own) - 69.0) / 12.0), seed);
    case Fault::Babble:
        return voice::VoiceSynth::trimmed(voice::VoiceSynth::render(babble(own, lessonSeconds, seed)), kMargin);
    case Fault::Speech:
        return voice::VoiceSynth::trimmed(voice::VoiceSynth::render(speech(own, lessonSeconds, seed)), kMargin);
    default:
        break;
    }
    // The faithful take (or the second singer's) through the room, the
    // microphone or a time stretch.
    Fault sung = fault;
    // Renders under the name of the underlying take, because performance() puts the name into the
    // seed. The changed take then starts from the same rendering as Faithful or SecondVoice and
    // differs from it by the effect alone.
    switch (fault) {
    case Fault::Faster30:
    case Fault::Slower30:
    case Fault::RoomReverb:
    case Fault::HallReverb:
    case Fault::Clipped6:
    case Fault::Clipped20:
    case Fault::PinkNoise20:
    case Fault::PinkNoise10:
    case Fault::Humming:
        sung = Fault::Faithful;
        break;
    case Fault::SecondVoiceFaster15:
    case Fault::SecondVoiceSlower15:
    case Fault::SecondVoiceFaster30:
    case Fault::SecondVoiceSlower30:
        sung = Fault::SecondVoice;
        break;
    default:
        break;
    }
    // Trimmed before the effect, so a reverb tail or added noise has no say in where the take is
    // cut.
    SungLine line = voice::VoiceSynth::trimmed(voice::VoiceSynth::render(performance(set, lesson, sung)), kMargin);
    // Takes the requested fault, not the one sung, since that is what selects the effect. The seed
    // likewise comes from the requested fault's name.
    std::optional<std::vector<int16_t>> changed = withEffect(fault, line.samples, seed);
    if (!changed)
        return line;
    line.samples = std::move(*changed);
    // What the synthesiser knew of the timing no longer holds.
    line.nuclei.clear();
    line.f0.clear();
    line.singing = {0, static_cast<uint32_t>(line.samples.size())};
    return line;
}

} // namespace lessons

#pragma once

// Synthetic sung vowels with a known F0, shared by the DSP tests, the
// benchmarks and the comparison with other trackers.
//
// A voiced segment is a band-limited harmonic source whose harmonics fall off
// as 1 / k (a glottal flow derivative, radiated), sent through a cascade of
// four formant resonators of a vowel. F0 may stay, glide exponentially, and
// carry a sinusoidal vibrato. Samples are on the 16-bit scale and rounded to
// integers, as a WAV file would deliver them.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace synth {

enum class Vowel { A, E, I, O, U };

struct Segment
{
    double duration = 0.5;        // [s]
    double f0Start = 0.0;         // [Hz]; 0 makes the segment silent
    double f0End = 0.0;           // [Hz]; 0 or equal to f0Start for a steady note
    double vibratoDepth = 0.0;    // [cents], peak deviation
    double vibratoRate = 5.5;     // [Hz]
    Vowel vowel = Vowel::A;
    double fundamentalGain = 1.0; // level of harmonic 1 relative to the 1 / k slope
    // [Hz] first formant; 0: the vowel's average. Singers open the vowel
    // (F1 700 .. 1000 Hz on /a/) and raise F1 to about the fundamental on
    // high notes. The second formant stays at least 150 Hz above it.
    double firstFormant = 0.0;
    // Sampled-note shapes. The defaults give a plain note with 10 ms fades.
    double attack = 0.0;          // [s] fade-in; below 10 ms means 10 ms
    double release = 0.0;         // [s] tail after `duration`, falling 60 dB at the held pitch; 0: a 10 ms fade
    double breathLead = 0.0;      // [s] aspiration before the note (needs breathDb)
    double breathDb = -300.0;     // aspiration under the note [dB relative to its RMS]; -300: none
    // Level of the sustain [dB relative to the render's rms]; a crescendo or
    // diminuendo when levelEndDb differs (linear in dB over the sustain).
    double levelDb = 0.0;
    double levelEndDb = 0.0;
    // [s] the change from levelDb to levelEndDb starts this long into the
    // sustain and takes rampTime, holding levelEndDb after it (a held note
    // that fades and then holds its pianissimo); rampTime 0: over the
    // whole sustain.
    double rampStart = 0.0;
    double rampTime = 0.0;
    // Voices singing the line: 1 is a solo; more make an ensemble whose
    // voices are detuned by up to 10 cents, each with a vibrato of its own
    // (besides vibratoDepth) and a slow random jitter. The reference F0 is
    // the line's.
    int voices = 1;
    // A silent segment (f0Start 0) holding a knock instead: a burst of
    // decaying noise with this RMS over its length [dB relative to the
    // render's rms], unvoiced in the reference. -300: silence.
    double knockDb = -300.0;
    // A legato run: these pitches [Hz] sung in turn, each for an equal share
    // of `duration`, joined by raised-cosine glides of `runGlide` seconds in
    // log frequency centred on the note boundaries. Empty for one note
    // (f0Start, f0End); a run ignores f0End and vibrato.
    std::vector<double> run = {};
    double runGlide = 0.02; // [s]
    // An overdriven input: the note (aspiration included) is amplified until
    // its highest peak stands this far above full scale [dB over 32767] and
    // cut off there. The reference F0 is the note's. -300: not clipped.
    double clipDb = -300.0;
};

struct Signal
{
    double fs = 8000.0;       // [Hz]
    std::vector<double> x;    // samples, 16-bit scale
    std::vector<double> f0;   // true F0 per sample [Hz], 0 where silent
    // Level of the note's envelope per sample [dB relative to its sustain] in
    // long attacks and release tails, 0 elsewhere (where the note counts as
    // voiced whatever its level).
    std::vector<double> envelopeDb;
    // Level of the note per sample [dB relative to `rms`] where it was given
    // one (Segment::levelDb), 0 elsewhere: under noise such a note counts as
    // voiced only where it is above the noise.
    std::vector<double> levelDb;
    double rms = 4000.0; // the RMS the render scaled notes to
};

// Voiced segments get an RMS of `rms` over their sustain and 10 ms fades at
// both ends, unless they have a longer attack or a release tail. Where such
// an attack or tail is more than 25 dB below the sustain, and in the
// aspiration before a note, the reference F0 is 0.
Signal render(const std::vector<Segment> &segments, double fs, double rms = 4000.0);

// Adds white Gaussian noise at snrDb below the mean power of the voiced
// samples, over the whole signal. The fixed seed makes it repeatable.
void addWhiteNoise(Signal &signal, double snrDb, unsigned seed = 12345u);

// Pink (-3 dB per octave) Gaussian noise at snrDb below the mean power of the
// voiced samples, over the whole signal.
void addPinkNoise(Signal &signal, double snrDb, unsigned seed = 12345u);

// Mains hum at `mains` [Hz] with five harmonics, levelDb relative to the mean
// power of the voiced samples, over the whole signal.
void addHum(Signal &signal, double levelDb, double mains = 50.0);

// Babble: the sum of `talkers` synthetic voices speaking at once (syllables
// of 0.1 .. 0.3 s on random vowels and gliding F0 at 85 .. 260 Hz, with
// pauses), at snrDb below the mean power of the voiced samples.
void addBabble(Signal &signal, double snrDb, unsigned seed = 12345u, int talkers = 6);

// Recording conditions of the benchmark.
enum class Noise { None, White, Pink, WhiteHum, Babble };
struct Condition
{
    std::string name;   // suffix of the signal names, e.g. "snr20"
    Noise noise = Noise::None;
    double snrDb = 0.0; // noise level below the voiced power
};
// clean; white noise at 20 dB; and at 10 dB: white, pink, white with 50 Hz
// hum 20 dB below the voice, and babble.
std::vector<Condition> benchmarkConditions();
// Adds the condition's noise. Parts of long attacks and release tails that
// the noise covers (envelope below the noise level) become unvoiced in the
// reference: no pitch can be heard, or tracked, there.
void applyCondition(Signal &signal, const Condition &condition, unsigned seed = 12345u);

// Silence, then the segment, then silence.
std::vector<Segment> withSilences(const std::vector<Segment> &voiced, double silence = 0.3);

// True F0 of each frame (frame i centred on sample i * shift), 0 when unvoiced.
std::vector<double> referenceF0(const Signal &signal, int shift);

struct Accuracy
{
    std::size_t frames = 0;
    std::size_t bothVoiced = 0;
    double grossErrorRate = 0.0;    // share of frames voiced in both that are > 20 % off
    double fineErrorCents = 0.0;    // mean |error| [cents] of the other frames voiced in both
    double voicingErrorRate = 0.0;  // share of all frames with the wrong voicing decision
    double voicedShare = 0.0;       // share of the frames voiced in the truth that are voiced in the estimate
};

// Compares over the shorter of the two contours; a frame is voiced when > 0.
Accuracy compare(const std::vector<double> &truth, const std::vector<double> &estimate);

// What a singer would notice: notes lost and the pitch jumping away.
struct NoteAccuracy
{
    double rawPitchAccuracy = 0.0; // share of the truly voiced frames voiced and within 50 cents
    std::size_t flips = 0;         // runs of frames > 20 % off (voiced in both) lasting minFlip or more
    std::size_t notes = 0;         // see noteAccuracy()
    std::size_t lostNotes = 0;     // notes with fewer than half of their frames within 50 cents
};
// A note is a run of truly voiced frames whose F0 moves by less than 5000
// cents a second (a legato run's notes split in the middle of their glides;
// a vibrato or a glide stays one note); notes shorter than 40 ms are not
// counted.
// frameSeconds is the frame shift [s]; minFlip 30 ms.
NoteAccuracy noteAccuracy(const std::vector<double> &truth, const std::vector<double> &estimate, double frameSeconds,
                          double minFlip = 0.03);

// The signals the benchmark and the comparison run on.
struct NamedSignal
{
    std::string name;
    std::vector<Segment> segments;
    // Mains hum in the recording itself, under every condition [dB relative
    // to the voiced power, 50 Hz and five harmonics]; -300: none.
    double humDb = -300.0;
};
// Renders the signal with its own hum, before any condition's noise.
Signal render(const NamedSignal &named, double fs);
// The signal of that name among these, rendered under the benchmark
// condition of that name; nothing when either name is unknown.
std::optional<Signal> renderUnder(const std::vector<NamedSignal> &among, const std::string &name,
                                  const std::string &condition, double fs, unsigned seed = 12345u);
std::vector<NamedSignal> benchmarkCorpus();
// The benchmark corpus plus notes with long releases and breathy onsets,
// the note grid, the level signals, the ensembles, the runs, the hum phrases,
// the singers and the clipped notes (below).
std::vector<NamedSignal> extendedCorpus();
// Notes 80 .. 960 Hz, a quarter of an octave apart, on one vowel with F1
// placed as singers place it (open /a/ at 700 .. 1000 Hz, raised to just
// above F0 on notes higher than that), steady or with 35 cents of vibrato:
// "grid_<vowel>", "gridvib_<vowel>".
std::vector<NamedSignal> noteGrid();
// A quiet phrase with knocks 10 .. 30 dB above its notes ("knock<dB>"), phrases
// whose first half is 20 or 30 dB softer ("softhalf<dB>"), a 30 dB
// crescendo over notes and within one long note ("crescendo"), and phrases
// ending on notes 17 dB softer with long releases ("softend").
std::vector<NamedSignal> levelSignals();
// One line sung by three and by four voices ("ensemble3", "ensemble4").
std::vector<NamedSignal> ensembles();
// Coloratura: legato scales and arpeggios over an octave at 8 notes a second
// for four voices ("run_<voice>").
std::vector<NamedSignal> runs();
// Sung phrases (31 notes over four voices) with 50 Hz mains hum and its
// harmonics 10 dB under the voice ("humphrase").
std::vector<NamedSignal> humPhrases();
// Phrases for bass, baritone, tenor, alto, soprano and a child on every
// vowel, some breathy, each ending in a soft passage 4 to 8 dB down
// ("singers_<voice>").
std::vector<NamedSignal> singers();
// A phrase whose every note is clipped 6, 12 or 20 dB over full scale
// ("clip6", "clip12", "clip20").
std::vector<NamedSignal> clippedSignals();
// Soft singing right after loud singing: a legato phrase that drops 20 or 26
// dB from one note to the next and stays there ("subito20", "subito26"), a
// held note fading 30 dB over 1 s or 2 s and holding that pianissimo
// ("dim1s", "dim2s"), and a phrase answered 28 dB down after a rest of 0.25 s
// ("echo28").
std::vector<NamedSignal> softAfterLoud();
// Low voices: a bass's chromatic line from C2 to C3 on three vowels
// ("bass_a", "bass_o", "bass_u") and a tenor holding 234 Hz on every vowel,
// then breathy and unsteady on /o/ and /u/ with the first formant on the
// fundamental ("tenor234").
std::vector<NamedSignal> lowVoices();

} // namespace synth

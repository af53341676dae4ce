#pragma once

// SWIPE' pitch tracker, after A. Camacho and J. G. Harris, "A sawtooth
// waveform inspired pitch estimator for speech and music", Journal of the
// Acoustical Society of America 124(3), 2008, pp. 1638-1652.
//
// Stages, in the paper's order:
//   1. loudness spectrum per window size: the square root of the magnitude
//      spectrum of a Hann window, sampled on an ERB-spaced frequency scale;
//   2. prime-harmonic kernel per pitch candidate: cosine lobes at the first
//      and prime harmonics, decaying as 1 / sqrt(f), normalised;
//   3. pitch strength on a log-frequency grid of candidates: the kernel's
//      inner product with the normalised loudness, each candidate weighted
//      between the two window sizes whose optimal pitch brackets it; and
//      the same with the loudness weighted by how far it stands over the
//      take's noise floor (the heard strength, for the voicing only);
//   3a. on clipped notes, the octave the sample grid made win undone
//      (see flatTopPeriods);
//   4. the strongest candidate per frame (a strength still rising at the
//      top of the grid excluded, see pickPitch), refined by a parabola in log
//      frequency, voiced when its strength reaches the threshold; frames
//      down to half the threshold are voiced by continuity, and frames under
//      4/3 of it follow a continuous path instead of their own best (a
//      hysteresis, see pickPitch); a steady best down to a quarter of the
//      threshold is voiced too, and so is a note held under noise where
//      the signal stands above its noise floor (see audibleFrames); frames
//      left unvoiced are voiced as the same rules voice them with each
//      best's strength raised to its heard strength; the last frames of a
//      note read at one of its harmonics take the note (see pickPitch);
//   5. frames still unvoiced are voiced where the waveform repeats at the
//      period of one of their candidates (see periodicFrames).
//
// Glossary: x input signal, fs sample rate [Hz], shift frame step [samples],
// frame i is centred on sample i * shift, f0 [Hz] with 0 for an unvoiced frame.

#include <cstddef>
#include <span>
#include <vector>

namespace dsp {

struct SwipeOptions
{
    double fs = 8000.0;              // [Hz]
    int shift = 32;                  // [samples]
    double f0Min = 60.0;             // [Hz]
    double f0Max = 400.0;            // [Hz]
    double strengthThreshold = 0.3;  // voiced when the best pitch strength reaches this (0.2 .. 0.5 useful);
                                     // half of it suffices by continuity, see pickPitch
    double candidateStep = 1.0 / 96.0; // [octaves] spacing of the pitch candidates
    double erbStep = 0.1;            // [ERB] spacing of the loudness spectrum
};

// True when 0 < f0Min < f0Max < fs / 2, shift > 0 and the steps are positive.
bool swipeOptionsValid(const SwipeOptions &options);

// Output frames for a signal of `samples` samples: ceil(samples / shift).
std::size_t swipeFrameCount(std::size_t samples, const SwipeOptions &options);

// F0 [Hz] per frame (0 when unvoiced). Empty when the options are invalid or
// x is empty. Deterministic, no hidden state.
std::vector<double> swipe(std::span<const double> x, const SwipeOptions &options);

namespace swipestage {

// Frequency grids derived once from the options.
struct Grid
{
    std::vector<double> candidates;    // pitch candidates [Hz], log-spaced, ascending
    std::vector<double> erbFrequencies; // loudness sample points [Hz], ERB-spaced, ascending
    std::vector<int> windowSizes;      // [samples], powers of two, descending
    std::vector<double> optimalPitch;  // [Hz] per window size: 8 * fs / size
};

Grid grid(const SwipeOptions &options);

// ERB-rate scale [ERB] and its inverse.
double hzToErb(double hz);
double erbToHz(double erb);

// Prime-harmonic kernel of one candidate [Hz] over erbFrequencies, starting at
// the first point above candidate / 4 (returned in `first`); the values before
// it are not stored.
std::vector<double> kernel(double candidate, const std::vector<double> &erbFrequencies, std::size_t *first);

// Pitch strength per frame and candidate, stored as values[frame * candidates + j].
struct Strength
{
    std::size_t frames = 0;
    std::size_t candidates = 0;
    std::vector<double> values;
    // The same with each ERB point weighted by how far it stands over the
    // take's noise floor there (the quietest tenth of the frames), in the
    // inner product only; equal to values where the take has no noise floor
    // (its quietest frames 60 dB or more under its mean square).
    std::vector<double> heard;
};

Strength strength(std::span<const double> x, std::size_t frames, const SwipeOptions &options, const Grid &grid);

// The strength with each flat-topped frame's (see dsp/clipping.h) octave
// error undone: where the folding of cut-off harmonics made the octave
// below or above the note the best candidate, and the note's odd harmonics,
// the sample grid and the waveform folded at the two periods
// (dsp::foldDispersion()) tell which octave is the note's, that octave's lobe
// takes the best's height and the best's lobe is lowered by as much; the
// same where a voice cut off hard is four alike pulses a period and the
// best lies two octaves above the note. Along
// a note of consecutive flat-topped frames, runs of up to 16 frames at
// another octave than most of the note's are then moved to that octave the
// same way. Frames of signals with no flat run are returned as they are.
Strength flatTopPeriods(std::span<const double> x, Strength strength, const SwipeOptions &options, const Grid &grid);

// Best candidate per frame with parabolic refinement, voiced when its
// strength reaches 4/3 of the threshold; where the strength still rises at
// the highest candidate, the best is sought below the point where it last
// fell. Frames of half the threshold or more form runs; a run that touches
// a frame above the threshold or lasts 60 ms with a mean strength of 2/3 of
// it is voiced along a continuous pitch path (at most 8 octaves/s) between
// its frames of 4/3 of the threshold, where each frame's own best lies
// within two semitones of the path or of its octave above (such frames take
// the path's candidate), or of the sure frame before or after them (they
// keep their own best). Besides, frames of a quarter of the threshold whose
// best moves no faster than the path for 60 ms are voiced at their best
// (inside a stretch that holds voiced frames, only between them). And where
// a window of 60 ms gathers the bests of its frames (a quarter of the
// threshold or more, within a semitone of one pitch in 40 % of them) at the
// pitch whose strength, averaged over them, stands out 1.5 times over any
// other two semitones away, and neither its octave above nor a 2nd to 12th
// of it reads 0.3 of its strength, a stretch of at least 60 ms and 12
// periods that no rule above voiced is voiced near that pitch: a held note
// under noise. Only frames marked in `audible` count (frames past its end
// all do). Then, where `strength` has a heard strength, the frames all of
// this left unvoiced are voiced, in stretches of 60 ms or more, as it
// voices them with the strength of each frame's best raised to its heard
// strength there, up to the threshold, in frames marked in `audible` whose
// best lies below the top half octave and has no 2nd to 12th reading 0.3
// of that heard strength.
// Last, where a voiced stretch ends in up to 3 frames read at a 2nd to 4th
// harmonic (within a semitone) of the note held for 60 ms before them,
// and that note reads 0.3 of the best or more in each of them, they are
// read at the note.
// Anything else gives 0.
std::vector<double> pickPitch(const Strength &strength, const SwipeOptions &options, const Grid &grid,
                              const std::vector<bool> &audible = {});

// `f0` (from pickPitch) with the frames it leaves unvoiced, where marked in
// `audible` (frames past its end all count), voiced where the waveform of x
// repeats: the normalised cross-correlation of x through a low-pass at 0.9
// of Nyquist, at the periods of the frame's 4 strongest candidates and their
// whole fractions in the range, reaches 0.5 at the shortest of them that
// reads within 0.1 of the highest and at twice it; the shortest such
// fraction of the highest's period must be the same pitch, and the octave
// below is taken where it repeats too and the spectrum shows its odd
// harmonics. Frames so read within a semitone of each other from frame to
// frame for 60 ms or more, agreeing within two semitones with a voiced
// frame next to them, are voiced at the strength's candidate nearest to
// that period, refined on the strength.
std::vector<double> periodicFrames(std::span<const double> x, const Strength &strength, const SwipeOptions &options,
                                   const Grid &grid, std::vector<double> f0, const std::vector<bool> &audible = {});

// Frames whose level (mean square over 32 ms around them) stands more than
// 3 dB over the signal's noise floor, the 10th percentile of the frames'
// levels; in digital silence every frame with any signal.
std::vector<bool> audibleFrames(std::span<const double> x, std::size_t frames, const SwipeOptions &options);

} // namespace swipestage

} // namespace dsp

/*
 * Turns a written performance into the time tracks that describe a sung line: pitch, voicing,
 * formants, consonant noise and breath, one value per control sample. buildControlTracks() first
 * places the notes in time and gives them levels, then sizes the tracks and lets writePitch() and
 * writeVoice() fill them from the same note list. The order matters: the tracks' length comes from
 * the last note, and the levels must be set before the voice is written. One Noise object serves
 * timing and pitch in turn, so the order of its draws is part of the result.
 */
#include "controltracks.h"

#include "noise.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace voice {

namespace {

constexpr double kLeadIn = 0.75;  // [s] before the first consonant: room for a breath
constexpr double kTail = 0.45;    // [s] after the last release
// Length of one control sample in seconds; a sample index times this is its time.
constexpr double kMs = 1.0 / SungLine::kControlRate;

// Goes from 0 to 1 with level ends and stays at 0 or 1 outside that range, so callers need not
// limit x. At 0.25 it gives 0.0625 x 2.5 = 0.156.
double smoothstep(double x)
{
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

// Pitch is counted in cents with 6900 at 440 Hz and 1200 to the octave, so 8100 gives 880 Hz.
double hertz(double cents)
{
    return 440.0 * std::pow(2.0, (cents - 6900.0) / 1200.0);
}

// Rounds to the nearest sample and limits the result to 0..size. `size` itself can come back, so
// use it as the end of a range and not to read a sample.
std::size_t index(double seconds, std::size_t size)
{
    const double i = std::round(seconds * SungLine::kControlRate);
    return static_cast<std::size_t>(std::clamp(i, 0.0, static_cast<double>(size)));
}

// Notes in time, with the take's deviations applied; empty on a syllable
// that cannot be sung.
std::vector<TimedNote> timeNotes(const Performance &performance, const VoiceProfile &, Noise &noise)
{
    std::vector<TimedNote> notes;
    // Seconds per beat: tempo 120 with a tempoScale of 1.1 gives 0.5 x 1.1 = 0.55.
    const double beat = 60.0 / performance.tempo * performance.tempoScale;
    // An inverted line is mirrored about the middle of its range, so that it
    // stays in the voice's range.
    double lowest = 1e9;
    // Glide targets count towards the range too, so a mirrored glide stays inside it.
    double highest = -1e9;
    for (const Phrase &phrase : performance.phrases)
        for (const Note &note : phrase.notes)
            for (const double pitch : {note.pitch, note.glideTo > 0.0 ? note.glideTo : note.pitch}) {
                lowest = std::min(lowest, pitch);
                highest = std::max(highest, pitch);
            }
    // The undisturbed beat position. Jitter goes into each vowel onset but not into this sum, so
    // timing errors do not pile up along the line.
    double time = kLeadIn;
    bool first = true;
    for (const Phrase &phrase : performance.phrases) {
        for (std::size_t i = 0; i < phrase.notes.size(); ++i) {
            const Note &note = phrase.notes[i];
            const std::optional<Syllable> syllable = parseSyllable(note.syllable);
            if (!syllable)
                return {};
            TimedNote timed;
            timed.syllable = *syllable;
            timed.consonant = consonantTiming(syllable->onset);
            double pitch = note.pitch;
            double glide = note.glideTo;
            if (performance.invert) {
                // In a range of 60 to 67, a note at 62 becomes 65. A glideTo of 0 means no glide
                // and has to remain 0.
                pitch = lowest + highest - pitch;
                glide = glide > 0.0 ? lowest + highest - glide : 0.0;
            }
            // One error per note, shared by the pitch and its glide target, so a mistuned glide
            // keeps its interval.
            const double error = performance.pitchErrorCents * noise.gaussian();
            // From semitones to cents: note 60 transposed by 2 becomes 6200 plus the error.
            timed.pitch = 100.0 * (pitch + performance.transpose) + error;
            timed.glideTo = glide > 0.0 ? 100.0 * (glide + performance.transpose) + error : 0.0;
            timed.staccato = note.articulation == Articulation::Staccato;
            timed.firstInPhrase = i == 0;
            timed.lastInPhrase = i + 1 == phrase.notes.size();
            // Vowels sit on the beat and consonants come before them. Later consonants take their
            // time from the note before, but the first has none, so the whole line moves back by
            // its length.
            if (first)
                time += timed.consonant.duration; // the consonant fits into the lead-in
            first = false;
            // Limited to 2.5 deviations, so one extreme draw cannot throw a note far off: a jitter
            // of 0.01 s moves it by at most 25 ms.
            timed.vowelOnset = time + performance.onsetJitter * std::clamp(noise.gaussian(), -2.5, 2.5);
            timed.soundEnd = time + note.beats * beat; // refined below
            notes.push_back(timed);
            time += note.beats * beat;
        }
        time += phrase.restAfter * beat;
    }

    // A second pass, because the end of a tied note depends on where the next one starts, jitter
    // and consonant included.
    for (std::size_t i = 0; i < notes.size(); ++i) {
        TimedNote &note = notes[i];
        const double span = note.soundEnd - note.vowelOnset;
        const bool legatoToNext = !note.lastInPhrase && !note.staccato;
        if (legatoToNext) {
            // There is a next note here, because the last note of each phrase is marked and does
            // not come this way.
            const TimedNote &next = notes[i + 1];
            note.soundEnd = next.voiceStart();
            // A voiceless consonant stops the voice; a voiced one carries it.
            note.releaseEnd = next.consonant.voiced || next.consonant.duration == 0.0 ? note.soundEnd
                                                                                       : note.soundEnd + 0.025;
            note.nucleusEnd = note.soundEnd - 0.025; // before the formants move on
        } else if (note.staccato) {
            // Sounds for 45 percent of its span but at most 0.2 s: a span of 0.3 s gives 0.135 s,
            // one of 0.5 s gives 0.2 s.
            note.soundEnd = note.vowelOnset + std::min(0.45 * span, 0.2);
            note.releaseEnd = note.soundEnd + 0.05;
            note.nucleusEnd = note.soundEnd;
        } else {
            // The gap at the end of a phrase is a tenth of the span, but no more than 0.25 s: a 1
            // s note sounds for 0.9 s, a 4 s note for 3.75 s.
            note.soundEnd = note.vowelOnset + std::max(0.9 * span, span - 0.25);
            note.releaseEnd = note.soundEnd + 0.14;
            note.nucleusEnd = note.soundEnd;
        }
    }
    return notes;
}

// Phrase dynamics: an arch over the phrase, higher notes a little louder,
// the first note of a phrase placed, not pushed.
void setLevels(std::vector<TimedNote> &notes, double loudness)
{
    // Works phrase by phrase. The inner search has no bounds check of its own: it relies on
    // timeNotes() marking the last note of every phrase, and so the last note of the list.
    std::size_t start = 0;
    while (start < notes.size()) {
        std::size_t end = start;
        while (!notes[end].lastInPhrase)
            ++end;
        const std::size_t count = end - start + 1;
        double mean = 0.0;
        for (std::size_t i = start; i <= end; ++i)
            mean += notes[i].pitch / static_cast<double>(count);
        for (std::size_t i = start; i <= end; ++i) {
            // The middle of the note as a share of the phrase: four notes stand at 0.125, 0.375,
            // 0.625 and 0.875.
            const double x = (static_cast<double>(i - start) + 0.5) / static_cast<double>(count);
            // Runs between 0.78 and 1. The power of 0.8 moves the peak a little forward, to about
            // 0.42 of the phrase.
            const double arch = 0.78 + 0.22 * std::sin(std::numbers::pi * std::pow(x, 0.8));
            // 0.3 dB for each semitone above the phrase's mean pitch; five semitones above it give
            // 1.5 dB, a factor of about 1.19.
            const double height = std::pow(10.0, (notes[i].pitch - mean) / 100.0 * 0.3 / 20.0);
            notes[i].level = (0.45 + 0.55 * loudness) * arch * height;
        }
        start = end + 1;
    }
}

Formants scaledFormants(const Formants &base, const VoiceProfile &profile)
{
    Formants formants = base;
    for (double &f : formants.frequency)
        f *= profile.formantScale;
    // Keep the top formants inside the lesson's band and in order.
    formants.frequency[4] = std::min(formants.frequency[4], 3750.0);
    // Worked from the top down, since each limit depends on the formant above: the fifth stays at
    // or below 3750, the fourth at or below 3500 and the third at or below 3250.
    formants.frequency[3] = std::min(formants.frequency[3], formants.frequency[4] - 250.0);
    formants.frequency[2] = std::min(formants.frequency[2], formants.frequency[3] - 250.0);
    return formants;
}

// Covers the samples from `from` up to, but not including, `to`, and overwrites what was there, so
// the last call wins where ranges meet. `from` must not lie after `to`.
void fill(std::vector<double> &track, double from, double to, double value)
{
    const std::size_t a = index(from, track.size());
    const std::size_t b = index(to, track.size());
    std::fill(track.begin() + static_cast<std::ptrdiff_t>(a), track.begin() + static_cast<std::ptrdiff_t>(b), value);
}

// Raised-cosine smoothing over `width` samples: formants glide between
// their targets instead of jumping.
std::vector<double> smoothed(const std::vector<double> &x, int width)
{
    // Dividing by width + 1 keeps the outermost weights above zero: a width of 1 gives the weights
    // 0.5, 1, 0.5. The sum of the weights is divided out later, so a constant track keeps its
    // value.
    std::vector<double> kernel(static_cast<std::size_t>(2 * width + 1));
    double sum = 0.0;
    for (int k = -width; k <= width; ++k) {
        kernel[static_cast<std::size_t>(k + width)] = 0.5 + 0.5 * std::cos(std::numbers::pi * k / (width + 1));
        sum += kernel[static_cast<std::size_t>(k + width)];
    }
    std::vector<double> y(x.size());
    const auto n = static_cast<std::ptrdiff_t>(x.size());
    for (std::ptrdiff_t i = 0; i < n; ++i) {
        double acc = 0.0;
        for (int k = -width; k <= width; ++k) {
            // Beyond either end the edge value is repeated, so the track does not sag towards zero
            // there.
            const std::ptrdiff_t j = std::clamp<std::ptrdiff_t>(i + k, 0, n - 1);
            acc += kernel[static_cast<std::size_t>(k + width)] * x[static_cast<std::size_t>(j)];
        }
        y[static_cast<std::size_t>(i)] = acc / sum;
    }
    return y;
}

// Builds a contour in cents note by note, then adds vibrato and drift over the whole line and
// converts to hertz last, so that all the deviations are plain sums. Needs at least one note and
// an f0 track that already has its size.
void writePitch(ControlTracks &tracks, const Performance &performance, const VoiceProfile &profile, Noise &noise)
{
    const std::vector<TimedNote> &notes = tracks.notes;
    const std::size_t size = tracks.size();
    std::vector<double> cents(size, notes.front().pitch);
    std::vector<double> extent(size, 0.0); // share of the full vibrato depth

    for (std::size_t n = 0; n < notes.size(); ++n) {
        const TimedNote &note = notes[n];
        const bool legatoFromPrevious = n > 0 && !notes[n - 1].lastInPhrase && !notes[n - 1].staccato;
        const double previous = n > 0 ? notes[n - 1].endPitch() : note.pitch;
        // Sets both the glide time and the overshoot. A repeated note gets 0.05 s, and from about
        // 56 cents upwards the limit of 0.14 s holds.
        const double interval = note.pitch - previous;
        // Wider intervals take longer; the move centres in the consonant.
        const double glideTime = std::min(0.05 + 0.012 * std::sqrt(std::abs(interval)), 0.14);
        const double centre = note.vowelOnset - 0.5 * note.consonant.duration - 0.01;
        // A detached note writes its pitch from 60 ms before the voice starts, so the pitch is in
        // place when the sound comes in.
        const double start = legatoFromPrevious ? centre - 0.5 * glideTime : note.voiceStart() - 0.06;
        // Runs 0.2 s into the next note, to keep a pitch under the release. The next pass
        // overwrites it from its own start, so the notes have to be handled in order.
        const double end = n + 1 < notes.size() ? notes[n + 1].voiceStart() + 0.2 : tracks.duration;
        // Drawn for short notes as well, so the number of draws does not depend on note lengths.
        const double vibratoScale = 0.85 + 0.25 * noise.uniform();
        // Vibrato is kept for notes that hold one pitch for at least 0.55 s.
        const bool longNote = note.nucleusEnd - note.vowelOnset >= 0.55 && note.glideTo == 0.0;
        // Six percent of the interval, at most 8 cents either way: a semitone overshoots by 6
        // cents, a whole tone by 8 rather than 12. A downward move overshoots downwards.
        const double overshoot = std::clamp(0.06 * interval, -8.0, 8.0);
        for (std::size_t i = index(start, size); i < index(end, size); ++i) {
            const double t = static_cast<double>(i) * kMs;
            double value = note.pitch;
            if (note.glideTo > 0.0) {
                const double from = note.vowelOnset + 0.08;
                // The glide begins 80 ms into the vowel and arrives 0.12 s before the nucleus
                // ends. The lower limit keeps the divisor positive on short notes.
                const double span = std::max(note.nucleusEnd - from - 0.12, 0.05);
                value += (note.glideTo - note.pitch) * smoothstep((t - from) / span);
            }
            if (legatoFromPrevious) {
                const double u = (t - start) / glideTime;
                // Blends from the pitch the previous note ended on, which for a glide is its
                // target, so there is no step where the move begins.
                value = previous + (value - previous) * smoothstep(u);
                const double after = (t - start - glideTime) / 0.045; // overshoot peaks 45 ms after
                // after * exp(1 - after) reaches its highest value, 1, when `after` is 1, so
                // `overshoot` is the peak in cents; by 3 it has fallen to about 0.41.
                if (after > 0.0)
                    value += overshoot * after * std::exp(1.0 - after);
            } else {
                // A sung onset scoops up to the note from a little below.
                const double since = t - note.voiceStart();
                // In cents below the note. From 22 cents, about 8 are left after 55 ms; staccato
                // starts nearer and settles faster, as it has little time.
                const double scoop = note.staccato ? 12.0 : 22.0;
                const double settle = note.staccato ? 0.03 : 0.055; // [s]
                if (since > 0.0)
                    value -= scoop * std::exp(-since / settle);
                else
                    value -= scoop;
            }
            if (performance.scoopCents > 0.0) {
                // Entered from below: the scoop settles over some 60 ms of the vowel.
                const double since = std::max(0.0, t - note.vowelOnset + 0.03);
                // The full scoop holds until 30 ms before the vowel, then shrinks to 37 percent
                // within 60 ms.
                value -= performance.scoopCents * std::exp(-since / 0.06);
            }
            if (longNote) {
                // Vibrato starts 0.22 s into the vowel and is fully there at 0.57 s; it fades out
                // from 40 ms before to 40 ms after the end of the sound.
                const double onset = smoothstep((t - note.vowelOnset - 0.22) / 0.35);
                const double fade = 1.0 - smoothstep((t - note.soundEnd + 0.04) / 0.08);
                extent[i] = onset * fade * vibratoScale;
            }
            // The pitch sags by up to 45 cents as a detached note dies away. A tied note is left
            // alone, since its pitch leads into the next. The tiny term prevents a division by
            // zero.
            if (t > note.soundEnd && (note.lastInPhrase || note.staccato))
                value -= 45.0 * smoothstep((t - note.soundEnd) / (note.releaseEnd - note.soundEnd + 1e-9));
            cents[i] = value;
        }
    }

    // The take's drift of intonation, from the first vowel to the last note's end.
    const double driftFrom = notes.front().vowelOnset;
    // The lower limit keeps the division valid for a very short line. The drift is 0 up to the
    // first vowel and reaches driftCents at the end of the last note.
    const double driftSpan = std::max(notes.back().soundEnd - driftFrom, 1e-3);
    const auto driftAt = [&](std::size_t i) {
        return performance.driftCents * std::clamp((static_cast<double>(i) * kMs - driftFrom) / driftSpan, 0.0, 1.0);
    };

    // Vibrato with a slowly wandering rate, and a slow drift of intonation.
    double phase = noise.uniform();
    double wander = 0.0;
    double drift = 0.0;
    for (std::size_t i = 0; i < size; ++i) {
        wander += 0.02 * (noise.gaussian() - wander);
        drift += 0.004 * (67.0 * noise.gaussian() - drift); // about 3 cents SD, below 1 Hz
        // The phase, in cycles, is summed sample by sample, because the rate wanders: computing it
        // as rate times time would make it jump with each change. It also runs on through notes
        // and rests.
        phase += profile.vibratoRate * (1.0 + 0.04 * wander) * kMs;
        const double vibrato = profile.vibratoDepth * extent[i] * std::sin(2.0 * std::numbers::pi * phase);
        tracks.f0[i] = hertz(cents[i] + vibrato + drift + driftAt(i));
    }
}

// Writes formant targets as steps into local arrays and the sources straight into the tracks, then
// smooths at the end, so that transitions reach across note borders. Expects the levels to be set
// and the tracks to be zeroed to their final size.
void writeVoice(ControlTracks &tracks, const VoiceProfile &profile, double loudness)
{
    const std::size_t size = tracks.size();
    const std::vector<TimedNote> &notes = tracks.notes;
    std::array<std::vector<double>, 5> formant;
    std::array<std::vector<double>, 5> bandwidth;
    // The resting shape remains only before the first note; in later rests the last vowel's shape
    // is held until the next note begins.
    const Formants rest = scaledFormants(vowelFormants(Vowel::A), profile);
    for (std::size_t k = 0; k < 5; ++k) {
        formant[k].assign(size, rest.frequency[k]);
        bandwidth[k].assign(size, rest.bandwidth[k]);
    }

    for (std::size_t n = 0; n < notes.size(); ++n) {
        const TimedNote &note = notes[n];
        const ConsonantTiming &c = note.consonant;
        const double level = note.level;
        const double consonantStart = note.voiceStart();

        // Formant targets: the consonant's, then the vowel's (smoothed below).
        Formants vowel = scaledFormants(vowelFormants(note.syllable.vowel), profile);
        // The highest pitch of the note plus 40 cents of headroom. A steady note at 880 Hz gives
        // about 901 Hz, so its first formant is raised to at least 1009 Hz.
        const double top = hertz(std::max(note.pitch, note.endPitch()) + 40.0);
        // Singers raise F1 above F0 on high notes, so the fundamental stays strong.
        vowel.frequency[0] = std::max(vowel.frequency[0], 1.12 * top);
        const Formants consonant = scaledFormants(consonantFormants(note.syllable.onset), profile);
        // The step to the vowel comes a little before its onset, so that the
        // smoothed transition is mostly over when the nucleus begins: a
        // moving first formant shifts the ringing within each period, which
        // a pitch tracker reads as a pitch bend. Behind a voiceless consonant
        // the tract takes the vowel's shape before the voice starts (the
        // aspiration of a "t" already carries the vowel's formants).
        const double lead = c.voiced || c.duration == 0.0 ? std::min(0.012, 0.4 * c.duration) : 0.045;
        const double vowelStart = note.vowelOnset - lead;
        const double vowelEnd = n + 1 < notes.size() ? notes[n + 1].voiceStart() : tracks.duration;
        for (std::size_t k = 0; k < 5; ++k) {
            // Without a consonant the vowel's shape follows the previous note's directly.
            if (c.duration > 0.0) {
                fill(formant[k], consonantStart, vowelStart, consonant.frequency[k]);
                fill(bandwidth[k], consonantStart, vowelStart, consonant.bandwidth[k]);
            }
            fill(formant[k], vowelStart, vowelEnd, vowel.frequency[k]);
            fill(bandwidth[k], vowelStart, vowelEnd, vowel.bandwidth[k]);
        }

        // The consonant.
        if (c.voiced)
            fill(tracks.voicing, consonantStart, note.vowelOnset - c.burst, level * c.voicingLevel);
        if (c.burst > 0.0 || c.aspiration > 0.0) {
            // Laid out backwards from the vowel: the aspiration ends at its onset and the burst
            // comes just before that. A 10 ms burst with 40 ms of aspiration starts 50 ms ahead.
            const double burstStart = note.vowelOnset - c.aspiration - c.burst;
            fill(tracks.frication, burstStart, burstStart + c.burst, level * c.fricationLevel);
            fill(tracks.fricationFrequency, burstStart, burstStart + c.burst, c.fricationFrequency);
            fill(tracks.fricationBandwidth, burstStart, burstStart + c.burst, c.fricationBandwidth);
            fill(tracks.aspiration, note.vowelOnset - c.aspiration, note.vowelOnset, 0.5 * level);
        } else if (c.fricationLevel > 0.0) {
            // A sustained noise fades in over 25 ms and out between 20 and 8 ms before the vowel,
            // so the two do not collide.
            for (std::size_t i = index(consonantStart, size); i < index(note.vowelOnset, size); ++i) {
                const double t = static_cast<double>(i) * kMs;
                const double envelope = smoothstep((t - consonantStart) / 0.025) * smoothstep((note.vowelOnset - 0.008 - t) / 0.012);
                tracks.frication[i] = level * c.fricationLevel * envelope;
            }
            fill(tracks.fricationFrequency, consonantStart, note.vowelOnset, c.fricationFrequency);
            fill(tracks.fricationBandwidth, consonantStart, note.vowelOnset, c.fricationBandwidth);
        }
        if (note.firstInPhrase && c.duration == 0.0) // a soft, slightly breathy onset
            fill(tracks.aspiration, note.vowelOnset - 0.05, note.vowelOnset, 0.2 * level);

        // The vowel: attack, a swell on long notes, release.
        const double attack = note.staccato ? 0.02 : 0.025;
        // After a voiced consonant the vowel rises from the consonant's level; starting from zero
        // would cut a hole into the voice.
        const double from = c.voiced ? c.voicingLevel : 0.0;
        const double length = note.soundEnd - note.vowelOnset;
        for (std::size_t i = index(note.vowelOnset, size); i < index(note.releaseEnd, size); ++i) {
            const double t = static_cast<double>(i) * kMs;
            double shape = from + (1.0 - from) * smoothstep((t - note.vowelOnset) / attack);
            // On notes longer than 1.2 s the level swells from 0.82 to 1 in the middle and back
            // again.
            if (length > 1.2)
                shape *= 0.82 + 0.18 * std::sin(std::numbers::pi * std::clamp((t - note.vowelOnset) / length, 0.0, 1.0));
            if (t > note.soundEnd)
                shape *= 1.0 - smoothstep((t - note.soundEnd) / (note.releaseEnd - note.soundEnd + 1e-9));
            tracks.voicing[i] = level * shape;
        }
        // Marks where the voice sounds: voiced consonants count, voiceless ones do not, and the
        // release does.
        fill(tracks.sounding, c.voiced ? consonantStart : note.vowelOnset, note.releaseEnd, 1.0);

        // A breath before each phrase.
        if (note.firstInPhrase) {
            // The breath ends 0.12 s before the phrase and lasts up to 0.42 s, but keeps clear of
            // the previous release by 0.1 s. After a short rest the start falls behind the end,
            // the loop does not run, and there is no breath.
            const double end = consonantStart - 0.12;
            const double start = std::max(end - 0.42, n == 0 ? 0.08 : notes[n - 1].releaseEnd + 0.1);
            for (std::size_t i = index(start, size); i < index(end, size); ++i) {
                const double u = (static_cast<double>(i) * kMs - start) / (end - start);
                // The power of 0.7 puts the peak early, at about 0.37 of the breath, so it rises
                // faster than it falls.
                const double s = std::sin(std::numbers::pi * std::pow(u, 0.7));
                tracks.breath[i] = 0.05 * (0.5 + 0.5 * loudness) * s * s;
            }
        }
    }

    // Done once every note is written. The frication track is not smoothed, so bursts keep their
    // sharp edges.
    for (std::size_t k = 0; k < 5; ++k) {
        tracks.formant[k] = smoothed(formant[k], 20);
        tracks.bandwidth[k] = smoothed(bandwidth[k], 22);
    }
    tracks.voicing = smoothed(tracks.voicing, 6);
    tracks.aspiration = smoothed(tracks.aspiration, 3);
    // Starts just above zero, so that the division below is valid even if all levels are zero.
    double maxLevel = 1e-9;
    for (const TimedNote &note : notes)
        maxLevel = std::max(maxLevel, note.level);
    // Voicing relative to the loudest note, taken after the smoothing so that effort follows the
    // voice as it will sound.
    for (std::size_t i = 0; i < size; ++i)
        tracks.effort[i] = std::clamp(tracks.voicing[i] / maxLevel, 0.0, 1.0);
}

} // namespace

// Returns tracks without notes when the performance cannot be sung: no phrases, a phrase without
// notes, a tempo of zero or less, or a syllable that does not parse. Callers should check for that
// before using the tracks.
ControlTracks buildControlTracks(const Performance &performance)
{
    ControlTracks tracks;
    if (performance.phrases.empty() || performance.phrases.front().notes.empty() || performance.tempo <= 0.0)
        return tracks;
    for (const Phrase &phrase : performance.phrases)
        if (phrase.notes.empty())
            return tracks;
    // A profile given with the performance takes precedence over the one its voice stands for.
    const VoiceProfile profile = performance.profile ? *performance.profile : voiceProfile(performance.voice);
    Noise noise(performance.seed);
    tracks.notes = timeNotes(performance, profile, noise);
    if (tracks.notes.empty())
        return tracks;
    setLevels(tracks.notes, performance.loudness);

    tracks.duration = tracks.notes.back().releaseEnd + kTail;
    // Rounded up, so the tail is not cut short by part of a sample.
    const auto size = static_cast<std::size_t>(std::ceil(tracks.duration * SungLine::kControlRate));
    // Zero means silence in these tracks, so the writers need to touch only the stretches where
    // something happens.
    for (std::vector<double> *track : {&tracks.f0, &tracks.sounding, &tracks.voicing, &tracks.aspiration,
                                       &tracks.frication, &tracks.breath, &tracks.effort})
        track->assign(size, 0.0);
    // Plain values for stretches without frication, where its level is zero and they are not
    // heard.
    tracks.fricationFrequency.assign(size, 3000.0);
    tracks.fricationBandwidth.assign(size, 2000.0);

    writePitch(tracks, performance, profile, noise);
    writeVoice(tracks, profile, performance.loudness);
    return tracks;
}

} // namespace voice

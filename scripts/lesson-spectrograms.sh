#!/usr/bin/env bash
# Synthesises the lesson set into a temporary folder and draws the two
# spectrograms that tools/README.md shows (tools/spectrogram-*.png).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

setup_all
configure_and_build tarvik_lessons

OUT="$(mktemp -d)"
trap 'rm -rf "$OUT"' EXIT
(cd "$OUT" && "$BUILD_DIR/tools/tarvik_lessons" "$OUT" >/dev/null)

draw() { # draw <lesson path below data/patterns> <title> <png name>
    sox "$OUT/data/patterns/$1" -n spectrogram -x 1200 -y 257 -z 85 -t "$2" -o "$ROOT/tools/$3"
}
draw "3 Song examples/(1 Twinkle, twinkle, little star, soprano)  Do, Do, Sol, Sol, La, La, Sol, Fa, Fa, Mi, Mi, Re, Re, Do.wav" \
     "Twinkle, twinkle, little star (soprano)" spectrogram-soprano-song.png
draw "2 Singing exercises/2 Arpeggios/(2 Triad with octave, baritone)  Do, Mi, Sol, Do, Sol, Mi, Do.wav" \
     "Triad with octave (baritone)" spectrogram-baritone-arpeggio.png
echo "Wrote tools/spectrogram-soprano-song.png and tools/spectrogram-baritone-arpeggio.png"

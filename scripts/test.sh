#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# --quick leaves out the sanitizer and fuzz runs of the WAV reader (for a
# change that does not reach it); CI always runs the whole set.
set -euo pipefail
QUICK=0
[ "${1:-}" = "--quick" ] && QUICK=1
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

setup_all
configure_and_build

# The interface module and the native types it imports, through qmllint:
# a warning fails the run.
lint_log="$(mktemp)"
if ! cmake --build "$BUILD_DIR" --target all_qmllint >"$lint_log" 2>&1 || grep -qE '^(Warning|Error):' "$lint_log"; then
    cat "$lint_log"
    rm -f "$lint_log"
    echo "qmllint reported problems" >&2
    exit 1
fi
rm -f "$lint_log"

# A private PulseAudio server for the audio tests on the real device path
# (scripts/private-pulse.sh), stopped by its pids when this script ends. The
# practice page's end-to-end test kills it mid-take and starts it again in
# the same folder, which TARVIK_PULSE_DIR names.
PULSE_DIR="$(mktemp -d)"
stop_private_pulse() {
    "$ROOT/scripts/private-pulse.sh" stop "$PULSE_DIR" || true
    rm -rf "$PULSE_DIR" 2>/dev/null || true
}
trap stop_private_pulse EXIT
start_private_pulse() {
    "$ROOT/scripts/private-pulse.sh" start "$PULSE_DIR" || return 1
    export PULSE_RUNTIME_PATH="$PULSE_DIR/run"
    export TARVIK_PULSE_DIR="$PULSE_DIR"
    export TARVIK_PULSE_TEST=1
}
# Without it the tests of the real audio path (the audio object's and the
# practice page's end to end) skip and say so; everything else runs.
if ! start_private_pulse; then
    echo "The private PulseAudio server could not start: the tests on the real audio path skip" >&2
fi

export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR"
# The window suites take up to five minutes each on a machine shared with
# other builds; the limit only catches a hang.
ctest --output-on-failure --timeout 900 -j "$(nproc)"

[ "$QUICK" = 1 ] && exit 0

# The WAV reader and the settings reader take files from outside: their
# suites run again under AddressSanitizer and UndefinedBehaviorSanitizer, and
# the WAV fuzz target gets a short smoke run so it keeps building and finding
# nothing.
SAN_DIR="$ROOT/build-asan"
cmake -S "$ROOT" -B "$SAN_DIR" -G Ninja -DTARVIK_SANITIZE=ON -DTARVIK_BUILD_BENCH=OFF
cmake --build "$SAN_DIR" --target tst_wavformat tst_wavereader tst_wavewriter tst_wavfileservice tst_settingranges
(cd "$SAN_DIR" && ctest -L 'wav|sanitize' --output-on-failure --timeout 300)

FUZZ_DIR="$ROOT/build-fuzz"
cmake -S "$ROOT/tests/fuzz" -B "$FUZZ_DIR" -G Ninja -DCMAKE_CXX_COMPILER=clang++
cmake --build "$FUZZ_DIR"
rm -rf "$FUZZ_DIR/corpus" && "$FUZZ_DIR/wav_seed_corpus" "$FUZZ_DIR/corpus"
(cd "$FUZZ_DIR" && ./wav_reader_fuzzer -max_total_time=30 -print_final_stats=1 corpus)

#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

setup_all
configure_and_build

export QT_QPA_PLATFORM=offscreen
cd "$BUILD_DIR"
ctest --output-on-failure --timeout 300 -j "$(nproc)"

# The WAV reader takes files from outside: its suite runs again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz target gets
# a short smoke run so it keeps building and finding nothing.
SAN_DIR="$ROOT/build-asan"
cmake -S "$ROOT" -B "$SAN_DIR" -G Ninja -DTARVIK_SANITIZE=ON -DTARVIK_BUILD_BENCH=OFF
cmake --build "$SAN_DIR" --target tst_wavformat tst_wavereader tst_wavewriter tst_wavfileservice
(cd "$SAN_DIR" && ctest -L wav --output-on-failure --timeout 300)

FUZZ_DIR="$ROOT/build-fuzz"
cmake -S "$ROOT/tests/fuzz" -B "$FUZZ_DIR" -G Ninja -DCMAKE_CXX_COMPILER=clang++
cmake --build "$FUZZ_DIR"
rm -rf "$FUZZ_DIR/corpus" && "$FUZZ_DIR/wav_seed_corpus" "$FUZZ_DIR/corpus"
(cd "$FUZZ_DIR" && ./wav_reader_fuzzer -max_total_time=30 -print_final_stats=1 corpus)

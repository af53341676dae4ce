#!/usr/bin/env bash
# Every setting of the range table at both ends (the reader clamps 1e308 and
# -1e308 to them), one process each, on two cores: wall time and peak memory
# of an 11 s lesson and take through the practice page's road, slowest first.
#     bench/hostile.sh [build dir]
set -euo pipefail
BUILD="${1:-build}"
BENCH="$BUILD/bench/tarvik_hostilebench"
OUT="$(mktemp)"
run() {
    OMP_NUM_THREADS=2 taskset -c 2,3 "$BENCH" --setting="$1" --benchmark_format=csv 2>/dev/null |
        awk -F, -v s="$1" '$1 ~ /BM_HostileSetting/ { printf "%s,%.0f,%s,%s\n", s, $3, $11, $12 }' >>"$OUT"
}
run none
for key in $("$BENCH" --print-keys); do
    run "$key=1e308"
    run "$key=-1e308"
done
echo "setting,wall_ms,peak_MB,refused"
sort -t, -k2 -n -r "$OUT"
rm -f "$OUT"

#!/usr/bin/env bash
# A private PulseAudio server for the tests on the real audio path, in DIR:
# a null sink whose monitor, remapped to a source, is the default input. A
# low-latency stream of silence keeps the null sink rendering in small blocks
# (idle, it renders in 2 s bursts, and a capture would hear nothing between
# them).
#
#   private-pulse.sh start DIR   starts it (again, after it was killed: the
#                                same runtime path, so clients find it)
#   private-pulse.sh stop DIR    stops the server and the stream by their pids
#
# Clients reach it with PULSE_RUNTIME_PATH=DIR/run.
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 start|stop DIR" >&2; exit 2; }
DIR="$2"
export PULSE_RUNTIME_PATH="$DIR/run"

# A killed server lingers as a zombie until its adoptive parent reaps it,
# and the new one would take its pid file for a running server.
drop_dead_pid_file() {
    local file="$PULSE_RUNTIME_PATH/pid" pid state
    [ -f "$file" ] || return 0
    pid="$(cat "$file")"
    state="$(awk '{print $3}' "/proc/$pid/stat" 2>/dev/null || true)"
    if [ -z "$state" ] || [ "$state" = Z ]; then rm -f "$file"; fi
}

start() {
    mkdir -p "$PULSE_RUNTIME_PATH"
    drop_dead_pid_file
    HOME="$DIR" pulseaudio --daemonize=yes --exit-idle-time=-1 -n \
        --load="module-null-sink sink_name=vsink" --load=module-native-protocol-unix 2>/dev/null
    pactl load-module module-remap-source master=vsink.monitor source_name=vmic >/dev/null
    pactl set-default-source vmic
    pactl set-default-sink vsink
    pacat --playback --latency-msec=10 --rate=8000 --channels=1 --format=s16le /dev/zero \
        </dev/null >/dev/null 2>&1 &
    echo "$!" >"$DIR/silence.pid"
}

stop_pid_in() {
    if [ -f "$1" ]; then kill "$(cat "$1")" 2>/dev/null || true; fi
}

case "$1" in
start) start ;;
stop)
    stop_pid_in "$DIR/silence.pid"
    stop_pid_in "$PULSE_RUNTIME_PATH/pid"
    ;;
*) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac

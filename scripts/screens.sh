#!/usr/bin/env bash
# Builds the screenshot tool and renders the interface's scenes offscreen
# (on a virtual X display when there is one).
#   scripts/screens.sh [folder] [tool options...]
# Without options it writes the standard set (tools/screens/standard.json)
# into folder (default: build/screens); options pick scenes and variants,
# e.g. scripts/screens.sh /tmp/shots --scene Gallery --theme dark --size 360x640;
# --guide writes the user guide's pictures (scripts/guide-pictures.sh)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

OUT="${1:-$BUILD_DIR/screens}"
[ "$#" -gt 0 ] && shift

setup_all
configure_and_build tarvik_screens
mkdir -p "$OUT"
# On a virtual X display Qt Quick draws with OpenGL, as on a desktop: the
# software renderer of the offscreen platform leaves out what the controls
# draw with shader effects (the Material switch's handle, for one).
if command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 2560x1400x24" env QT_QPA_PLATFORM=xcb \
        "$BUILD_DIR/tools/screens/tarvik_screens" --out "$OUT" "$@"
else
    QT_QPA_PLATFORM=offscreen "$BUILD_DIR/tools/screens/tarvik_screens" --out "$OUT" "$@"
fi

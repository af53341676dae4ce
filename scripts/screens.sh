#!/usr/bin/env bash
# Builds the screenshot tool and renders the interface's scenes offscreen.
#   scripts/screens.sh [folder] [tool options...]
# Without options it writes the standard set (tools/screens/standard.json)
# into folder (default: build/screens); options pick scenes and variants,
# e.g. scripts/screens.sh /tmp/shots --scene Gallery --theme dark --size 360x640
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

OUT="${1:-$BUILD_DIR/screens}"
[ "$#" -gt 0 ] && shift

setup_all
configure_and_build tarvik_screens
mkdir -p "$OUT"
QT_QPA_PLATFORM=offscreen "$BUILD_DIR/tools/screens/tarvik_screens" --out "$OUT" "$@"

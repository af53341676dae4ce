#!/usr/bin/env bash
# Installs what is missing, builds and starts Solvane.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

setup_all
configure_and_build tarvik
exec "$BUILD_DIR/src/Solvane" "$@"

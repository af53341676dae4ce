#!/usr/bin/env bash
# Makes the user guide's pictures again from the running build: the seven
# screens of the guide in English and Russian, over a staged data directory,
# written into docs/images/<language>/ where the guide refers to them.
#   scripts/guide-pictures.sh
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
exec "$ROOT/scripts/screens.sh" "$ROOT/docs/images" --guide

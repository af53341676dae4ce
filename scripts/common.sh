#!/usr/bin/env bash
# Shared set-up for run.sh and test.sh: Debian packages, npm packages, build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build}"

# Everything the build, the application and the tests use.
DEBIAN_PACKAGES=(
    cmake ninja-build g++ pkg-config git
    qt6-base-dev qt6-declarative-dev qt6-multimedia-dev qt6-tools-dev qt6-l10n-tools
    qt6-declarative-dev-tools
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
    qml6-module-qtquick-dialogs qml6-module-qtquick-templates qml6-module-qtquick-window
    qml6-module-qtquick-shapes qml6-module-qtqml qml6-module-qtqml-models
    qml6-module-qtqml-workerscript qml6-module-qtmultimedia qml6-module-qttest
    # The toolkit's own file dialog (the "Open" command's, where the desktop
    # offers none) is built on it; without it opening the dialog crashes.
    qml6-module-qt-labs-folderlistmodel
    libgl-dev libalglib-dev libfftw3-dev libbenchmark-dev
    woff2 pulseaudio pulseaudio-utils xvfb xauth
    # Qt Multimedia's GStreamer backend plays files through these; without
    # them Debian's Qt 6.4 crashes while building a QMediaPlayer.
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-pulseaudio
    clang libclang-rt-14-dev sptk sox
)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# The packages of the list that are not installed, one a line. One query
# for the whole list: a process per package made every start seconds slower.
missing_debian_packages() {
    local -A installed=()
    local state pkg
    while read -r state pkg; do
        if [ "$state" = ii ]; then installed["${pkg%%:*}"]=1; fi
    done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${DEBIAN_PACKAGES[@]}" 2>/dev/null || true)
    for pkg in "${DEBIAN_PACKAGES[@]}"; do
        [ -n "${installed[$pkg]:-}" ] || echo "$pkg"
    done
}

ensure_debian_packages() {
    local missing=()
    mapfile -t missing < <(missing_debian_packages)
    # Debian's npm conflicts with NodeSource's nodejs, which bundles npm.
    command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)
    if [ "${#missing[@]}" -gt 0 ]; then
        echo "Installing Debian packages: ${missing[*]}"
        as_root apt-get update -qq
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
    fi
}

ensure_npm_packages() {
    local stamp="$ROOT/node_modules/.package-lock.json"
    if [ ! -f "$stamp" ] || [ "$ROOT/package-lock.json" -nt "$stamp" ]; then
        (cd "$ROOT" && npm ci --no-audit --no-fund)
    fi
}

# configure_and_build [targets...]: configures once and builds the given
# targets (everything when none is given).
# A configured build folder is not configured again: the build re-runs
# cmake by itself when a CMakeLists.txt changes.
configure_and_build() {
    if [ ! -f "$BUILD_DIR/build.ninja" ] || [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
        cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja
    fi
    if [ "$#" -gt 0 ]; then
        cmake --build "$BUILD_DIR" --target "$@"
    else
        cmake --build "$BUILD_DIR"
    fi
}

setup_all() {
    ensure_debian_packages
    ensure_npm_packages
}

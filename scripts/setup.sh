#!/usr/bin/env bash
# Installs what dashcourse needs on Debian 12 and configures + builds it with CMake.
# Usage: scripts/setup.sh [build-dir] [extra cmake args...]
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${1:-$root/build}
shift || true

packages=(build-essential cmake pkg-config libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev libbullet-dev
  libglm-dev nlohmann-json3-dev libfontconfig-dev fonts-dejavu-core fonts-league-spartan libstb-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev xvfb xauth libgl1-mesa-dri libegl-mesa0
  python3-xlib)
# shellcheck source=scripts/packages.sh
source "$root/scripts/packages.sh"
install_missing setup "${packages[@]}"

cmake -S "$root" -B "$build" "$@" >/dev/null
cmake --build "$build" -j "$(nproc)"

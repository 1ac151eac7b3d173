#!/usr/bin/env bash
# Builds dashcourse and starts the game; extra arguments go to the game (see --help).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/setup.sh" "$root/build"
exec "$root/build/dashcourse" "$@"

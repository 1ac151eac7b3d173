#!/usr/bin/env bash
# Builds dashcourse and runs every test. DASH_SANITIZE=1 builds and tests under ASan + UBSan
# in build-asan/ instead.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
if [ "${DASH_SANITIZE:-0}" = 1 ]; then
  build=$root/build-asan
  "$root/scripts/setup.sh" "$build" -DCMAKE_BUILD_TYPE=Debug -DDASH_SANITIZE=ON -DDASH_WERROR=ON -DDASH_BENCH=OFF
else
  build=$root/build
  "$root/scripts/setup.sh" "$build" -DDASH_WERROR=${DASH_WERROR:-OFF}
fi
cd "$build"
ctest --output-on-failure -j "$(nproc)" </dev/null

#!/usr/bin/env bash
# Builds dashcourse and runs every test. DASH_SANITIZE=1 builds and tests under ASan + UBSan
# in build-asan/ instead, leaving out the long runs (ctest label "long": the soak, the monkey and
# the kill test), which take ten times as long there and test nothing the sanitizers add to.
# Neither runs the web tests (label "web"): scripts/web.sh --test does.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
ctest_args=()
if [ "${DASH_SANITIZE:-0}" = 1 ]; then
  build=$root/build-asan
  "$root/scripts/setup.sh" "$build" -DCMAKE_BUILD_TYPE=Debug -DDASH_SANITIZE=ON -DDASH_WERROR=ON -DDASH_BENCH=OFF
  ctest_args=(-LE 'long|web')
else
  build=$root/build
  # Line tables only (DASH_DEBUG_INFO=full for gdb's variables): a third less compiling.
  "$root/scripts/setup.sh" "$build" -DDASH_WERROR=${DASH_WERROR:-OFF} -DDASH_DEBUG_INFO=${DASH_DEBUG_INFO:-lines}
  # The web tests (label "web") build another target and drive a browser: scripts/web.sh --test.
  ctest_args=(-LE web)
fi
cd "$build"
ctest --output-on-failure -j "$(nproc)" "${ctest_args[@]}" </dev/null

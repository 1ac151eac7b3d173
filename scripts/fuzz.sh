#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) in build-fuzz/ and runs each for a while
# on a copy of its seed corpus (tests/fuzz/corpus/<target>/). A crash, leak or hang fails the run
# and leaves the input in build-fuzz/findings/.
# Usage: scripts/fuzz.sh [seconds per target, default 30]   (DASH_JOBS: build jobs, default all cores)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=${1:-30}
build=$root/build-fuzz
targets=(fuzz_level_data fuzz_level_set fuzz_settings fuzz_input_script fuzz_replay fuzz_replay_long)
command -v clang++ >/dev/null || { echo "fuzz: clang++ is missing (apt-get install clang)" >&2; exit 1; }
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DDASH_FUZZ=ON -DDASH_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${DASH_JOBS:-$(nproc)}" --target "${targets[@]}"
mkdir -p "$build/findings"
for target in "${targets[@]}"; do
  work=$build/corpus/$target
  mkdir -p "$work"
  cp -n "$root/tests/fuzz/corpus/$target/"* "$work/" 2>/dev/null || true
  echo "fuzz: $target for $seconds s"
  ASAN_OPTIONS=detect_leaks=1 "$build/tests/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=65536 -artifact_prefix="$build/findings/$target-" -print_final_stats=1 "$work" 2>"$build/$target.log" \
    || { tail -40 "$build/$target.log" >&2; echo "fuzz: $target failed; the input is in $build/findings/" >&2; exit 1; }
  grep -E "stat::number_of_executed_units|cov:" "$build/$target.log" | tail -2
done

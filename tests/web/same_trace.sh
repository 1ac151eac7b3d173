#!/usr/bin/env bash
# The native and the web build give the same trace: the web build's program under node
# (build-web/dashcourse-node.js, the headless run of the same sources) against the native one, for
# the same seed and input. Three runs, each compared byte for byte:
#   - the built-in player through level 1 into level 2 (physics, animation, the skills' draws);
#   - a scripted run with taps, a drag and keys, recorded natively (--record)...
#   - ...and that recording replayed by both (--replay).
# Usage: same_trace.sh <native dashcourse> <source dir> <build-web dir>
set -u
native=$1
source_dir=$2
web=$3/dashcourse-node.js
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
[ -f "$web" ] || fail "no $web (scripts/web.sh --build-only builds it)"
export NODE_PATH=/usr/share/nodejs
# node 20's fetch would take the wasm file's path for a URL.
node_run() { node --no-experimental-fetch "$web" "$@"; }

compare() {  # name, then the arguments of both runs
  local name=$1
  shift
  "$native" --headless --levels "$source_dir/levels" --data-dir "$tmp/$name-native" --trace "$tmp/$name-native.trace" "$@" \
    >"$tmp/$name-native.out" 2>&1 || fail "$name: the native run exited $?: $(tail -3 "$tmp/$name-native.out")"
  node_run --headless --levels "$source_dir/levels" --data-dir "$tmp/$name-web" --trace "$tmp/$name-web.trace" "$@" \
    >"$tmp/$name-web.out" 2>&1 || fail "$name: the web run exited $?: $(tail -3 "$tmp/$name-web.out")"
  local lines
  lines=$(wc -l <"$tmp/$name-native.trace")
  [ "$lines" -gt 6 ] || fail "$name: only $lines trace lines"
  if ! cmp -s "$tmp/$name-native.trace" "$tmp/$name-web.trace"; then
    diff "$tmp/$name-native.trace" "$tmp/$name-web.trace" | head -10
    fail "$name: the traces differ"
  fi
  echo "ok: $name: $lines trace lines, the same"
}

compare autoplay --autoplay --seed 7 --seconds 100
grep -q '"kind":"scene","index":1' "$tmp/autoplay-native.trace" || fail "autoplay: level 2 was not reached"

cat >"$tmp/input.txt" <<'SCRIPT'
1.0 tap 100 100
2.0 drag 200 400 900 400 0.5
3.0 key space
12.5 tap @BeginPanel
SCRIPT
# Fast taps over the lower half of the screen, where the ramp's TAP button is, then a held finger.
for i in $(seq 0 60); do echo "$((14 + i / 10)).$((i % 10)) tap $((300 + i * 8)) $((400 + i * 7))"; done >>"$tmp/input.txt"
printf '21 down 300 300\n21.1 move 320 300\n21.2 up 320 300\n' >>"$tmp/input.txt"
compare script --script "$tmp/input.txt" --seed 3 --seconds 30
"$native" --headless --levels "$source_dir/levels" --data-dir "$tmp/record" --script "$tmp/input.txt" --seed 3 \
  --seconds 30 --record "$tmp/run.rec" >/dev/null 2>&1 || fail "recording exited $?"
compare replay --replay "$tmp/run.rec"
echo "every trace the same"

#!/usr/bin/env bash
# Recorded runs play back to the same trace: a scripted run with misses (taps on nothing, a drag, a
# key, a fall into a pit and a retry, two taps within one frame) and an autoplayed one, replayed headless; a short one replayed
# in a window too. A replay leaves the player's saved settings alone; a recording cut short by a
# crash still plays up to where it ends.
# Usage: replay.sh <path-to-dashcourse> <source-dir>
set -u
bin=$1
source_dir=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The first level with a pit across the course: the runner falls and the try-again panel shows.
cp -r "$source_dir/levels" "$tmp/levels"
python3 - "$tmp/levels/scenes/level01.json" <<'PY'
import sys
path = sys.argv[1]
text = open(path).read()
analytics = '{"prefab": "prefabs/analytics.json"},'
miss = '"missPanel": "@UI/MissPanel"'  # the runner's miss notice shows the try-again panel here
assert analytics in text and miss in text
text = text.replace(miss, '"missPanel": "@UI/TryAgainPanel"', 1)
text = text.replace(analytics, analytics + '\n'
    '    {"name": "Pit", "position": [0, 1, 3], "components": [{"type": "BoxCollider", "isTrigger": true, '
    '"size": [6, 2, 1]}, {"type": "DeadZone"}]},', 1)
open(path, "w").write(text)
PY
cat >"$tmp/misses.txt" <<'SCRIPT'
1.0 tap 100 100
2.0 drag 200 400 900 400 0.5
3.0 key space
10.6 tap @BeginPanel
12 tap 540 1800
14.5 tap @RetryButton
17 down 300 300
17.1 move 320 300
17.2 up 320 300
19 down 540 300
19 up 540 300
19 down 560 300
19 up 560 300
SCRIPT

record_and_replay() {  # <name> <arguments of the recorded run...>
  local name=$1
  shift
  "$bin" --headless --data-dir "$tmp/$name.data" --record "$tmp/$name.rec" --trace "$tmp/$name.first" "$@" \
    2>/dev/null || fail "$name: the recorded run exited $?"
  local levels
  levels=$(printf '%s\n' "$@" | grep -A1 -x -- --levels | tail -1)
  "$bin" --headless ${levels:+--levels "$levels"} --data-dir "$tmp/$name.replay-data" --replay "$tmp/$name.rec" \
    --trace "$tmp/$name.again" 2>/dev/null || fail "$name: the replay exited $?"
  cmp -s "$tmp/$name.first" "$tmp/$name.again" \
    || fail "$name: the replay's trace differs: $(diff "$tmp/$name.first" "$tmp/$name.again" | head -5)"
  [ ! -e "$tmp/$name.replay-data/settings.json" ] || fail "$name: the replay wrote settings"
}

record_and_replay misses --levels "$tmp/levels" --script "$tmp/misses.txt" --seconds 25
grep -q '"event":"LevelFail"' "$tmp/misses.first" || fail "the scripted run did not fall: $(cat "$tmp/misses.first")"
[ "$(grep -c '"kind":"scene"' "$tmp/misses.first")" -ge 2 ] || fail "the scripted run did not retry"

record_and_replay autoplay --autoplay --seconds 130
[ "$(grep -c '"kind":"scene"' "$tmp/autoplay.first")" -ge 3 ] || fail "the autoplayed run did not move on"

# The saved settings of the recorded run are where the replay starts: a second recording made on
# the autoplay's data dir resumes at its saved level, and so does its replay.
record_and_replay resumed --data-dir "$tmp/autoplay.data" --autoplay --seconds 5
grep -q '"kind":"scene","index":[1-9]' "$tmp/resumed.first" || fail "the resumed run did not start at the saved level"

# Cut short, as by a crash while writing: every whole frame still plays, and only those.
head -c -7 "$tmp/misses.rec" >"$tmp/cut.rec"
frames=$(($(wc -l <"$tmp/cut.rec") - 1))
"$bin" --headless --levels "$tmp/levels" --replay "$tmp/cut.rec" --data-dir "$tmp/cut.data" --trace "$tmp/cut.trace" 2>/dev/null \
  || fail "a recording cut short exited $?"
cmp -s "$tmp/cut.trace" <(head -n "$(wc -l <"$tmp/cut.trace")" "$tmp/misses.first") || fail "a recording cut short went differently"
[ "$frames" -gt 1000 ] || fail "the cut recording has only $frames frames"

# In a window (off-screen GL), the same trace but for the renderer's own greeting. Under the
# sanitizers the GL driver keeps allocations until exit that no suppression can name (see
# render_screenshot.sh): leak checking is off for this run only.
printf '0.5 tap 100 100\n1.0 drag 200 400 900 400 0.5\n' >"$tmp/short.txt"
"$bin" --headless --levels "$tmp/levels" --data-dir "$tmp/short.data" --script "$tmp/short.txt" --seconds 2 \
  --record "$tmp/short.rec" --trace "$tmp/short.first" 2>/dev/null || fail "the short recorded run exited $?"
# The headless run laid its interface out on a 1080 x 1920 screen; the 540 x 960 window shows it
# whole, fitted to it: the splash's progress track lies across the window at two thirds of its height
# (laid out unfitted, the window would show only the corner of the panel, dark there).
if SDL_VIDEODRIVER=offscreen ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$bin" --levels "$tmp/levels" --replay "$tmp/short.rec" --trace "$tmp/short.window" \
     --screenshot "$tmp/short.png" --at 1.5 >/dev/null 2>"$tmp/short.err"; then
  grep -v '"text":"OpenGL \|"text":"screenshot: \|"text":"a software renderer: \|"text":"the 3D scene at ' "$tmp/short.window" | cmp -s "$tmp/short.first" - \
    || fail "the windowed replay differs: $(diff "$tmp/short.first" "$tmp/short.window" | head -5)"
  read -r _ _ _ r g b < <(python3 "$source_dir/tests/e2e/png_probe.py" "$tmp/short.png" 400 630)
  [ "$r" -gt 55 ] && [ "$b" -gt 85 ] \
    || fail "the windowed replay does not fit the recorded interface to the window: ($r, $g, $b) where the track is"
else
  grep -q "a window needs a display" "$tmp/short.err" || fail "the windowed replay failed: $(cat "$tmp/short.err")"
  echo "no window here: the windowed replay was skipped"
fi
echo ok

#!/usr/bin/env bash
# The pause of a window that lost the focus, through recordings: an autoplayed run's recording gets
# a focus loss at frame 300, a minute of paused frames, and a tap that goes on. Replayed headless
# it pauses (a "pause" line), the clock stands (no line comes between the two "pause" lines, and
# the run goes on at the same time), the run after it is the recorded run's, frame for frame, and a
# second replay gives the same trace. A second copy ends the pause with the focus coming back. Played
# in a window (offscreen GL), the paused picture carries the notice. A run that loses no focus has
# no "pause" line.
# Usage: focus_pause.sh <path-to-dashcourse> <source-dir>
set -u
bin=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"  # the GL driver's, see render_screenshot.sh

"$bin" --headless --autoplay --seconds 25 --seed 7 --data-dir "$tmp/data" --record "$tmp/run.rec" \
  --trace "$tmp/run.trace" 2>/dev/null || fail "the recorded run exited $?"
! grep -q '"kind":"pause"' "$tmp/run.trace" || fail "a headless run paused"

# <out> <way back>: the recording with the pause put in after frame 300's events.
paused_copy() {
  python3 - "$tmp/run.rec" "$1" "$2" <<'PY'
import json, sys
source, out, way = sys.argv[1:]
lines = open(source).read().splitlines()
start, frames = lines[0], [json.loads(l) for l in lines[1:]]
at = 300
lost, back = [7, 1, 0, 0, 0, -1], [8, 1, 0, 0, 0, -1]
tap = [[0, 1, 0, 540, 960, -1], [2, 1, 0, 540, 960, -1]]
frame = frames[at - 1]
frame[1:] = [frame[1] + [lost] if len(frame) > 1 else [lost]]
away = [[0.016666668]] * 59 + [[0.016666668, tap if way == "tap" else [back]]]
with open(out, "w") as f:
    f.write(start + "\n")
    for line in frames[:at] + away + frames[at:]:
        f.write(json.dumps(line) + "\n")
PY
}

for way in tap focus; do
  paused_copy "$tmp/$way.rec" "$way" || fail "$way: cannot edit the recording"
  for n in 1 2; do
    "$bin" --headless --replay "$tmp/$way.rec" --data-dir "$tmp/$way.data$n" --trace "$tmp/$way.trace$n" 2>/dev/null \
      || fail "$way: replay $n exited $?"
  done
  cmp -s "$tmp/$way.trace1" "$tmp/$way.trace2" || fail "$way: two replays of one paused recording differ"
  python3 - "$tmp/run.trace" "$tmp/$way.trace1" "$way" <<'PY' || exit 1
import json, sys
first = [json.loads(l) for l in open(sys.argv[1])]
again = [json.loads(l) for l in open(sys.argv[2])]
way = sys.argv[3]
def fail(why):
    print(f"FAIL: {way}: {why}")
    sys.exit(1)
pauses = [j for j in again if j["kind"] == "pause"]
if [(j["frame"], j["paused"]) for j in pauses] != [(301, True), (361, False)]:
    fail(f"the pause lines are {pauses}")
if pauses[0]["t"] != pauses[1]["t"]:
    fail(f"the clock moved while paused: {pauses}")
if any(301 < j["frame"] < 361 for j in again if j["kind"] != "pause"):
    fail("the game ran while paused")
# Frame for frame the recorded run, 60 frames later and at the same time.
rest = [j for j in again if j["kind"] != "pause"]
shifted = [dict(j, frame=j["frame"] - 60) if j["frame"] > 300 else j for j in rest]
if shifted != first:
    diff = next(i for i, (a, b) in enumerate(zip(shifted, first)) if a != b) if len(shifted) == len(first) else "length"
    fail(f"the run around the pause is not the recorded one (first difference at line {diff})")
print(f"{way}: paused at frame 301, went on at 361, t {pauses[0]['t']}, {len(first)} lines as recorded")
PY
done

# In a window, the picture of a paused frame carries the notice: the middle of the screen holds
# the navy card between its text lines, the top is the dimmed course.
head -n 331 "$tmp/tap.rec" >"$tmp/short.rec"  # frame 330: the window stops there
if SDL_VIDEODRIVER=offscreen "$bin" --replay "$tmp/short.rec" --data-dir "$tmp/window.data" --width 360 --height 640 \
    --screenshot "$tmp/paused.png" --at 4.99 >/dev/null 2>"$tmp/window.err"; then
  read -r _ _ _ r g b < <(python3 "$src/tests/e2e/png_probe.py" "$tmp/paused.png" 60 320) \
    || fail "no readable screenshot: $(cat "$tmp/window.err")"
  [ "$b" -gt "$r" ] && [ "$b" -gt "$g" ] && [ "$b" -lt 110 ] || fail "no notice card at the middle: $r $g $b"
  echo "window: the card at the middle is $r $g $b"
else
  grep -q "cannot\|display" "$tmp/window.err" && echo "skipped the window: $(head -1 "$tmp/window.err")" \
    || fail "the windowed replay failed: $(cat "$tmp/window.err")"
fi
echo ok

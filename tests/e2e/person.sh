#!/usr/bin/env bash
# A scripted person clears level 1 in the real window: on our own Xvfb the game runs windowed (no
# autoplay, no input script) with a fresh data dir, and tests/e2e/person.py plays it by looking at
# the window's pixels and sending mouse events into it (XTest): the begin panel, the TAP button of
# the ramp, the timing arrows and the timed buttons of the obstacles, RETRY after a fall. The trace
# is read only to know when the run has ended: it passes when the runner wins in scene 0.
# KEEP=1 keeps the temp folder: the trace, both logs, and in moves/ the picture behind each move.
set -u
bin=$1
src=$2
tmp=$(mktemp -d)
xvfb="" game="" person=""
stop() { [ -n "$1" ] && kill "$1" 2>/dev/null && wait "$1" 2>/dev/null; }  # only what we started
cleanup() {
  stop "$person"
  stop "$game"
  stop "$xvfb"
  if [ -n "${KEEP:-}" ]; then echo "kept $tmp"; else rm -rf "$tmp"; fi
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  echo "--- the person's moves:"; tail -n 60 "$tmp/person.err"
  echo "--- the game's log:"; tail -n 20 "$tmp/game.err"
  echo "--- the trace's course:"; grep -E '"kind":"(scene|minigame|runner)"' "$tmp/trace.jsonl" | tail -n 40
  # The ramp wants several taps a second, and the person presses and lifts once a picture shows
  # the last move (a tap every two frames): below about 10 frames a second it cannot climb it.
  tail -n 1 "$tmp/trace.jsonl" | sed -E 's/^\{"frame":([0-9]+),"t":([0-9.e-]+).*/--- the game drew \1 frames in \2 s/'
  exit 1
}
# Under the sanitizers: D-Bus and the GL driver keep a few allocations until exit (see
# render_screenshot.sh); address and undefined-behaviour errors still fail the run.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

if ! command -v Xvfb >/dev/null; then
  echo "skipped: no Xvfb"
  exit 0
fi
# The person needs the Debian python3-xlib (scripts/setup.sh installs it) beside the system python.
python=/usr/bin/python3
[ -x "$python" ] || python=python3
"$python" -c "import Xlib.ext.xtest" 2>/dev/null || fail "python3-xlib is missing (scripts/setup.sh installs it)"

# shellcheck source=tests/e2e/xvfb.bash
source "$src/tests/e2e/xvfb.bash"
start_xvfb 800x800x24

# A small portrait window keeps the software renderer's frame rate up on a busy machine.
limit=240
touch "$tmp/trace.jsonl"
DISPLAY=$display SDL_VIDEODRIVER=x11 "$bin" --data-dir "$tmp/data" --width 360 --height 640 --msaa 0 \
  --trace "$tmp/trace.jsonl" --seconds $limit >"$tmp/game.out" 2>"$tmp/game.err" &
game=$!
mkdir -p "$tmp/moves"
"$python" "$src/tests/e2e/person.py" "$display" --seconds $limit --dump "$tmp/moves" 2>"$tmp/person.err" &
person=$!

won=""
for _ in $(seq $((limit * 5))); do
  if grep -q '"kind":"runner","event":"win"' "$tmp/trace.jsonl"; then
    won=yes
    break
  fi
  kill -0 "$game" 2>/dev/null || break
  sleep 0.2
done
[ -n "$won" ] || fail "no win in the trace"
scenes=$(grep '"kind":"scene"' "$tmp/trace.jsonl" | grep -o '"index":[0-9]*' | sort -u | tr '\n' ' ')
[ "$scenes" = '"index":0 ' ] || fail "the run left scene 0: $scenes"
grep -q '"kind":"minigame","name":"ramp"' "$tmp/trace.jsonl" || fail "the run never reached the ramp"
t=$(grep '"kind":"runner","event":"win"' "$tmp/trace.jsonl" | head -1 | grep -o '"t":[0-9.]*' | cut -d: -f2)
moves=$(grep -c . "$tmp/person.err")
echo "won scene 0 at t=${t} s; the person's log has $moves lines:"
grep -v "tapping TAP," "$tmp/person.err" | tail -n 20
echo "ok"

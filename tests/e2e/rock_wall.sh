#!/usr/bin/env bash
# The rock wall end to end, headless. The built-in player clears both levels with the wall (scenes 7
# and 8) by stopping the gate's arrow and tapping the lit holds up to the top: the trace names the
# wall, then none, then the rest of the level's obstacles and its completion. Missing every move (--autoplay-miss 1) drops the
# runner at the foot of the wall: it dies and is reset at the wall's respawn point in the same scene.
set -u
bin=$1
tmp=$(mktemp -d)
export PYTHONPATH=$(dirname "${BASH_SOURCE[0]}")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$bin" --headless --autoplay --seed 1 --data-dir "$tmp/data" --scene 7 --seconds 180 --trace "$tmp/clear.jsonl" 2>/dev/null \
  || fail "the autoplayed run exited $?"
python3 - "$tmp/clear.jsonl" <<'PY' || exit 1
import sys, trace_lines
lines = trace_lines.read(sys.argv[1])
by_scene = trace_lines.by_scene(lines)
after = {7: ["swingJump", "stairClimb", "sideWall"], 8: ["swingChase", "spiderWall", "boxJump"]}
for index in (7, 8):
    seen = trace_lines.outline(by_scene.get(index, []))
    wall = ["minigame rockClimb", "minigame none"]
    if seen != wall + [f"minigame {k}" for kind in after[index] for k in (kind, "none")] + ["complete"]:
        sys.exit(f"FAIL: scene {index}: {seen}")
errors = trace_lines.errors(lines)
if errors:
    sys.exit(f"FAIL: errors were logged: {errors[:3]}")
PY

"$bin" --headless --autoplay --autoplay-miss 1 --seed 1 --data-dir "$tmp/miss" --scene 7 --seconds 22 \
  --trace "$tmp/miss.jsonl" 2>/dev/null || fail "the run that misses exited $?"
python3 - "$tmp/miss.jsonl" <<'PY' || exit 1
import sys, trace_lines
lines = trace_lines.read(sys.argv[1])
runner = [l for l in lines if l["kind"] == "runner"]
events = [l["event"] for l in runner]
if "death" not in events:
    sys.exit(f"FAIL: the runner never died: {events}")
first = events.index("death")
if events[first + 1:first + 2] != ["reset"]:
    sys.exit(f"FAIL: no reset after the death: {events}")
reset = runner[first + 1]
respawn = [0, 0, 14 - 4]  # the wall's RespawnPoint in scene 7
if any(abs(a - b) > 0.05 for a, b in zip(reset["position"], respawn)):
    sys.exit(f"FAIL: reset at {reset['position']}, not at the wall's respawn point {respawn}")
if [l for l in lines if l["kind"] == "scene"][1:]:
    sys.exit("FAIL: a scene was loaded after the start")
if "stop" not in events[first + 2:]:
    sys.exit(f"FAIL: the runner did not come back to the wall after the reset: {events}")
PY
echo ok

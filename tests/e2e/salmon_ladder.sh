#!/usr/bin/env bash
# The salmon ladder end to end, headless. From a fresh data dir the built-in player plays the two
# levels that hold the ladder right after the pipe (scenes 2 and 3): it stops the jump's arrow, each
# hop's and the dismount's in the green, and the trace names the pipe, the ladder, then none, and in
# the end the level's completion. A stop in the red drops the runner: a jump that falls short or a
# missed hop ends on the ground under the ladder, the runner dies and is reset at the spawn point
# just before the ladder (the pipe is passed), in the same scene, and then clears the ladder and the
# rest of the level. Missing every move (--autoplay-miss 1) never gets past the pipe's balance, so
# those two misses are one scripted tap each, in the red while the jump's view (19.1 s) and the
# first hop's view (22.0 s) of level 3 swing.
set -u
bin=$1
tmp=$(mktemp -d)
export PYTHONPATH=$(dirname "${BASH_SOURCE[0]}")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$bin" --headless --autoplay --seed 1 --data-dir "$tmp/data" --scene 2 --seconds 140 --trace "$tmp/clear.jsonl" 2>/dev/null \
  || fail "the autoplayed run exited $?"
python3 - "$tmp/clear.jsonl" <<'PY' || exit 1
import sys, trace_lines
lines = trace_lines.read(sys.argv[1])
by_scene = trace_lines.by_scene(lines)
for index in (2, 3):
    seen, hops = [], 0
    for l in by_scene.get(index, []):
        if l["kind"] == "minigame":
            seen.append("minigame " + l["name"])
        elif l["kind"] == "analytics" and l.get("service") == "progress" and l.get("status") in ("complete", "fail"):
            seen.append(l["status"])
        elif l["kind"] == "runner" and l.get("event") == "death":
            seen.append("death")
        elif l["kind"] == "log" and l["text"] == "hung anim":
            hops += 1
        elif l["kind"] == "log" and l["text"] == "go to original":
            seen.append("dismount")
    # The pipe first, then the ladder to its end, then the rest of the level, and no death.
    if seen[:5] != ["minigame pipe", "minigame none", "minigame salmon", "dismount", "minigame none"] \
            or seen[-1:] != ["complete"] or "death" in seen:
        sys.exit(f"FAIL: scene {index}: {seen}")
    if hops != 3:
        sys.exit(f"FAIL: scene {index}: {hops} hops of the bar, not 3")
errors = trace_lines.errors(lines)
if errors:
    sys.exit(f"FAIL: errors were logged: {errors[:3]}")
PY

for miss in "jump 19.1" "hop 22.0"; do
  set -- $miss
  printf '%s tap 270 480\n' "$2" >"$tmp/$1.script"
  "$bin" --headless --autoplay --seed 1 --data-dir "$tmp/$1" --scene 2 --seconds 90 --script "$tmp/$1.script" \
    --trace "$tmp/$1.jsonl" 2>/dev/null || fail "the run with a missed $1 exited $?"
  python3 - "$tmp/$1.jsonl" "$1" <<'PY' || exit 1
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
move = sys.argv[2]
scenes = [l for l in lines if l["kind"] == "scene"]
first_scene = scenes[1]["t"] if len(scenes) > 1 else float("inf")
in_level = [l for l in lines if l["t"] < first_scene]
runner = [l for l in in_level if l["kind"] == "runner"]
events = [l["event"] for l in runner]
if "death" not in events:
    sys.exit(f"FAIL: missed {move}: the runner never died: {events}")
first = events.index("death")
if events[first + 1:first + 2] != ["reset"]:
    sys.exit(f"FAIL: missed {move}: no reset after the death: {events}")
death, reset = runner[first], runner[first + 1]
if death["position"][1] > 0.5 or not 45 < death["position"][2] < 49:
    sys.exit(f"FAIL: missed {move}: the death was not on the ground under the ladder: {death}")
if any(abs(a - b) > 0.05 for a, b in zip(reset["position"], [0, 0, 42])):
    sys.exit(f"FAIL: missed {move}: reset at {reset['position']}, not at the spawn point before the ladder")
if not any(l["kind"] == "analytics" and l.get("service") == "progress" and l.get("status") == "complete" for l in in_level):
    sys.exit(f"FAIL: missed {move}: the level was not cleared after the reset")
if [l for l in in_level if l["kind"] == "minigame" and l["name"] == "pipe"][1:]:
    sys.exit(f"FAIL: missed {move}: the runner was sent back over the pipe")
PY
done
echo ok

#!/usr/bin/env bash
# The pipe end to end, headless. From a fresh data dir the built-in player, starting at the first
# level that opens with the pipe, clears it and the next, which opens with it too, keeping its
# balance by dragging: the trace names the pipe, then none, then the level's completion. Letting the balance go (--autoplay-miss 1) drops the
# runner into the water: it dies, is reset near the course start (0, 0, -5) and runs again, all in
# the same scene.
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
pipe_levels = {2, 3}
by_scene = trace_lines.by_scene(lines)
for index in sorted(pipe_levels):
    if index not in by_scene:
        sys.exit(f"FAIL: scene {index} was never played; scenes: {sorted(by_scene)}")
    seen = trace_lines.outline(by_scene[index])
    # The pipe first; whatever the level holds after it, no death and the completion.
    if seen[:2] != ["minigame pipe", "minigame none"] or seen[-1:] != ["complete"] or "death" in seen:
        sys.exit(f"FAIL: scene {index}: {seen}")
errors = trace_lines.errors(lines)
if errors:
    sys.exit(f"FAIL: errors were logged: {errors[:3]}")
PY

"$bin" --headless --autoplay --autoplay-miss 1 --seed 1 --data-dir "$tmp/miss" --scene 2 --seconds 26 \
  --trace "$tmp/miss.jsonl" 2>/dev/null || fail "the run that lets go exited $?"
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
death = runner[first]
reset = runner[first + 1]
if death["position"][1] > -1:
    sys.exit(f"FAIL: the death was not a fall: {death}")
if any(abs(a - b) > 0.05 for a, b in zip(reset["position"], [0, 0, -5])):
    sys.exit(f"FAIL: reset at {reset['position']}, not near (0, 0, -5)")
if [l for l in lines if l["kind"] == "scene"][1:]:
    sys.exit("FAIL: a scene was loaded after the start")
after = [l for l in lines if l["t"] > reset["t"]]
if not any(l["kind"] == "log" and l["text"] == "ShearFalse" for l in after):
    sys.exit("FAIL: the run did not go on into the pipe after the reset")
if not any(l["kind"] == "minigame" and l["name"] == "pipe" for l in lines):
    sys.exit("FAIL: the pipe was never named")
PY
echo ok

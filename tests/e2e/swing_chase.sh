#!/usr/bin/env bash
# The swing chase end to end, headless, on the chase course (tests/data/chase) with the game's
# prefabs. From a fresh data dir the built-in player stops the gate's arrow in the green, rides the
# jump up to the first ring, pumps each ring with the slider and lets go when the green vignette
# shows: the trace names swingChase, then none, and at last the level's completion, with no failure.
# Missing every move (--autoplay-miss 1) misses the gate: a defeat, and 2 s later the level reloads
# by itself with the runner at the chase's RespawnPoint, again and again. On a variant of the course whose gate
# cannot be missed, the misses are the rings': the runner drops into the pit, and the pit's floor
# reloads the level with the runner at the RespawnPoint.
set -u
bin=$1
root=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The game's own level data with the chase course as every one of its ten scenes; a second set
# with the gate's every zone a success.
cp -r "$root/levels" "$tmp/levels"
cp "$root/tests/data/chase/scenes/chase_course.json" "$tmp/levels/scenes/"
python3 -c 'import json; print(json.dumps({"scenes": ["scenes/chase_course.json"] * 10}))' > "$tmp/levels/build.json"
cp -r "$tmp/levels" "$tmp/sure-gate"
sed -i 's|"PitFloor": {|"ChaseUI/Gate": {"components": {"WinView": {"speedRange": [2, 2, 2]}}},\n       "PitFloor": {|' \
  "$tmp/sure-gate/scenes/chase_course.json"
grep -q '"speedRange": \[2, 2, 2\]' "$tmp/sure-gate/scenes/chase_course.json" || fail "the sure-gate variant was not made"

respawn=0,0,11  # the chase's RespawnPoint on the course

for scene in 0 1; do
  "$bin" --headless --autoplay --seed 1 --levels "$tmp/levels" --data-dir "$tmp/data-$scene" --scene $scene --seconds 60 \
    --trace "$tmp/clear-$scene.jsonl" 2>/dev/null || fail "the autoplayed run of scene $scene exited $?"
  PYTHONPATH="$root/tests/e2e" python3 - "$tmp/clear-$scene.jsonl" "$scene" <<'PY' || exit 1
import sys, trace_lines
lines = trace_lines.read(sys.argv[1])
index = int(sys.argv[2])
played = trace_lines.by_scene(lines).get(index, [])
events = [l["event"] for l in played if l["kind"] == "runner"]
seen = trace_lines.outline(played)
if seen[:2] != ["minigame swingChase", "minigame none"] or seen[-1:] != ["complete"] or "fail" in seen or \
        any(e in events for e in ("death", "defeat", "ragdoll")):
    sys.exit(f"FAIL: scene {index}: {seen} {events}")
errors = [e for e in trace_lines.errors(lines) if e != "stop Swinging"]
if errors:
    sys.exit(f"FAIL: errors were logged: {errors[:3]}")
PY
done

# Each miss run (in the second scene: a respawn in the first waits on the begin panel): a name, the
# levels and the failure it must show before each reload.
runs=("gate $tmp/levels defeat" "rings $tmp/sure-gate pit")
for run in "${runs[@]}"; do
  read -r name levels failure <<<"$run"
  "$bin" --headless --autoplay --autoplay-miss 1 --seed 1 --levels "$levels" --data-dir "$tmp/miss-$name" --scene 1 --seconds 45 \
    --trace "$tmp/miss-$name.jsonl" 2>/dev/null || fail "the run that misses the $name exited $?"
  python3 - "$tmp/miss-$name.jsonl" "$respawn" "$failure" <<'PY' || exit 1
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
respawn = [float(v) for v in sys.argv[2].split(",")]
failure = sys.argv[3]
scenes = [i for i, l in enumerate(lines) if l["kind"] == "scene"]
if len(scenes) < 3:
    sys.exit(f"FAIL: the level did not reload again and again ({len(scenes)} scene loads)")
if any(l["kind"] == "analytics" and l.get("status") == "complete" for l in lines):
    sys.exit("FAIL: the level was completed with every move missed")
for a, b in zip(scenes, scenes[1:]):
    before = lines[a:b]
    events = [l["event"] for l in before if l["kind"] == "runner"]
    names = [l["name"] for l in before if l["kind"] == "minigame"]
    if "swingChase" not in names:
        sys.exit(f"FAIL: the chase was not entered before a reload: {names}")
    if failure == "defeat":
        if "defeat" not in events or "death" in events:
            sys.exit(f"FAIL: a gate miss did not end in a defeat: {events}")
        defeat = next(l for l in before if l["kind"] == "runner" and l["event"] == "defeat")
        # The miss notice covers the try-again panel: the defeat reloads by itself 2 s later.
        if abs(lines[b]["t"] - defeat["t"] - 2) > 0.1:
            sys.exit(f"FAIL: the reload came {lines[b]['t'] - defeat['t']:.2f} s after the defeat, not 2 s")
    else:
        if "defeat" in events:
            sys.exit(f"FAIL: the gate was missed on the sure-gate course: {events}")
        fails = [l for l in before if l["kind"] == "analytics" and l.get("service") == "progress" and l.get("status") == "fail"]
        if not fails:
            sys.exit("FAIL: a drop into the pit reported no failure")
    if a > scenes[0]:
        respawns = [l for l in before if l["kind"] == "runner" and l["event"] == "respawn"]
        if not respawns or any(abs(x - y) > 0.05 for x, y in zip(respawns[0]["position"], respawn)):
            sys.exit(f"FAIL: after the reload the runner started at {respawns[:1]}, not at the chase's RespawnPoint {respawn}")
PY
done
echo ok

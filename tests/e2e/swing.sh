#!/usr/bin/env bash
# The swing end to end, headless, on the swing course (tests/data/swing) with the game's prefabs. From
# a fresh data dir the built-in player, starting at two of the course's scenes, pumps each ring with the slider and lets go when the green
# vignette shows: the trace names swingJump, then none, and at last the level's completion, with no
# fall. Letting go wrongly (--autoplay-miss 1) drops the
# runner into the pit: it dies and is reset at the swing's RespawnPoint, in the same scene.
set -u
bin=$1
root=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The game's own level data with the swing course as every one of its ten scenes.
cp -r "$root/levels" "$tmp/levels"
cp "$root/tests/data/swing/scenes/swing_course.json" "$tmp/levels/scenes/"
python3 -c 'import json; print(json.dumps({"scenes": ["scenes/swing_course.json"] * 10}))' > "$tmp/levels/build.json"

for scene in 0 1; do
  "$bin" --headless --autoplay --seed 1 --levels "$tmp/levels" --data-dir "$tmp/data$scene" --scene $scene --seconds 45 \
    --trace "$tmp/clear$scene.jsonl" 2>/dev/null || fail "the autoplayed run of scene $scene exited $?"
  python3 - "$tmp/clear$scene.jsonl" "$scene" <<'PY' || exit 1
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
index = int(sys.argv[2])
seen, scene = [], None
for l in lines:
    if l["kind"] == "scene":
        scene = l["index"]
    elif scene != index:
        continue
    elif l["kind"] == "minigame":
        seen.append("minigame " + l["name"])
    elif l["kind"] == "analytics" and l.get("service") == "progress" and l.get("status") in ("complete", "fail"):
        seen.append(l["status"])
    elif l["kind"] == "runner" and l.get("event") == "death":
        seen.append("death")
if seen[:2] != ["minigame swingJump", "minigame none"] or "death" in seen or "fail" in seen or seen[-1:] != ["complete"]:
    sys.exit(f"FAIL: scene {index}: {seen}")
errors = [l["text"] for l in lines if l["kind"] == "log" and l.get("level") == "error" and l["text"] != "stop Swinging"]
if errors:
    sys.exit(f"FAIL: errors were logged: {errors[:3]}")
PY
done

"$bin" --headless --autoplay --autoplay-miss 1 --seed 1 --levels "$tmp/levels" --data-dir "$tmp/miss" --scene 0 --seconds 30 \
  --trace "$tmp/miss.jsonl" 2>/dev/null || fail "the run that lets go wrongly exited $?"
python3 - "$tmp/miss.jsonl" <<'PY' || exit 1
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
runner = [l for l in lines if l["kind"] == "runner"]
events = [l["event"] for l in runner]
if "death" not in events:
    sys.exit(f"FAIL: the runner never fell: {events}")
first = events.index("death")
if events[first + 1:first + 2] != ["reset"]:
    sys.exit(f"FAIL: no reset after the death: {events}")
death, reset = runner[first], runner[first + 1]
if death["position"][1] > -2:
    sys.exit(f"FAIL: the death was not a fall into the pit: {death}")
# The swing lies at z = 10 in this course; its RespawnPoint is 3 m before the first ring.
if any(abs(a - b) > 0.05 for a, b in zip(reset["position"], [0, 0, 7])):
    sys.exit(f"FAIL: reset at {reset['position']}, not at the swing's RespawnPoint (0, 0, 7)")
if [l for l in lines if l["kind"] == "scene"][1:]:
    sys.exit("FAIL: a scene was loaded after the start")
if not any(l["kind"] == "minigame" and l["name"] == "swingJump" for l in lines):
    sys.exit("FAIL: the swing was never named")
PY
echo ok

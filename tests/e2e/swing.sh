#!/usr/bin/env bash
# The swing end to end, headless, on the swing course (tests/data/swing) with the game's prefabs. From
# a fresh data dir the built-in
# player pumps each ring with the slider and lets go when the green vignette shows: the trace names
# swingJump, then none, and at last the level's completion, with no fall. Letting go wrongly
# (--autoplay-miss 1) drops the runner into the pit: it dies and is reset at the swing's
# RespawnPoint, in the same scene, again and again (the rings wait, still, for each new try).
# The same holds in the designed levels with the swing (6 and 8, build indices 5 and 7), where
# other obstacles come before it.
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

# Each run: a name, the levels, the scene and, for the misses, where the swing's RespawnPoint lies.
runs=("course0 $tmp/levels 0 0,0,5" "course1 $tmp/levels 1 0,0,5")
designed=("level6 $root/levels 5 0,0,55" "level8 $root/levels 7 0,0,31")

# For the misses, a copy of the game's levels in which levels 6 and 8 lose the obstacles before the
# swing (a player missing every move would not get past them).
cp -r "$root/levels" "$tmp/swing-first"
python3 - "$tmp/swing-first/scenes" <<'PY' || exit 1
import json, sys
for level, before, controllers in (("level06", ["side_wall", "spider_wall"], ["@SideWall", "@SpiderWall"]),
                                   ("level08", ["rock_wall"], [])):
    path = f"{sys.argv[1]}/{level}.json"
    scene = json.loads("\n".join(l for l in open(path).read().split("\n") if not l.lstrip().startswith("//")))
    gone = [f"prefabs/{name}.json" for name in before]
    scene["objects"] = [o for o in scene["objects"] if o.get("prefab") not in gone]
    for o in scene["objects"]:
        if o.get("prefab") == "prefabs/level_ui.json":
            manager = o["overrides"][""]["components"]["GameManager"]
            manager["MiniGamesInThisLevel"] = [c for c in manager["MiniGamesInThisLevel"]
                                               if c.split("/")[0] not in controllers]
    json.dump(scene, open(path, "w"))
PY
misses=("${runs[@]}" "level6 $tmp/swing-first 5 0,0,55" "level8 $tmp/swing-first 7 0,0,31")

for run in "${runs[@]}" "${designed[@]}"; do
  read -r name levels scene respawn <<<"$run"
  "$bin" --headless --autoplay --seed 1 --levels "$levels" --data-dir "$tmp/data-$name" --scene $scene --seconds 70 \
    --trace "$tmp/clear-$name.jsonl" 2>/dev/null || fail "the autoplayed run of $name exited $?"
  python3 - "$tmp/clear-$name.jsonl" "$scene" <<'PY' || exit 1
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
swing = seen.index("minigame swingJump") if "minigame swingJump" in seen else -1
if swing < 0 or seen[swing + 1:swing + 2] != ["minigame none"] or "death" in seen or "fail" in seen or seen[-1:] != ["complete"]:
    sys.exit(f"FAIL: scene {index}: {seen}")
errors = [l["text"] for l in lines if l["kind"] == "log" and l.get("level") == "error" and l["text"] != "stop Swinging"]
if errors:
    sys.exit(f"FAIL: errors were logged: {errors[:3]}")
PY
done

for run in "${misses[@]}"; do
  read -r name levels scene respawn <<<"$run"
  "$bin" --headless --autoplay --autoplay-miss 1 --seed 1 --levels "$levels" --data-dir "$tmp/miss-$name" --scene $scene --seconds 40 \
    --trace "$tmp/miss-$name.jsonl" 2>/dev/null || fail "the run of $name that lets go wrongly exited $?"
  python3 - "$tmp/miss-$name.jsonl" "$respawn" <<'PY' || exit 1
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
respawn = [float(v) for v in sys.argv[2].split(",")]
runner = [l for l in lines if l["kind"] == "runner"]
events = [l["event"] for l in runner]
deaths = [i for i, e in enumerate(events) if e == "death" and i + 1 < len(events)]  # the last may end the run
if len(deaths) < 2:
    sys.exit(f"FAIL: the runner did not fall again and again: {events}")
for i in deaths:
    death = runner[i]
    if death["position"][1] > -2:
        sys.exit(f"FAIL: the death was not a fall into the pit: {death}")
    if events[i + 1:i + 2] != ["reset"]:
        sys.exit(f"FAIL: no reset after the death: {events}")
    reset = runner[i + 1]
    if any(abs(a - b) > 0.05 for a, b in zip(reset["position"], respawn)):
        sys.exit(f"FAIL: reset at {reset['position']}, not at the swing's RespawnPoint {respawn}")
if [l for l in lines if l["kind"] == "scene"][1:]:
    sys.exit("FAIL: a scene was loaded after the start")
if not any(l["kind"] == "minigame" and l["name"] == "swingJump" for l in lines):
    sys.exit("FAIL: the swing was never named")
PY
done
echo ok

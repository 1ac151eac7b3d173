#!/usr/bin/env bash
# The fast-tapping obstacles end to end, headless, each run from a fresh data dir. The built-in
# player taps its way over the ramp of levels 1 and 2, the board task of levels 3 and 10 and the
# animated ramp of levels 4 and 10. When it stops tapping partway (--autoplay-miss 1): on the ramp
# of level 1 the runner slides back to the ramp's foot and stays in the scene, with no report; at
# the boards the defeat plays and the level restarts two seconds later by itself; on the animated
# ramp the runner drops as a ragdoll and the try-again panel's RETRY restarts the level. Level 10
# opens with the salmon ladder, which a player missing every move never gets past: its misses run
# on a copy of level 10 without the ladder (and, for the ramp, without the boards).
set -u
bin=$1
src=$2
tmp=$(mktemp -d)
export PYTHONPATH=$(dirname "${BASH_SOURCE[0]}")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() {  # name scene seconds [extra arguments]
  local name=$1 scene=$2 seconds=$3
  shift 3
  "$bin" --headless --autoplay --seed 1 --data-dir "$tmp/$name" --scene "$scene" --seconds "$seconds" \
    --trace "$tmp/$name.jsonl" "$@" 2>/dev/null || fail "the $name run exited $?"
}

# Cleared: levels 1 and 2 in one run, 3 and 4 in another, and 10.
run first 0 130
run pipes 2 140
run last 9 75
python3 - "$tmp" <<'PY' || exit 1
import json, sys, trace_lines
tmp = sys.argv[1]
def scenes(name):
    lines = trace_lines.read(f"{tmp}/{name}.jsonl")
    errors = trace_lines.errors(lines)
    if errors:
        sys.exit(f"FAIL: {name}: errors were logged: {errors[:3]}")
    return trace_lines.by_scene(lines)
expected = {
    ("first", 0): ["ramp", "none", "boxJump", "none", "stairClimb", "none"],
    ("first", 1): ["ramp", "none", "spiderWall", "none", "boxJump", "none", "sideWall", "none"],
    ("pipes", 2): ["pipe", "none", "salmon", "none", "broadway", "none", "stairClimb", "none"],
    ("pipes", 3): ["pipe", "none", "salmon", "none", "ramp", "none", "spiderWall", "none"],
    ("last", 9): ["salmon", "none", "broadway", "none", "ramp", "none", "spiderWall", "none"],
}
for (name, index), kinds in expected.items():
    lines = scenes(name).get(index)
    if lines is None:
        sys.exit(f"FAIL: {name}: scene {index} was never played")
    seen = [l["name"] for l in lines if l["kind"] == "minigame"]
    done = [l["status"] for l in lines if l["kind"] == "analytics" and l.get("service") == "progress" and l["status"] != "start"]
    if seen != kinds or done != ["complete"]:
        sys.exit(f"FAIL: {name}: scene {index}: obstacles {seen}, reports {done}")
PY

# Missed on the ramp of level 1: back at its foot (6.5 m), in the same scene, nothing reported.
run rampmiss 0 20 --autoplay-miss 1
python3 - "$tmp/rampmiss.jsonl" <<'PY' || exit 1
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
back = [l for l in lines if l["kind"] == "runner" and l["event"] == "slideback"]
if not back:
    sys.exit(f"FAIL: the runner never slid back: {[l for l in lines if l['kind'] == 'runner']}")
if any(abs(a - b) > 0.01 for a, b in zip(back[0]["position"], [0, 0, 6.5])):
    sys.exit(f"FAIL: put back at {back[0]['position']}, not at the ramp's foot")
if len([l for l in lines if l["kind"] == "scene"]) != 1:
    sys.exit("FAIL: a scene was loaded after the start")
if [l for l in lines if l["kind"] == "analytics" and l.get("status") == "fail"]:
    sys.exit("FAIL: the slide back was reported as a failure")
PY

# The misses of level 10 run on copies without the ladder (and, for the ramp, without the boards).
strip_level10() {  # DIR PREFAB...: a copy of the levels in DIR whose level 10 lacks the sections PREFAB...
  local dir=$1
  shift
  mkdir -p "$dir" && cp -r "$src/levels" "$dir/levels"
  python3 - "$dir/levels/scenes/level10.json" "$@" <<'PY' || exit 1
import json, sys
path, gone = sys.argv[1], [f"prefabs/{name}.json" for name in sys.argv[2:]]
text = "\n".join(l for l in open(path).read().split("\n") if not l.lstrip().startswith("//"))
scene = json.loads(text)
scene["objects"] = [o for o in scene["objects"] if o.get("prefab") not in gone]
controllers = {"prefabs/broadway.json": "@Broadway/Controller", "prefabs/ramp_climb.json": "@RampClimb/Controller"}
for o in scene["objects"]:
    if o.get("prefab") == "prefabs/runner.json":
        o.pop("overrides", None)  # what it bound was the ladder's
    if o.get("prefab") == "prefabs/level_ui.json":
        manager = o["overrides"][""]["components"]["GameManager"]
        manager["MiniGamesInThisLevel"] = [c for p, c in controllers.items() if p not in gone]
json.dump(scene, open(path, "w"))
PY
}
strip_level10 "$tmp/boards" salmon_ladder
strip_level10 "$tmp/ramp" salmon_ladder broadway

# Missed at the boards of level 10: the defeat, then the same level again two seconds later, the
# runner starting at the task's respawn point (28 m).
run boardmiss 9 40 --autoplay-miss 1 --levels "$tmp/boards/levels"
python3 - "$tmp/boardmiss.jsonl" <<'PY' || exit 1
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
defeat = next((l for l in lines if l["kind"] == "runner" and l["event"] == "defeat"), None)
if defeat is None:
    sys.exit("FAIL: no defeat at the boards")
reload = next((l for l in lines if l["kind"] == "scene" and l["t"] > defeat["t"]), None)
if reload is None or reload["index"] != 9 or abs(reload["t"] - defeat["t"] - 2) > 0.1:
    sys.exit(f"FAIL: no reload of level 10 two seconds after the defeat: {defeat}, {reload}")
respawn = next((l for l in lines if l["kind"] == "runner" and l["event"] == "respawn"), None)
if respawn is None or respawn["position"] != [0.0, 0.0, 28.0]:
    sys.exit(f"FAIL: the restart did not begin at the task's respawn point: {respawn}")
if [l for l in lines if l["kind"] == "runner" and l["event"] == "ragdoll"]:
    sys.exit("FAIL: the board task dropped the runner as a ragdoll")
PY

# Missed on the animated ramp (at 52 m).
run climbmiss 9 50 --autoplay-miss 1 --levels "$tmp/ramp/levels"
python3 - "$tmp/climbmiss.jsonl" <<'PY' || exit 1
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
ragdoll = next((l for l in lines if l["kind"] == "runner" and l["event"] == "ragdoll"), None)
if ragdoll is None:
    sys.exit("FAIL: the runner did not drop on the animated ramp")
if ragdoll["position"][1] <= 0.1:
    sys.exit(f"FAIL: the drop was not on the slope: {ragdoll}")
reload = next((l for l in lines if l["kind"] == "scene" and l["t"] > ragdoll["t"]), None)
if reload is None or reload["index"] != 9:
    sys.exit("FAIL: RETRY did not restart level 10")
if reload["t"] - ragdoll["t"] < 0.6:
    sys.exit("FAIL: the level restarted before the player could have seen the try-again panel")
respawn = next((l for l in lines if l["kind"] == "runner" and l["event"] == "respawn"), None)
if respawn is None or respawn["position"] != [0.0, 0.0, 50.0]:
    sys.exit(f"FAIL: the restart did not begin at the ramp's respawn point: {respawn}")
PY
echo ok

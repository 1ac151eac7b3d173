#!/usr/bin/env bash
# The timing gates and the four timed-button obstacles, headless, each run from a fresh data dir:
# the built-in player clears every designed level that holds them; missing every move, it fails
# each obstacle by a ragdoll fall, taps RETRY, and the reloaded level restarts the run at that
# obstacle's respawn point (4 m before its start volume). Levels 1 and 2 open with the tapping ramp,
# which a player missing every move never gets past, so the spider wall (first only in level 2) is
# missed in a copy of level 2 without the ramp, the wall at 12 m like the other first obstacles.
set -u
bin=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

run() {  # run NAME SCENE MISS [more arguments]: a headless autoplayed run of scene SCENE
  local name=$1 scene=$2 miss=$3
  shift 3
  "$bin" --headless --autoplay --autoplay-miss "$miss" --seed 1 --scene "$scene" --data-dir "$tmp/$name" --seconds 100 \
    --trace "$tmp/$name.jsonl" "$@" 2>/dev/null || fail "$name: the run exited $?"
}

cp -r "$src/levels" "$tmp/levels"
python3 - "$tmp/levels/scenes/level02.json" <<'PY' || exit 1
import json, sys
path = sys.argv[1]
scene = json.loads("\n".join(l for l in open(path).read().split("\n") if not l.lstrip().startswith("//")))
scene["objects"] = [o for o in scene["objects"] if o.get("prefab") != "prefabs/ramp.json"]
for o in scene["objects"]:
    if o.get("prefab") == "prefabs/spider_wall.json":
        o["position"] = [0, 0, 12]
    if o.get("prefab") == "prefabs/runner.json":
        o.pop("overrides", None)  # what it bound was the ramp's
json.dump(scene, open(path, "w"))
PY

# Cleared: the levels and the obstacles each holds, in course order.
for level in "0 ramp boxJump stairClimb" "1 ramp spiderWall boxJump sideWall" "4 stairClimb sideWall boxJump" "5 sideWall spiderWall swingJump boxJump" "6 boxJump stairClimb swingChase sideWall"; do
  set -- $level
  scene=$1
  shift
  run "clear$scene" "$scene" 0
  trace="$tmp/clear$scene.jsonl"
  seen=$(grep -o '"kind":"minigame","name":"[a-zA-Z]*"' "$trace" | sed 's/.*"name":"//; s/"//' | grep -v none \
    | head -n $# | tr '\n' ' ')
  [ "$seen" = "$* " ] || fail "scene $scene: obstacles $seen, not $*"
  if grep -q '"event":"LevelFail"' "$trace"; then fail "scene $scene: a failure at miss rate 0"; fi
  grep -q "\"name\":\"Level1$((scene + 1))\",\"service\":\"progress\",\"status\":\"complete\"" "$trace" \
    || fail "scene $scene was not cleared"
  if grep -q '"level":"error"' "$trace"; then fail "scene $scene: errors: $(grep '"level":"error"' "$trace" | head -3)"; fi
done

# Missed: each kind where it is the level's first obstacle.
for level in "6 boxJump" "1 spiderWall" "4 stairClimb" "5 sideWall"; do
  set -- $level
  if [ "$2" = spiderWall ]; then run "miss$1" "$1" 1 --levels "$tmp/levels"; else run "miss$1" "$1" 1; fi
  trace="$tmp/miss$1.jsonl"
  first_fall=$(grep -n '"event":"ragdoll"' "$trace" | head -1 | cut -d: -f1)
  [ -n "$first_fall" ] || fail "$2: no ragdoll fall"
  head -n "$first_fall" "$trace" | grep -q "\"kind\":\"minigame\",\"name\":\"$2\"" || fail "$2: the fall came before the obstacle"
  tail -n +"$first_fall" "$trace" | grep -q '"event":"LevelFail"' || fail "$2: the failure was not reported"
  reload=$(grep -n "\"kind\":\"scene\",\"index\":$1," "$trace" | sed -n 2p | cut -d: -f1)
  [ -n "$reload" ] && [ "$reload" -gt "$first_fall" ] || fail "$2: the level was not reloaded after the fall (RETRY)"
  respawn=$(tail -n +"$reload" "$trace" | grep -m1 '"event":"respawn"')
  echo "$respawn" | grep -Eq '"position":\[-?0(\.[0-9]+)?,-?0(\.[0-9]+)?,(7\.9[0-9]*|8(\.0[0-9]*)?)\]' \
    || fail "$2: no respawn at its respawn point (0, 0, 8): $respawn"
done
echo ok

#!/usr/bin/env bash
# The timing gates and the four timed-button obstacles, headless, each run from a fresh data dir:
# the built-in player clears every designed level that holds them; missing every move, it fails
# each obstacle by a ragdoll fall, taps RETRY, and the reloaded level restarts the run at that
# obstacle's respawn point (4 m before its start volume, which every level places at 12 m).
set -u
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

run() {  # run NAME SCENE MISS: a headless autoplayed run of scene SCENE
  "$bin" --headless --autoplay --autoplay-miss "$3" --seed 1 --scene "$2" --data-dir "$tmp/$1" --seconds 40 \
    --trace "$tmp/$1.jsonl" 2>/dev/null || fail "$1: the run exited $?"
}

# Cleared: the levels and the obstacles each holds, in course order.
for level in "0 boxJump" "1 spiderWall boxJump" "4 stairClimb sideWall" "5 sideWall spiderWall" "6 boxJump stairClimb"; do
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
  run "miss$1" "$1" 1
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

#!/usr/bin/env bash
# The level checker: the game's own levels/ are clean (exit 0); a broken copy of them in the temp
# folder is not (exit 3), and every fault is named with its file and place: a dangling reference in
# two scenes (the loader's errors of every scene, not only the first), a course whose ground stops
# short of the finish, a rock wall without its respawn point, a swing chase whose trigger starts no
# state of the runner's controller, sounds the sound library does not have, and, where the build has the
# timing-arrow view, a view whose zones leave the bottom of the swing uncovered.
set -u
bin=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; [ -f "$tmp/out.txt" ] && cat "$tmp/out.txt"; exit 1; }

"$bin" --check-levels "$src/levels" >"$tmp/out.txt" 2>"$tmp/summary.txt" || fail "levels/ are not clean (exit $?)"
[ -s "$tmp/out.txt" ] && fail "levels/ reported problems"
grep -q " 0 problems" "$tmp/summary.txt" || fail "no clean summary: $(cat "$tmp/summary.txt")"

levels=$tmp/levels
cp -r "$src/levels" "$levels"
# Dangling references in the first and the fourth scene.
sed -i 's/"CameraMovement": {"Player": "@Runner"}/"CameraMovement": {"Player": "@Runnr"}/' \
  "$levels/scenes/level01.json" "$levels/scenes/level04.json"
# A scene of its own for the faults of sections that today's levels may not hold.
has_winview=0
[ -f "$src/game/minigames/WinView.h" ] && has_winview=1
gate=
[ $has_winview = 1 ] && gate=',
  {"name": "Gate", "children": [{"name": "Arrow", "rotation": [0, 0, -44]}],
   "components": [{"type": "WinView", "arrowContainer": "@Gate/Arrow", "speedRange": [1, 2],
                   "angleRanges": [{"startRot": [0, 0, 44], "angleDiff": 20}, {"angleDiff": 24}]}]}'
# A course whose ground ends at 12.5 m, with its finish at 30 m.
cat >"$levels/scenes/broken_course.json" <<'JSON'
{"objects": [
  {"prefab": "prefabs/runner.json"},
  {"prefab": "prefabs/ground.json", "position": [0, -0.5, 0], "scale": [6, 1, 25]},
  {"prefab": "prefabs/finish.json", "position": [0, 0, 30]}
]}
JSON
cat >"$levels/scenes/broken_sections.json" <<JSON
{"objects": [
  {"name": "RockWall", "components": [{"type": "RockClimbGameManager", "EndPosition": "@RockWall"}]}$gate
]}
JSON
# A swing chase whose trigger starts nothing in the runner's controller.
cat >"$levels/scenes/broken_chase.json" <<'JSON'
{"objects": [
  {"prefab": "prefabs/runner.json"},
  {"prefab": "prefabs/swing_chase.json",
   "overrides": {"Controller": {"components": {"SwingChaseGameManager": {"AnimatorTriggerName": "noSuchJump"}}}}}
]}
JSON
# Sounds that the library does not have: a tap series in level 2, a music loop in level 6.
sed -i 's|"call": "SoundPlayer.PlayRising", "arg": "tap"|"call": "SoundPlayer.PlayRising", "arg": "tapp"|' "$levels/scenes/level02.json"
sed -i 's|"music": "music_night"|"music": "music_nite"|' "$levels/scenes/level06.json"
sed -i 's|"scenes/level10.json"|"scenes/level10.json", "scenes/broken_course.json", "scenes/broken_sections.json", "scenes/broken_chase.json"|' "$levels/build.json"

"$bin" --check-levels "$levels" >"$tmp/out.txt" 2>"$tmp/summary.txt"
code=$?
[ $code = 3 ] || fail "a broken copy exited $code, not 3"
expect() {
  grep -qF -- "$1" "$tmp/out.txt" || fail "the output does not name: $1"
}
expect "$levels/scenes/level01.json: objects[2].overrides.components.CameraMovement.Player: no object at \"Runnr\""
expect "$levels/scenes/level04.json: objects[2].overrides.components.CameraMovement.Player: no object at \"Runnr\""
grep -F "$levels/scenes/level01.json" "$tmp/out.txt" | grep -qv "no object at" &&
  fail "a scene that failed to load was checked further"
grep -F "$levels/scenes/broken_course.json: Finish" "$tmp/out.txt" |
  grep -qF "no ground under the runner's path from z = 12.75 to z = 30.00" || fail "the gap before the finish is not named"
expect "$levels/scenes/broken_sections.json: RockWall: RockClimbGameManager.RespawnPoint: no respawn point set"
if [ $has_winview = 1 ]; then
  expect "$levels/scenes/broken_sections.json: Gate: WinView.angleRanges: the zones end at 0.00 degrees but the arrow swings down to -44.00"
fi

expect "$levels/scenes/broken_chase.json: SwingChase/Controller: SwingChaseGameManager.AnimatorTriggerName: the runner's controller has no trigger \"noSuchJump\" that starts a state"

expect "$levels/scenes/level02.json: Ramp/RampUI/TapPanel/TapLayout/TapButton: Button.onClick: no sound \"tapp\" in sounds/sounds.json"
expect "$levels/scenes/level06.json: UI/Music: SoundPlayer.music: no sound \"music_nite\" in sounds/sounds.json"

echo "ok"

#!/usr/bin/env bash
# The level checker: the game's own levels/ are clean (exit 0); a broken copy of them in the temp
# folder is not (exit 3), and every fault is named with its file and place: a dangling reference in
# two scenes (the loader's errors of every scene, not only the first), a course whose ground stops
# short of the finish, a rock wall without its respawn point, a swing chase whose trigger starts no
# state of the runner's controller, where the build has the timing-arrow view, a view whose zones
# leave the bottom of the swing uncovered, an animation controller the game would refuse, the table
# of copies of designed levels with one fault each (`faults`), sounds the sound library does not have, and a build shorter than ten scenes.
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
# An animation controller other than the runner's that the game would refuse to read.
sed 's/"clip": "rock"/"clip": "roll"/' "$src/levels/anim/button_pulse.json" >"$levels/anim/broken_pulse.json"
cat >"$levels/scenes/broken_anim.json" <<'JSON'
{"objects": [{"name": "Gate", "children": [{"name": "Pulse", "components": [{"type": "Animator", "controller": "anim/broken_pulse.json"}]}]}]}
JSON
extra='"scenes/broken_course.json", "scenes/broken_sections.json", "scenes/broken_chase.json", "scenes/broken_anim.json"'

# Copies of the designed levels with one fault each: the row's name (the copy is scenes/NAME.json),
# the level it copies (LEVEL:PREFAB: the edit breaks a copy of that prefab, placed by the copy of
# the level instead), the sed expression that breaks it, and the line the checker must print for
# it (a part of a line of that file). Each is a fault that the game would refuse, or that leaves it stuck.
faults=(
  "unset_player_ref|level01|s/\"PlayerRef\": \"@Runner\", //|UI: GameManager.PlayerRef: not set (the component needs it)"
  "unset_player_animator|level01|s/, \"playerAnimator\": \"@Runner\"//|UI: GameManager.playerAnimator: not set (the component needs it)"
  "unset_tap_panel|level01|s#, \"FastTapMiniGamePanel\": \"@Ramp/RampUI/TapPanel\"##|Runner: CharacterMovement.FastTapMiniGamePanel: not set, and the scene has the tapping ramp"
  "unset_box_controls|level01:box_jump|s#\"ControlsUI\": \"[^\"]*\"#\"ControlsUI\": null#|BoxJump/Controller: BoxJumpGameManager.ControlsUI: not set (the component needs it)"
  "unset_box_button|level01:box_jump|s#\"ValidJump_Button\": \"[^\"]*\"#\"ValidJump_Button\": null#|BoxJump/Controller: BoxJumpGameManager.ValidJump_Button: not set (the component needs it)"
  "unset_box_timer|level01:box_jump|s#\"TimerImageRef\": \"[^\"]*\"#\"TimerImageRef\": null#|BoxJump/Controller: BoxJumpGameManager.TimerImageRef: not set (the component needs it)"
  "unset_stair_controls|level01:stair_climb|s#\"ControlsUI\": \"[^\"]*\"#\"ControlsUI\": null#|StairClimb/Controller: StairClimbGameManager.ControlsUI: not set (the component needs it)"
  "unset_stair_left|level01:stair_climb|s#\"ValidLeftButton\": \"[^\"]*\"#\"ValidLeftButton\": null#|StairClimb/Controller: StairClimbGameManager.ValidLeftButton: not set (the component needs it)"
  "unset_stair_right|level01:stair_climb|s#\"ValidRightButton\": \"[^\"]*\"#\"ValidRightButton\": null#|StairClimb/Controller: StairClimbGameManager.ValidRightButton: not set (the component needs it)"
  "unset_stair_left_timer|level01:stair_climb|s#\"LeftButtonTimerImage\": \"[^\"]*\"#\"LeftButtonTimerImage\": null#|StairClimb/Controller: StairClimbGameManager.LeftButtonTimerImage: not set (the component needs it)"
  "unset_stair_right_timer|level01:stair_climb|s#\"RightButtonTimerImage\": \"[^\"]*\"#\"RightButtonTimerImage\": null#|StairClimb/Controller: StairClimbGameManager.RightButtonTimerImage: not set (the component needs it)"
  "empty_begin_click|level01|s/\"GameplayPanel\": {\"components\": {\"SetLevelSlider\"/\"BeginPanel\": {\"components\": {\"Button\": {\"onClick\": []}}}, &/|UI/BeginPanel: Button.onClick: no button of the begin panel calls GameManager.StartGame: the run never starts"
  "bare_finish|level01|/\"prefabs\/finish.json\"/,/GameManager.OnLevelComplete/c\\    {\"prefab\": \"prefabs/finish.json\", \"position\": [0, 0, 185]},|Finish/FinishLine: WinFX.winPanel: not set (the component needs it)"
  "bare_finish_calls|level01|/\"prefabs\/finish.json\"/,/GameManager.OnLevelComplete/c\\    {\"prefab\": \"prefabs/finish.json\", \"position\": [0, 0, 185]},|Finish/FinishLine: WinFX.MethodsToInvoke: calls no CharacterMovement.DoWin: the runner runs on past the finish"
  "solid_runner_box|level01|s/\"CharacterMovement\": {\"perfectUIPanel\"/\"BoxCollider\": {\"isTrigger\": false}, &/|Runner: Collider.isTrigger: 2 solid colliders on the runner's body (CapsuleCollider on Runner, BoxCollider on Runner)"
  "endless_window|level01|s/\"JumpTimerReductionMultipler\": 1.1/\"JumpTimerReductionMultipler\": 0/|BoxJump/Controller: BoxJumpGameManager.JumpTimerReductionMultipler: is 0: a button's timer never empties"
  "gate_off_swing|level01|0,/\"startRot\": \[0, 0, 44\]/s//\"startRot\": [0, 0, 60]/|BoxJump/Canvas/Gate: WinView.angleRanges: startRot.z of the first zone is 60.00 but the arrow swings up to 44.00"
  "zone_without_fill|level01|0,/\"fillAmount\": 0.11111/s//\"fillAmount\": 0/|BoxJump/Canvas/Gate/Dial/ZoneGood: Image: a zone of the timing-arrow dial shows nothing: its fill amount is 0"
  "far_away_section|level01|s/\"position\": \[0, 0, 110\]/\"position\": [0, 0, 3e38]/|.position: the position [0, 0, 3e+38] lies beyond the course's scale (each axis within +-100000)"
  "key_twice|level01|0,/\"JumpTimerReductionMultipler\": 1.1/s//&, \"JumpTimerReductionMultipler\": 0.1/|.overrides.Controller.components.BoxJumpGameManager: the key \"JumpTimerReductionMultipler\" is given twice in one object"
  "unset_bar_player|level03|s/\"Bar\": {\"components\": {\"Bar\": {\"player\": \"@Runner\"}}},//|Ladder/Bar: Bar.player: not set (the component needs it)"
  "endless_splash|level01|s/\"GameplayPanel\": {\"components\": {\"SetLevelSlider\"/\"Splash\": {\"components\": {\"SplashScreenManager\": {\"lerpSpeed\": 0}}}, &/|UI/Splash: SplashScreenManager.lerpSpeed: is 0: the loading bar never fills"
  "unset_rock_body|level05|s/\"PlayerRigidBodyRef\": \"@Runner\", //|RockWall/Controller: RockClimbGameManager.PlayerRigidBodyRef: not set (the component needs it)"
  "unset_swing_runner|level06|s/{\"SwingGameManager\": {\"PlayerRef\": \"@Runner\"}}/{\"SwingGameManager\": {}}/|SwingGameManager.PlayerRef: not set (the component needs it)"
  "still_rock_jump|level05|s/\"RockClimbGameManager\": {/&\"JumpSpeed\": 0, /|RockWall/Controller: RockClimbGameManager.JumpSpeed: is 0: a jump to a hold never arrives"
  "shifted_hold|level05:rock_wall|/\"name\": \"Hold2\"/,/\"name\": \"Marker\"/{/\"name\": \"ReachIndicator\"/,+1d}|RockWall/Hold2: child 0 is \"Marker\", not the hold's ReachIndicator"
  "unknown_tap_sound|level02|s/\"call\": \"SoundPlayer.PlayRising\", \"arg\": \"tap\"/\"call\": \"SoundPlayer.PlayRising\", \"arg\": \"tapp\"/|Ramp/RampUI/TapPanel/TapLayout/TapButton: Button.onClick: no sound \"tapp\" in sounds/sounds.json"
  "unknown_music|level06|s/\"music\": \"music_night\"/\"music\": \"music_nite\"/|UI/Music: SoundPlayer.music: no sound \"music_nite\" in sounds/sounds.json"
)
for row in "${faults[@]}"; do
  IFS='|' read -r name from edit line <<<"$row"
  scene=${from%%:*} prefab=${from#*:}
  if [ "$prefab" = "$from" ]; then
    edited=scenes/$scene.json
    sed "$edit" "$src/levels/$edited" >"$levels/scenes/$name.json" || fail "$name: sed failed"
  else
    # The edit breaks a copy of the prefab, which a copy of the scene places instead.
    edited=prefabs/$prefab.json
    sed "$edit" "$src/levels/$edited" >"$levels/prefabs/$name.json" || fail "$name: sed failed"
    sed "s#\"$edited\"#\"prefabs/$name.json\"#" "$src/levels/scenes/$scene.json" >"$levels/scenes/$name.json"
  fi
  cmp -s "$src/levels/$edited" "$levels/${edited%%/*}/$name.json" && fail "$name: the edit changed nothing"
  extra="$extra, \"scenes/$name.json\""
done
sed -i "s|\"scenes/level10.json\"|\"scenes/level10.json\", $extra|" "$levels/build.json"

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
expect "$levels/scenes/broken_anim.json: the game refuses to enter the scene: the animator of \"Gate/Pulse\" has no controller: $levels/anim/broken_pulse.json: states[0].clip: no clip named \"roll\""
for row in "${faults[@]}"; do
  IFS='|' read -r name from edit line <<<"$row"
  grep -F "$levels/scenes/$name.json: " "$tmp/out.txt" | grep -qF -- "$line" || fail "$name: the output does not name: $line"
done
# The faults stay in their copies: the designed levels beside them report nothing.
for n in 02 03 05 06 07 08 09 10; do
  grep -qF "$levels/scenes/level$n.json: " "$tmp/out.txt" && fail "level$n.json reported a problem"
done

# A build shorter than the designed chain of ten.
short=$tmp/short
cp -r "$src/levels" "$short"
echo '{"scenes": ["scenes/level01.json", "scenes/level02.json"]}' >"$short/build.json"
"$bin" --check-levels "$short" >"$tmp/out.txt" 2>/dev/null
code=$?
[ $code = 3 ] || fail "a build of two scenes exited $code, not 3"
expect "$short/build.json: scenes: the build lists 2 scenes; the game is designed for 10"


echo "ok"

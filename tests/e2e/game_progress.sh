#!/usr/bin/env bash
# The game end to end, headless: the first level's splash, a scripted start, the run to the finish,
# the win panel's next button (LoadRandomLevel) moving to build index 1 and saving "lastLevel";
# a restart of the program on the same data dir resuming there and reporting that level's start;
# analytics always progress first, then attribution.
set -u
bin=$1
root=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# The game's levels with a first level that is a plain run to the finish, so that a short script
# plays it through (the designed first level holds an obstacle).
cp -r "$root/levels" "$tmp/levels"
cat >"$tmp/levels/scenes/level01.json" <<'LEVEL'
{
  "objects": [
    {"prefab": "prefabs/analytics.json"},
    {"prefab": "prefabs/runner.json"},
    {"prefab": "prefabs/camera_rig.json", "overrides": {"": {"components": {"CameraMovement": {"Player": "@Runner"}}}}},
    {"prefab": "prefabs/ground.json", "position": [0, -0.5, 20.0], "scale": [6, 1, 50]},
    {"name": "Start", "position": [0, 0, 0]},
    {"prefab": "prefabs/finish.json", "position": [0, 0, 30],
     "overrides": {"FinishLine": {"components": {"WinFX": {"winPanel": "@UI/WinPanel", "gameplayPanel": "@UI/GameplayPanel",
       "MethodsToInvoke": [{"target": "@Runner", "call": "CharacterMovement.DoWin"},
                           {"target": "@CameraRig", "call": "CameraMovement.EnableEndCameraMovement"},
                           {"target": "@UI", "call": "GameManager.OnLevelComplete"}]}}}}},
    {"prefab": "prefabs/level_ui.json",
     "overrides": {
       "": {"components": {"GameManager": {"PlayerRef": "@Runner", "playerAnimator": "@Runner"}}},
       "GameplayPanel": {"components": {"SetLevelSlider": {"initialPos": "@Start", "playerPos": "@Runner", "finalPos": "@Finish"}}}
     }}
  ]
}
LEVEL

cat >"$tmp/play.txt" <<'SCRIPT'
# the splash fills for 10 s, then the begin panel takes a tap
10.6 tap @BeginPanel
# the first course is 30 m at 5 m/s; the win panel's next button
19 tap @NextButton
SCRIPT

"$bin" --levels "$tmp/levels" --headless --seed 3 --data-dir "$tmp/data" --script "$tmp/play.txt" --seconds 20 --trace "$tmp/first.jsonl" 2>/dev/null \
  || fail "the first run exited $?"
grep -q '"kind":"scene","index":1' "$tmp/first.jsonl" || fail "the next level was not loaded: $(cat "$tmp/first.jsonl")"
grep -q '"kind":"settings","key":"lastLevel","value":1' "$tmp/first.jsonl" || fail "lastLevel was not written"
grep -q '"lastLevel":1' "$tmp/data/settings.json" || fail "settings.json lacks lastLevel: $(cat "$tmp/data/settings.json")"

# The analytics lines in order: start, complete, start of the next scene, each progress then attribution.
sequence=$(grep '"kind":"analytics"' "$tmp/first.jsonl" \
  | sed -E 's/.*"(event|name)":"([^"]*)".*"service":"([a-z]*)".*/\3:\2/' | tr '\n' ' ')
expected="progress:Level1 attribution:LevelStart progress:Level11 attribution:LevelComplete progress:Level1 attribution:LevelStart "
[ "$sequence" = "$expected" ] || fail "analytics order was: $sequence"

# The same seed and script give the same trace.
"$bin" --levels "$tmp/levels" --headless --seed 3 --data-dir "$tmp/again" --script "$tmp/play.txt" --seconds 20 --trace "$tmp/again.jsonl" 2>/dev/null \
  || fail "the repeated run exited $?"
cmp -s "$tmp/first.jsonl" "$tmp/again.jsonl" || fail "two runs with the same seed and script differ: $(diff "$tmp/first.jsonl" "$tmp/again.jsonl" | head -5)"

# A new process on the same data dir resumes at the saved level and reports its start (with the
# number of the level the app was opened at: Level2).
"$bin" --levels "$tmp/levels" --headless --seed 3 --data-dir "$tmp/data" --seconds 1 --trace "$tmp/second.jsonl" 2>/dev/null || fail "the restart exited $?"
grep -q '"kind":"scene","index":1' "$tmp/second.jsonl" || fail "the restart did not resume at scene 1: $(cat "$tmp/second.jsonl")"
tail_start=$(grep -A2 '"kind":"scene","index":1' "$tmp/second.jsonl" | grep '"kind":"analytics"' | head -1)
echo "$tail_start" | grep -q '"name":"Level2","service":"progress","status":"start"' || fail "no start report for the resumed level: $tail_start"

# A saved level that is not a scene of the build starts at the first scene and says so.
printf '{"lastLevel": 42}' >"$tmp/data/settings.json"
"$bin" --levels "$tmp/levels" --headless --data-dir "$tmp/data" --seconds 1 --trace "$tmp/third.jsonl" 2>/dev/null || fail "the damaged-level run exited $?"
grep -q 'the saved level 42 is not a scene of this build' "$tmp/third.jsonl" || fail "no log line for the bad saved level"
if grep -q '"kind":"scene","index":[1-9]' "$tmp/third.jsonl"; then fail "a bad saved level loaded another scene"; fi
echo ok

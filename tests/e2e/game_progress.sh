#!/usr/bin/env bash
# The game end to end, headless: the first level's splash, a scripted start, the run over the ramp
# (tapped up) to the finish,
# the win panel's next button (LoadRandomLevel) moving to build index 1 and saving "lastLevel";
# a restart of the program on the same data dir resuming there and reporting that level's start;
# analytics always progress first, then attribution.
set -u
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat >"$tmp/play.txt" <<'SCRIPT'
# the splash fills for 10 s, then the begin panel takes a tap
10.6 tap @BeginPanel
SCRIPT
# the first course opens with the ramp at 6 m, climbed by tapping ten times a second
awk 'BEGIN { for (i = 0; i < 36; i++) printf "%.1f tap @TapButton\n", 12.4 + i / 10 }' >>"$tmp/play.txt"
# over the ramp and on to the finish at 36 m; the win panel's next button
echo "21.5 tap @NextButton" >>"$tmp/play.txt"

"$bin" --headless --seed 3 --data-dir "$tmp/data" --script "$tmp/play.txt" --seconds 22.5 --trace "$tmp/first.jsonl" 2>/dev/null \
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
"$bin" --headless --seed 3 --data-dir "$tmp/again" --script "$tmp/play.txt" --seconds 22.5 --trace "$tmp/again.jsonl" 2>/dev/null \
  || fail "the repeated run exited $?"
cmp -s "$tmp/first.jsonl" "$tmp/again.jsonl" || fail "two runs with the same seed and script differ: $(diff "$tmp/first.jsonl" "$tmp/again.jsonl" | head -5)"

# A new process on the same data dir resumes at the saved level and reports its start (with the
# number of the level the app was opened at: Level2).
"$bin" --headless --seed 3 --data-dir "$tmp/data" --seconds 1 --trace "$tmp/second.jsonl" 2>/dev/null || fail "the restart exited $?"
grep -q '"kind":"scene","index":1' "$tmp/second.jsonl" || fail "the restart did not resume at scene 1: $(cat "$tmp/second.jsonl")"
tail_start=$(grep -A2 '"kind":"scene","index":1' "$tmp/second.jsonl" | grep '"kind":"analytics"' | head -1)
echo "$tail_start" | grep -q '"name":"Level2","service":"progress","status":"start"' || fail "no start report for the resumed level: $tail_start"

# A saved level that is not a scene of the build starts at the first scene and says so.
printf '{"lastLevel": 42}' >"$tmp/data/settings.json"
"$bin" --headless --data-dir "$tmp/data" --seconds 1 --trace "$tmp/third.jsonl" 2>/dev/null || fail "the damaged-level run exited $?"
grep -q 'the saved level 42 is not a scene of this build' "$tmp/third.jsonl" || fail "no log line for the bad saved level"
if grep -q '"kind":"scene","index":[1-9]' "$tmp/third.jsonl"; then fail "a bad saved level loaded another scene"; fi
echo ok

#!/usr/bin/env bash
# Bad input of every kind, one row each: level data, scripts, settings and the outbox, each with the
# exit code and the message it must give. None may crash, hang, flood the log or lock the player out.
# Each row gets a fresh copy of the game's levels ($lv) and an empty data dir ($dd), changed by its
# set-up, then runs the game headless for half a second.
# Usage: bad_input.sh <path-to-dashcourse> <source-dir>
set -u
game="$1"
source_dir="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# In-place edit of a level file: replace the first match of a literal text with a Python expression's
# value (so that huge replacements need no huge command line).
edit_expr() {  # <file> <old> <python expression>
  python3 - "$1" "$2" "$3" <<'PY'
import os, sys
path, old, new = sys.argv[1:]
text = open(path).read()
assert old in text, f"{old!r} not in {path}"
open(path, "w").write(text.replace(old, str(eval(new)), 1))
PY
}
edit() {  # <file> <old> <new>
  NEW="$3" edit_expr "$1" "$2" 'os.environ["NEW"]'
}
long_word() { python3 -c "print('x' * 1000000)"; }
# Set-ups too long for a row.
deep_objects() { python3 -c "print('{\"a\":' * 100000 + '}' * 100000)" >"$lv/$l1"; }
deep_lists() { edit_expr "$lv/$l1" '[0, 0, 30]' "'[' * 200000 + ']' * 200000"; }
start_line() {  # <extra start-line keys>
  printf '{"replay": 2, "seed": 1, "levels": "", "screen": [540, 960]%s}\n' "$1"
}
deep_replay() { python3 -c "print('{\"replay\": ' + '[' * 400000 + ']' * 400000 + ', \"screen\": [540, 960]}')" >"$w/rec"; }
endless_replay() { { start_line ''; yes '[0]' | head -n 5184001; } >"$w/rec"; }
crowded_replay() { start_line ", \"settings\": {$(python3 -c "print(', '.join(f'\"k{i}\": 1' for i in range(300)))")}" >"$w/rec"; }
foreign_replay() {  # <characters of the recording's "levels">
  { python3 -c "import json; print(json.dumps({'replay': 2, 'seed': 1, 'levels': 'x' * $1, 'screen': [540, 960]}))"
    echo '[0.016]'; } >"$w/rec"
}
huge_layer() { edit_expr "$lv/$l1" '"name": "Start",' "'\"name\": \"Start\", \"layer\": \"' + 'x' * 1000000 + '\",'"; }

l1=scenes/level01.json
# name | set-up (run with $lv, $dd, $w set) | extra arguments | exit | message (grep -E)
rows=(
  "number beyond a double|edit \$lv/$l1 '[0, 0, 30]' '[0, 0, 1e999]'||3|level01.json: line 18, column [0-9]+: number overflow parsing '1e999'"
  "number beyond a double, later scene, progress saved|edit \$lv/scenes/level02.json '[0, 0, 0]' '[0, 0, -1e400]'; echo '{\"lastLevel\": 1}' >\$dd/settings.json||0|level02.json: line [0-9]+, column [0-9]+: number overflow.*scene 1 is not entered; staying in scene 0"
  "parse error keeps its reason|edit \$lv/$l1 '\"objects\": [' '\"objects\": [,'||3|level01.json: line 4, column 15: syntax error while parsing value - unexpected ','"
  "objects nested too deep|deep_objects||3|level01.json: line 1, column 321: nested deeper than 64 levels"
  "lists nested too deep|deep_lists||3|level01.json: line 18, column [0-9]+: nested deeper than 64 levels"
  "particle count near 2^31|edit \$lv/prefabs/confetti.json '\"burstCount\": 80' '\"burstCount\": 2147483000'||3|confetti.json: components\[0\].burstCount: the value 2.14748e\+09 is outside the range 0 to 10000"
  "speed beyond a float|edit \$lv/prefabs/runner.json '\"moveSpeed\": 1' '\"moveSpeed\": 1e39'||3|runner.json: components\[5\].moveSpeed: the number 1e\+39 is out of range"
  "integer beyond 32 bits|edit \$lv/$l1 '\"name\": \"Start\",' '\"name\": \"Start\", \"layer\": 18446744073709551615,'||3|level01.json: objects\[5\].layer: integer 18446744073709551615 is out of range"
  "enum number naming no value|edit \$lv/prefabs/level_ui.json '\"fillMethod\": \"Horizontal\"' '\"fillMethod\": 99'||3|level_ui.json: .*fillMethod: the number 99 names no FillMethod value"
  "broken animation controller of the first scene|edit \$lv/anim/runner.json '\"states\"' '\"stats\"'||3|the animator of \"Runner\" has no controller: .*runner.json"
  "a scene that is a folder|edit \$lv/build.json 'scenes/level01.json' 'scenes'||3|levels?/scenes: not a regular file \(a folder\)"
  "a scene that is a FIFO|rm \$lv/$l1; mkfifo \$lv/$l1||3|level01.json: not a regular file \(a FIFO\)"
  "a prefab that is a device|ln -s /dev/zero \$lv/prefabs/zero.json; edit \$lv/$l1 'prefabs/analytics.json' 'prefabs/zero.json'||3|prefabs/zero.json: not a regular file \(a device\)"
  "a prefab outside the level folder|edit \$lv/$l1 'prefabs/analytics.json' '../../etc/passwd'||3|\"../../etc/passwd\": a level file is named by a path inside the level folder"
  "a controller by an absolute path|edit \$lv/prefabs/runner.json 'anim/runner.json' '/etc/passwd'||3|\"/etc/passwd\": a level file is named by a path inside the level folder"
  "a build entry that is not a scene|edit \$lv/build.json 'scenes/level01.json' 'prefabs/runner.json'||3|prefabs/runner.json: a scene needs \"objects\""
  "a huge value quoted|huge_layer||3|layer: expected an integer, got the string \"x+\.\.\. \(1000002 characters\)"
  "script that is a folder|mkdir \$w/script|--script \$w/script|2|script: not a regular file \(a folder\)"
  "script that is a FIFO|mkfifo \$w/script|--script \$w/script|2|script: not a regular file \(a FIFO\)"
  "script that is a device||--script /dev/zero|2|/dev/zero: not a regular file \(a device\)"
  "script of too many steps|python3 -c 'print(\"0 tap 1 1\\n\" * 1000001)' >\$w/script|--script \$w/script|2|script:1000001: more than 1000000 steps in one script"
  "script with a huge word|long_word >\$w/script|--script \$w/script|2|script:1: \"x+\.\.\.\" \(1000000 characters\) is not a time"
  "replay that is a folder|mkdir \$w/rec|--replay \$w/rec|2|rec: not a regular file \(a folder\)"
  "replay with a bad frame|printf '{\"replay\": 2, \"seed\": 1, \"levels\": \"\", \"screen\": [540, 960]}\\n[0.016, [[9, 0, 0, 1, 1, -1]]]\\n[0.016]\\n' >\$w/rec|--replay \$w/rec|2|rec:2: event 0: unknown event type 9"
  "replay with a resize to nothing|printf '{\"replay\": 2, \"seed\": 1, \"levels\": \"\", \"screen\": [540, 960]}\\n[0.016, [[6, 1, 0, 0, 0, -1]]]\\n' >\$w/rec|--replay \$w/rec|2|rec:2: event 0: a resize is to a screen of 1 to 65536 pixels each way"
  "replay of a recording of the older format|printf '{\"replay\": 1, \"seed\": 1, \"levels\": \"\", \"screen\": [540, 960]}\\n[0.016]\\n' >\$w/rec|--replay \$w/rec|2|rec:1: a recording of format 1, from a build that applied a press and its release in one frame on two frames; .*record the run again"
  "replay with another run's input|printf '{\"replay\": 2, \"seed\": 1, \"levels\": \"\", \"screen\": [540, 960]}\\n' >\$w/rec|--replay \$w/rec --autoplay|2|--replay takes its input, seed and start scene from the recording; leave out --autoplay"
  "replay with a deeply nested format|deep_replay|--replay \$w/rec|2|rec:1: \"replay\" is the recording's format number"
  "replay of more frames than a day|endless_replay|--replay \$w/rec|2|rec:5184002: more than 5184000 frames \(a day at 60 frames a second\)"
  "replay of too many settings|crowded_replay|--replay \$w/rec|2|rec:1: more than 256 settings in the start line"
  "replay with a line over 1 MiB|foreign_replay 2000000|--replay \$w/rec|2|rec:1: a line longer than 1 MiB"
  "replay of other level data, quoted bounded|foreign_replay 500000|--replay \$w/rec|0|recorded with other level data \(\"x+\.\.\.\" \(500000 characters\)"
  "trace into a FIFO without a reader|mkfifo \$w/trace|--trace \$w/trace|2|cannot write the trace file: .*trace: not a regular file \(a FIFO\)"
  "trace on a full disk|:|--trace /dev/full|1|trace: cannot write \"/dev/full\" \(No space left on device\); the run goes on without the trace"
  "recording into a FIFO|mkfifo \$w/rec|--record \$w/rec|2|--record: .*rec: not a regular file \(a FIFO\)"
  "settings that are a FIFO|mkfifo \$dd/settings.json||0|settings.json: not a regular file \(a FIFO\); set aside as \"[^\"]*settings.json.damaged-[0-9-]+\", starting from defaults"
  "outbox that is a FIFO|mkfifo \$dd/analytics-outbox.jsonl||0|analytics-outbox.jsonl: not a regular file \(a FIFO\); events are dropped"
  "outbox through a planted link|echo keep >\$w/elsewhere; ln -s \$w/elsewhere \$dd/analytics-outbox.jsonl; touch \$w/elsewhere||0|analytics-outbox.jsonl: a symbolic link, which is not followed; events are dropped"
  "saved level number 0|echo '{\"lastLevelFakeName\": 0, \"StartLoadingRandomLevels\": 1}' >\$dd/settings.json||0|the saved level number 0 is out of range; using 1"
  "saved level number below 0|echo '{\"lastLevelFakeName\": -7, \"StartLoadingRandomLevels\": 1}' >\$dd/settings.json||0|the saved level number -7 is out of range; using 1"
  "saved level number at the int limit|echo '{\"lastLevelFakeName\": 2147483647, \"StartLoadingRandomLevels\": 1}' >\$dd/settings.json||0|the saved level number 2147483647 is out of range; using 1000000000"
)

for row in "${rows[@]}"; do
  IFS='|' read -r name setup args want pattern <<<"$row"
  w="$work/case"
  rm -rf "$w"
  mkdir -p "$w/data"
  cp -r "$source_dir/levels" "$w/levels"
  lv="$w/levels" dd="$w/data"
  (eval "$setup") || { fail "$name: set-up failed"; continue; }
  # shellcheck disable=SC2086
  timeout 30 "$game" --headless --levels "$lv" --data-dir "$dd" --frames 30 $(eval echo "$args") \
    >/dev/null 2>"$w/stderr"
  code=$?
  [ "$code" -eq "$want" ] || fail "$name: exit $code, expected $want; $(head -c 600 "$w/stderr")"
  tr '\n' ' ' <"$w/stderr" | grep -Eq -- "$pattern" || fail "$name: no message matching /$pattern/ in: $(head -c 600 "$w/stderr")"
  size=$(wc -c <"$w/stderr")
  [ "$size" -lt 8192 ] || fail "$name: $size bytes of messages"
done

# A broken controller is reported once, not by its reader and again by the refused scene.
w="$work/once"
rm -rf "$w"
mkdir -p "$w/data"
cp -r "$source_dir/levels" "$w/levels"
edit "$w/levels/anim/runner.json" '"states"' '"stats"'
timeout 30 "$game" --headless --levels "$w/levels" --data-dir "$w/data" --frames 30 >/dev/null 2>"$w/stderr"
count=$(grep -c 'stats: unknown key' "$w/stderr")
[ "$count" -eq 1 ] || fail "a broken controller is reported $count times"

[ "$failures" -eq 0 ] || exit 1
echo "bad input: all ${#rows[@]} rows behave"

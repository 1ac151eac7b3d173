#!/usr/bin/env bash
# The sound of a played level, read from the trace's `sound` lines (headless: no device is opened,
# the lines are the same). Level 1 played by the built-in player: every sound at its moment, as one
# table. The failures' sounds on runs that miss. The settings panel through a script: the gear
# does not start the run, the switches silence music and effects, and the next run of the app
# keeps them; a settings file from before the sound switches still loads. A replay hears the same.
set -u
bin=$1
src=$2
tmp=$(mktemp -d)
export PYTHONPATH=$(dirname "${BASH_SOURCE[0]}")
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
run() {  # name data scene seconds [extra arguments]
  local name=$1 data=$2 scene=$3 seconds=$4
  shift 4
  "$bin" --headless --seed 1 --data-dir "$tmp/$data" --scene "$scene" --seconds "$seconds" \
    --trace "$tmp/$name.jsonl" "$@" 2>/dev/null || fail "the $name run exited $?"
}

# Level 1, clean, recorded for the replay below.
run level1 level1 0 60 --autoplay --record "$tmp/level1.rec"
python3 - "$tmp/level1.jsonl" <<'PY' || exit 1
import sys, trace_lines
lines = trace_lines.read(sys.argv[1])
if trace_lines.errors(lines):
    sys.exit(f"FAIL: errors were logged: {trace_lines.errors(lines)[:3]}")
entries = [i for i, l in enumerate(lines) if l["kind"] == "scene"]
lines = lines[:entries[1]] if len(entries) > 1 else lines  # level 1 only
# Every sound of the level at its moment: (sound, how many, after the line, before the line), the
# lines named "kind:value" and looked for from the previous row's "after" on. "=" before: in the
# same frame as that line.
table = [
    ("music_splash", 1, "scene:level01", "sound:start"),
    ("music_course", 1, "sound:music_splash", "sound:start"),   # the splash gives way to the begin panel
    ("start",        1, "sound:music_course", "runner:run"),    # the begin panel's tap
    ("tap_*",       19, "minigame:ramp", "runner:run"),         # the ramp's taps, rising with the bar
    ("bar_full",     1, "minigame:ramp", "runner:run"),
    ("click",        1, "minigame:boxJump", "minigame:none"),   # the timing gate's tap ...
    ("gate_hit",     1, "minigame:boxJump", "minigame:none"),   # ... stopping the arrow in the green
    ("press_good",   2, "minigame:boxJump", "minigame:none"),   # JUMP on both boxes
    ("click",        1, "minigame:stairClimb", "minigame:none"),
    ("gate_hit",     1, "minigame:stairClimb", "minigame:none"),
    ("press_good",   2, "minigame:stairClimb", "minigame:none"),  # RIGHT, then LEFT
    ("finish",       1, "runner:win", "=runner:win"),           # the arch's whistle and confetti
    ("win",          1, "runner:win", "=runner:win"),           # the win panel's jingle
    ("click",        1, "runner:win", "settings:lastLevel"),    # NEXT
]
def key(l):
    value = {"scene": "name", "sound": "name", "runner": "event", "minigame": "name", "settings": "key"}.get(l["kind"])
    return f'{l["kind"]}:{l.get(value, "")}'
def find(name, start):
    for i in range(start, len(lines)):
        if key(lines[i]) == name:
            return i
    sys.exit(f"FAIL: no {name} after line {start}")
def matches(pattern, l):
    return l["kind"] == "sound" and (l["name"] == pattern or (pattern.endswith("*") and l["name"].startswith(pattern[:-1])))
accounted, cursor = set(), 0
for sound, count, after, before in table:
    a = find(after, cursor)
    if before.startswith("="):
        frame = lines[find(before[1:], a)]["frame"]
        window = [i for i, l in enumerate(lines) if l["frame"] == frame]
    else:
        window = range(a, find(before, a))
    found = [i for i in window if matches(sound, lines[i]) and i not in accounted]
    if len(found) != count:
        sys.exit(f"FAIL: {sound}: {len(found)} between {after} and {before}, expected {count}")
    accounted.update(found)
    cursor = a
steps = [int(lines[i]["name"][4:]) for i in sorted(accounted) if lines[i]["name"].startswith("tap_")]
if steps != sorted(steps) or steps[0] > 2 or steps[-1] < 7:
    sys.exit(f"FAIL: the taps' pitch steps do not rise with the bar: {steps}")
others = [key(l) for i, l in enumerate(lines) if l["kind"] == "sound" and i not in accounted]
if others:
    sys.exit(f"FAIL: sounds the table does not expect: {others}")
PY

# A replay of the recording hears the same sounds at the same frames.
"$bin" --headless --replay "$tmp/level1.rec" --trace "$tmp/replay.jsonl" 2>/dev/null || fail "the replay exited $?"
sounds() { grep '"kind":"sound"' "$1"; }
diff <(sounds "$tmp/level1.jsonl") <(sounds "$tmp/replay.jsonl") >/dev/null || fail "the replay's sounds differ"

# The failures, each where the built-in player misses: (run, scene, miss, seed, seconds) and the
# sounds that must come, each after the one before it in its run.
run pipe pipe 2 30 --autoplay --autoplay-miss 1
run stair stair 4 30 --autoplay --autoplay-miss 1
run boards boards 2 70 --autoplay --autoplay-miss 0.35
run rocks rocks 7 70 --autoplay --autoplay-miss 0.35 --seed 3
python3 - "$tmp" <<'PY' || exit 1
import sys, trace_lines
tmp = sys.argv[1]
expected = {
    "pipe": ["drift_warn", "splash", "drift_warn", "splash"],       # every fall into the water splashes
    "stair": ["gate_miss", "ragdoll", "gate_miss", "ragdoll"],      # a red stop, then the fall, once each
    "boards": ["gate_miss", "board_defeat"],                       # the taps stopped short of the mark
    "rocks": ["hold_grab", "jump_short", "hold_crumble"],
}
for name, order in expected.items():
    heard = [l["name"] for l in trace_lines.read(f"{tmp}/{name}.jsonl") if l["kind"] == "sound"]
    at = 0
    for sound in order:
        if sound not in heard[at:]:
            sys.exit(f"FAIL: {name}: no {sound} after {heard[:at]}")
        at = heard.index(sound, at) + 1
stair = trace_lines.read(f"{tmp}/stair.jsonl")
falls = sum(1 for l in stair if l["kind"] == "runner" and l["event"] == "ragdoll")
thuds = sum(1 for l in stair if l["kind"] == "sound" and l["name"] == "ragdoll")
misses = sum(1 for l in stair if l["kind"] == "sound" and l["name"] == "gate_miss")
if not (0 < thuds == misses <= falls):
    sys.exit(f"FAIL: stair: {misses} misses, {thuds} falls heard, {falls} ragdoll lines")
PY

# The settings panel: the gear opens it over the begin panel without starting the run, music off,
# effects off and on again, DONE, then the begin panel's tap.
cat > "$tmp/settings.script" <<'EOF'
11.0 tap @SettingsButton
12.0 tap @MusicSwitch
12.5 tap @EffectsSwitch
13.0 tap @EffectsSwitch
13.5 tap @SettingsDone
14.5 tap 540 900
EOF
run panel panel 0 16 --script "$tmp/settings.script"
python3 - "$tmp/panel.jsonl" "$tmp/panel/settings.json" <<'PY' || exit 1
import json, sys, trace_lines
lines = trace_lines.read(sys.argv[1])
events = [(l["t"], f'{l["kind"]} {l.get("name", l.get("event", l.get("key", "")))}' +
           (f' {l["value"]}' if l["kind"] == "settings" else "")) for l in lines
          if l["kind"] in ("sound", "settings", "runner") and l.get("key") != "lastLevel"]
seen = [e for t, e in events if t > 10.5]
seen = seen[:seen.index("runner run") + 1] if "runner run" in seen else seen
# A switch's first showing writes its key twice, as designed (the first start, then SetOn).
want = ["sound click",                                                           # the gear
        "settings vibration 1", "settings vibration 1", "settings music 1", "settings music 1",
        "settings sfx 1", "settings sfx 1",                                      # the switches start on
        "sound click", "settings music 0",                                      # music off: no more music
        "sound click", "settings sfx 0",
        "settings sfx 1",                                                       # silent: effects were off
        "sound click",                                                          # DONE
        "sound start", "runner run"]
if seen != want:
    sys.exit(f"FAIL: the settings panel went {seen}")
saved = json.load(open(sys.argv[2]))
if (saved.get("music"), saved.get("sfx"), saved.get("vibration")) != (0, 1, 1):
    sys.exit(f"FAIL: settings.json holds {saved}")
PY
# The next run of the app keeps the music off (and the effects on).
run again panel 0 13 --autoplay
grep -q '"name":"music_' "$tmp/again.jsonl" && fail "music after it was switched off: $(grep music_ "$tmp/again.jsonl")"
grep -q '"name":"start"' "$tmp/again.jsonl" || fail "no effects after a restart"

# A settings file from before the sound switches, "vibration" only: loads, sound on, vibration off.
mkdir -p "$tmp/old"
echo '{"lastLevel":0,"vibration":0}' > "$tmp/old/settings.json"
run old old 0 13 --autoplay
grep -q '"name":"music_course"' "$tmp/old.jsonl" || fail "no music with an old settings file"
grep -q '"name":"start"' "$tmp/old.jsonl" || fail "no effects with an old settings file"
grep -q '"vibration":0' "$tmp/old/settings.json" || fail "the old vibration setting was lost: $(cat "$tmp/old/settings.json")"
echo "sound: ok"

#!/usr/bin/env bash
# Saves survive SIGKILL: a program that saves the settings without pause (settings_churn) is killed
# at random moments, over and over. Every time the settings file is whole and holds the last value
# whose save had returned or the one after it (the save in flight), and the game then starts on it
# without finding anything damaged.
# Usage: kill_save.sh <path-to-dashcourse> <source-dir> (settings_churn sits beside dashcourse in tests/)
set -u
bin=$1
source_dir=$2
churn=$(dirname "$bin")/tests/settings_churn
cycles=${KILL_CYCLES:-200}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: cycle $cycle: $*"; exit 1; }
[ -x "$churn" ] || { echo "FAIL: no $churn"; exit 1; }

data=$tmp/data
RANDOM=7
for cycle in $(seq 1 "$cycles"); do
  "$churn" "$data" >"$tmp/acked" 2>"$tmp/churn.err" &
  pid=$!
  sleep "0.00$((RANDOM % 10))$((RANDOM % 10))"
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [ -s "$tmp/churn.err" ] && fail "$(cat "$tmp/churn.err")"
  acked=$(grep -E '^[0-9]+$' "$tmp/acked" | tail -1)
  acked=${acked:-${last:-0}}
  [ -f "$data/settings.json" ] || { [ "$acked" = 0 ] && continue; fail "no settings file after $acked saves"; }
  saved=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["counter"])' "$data/settings.json" 2>/dev/null) \
    || fail "the settings file is not readable: $(head -c 200 "$data/settings.json")"
  [ "$saved" -eq "$acked" ] || [ "$saved" -eq $((acked + 1)) ] || fail "the file holds $saved, the last save returned $acked"
  last=$saved
  if [ $((cycle % 30)) -eq 0 ]; then
    "$bin" --headless --levels "$source_dir/levels" --data-dir "$data" --frames 3 >/dev/null 2>"$tmp/game.err" \
      || fail "the game did not start: $(cat "$tmp/game.err")"
    grep -q damaged "$tmp/game.err" && fail "the game found damaged settings: $(cat "$tmp/game.err")"
  fi
done
ls "$data" | grep -q damaged && { echo "FAIL: a settings file was set aside"; exit 1; }
echo "ok: $cycles kills, the last at save $last"

#!/usr/bin/env bash
# Two games on one data dir: two savers (settings_churn) save as fast as they can at once. Neither
# may spoil the other's saves or see a save fail; the second is told once that another game runs
# there; the file is always whole, and the game then starts on it without finding it damaged.
# Usage: shared_data_dir.sh <path-to-dashcourse> <source-dir> (settings_churn sits beside dashcourse in tests/)
set -u
bin=$1
source_dir=$2
churn=$(dirname "$bin")/tests/settings_churn
tmp=$(mktemp -d)
trap 'kill $first $second 2>/dev/null; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
[ -x "$churn" ] || fail "no $churn"

data=$tmp/data
"$churn" "$data" >"$tmp/first.out" 2>"$tmp/first.err" &
first=$!
for _ in $(seq 100); do [ -s "$tmp/first.out" ] && break; sleep 0.05; done
"$churn" "$data" >"$tmp/second.out" 2>"$tmp/second.err" &
second=$!
sleep 2
kill -TERM "$first" "$second"
wait "$first" "$second" 2>/dev/null
[ -s "$tmp/first.err" ] && fail "the first saver: $(head -c 600 "$tmp/first.err")"
notice='another dashcourse is running on this data dir .*; saves from both may overwrite each other'
[ "$(grep -c . "$tmp/second.err")" -eq 1 ] && grep -Eq "$notice" "$tmp/second.err" \
  || fail "the second saver, expected the one notice: $(head -c 600 "$tmp/second.err")"
[ "$(wc -l <"$tmp/first.out")" -gt 10 ] && [ "$(wc -l <"$tmp/second.out")" -gt 10 ] || fail "the savers did not save"
python3 -c 'import json,sys; json.load(open(sys.argv[1]))["counter"]' "$data/settings.json" \
  || fail "the settings file is not whole: $(head -c 200 "$data/settings.json")"
"$bin" --headless --levels "$source_dir/levels" --data-dir "$data" --frames 3 >/dev/null 2>"$tmp/game.err" \
  || fail "the game did not start: $(cat "$tmp/game.err")"
grep -Eq "damaged|$notice" "$tmp/game.err" && fail "the game after them: $(cat "$tmp/game.err")"
ls "$data" | grep -q 'settings.json.tmp' && fail "temporary files left: $(ls "$data")"
echo "ok: $(wc -l <"$tmp/first.out") and $(wc -l <"$tmp/second.out") saves side by side"

#!/usr/bin/env bash
# A damaged settings.json is set aside (kept, under a new name), reported once, and the game runs
# from defaults and exits 0; a good file is left alone.
# Usage: settings_damaged.sh <path-to-dashcourse> <source-dir>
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

run_game() {  # <data-dir> <trace-file>
  "$game" --headless --levels "$source_dir/levels" --data-dir "$1" --seconds 1 --trace "$2" 2>"$2.stderr"
}

check_damaged() {  # <name> <contents>
  local name="$1" contents="$2"
  local dir="$work/$name"
  mkdir -p "$dir"
  printf '%s' "$contents" >"$dir/settings.json"
  run_game "$dir" "$work/$name.trace"
  local rc=$?
  [ "$rc" -eq 0 ] || fail "$name: exit code $rc, expected 0"
  [ ! -e "$dir/settings.json" ] || fail "$name: settings.json was not set aside"
  local aside
  aside=$(find "$dir" -maxdepth 1 -name 'settings.json.damaged-*' | wc -l)
  [ "$aside" -eq 1 ] || fail "$name: $aside set-aside files, expected 1"
  local kept
  kept=$(find "$dir" -maxdepth 1 -name 'settings.json.damaged-*' -print -quit)
  if [ -n "$kept" ] && [ "$(cat "$kept")" != "$contents" ]; then fail "$name: the set-aside file lost its contents"; fi
  local reports
  reports=$(grep '"kind":"log"' "$work/$name.trace" | grep '"level":"error"' | grep -c 'settings.*damaged')
  [ "$reports" -eq 1 ] || fail "$name: $reports damage reports in the trace, expected 1"
}

check_damaged truncated '{"lastLevel": 3, "vibr'
check_damaged empty ''
check_damaged array '[3, 1]'
check_damaged text 'lastLevel=3'
check_damaged fraction '{"lastLevel": 2.5}'

# A good file stays where it is, untouched.
good="$work/good"
mkdir -p "$good"
printf '{"lastLevel":3,"vibration":1}\n' >"$good/settings.json"
run_game "$good" "$work/good.trace" || fail "good: exit code $?, expected 0"
[ "$(cat "$good/settings.json")" = '{"lastLevel":3,"vibration":1}' ] || fail "good: settings.json changed"
if find "$good" -maxdepth 1 -name 'settings.json.damaged-*' | grep -q .; then fail "good: a good file was set aside"; fi
if grep -q '"level":"error"' "$work/good.trace"; then fail "good: errors in the trace"; fi

# A data dir that does not exist yet is created.
run_game "$work/new/nested/dir" "$work/new.trace" || fail "new dir: exit code $?, expected 0"
[ -d "$work/new/nested/dir" ] || fail "new dir: the data dir was not created"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "settings_damaged: all checks passed"

#!/usr/bin/env bash
# The built-in player with misses, level by level: every obstacle kind fails at least once across
# the ten levels, each the way that obstacle fails (see the table in miss_rate.py), and every
# level is still cleared after its respawns.
set -u
bin=$1
here=$(cd "$(dirname "$0")" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
python3 "$here/miss_rate.py" "$bin" "$tmp" || { echo "FAIL: see above"; exit 1; }
echo ok

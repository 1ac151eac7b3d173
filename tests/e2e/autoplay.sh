#!/usr/bin/env bash
# The built-in player, headless: it plays the ten designed levels through the interface alone and
# goes on into the random levels; the shown number and the random phase are saved.
set -u
bin=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$bin" --headless --autoplay --seed 11 --data-dir "$tmp/data" --seconds 1500 --trace "$tmp/trace.jsonl" 2>/dev/null \
  || fail "the autoplayed run exited $?"
for i in 0 1 2 3 4 5 6 7 8 9; do
  grep -q "\"kind\":\"scene\",\"index\":$i," "$tmp/trace.jsonl" || fail "scene $i was never played"
done
completes=$(grep -c '"service":"progress","status":"complete"' "$tmp/trace.jsonl")
[ "$completes" -ge 11 ] || fail "only $completes levels were completed"
grep -q '"key":"StartLoadingRandomLevels","value":1' "$tmp/trace.jsonl" || fail "the random phase was not entered"
grep -q '"key":"lastLevelFakeName","value":11' "$tmp/trace.jsonl" || fail "the shown number did not go to 11"
grep -q '"StartLoadingRandomLevels":1' "$tmp/data/settings.json" || fail "the random phase was not saved"
if grep -q '"level":"error"' "$tmp/trace.jsonl"; then fail "errors were logged: $(grep '"level":"error"' "$tmp/trace.jsonl" | head -3)"; fi
echo ok

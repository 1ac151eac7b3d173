#!/usr/bin/env bash
# The program end to end: a headless run prints its scene line, bad usage exits 2, a broken first
# scene exits 3 naming the file and the place.
set -u
bin=$1
src=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

checks=$src/tests/data/levels
out=$("$bin" --data-dir "$tmp/data" --levels "$checks" --headless --scene 0 --seconds 2 --trace - 2>/dev/null) || fail "headless run exited $?"
echo "$out" | grep -q '"kind":"scene","index":0,"name":"engine_check"' || fail "no scene line in: $out"
echo "$out" | grep -q '"text":"spinner is ready"' || fail "the scene's start callbacks did not run: $out"
echo "$out" | head -1 | grep -q '^{"frame":1,"t":' || fail "trace lines start with frame and t: $out"
frames=$("$bin" --data-dir "$tmp/data" --headless --frames 5 --trace - 2>/dev/null | grep -c '"kind"')
[ "$frames" -ge 1 ] || fail "--frames run wrote no trace"

# SIGTERM and SIGINT end a headless run as closing the window does: the frame ends, the analytics
# still queued are written, exit 0.
for signal in TERM INT; do
  rm -rf "$tmp/signal" "$tmp/signal.trace"
  "$bin" --data-dir "$tmp/signal" --headless --autoplay --seed 1 --trace "$tmp/signal.trace" 2>/dev/null &
  pid=$!
  for _ in $(seq 200); do grep -q '"kind":"analytics"' "$tmp/signal.trace" 2>/dev/null && break; sleep 0.05; done
  kill -"$signal" "$pid"
  wait "$pid"; code=$?
  [ $code -eq 0 ] || fail "a headless run stopped by SIG$signal exited $code"
  queued=$(grep -c '"kind":"analytics"' "$tmp/signal.trace")
  kept=$(python3 -c 'import json,sys; print(sum(1 for line in open(sys.argv[1]) if json.loads(line)))' \
    "$tmp/signal/analytics-outbox.jsonl") || fail "SIG$signal: the outbox is not whole JSON lines"
  [ "$kept" -eq "$queued" ] || fail "SIG$signal: $queued analytics events in the trace, $kept in the outbox"
done

"$bin" --bogus >/dev/null 2>"$tmp/err"; code=$?
[ $code -eq 2 ] || fail "--bogus exited $code"
grep -q "unknown option --bogus" "$tmp/err" || fail "no message for --bogus: $(cat "$tmp/err")"
"$bin" --help | grep -q -- "--autoplay-miss" || fail "--help does not list the flags"
# SDL's dummy video driver has no OpenGL: the window cannot be made, which is bad usage.
SDL_VIDEODRIVER=dummy "$bin" --data-dir "$tmp/data" --seconds 1 >/dev/null 2>"$tmp/err"; code=$?
[ $code -eq 2 ] || fail "a windowed run without OpenGL exited $code"
grep -q "cannot open a window" "$tmp/err" || fail "no message for a window that cannot open: $(cat "$tmp/err")"
"$bin" --data-dir "$tmp/data" --levels "$checks" --headless --scene 5 --seconds 1 >/dev/null 2>"$tmp/err"; code=$?
[ $code -eq 2 ] || fail "a scene index past the build exited $code"
grep -q "the build has 1 scene (0 to 0)" "$tmp/err" || fail "no message for --scene 5: $(cat "$tmp/err")"

mkdir -p "$tmp/levels"
echo '{"scenes": ["first.json"]}' >"$tmp/levels/build.json"
printf '{"objects": [\n  {"name": "A", "components": [{"type": "Spinner", "degreesPerSecond": "fast"}]}\n]}\n' >"$tmp/levels/first.json"
"$bin" --data-dir "$tmp/data" --headless --levels "$tmp/levels" --seconds 1 >/dev/null 2>"$tmp/err"; code=$?
[ $code -eq 3 ] || fail "a broken first scene exited $code"
grep -q "first.json: objects\[0\].components\[0\].degreesPerSecond: expected a list of 3 numbers" "$tmp/err" \
  || fail "the message does not name the file and place: $(cat "$tmp/err")"

"$bin" --data-dir "$tmp/data" --headless --levels "$tmp/nowhere" --seconds 1 >/dev/null 2>"$tmp/err"; code=$?
[ $code -eq 3 ] || fail "a missing level folder exited $code"
grep -q "build.json: cannot read the file" "$tmp/err" || fail "no message for a missing build.json"
echo "ok"

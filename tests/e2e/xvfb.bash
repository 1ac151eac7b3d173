# Sourced by the end-to-end tests that need a display: start_xvfb SCREEN starts our own Xvfb with
# a screen of SCREEN (e.g. 1280x1024x24), which picks a free display itself and writes its number
# to a descriptor. It sets $xvfb (the server's pid, for the caller's cleanup) and $display (":N"),
# and calls the caller's fail() if the server does not come up. Needs $tmp.
# shellcheck disable=SC2034,SC2154  # $xvfb and $display are the caller's; $tmp comes from it
start_xvfb() {
  Xvfb -displayfd 3 -screen 0 "$1" -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.err" &
  xvfb=$!
  for _ in $(seq 50); do
    [ -s "$tmp/display" ] && break
    sleep 0.1
  done
  [ -s "$tmp/display" ] || fail "Xvfb did not start: $(cat "$tmp/xvfb.err")"
  display=:$(head -1 "$tmp/display")
}

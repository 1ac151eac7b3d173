#!/usr/bin/env bash
# The windowed program end to end: on our own Xvfb (and on SDL's offscreen driver), run the game
# for about 2 s with a screenshot at 1 s; the run exits 0, logs the path, and the PNG has the
# window's size and a picture in it (many colours, not one flat fill). On the Xvfb, which has no
# window manager, --fullscreen fills the whole screen; --fps prints its rates and a summary, and the
# 3D scene's size: half the picture's on the software renderer, or what --render-scale asks.
set -u
bin=$1
src=$2
tmp=$(mktemp -d)
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
probe=$src/tests/e2e/png_probe.py
# Under the sanitizers: D-Bus and the GL driver keep a few allocations until exit, with stacks
# through driver modules already unloaded that no suppression can name. Leak checking is off for
# this program's runs; address and undefined-behaviour errors still fail them.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# check <label> <width> <height> [environment...]: one windowed run and its screenshot, with the
# program's extra arguments in $args (the window's size unless they say otherwise).
args=""
check() {
  local label=$1 width=$2 height=$3
  shift 3
  local shot=$tmp/$label.png
  # shellcheck disable=SC2086
  env "$@" "$bin" --data-dir "$tmp/data-$label" ${args:---width $width --height $height} --seconds 2 \
    --screenshot "$shot" --at 1 >"$tmp/$label.out" 2>"$tmp/$label.err"
  local code=$?
  [ $code -eq 0 ] || fail "$label: the windowed run exited $code: $(cat "$tmp/$label.err")"
  grep -q "screenshot: $shot" "$tmp/$label.err" || fail "$label: the screenshot was not logged: $(cat "$tmp/$label.err")"
  [ -s "$shot" ] || fail "$label: no screenshot at $shot"
  read -r w h colours < <(python3 "$probe" "$shot") || fail "$label: $shot is not a readable PNG"
  [ "$w" -eq "$width" ] && [ "$h" -eq "$height" ] || fail "$label: the screenshot is ${w}x${h}, the window ${width}x${height}"
  [ "$colours" -ge 3 ] || fail "$label: the screenshot is flat ($colours colours sampled)"
  echo "$label: ${w}x${h}, $colours colours sampled"
}

if ! command -v Xvfb >/dev/null; then
  echo "skipped: no Xvfb"
  exit 0
fi
# shellcheck source=tests/e2e/xvfb.bash
source "$src/tests/e2e/xvfb.bash"
start_xvfb 1280x1024x24

check x11 540 960 DISPLAY="$display" SDL_VIDEODRIVER=x11
check offscreen 360 640 SDL_VIDEODRIVER=offscreen
args="--fullscreen --fps"
check fullscreen 1280 1024 DISPLAY="$display" SDL_VIDEODRIVER=x11
grep -Eq "^dashcourse: fps [0-9.]+, p99 [0-9.]+ ms, [0-9]+ draws, [0-9.]+k triangles, scene [0-9]+x[0-9]+$" "$tmp/fullscreen.err" \
  || fail "--fps printed no rate and counters: $(cat "$tmp/fullscreen.err")"
grep -Eq "^dashcourse: [0-9]+ frames in [0-9.]+ s: [0-9.]+ fps, p99 [0-9.]+ ms$" "$tmp/fullscreen.err" \
  || fail "--fps printed no summary: $(cat "$tmp/fullscreen.err")"
# The Xvfb draws with Mesa's software renderer: the 3D scene at half the picture's size (the
# portrait picture of 576 x 1024 in the 1280 x 1024 screen), unless --render-scale says otherwise.
grep -Eq "scene 288x512$" "$tmp/fullscreen.err" || fail "the software renderer's scene is not at half size: $(grep fps "$tmp/fullscreen.err" | head -3)"
args="--width 360 --height 640 --fps --render-scale 0.75"
check forced 360 640 SDL_VIDEODRIVER=offscreen
grep -Eq "scene 270x480$" "$tmp/forced.err" || fail "--render-scale 0.75 drew another size: $(grep fps "$tmp/forced.err" | head -3)"
echo "ok"

#!/usr/bin/env bash
# The web page in headless chromium (page_test.mjs): installs the pinned DevTools client
# (puppeteer-core, package-lock.json) into the test's own folder with npm ci, then drives the
# built page (build-web/web, from scripts/web.sh --build-only).
# Usage: page.sh <source dir> <build-web dir>
set -u
source_dir=$1
site=$2/web
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
[ -f "$site/dashcourse.wasm" ] || fail "no $site (scripts/web.sh --build-only builds it)"
command -v chromium >/dev/null || [ -x /usr/bin/chromium ] || fail "no chromium (apt-get install chromium)"
mkdir -p "$tmp/client" "$tmp/run"
cp "$source_dir"/tests/web/{package.json,package-lock.json,page_test.mjs} "$tmp/client/"
# No browser download: puppeteer-core has none, and the test names Debian's chromium.
(cd "$tmp/client" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --ignore-scripts --loglevel=error \
  >"$tmp/npm.log" 2>&1) || fail "npm ci: $(tail -5 "$tmp/npm.log")"
node "$tmp/client/page_test.mjs" "$site" "$tmp/run" "$source_dir/tests/e2e/png_probe.py"
status=$?
# Screenshots to look at: DASH_WEB_SHOTS=DIR keeps them.
[ -n "${DASH_WEB_SHOTS:-}" ] && mkdir -p "$DASH_WEB_SHOTS" && cp "$tmp"/run/*.png "$DASH_WEB_SHOTS/" 2>/dev/null
exit $status

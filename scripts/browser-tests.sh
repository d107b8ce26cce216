#!/usr/bin/env bash
# Builds the web page (./web.sh --build) and the native editor, serves the
# page on a loopback port for the time of the tests, and runs the browser
# tests of tests/browser in headless Chromium.
#   scripts/browser-tests.sh [unittest arguments, e.g. -k upload]
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
. "$repo/scripts/serve-page.sh"
cmake --build "$MIBR_WEB_BUILD_DIR/native" -j "$(nproc)" --target mibr >/dev/null
cd "$repo/tests/browser"
"$python" -m unittest -v page_test phone_test "$@"

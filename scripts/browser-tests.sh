#!/usr/bin/env bash
# Builds the web page (./web.sh --build) and the native editor, serves the
# page on a loopback port for the time of the tests, and runs the browser
# tests of tests/browser in headless Chromium (axe-core installed for them
# by npm from tests/browser/package-lock.json), and the screen reader test:
# Orca with Chromium under Xvfb (tests/browser/screen_reader_test.py).
#   scripts/browser-tests.sh [unittest arguments, e.g. -k upload]
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
. "$repo/scripts/serve-page.sh"
cmake --build "$MIBR_WEB_BUILD_DIR/native" -j "$(nproc)" --target mibr >/dev/null
cd "$repo/tests/browser"
# axe-core, at the version package-lock.json pins, from the npm registry.
command -v npm >/dev/null || bash "$repo/scripts/install-deps.sh" npm
npm ci --no-audit --no-fund --loglevel=error >/dev/null
"$python" -m unittest -v page_test phone_test access_test composition_test screen_reader_test prediction_test "$@"

#!/usr/bin/env bash
# Builds the web page (./web.sh --build) and the native editor, serves the
# page on a loopback port for the time of the tests, and runs the browser
# tests of tests/browser in headless Chromium.
#   scripts/browser-tests.sh [unittest arguments, e.g. -k upload]
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
bash "$repo/scripts/install-deps.sh" run web browser-test
export MIBR_WEB_BUILD_DIR="${MIBR_WEB_BUILD_DIR:-$repo/build-web}"
site="$("$repo/web.sh" --build)"
cmake --build "$MIBR_WEB_BUILD_DIR/native" -j "$(nproc)" --target mibr >/dev/null

# Debian's Python, where python3-selenium lives.
python=/usr/bin/python3
port="$("$python" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
"$python" -m http.server "$port" --bind 127.0.0.1 --directory "$site" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  "$python" -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  sleep 0.1
done

export MIBR_SITE_URL="http://127.0.0.1:$port/"
export MIBR_SITE_DIR="$site"
export MIBR_NATIVE_BINARY="$MIBR_WEB_BUILD_DIR/native/editor/mibr"
cd "$repo/tests/browser"
"$python" -m unittest -v page_test "$@"

#!/usr/bin/env bash
# Measures the web page's budgets (size, first frame, key effect) in
# headless Chromium and prints them as the table of README.md.
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
bash "$repo/scripts/install-deps.sh" run web browser-test
export MIBR_WEB_BUILD_DIR="${MIBR_WEB_BUILD_DIR:-$repo/build-web}"
site="$("$repo/web.sh" --build)"

python=/usr/bin/python3
port="$("$python" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
"$python" -m http.server "$port" --bind 127.0.0.1 --directory "$site" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  "$python" -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null && break
  sleep 0.1
done

export MIBR_SITE_URL="http://127.0.0.1:$port/" MIBR_SITE_DIR="$site"
export MIBR_NATIVE_BINARY="$MIBR_WEB_BUILD_DIR/native/editor/mibr"
"$python" "$repo/bench/web_budgets.py"

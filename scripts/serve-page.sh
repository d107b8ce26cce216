# Sourced by the scripts that drive the web page in a browser: builds the
# page (./web.sh --build) and serves it on a free loopback port until the
# sourcing script ends.  Sets site, python and port, and exports
# MIBR_SITE_URL, MIBR_SITE_DIR and MIBR_NATIVE_BINARY for the tests.
# Needs repo set to the repository's folder.
bash "$repo/scripts/install-deps.sh" run web browser-test
export MIBR_WEB_BUILD_DIR="${MIBR_WEB_BUILD_DIR:-$repo/build-web}"
site="$("$repo/web.sh" --build)"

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

export MIBR_SITE_URL="http://127.0.0.1:$port/" MIBR_SITE_DIR="$site"
export MIBR_NATIVE_BINARY="$MIBR_WEB_BUILD_DIR/native/editor/mibr"

#!/usr/bin/env bash
# Builds mibr for a web page and serves it on http://127.0.0.1:8000/ (the
# loopback only): installs the Debian packages that are missing, builds
# mkcodepage, mkfont, mkdict, mkpredict, mkjistable and mkreadings natively to write
# the editor's CP932 table and the page's default font, dictionary, Unicode
# table and kanji reading table,
# builds the editor with Emscripten, and
# serves the page folder.
#   ./web.sh            build and serve
#   ./web.sh --build    build only (prints the page folder)
# MIBR_WEB_BUILD_DIR (default build-web/) holds both builds; MIBR_WEB_PORT
# (default 8000) is the port.
set -euo pipefail

repo="$(cd "$(dirname "$0")" && pwd)"
build="${MIBR_WEB_BUILD_DIR:-$repo/build-web}"
port="${MIBR_WEB_PORT:-8000}"
serve=yes
[ "${1:-}" = "--build" ] && serve=no

bash "$repo/scripts/install-deps.sh" run web
# Emscripten's JavaScript optimiser finds Debian's acorn there.
export NODE_PATH=/usr/share/nodejs

echo "Building mkcodepage, mkfont, mkdict, mkpredict, mkjistable and mkreadings in $build/native ..." >&2
cmake -S "$repo" -B "$build/native" -DCMAKE_BUILD_TYPE=Release -DMIBR_BUILD_TESTS=OFF >/dev/null
cmake --build "$build/native" -j "$(nproc)" --target mkcodepage mkfont mkdict mkpredict mkjistable mkreadings >/dev/null

echo "Building the page in $build/wasm ..." >&2
emcmake cmake -S "$repo" -B "$build/wasm" -DCMAKE_BUILD_TYPE=MinSizeRel \
  -DMIBR_NATIVE_TOOLS="$build/native/tools" >/dev/null
cmake --build "$build/wasm" -j "$(nproc)" >/dev/null
site="$build/wasm/site"

if [ "$serve" = no ]; then
  printf '%s\n' "$site"
  exit 0
fi
echo "Serving $site on http://127.0.0.1:$port/ (Ctrl+C stops)" >&2
cd "$site"
exec python3 -m http.server "$port" --bind 127.0.0.1

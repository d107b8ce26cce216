#!/usr/bin/env bash
# Opens a document in mibr: installs the Debian packages that are missing,
# builds, writes the default font and dictionary on first use, and starts
# the editor on the document.
#   ./edit.sh [--window | --terminal] DOCUMENT
# Without an option mibr picks its front end itself (MIBR_FRONTEND, if set,
# is passed on as it is).
set -euo pipefail

repo="$(cd "$(dirname "$0")" && pwd)"
case "${1:-}" in
  --window) export MIBR_FRONTEND=window; shift ;;
  --terminal) export MIBR_FRONTEND=terminal; shift ;;
esac

bash "$repo/scripts/install-deps.sh" run
build="${MIBR_BUILD_DIR:-$repo/build}"
echo "Building mibr in $build ..."
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target mibr mkfont mkdict >/dev/null
bash "$repo/scripts/prepare-resources.sh" "$build"
exec "$build/editor/mibr" "$@"

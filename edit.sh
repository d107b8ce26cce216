#!/usr/bin/env bash
# Opens a document in mibr: installs the Debian packages that running needs
# when any is missing, builds the editor (without its tests), writes the
# default font and dictionary on first use, and starts the editor on the
# document.
#   ./edit.sh [--window | --terminal] [--encoding=utf-8|shift-jis] DOCUMENT
# DOCUMENT is a Linux path (memo.txt, ~/notes/memo.txt, ../shopping-list.txt)
# or a DOS path ('c:\docs\memo.txt'), as for an installed mibr.  Every
# argument is mibr's own (mibr --help lists them): without an option mibr
# picks its front end itself (MIBR_FRONTEND, if set, is passed on as it is),
# and the document's encoding (MIBR_ENCODING, likewise).
set -euo pipefail

repo="$(cd "$(dirname "$0")" && pwd)"
if [ $# -eq 0 ]; then
  echo "usage: ./edit.sh [--window | --terminal] [--encoding=utf-8|shift-jis] DOCUMENT" >&2
  exit 2
fi
bash "$repo/scripts/install-deps.sh" run
# A build of its own, without tests: ./test.sh keeps build/.
build="${MIBR_BUILD_DIR:-$repo/build-run}"
echo "Building mibr in $build ..."
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIBR_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target mibr mkfont mkdict >/dev/null
bash "$repo/scripts/prepare-resources.sh" "$build"
# mibr itself opens a Linux path from the document's folder, under a short
# name when its own is no DOS name.
exec "$build/editor/mibr" "$@"

#!/usr/bin/env bash
# Opens a document in mibr: installs the Debian packages that running needs
# when any is missing, builds the editor (without its tests), writes the
# default font and dictionary on first use, and starts the editor on the
# document.
#   ./edit.sh [--window | --terminal] [--encoding=utf-8|shift-jis] DOCUMENT
# (also --encoding utf-8).  DOCUMENT is a Linux path (~/notes/memo.txt,
# ../shopping-list.txt) or a DOS path ('c:\docs\memo.txt'), as for an
# installed mibr, which opens it itself.  Without an option mibr picks its front end
# itself (MIBR_FRONTEND, if set, is passed on as it is), and the document's
# encoding (MIBR_ENCODING, likewise).
set -euo pipefail

repo="$(cd "$(dirname "$0")" && pwd)"
while [ $# -gt 0 ]; do
  case "$1" in
    --window) export MIBR_FRONTEND=window; shift ;;
    --terminal) export MIBR_FRONTEND=terminal; shift ;;
    --encoding=*) export MIBR_ENCODING="${1#--encoding=}"; shift ;;
    --encoding)
      if [ $# -lt 2 ]; then
        echo "./edit.sh: --encoding needs utf-8 or shift-jis" >&2
        exit 2
      fi
      export MIBR_ENCODING="$2"; shift 2 ;;
    *) break ;;
  esac
done

if [ $# -ne 1 ]; then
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
exec "$build/editor/mibr" "$1"

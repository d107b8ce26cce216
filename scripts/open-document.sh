#!/usr/bin/env bash
# Starts mibr on a document given as a Linux path (relative or absolute) or
# as a DOS name:
#   open-document.sh MIBR DOCUMENT    runs MIBR on DOCUMENT
#   open-document.sh --check DOCUMENT only checks DOCUMENT
# mibr takes DOS names only, so a Linux path is opened from the document's
# folder under its base name, which must be an 8.3 name (MEMO.TXT).  A name
# with a backslash or a drive (c:\docs\memo.txt) is passed on as it is.
set -euo pipefail

say() { echo "mibr: $*" >&2; exit 1; }

[ $# -eq 2 ] || { echo "usage: open-document.sh MIBR|--check DOCUMENT" >&2; exit 2; }
mibr="$1"
doc="$2"

case "$doc" in
  '') say "no document named" ;;
  *\\* | [A-Za-z]:*)
    # A DOS path: mibr checks it itself.
    [ "$mibr" = --check ] && exit 0
    exec "$mibr" "$doc" ;;
esac

case "$doc" in
  */) say "$doc names a folder, not a document" ;;
esac
dir="$(dirname -- "$doc")"
base="$(basename -- "$doc")"
[ -d "$dir" ] || say "$doc: there is no folder $dir"
[ -d "$doc" ] && say "$doc is a folder, not a document"
# The shape of a DOS name: 1 to 8 characters, then a dot and 1 to 3
# characters, or none; mibr checks the characters themselves.
if ! [[ "$base" =~ ^[^.]{1,8}(\.[^.]{1,3})?$ ]]; then
  say "$base is not a DOS 8.3 name (up to 8 characters, then a dot and up to 3, like MEMO.TXT);" \
      "mibr opens and saves only such names: rename or copy the document"
fi
[ "$mibr" = --check ] && exit 0
cd -- "$dir"
exec "$mibr" "$base"

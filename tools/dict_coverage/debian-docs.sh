#!/usr/bin/env bash
# Writes the Japanese documentation Debian ships as UTF-8 text into OUTDIR,
# one file per package, for dict_coverage: debian-reference-ja and
# debian-faq-ja from their text editions, gimp-help-ja from its HTML (w3m).
# Usage: debian-docs.sh OUTDIR   (bash scripts/install-deps.sh coverage first)
set -euo pipefail
out="${1:?usage: debian-docs.sh OUTDIR}"
mkdir -p "$out"
zcat /usr/share/debian-reference/debian-reference.ja.txt.gz >"$out/debian-reference.txt"
zcat /usr/share/doc/debian/FAQ/debian-faq.ja.txt.gz >"$out/debian-faq.txt"
dpkg -L gimp-help-ja | grep '\.html$' | LC_ALL=C sort | while IFS= read -r f; do
  w3m -dump -T text/html -O UTF-8 "$f"
done >"$out/gimp-help.txt"
wc -c "$out"/*.txt

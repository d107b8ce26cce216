#!/usr/bin/env bash
# Writes OUTDIR/jisyo.prd with MKPREDICT from mecab-ipadic's costs and, when
# they are installed (scripts/install-deps.sh coverage: mecab,
# mecab-ipadic-utf8, w3m and the Japanese documentation), the texts the
# dictionary's figures are measured on (tools/dict_coverage/debian-docs.sh),
# segmented by MeCab.  Without them the words come from the lexicon alone.
# Usage: build-prediction.sh [--lexicon-only] MKPREDICT OUTDIR
# --lexicon-only leaves the texts out even where they are installed (a
# package is built from its Build-Depends alone).
set -euo pipefail
texts_wanted=yes
if [ "${1:-}" = "--lexicon-only" ]; then
  texts_wanted=no
  shift
fi
mkpredict="${1:?usage: build-prediction.sh [--lexicon-only] MKPREDICT OUTDIR}"
out="${2:?usage: build-prediction.sh [--lexicon-only] MKPREDICT OUTDIR}"
here="$(cd "$(dirname "$0")" && pwd)"
mkdir -p "$out"
texts="$(mktemp -d)"
trap 'rm -rf "$texts"' EXIT
segmented=()
if [ "$texts_wanted" = yes ] && command -v mecab >/dev/null && command -v w3m >/dev/null &&
   [ -r /usr/share/debian-reference/debian-reference.ja.txt.gz ] &&
   [ -r /usr/share/doc/debian/FAQ/debian-faq.ja.txt.gz ] && dpkg -L gimp-help-ja >/dev/null 2>&1; then
  LC_ALL=C.UTF-8 bash "$here/../dict_coverage/debian-docs.sh" "$texts" >/dev/null
  for t in "$texts"/*.txt; do
    mecab -b 4194304 "$t" >"$t.mecab"
    segmented+=("$t.mecab")
  done
  echo "mkpredict: from mecab-ipadic and Debian's Japanese documentation"
else
  echo "mkpredict: from mecab-ipadic alone (no words after a commit; install-deps.sh coverage for the texts)"
fi
"$mkpredict" "$out" "${segmented[@]}"

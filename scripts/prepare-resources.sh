#!/usr/bin/env bash
# Writes the default font and dictionary where the editor looks for them,
# when they are missing:
#   c:\font\elisa100.fnt        from Debian's fonts-misaki (mkfont)
#   c:\dic\jisyo.idx, jisyo.dic from Debian's skkdic and skkdic-extra, chosen
#                               with mecab-ipadic's word costs (mkdict)
#   c:\dic\jisyo.prd           the words prediction offers (mkpredict), from
#                               mecab-ipadic's costs and, when installed
#                               (install-deps.sh coverage), the Japanese
#                               documentation of tools/dict_coverage/debian-docs.sh
# Drive c: is the folder "c" under MIBR_ROOT (default $XDG_DATA_HOME/mibr when
# that is absolute,
# else ~/.local/share/mibr).  An existing jisyo.dic is never replaced: the
# editor's learning keeps the user's candidate order in it.
# Usage: prepare-resources.sh [BUILD_DIR]   (default: build/ of the repository)
set -euo pipefail
export LC_ALL=C   # byte order and ASCII case, as the editor compares names

repo="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$repo/build}"
mkfont="$build/tools/mkfont"
mkdict="$build/tools/mkdict"
mkpredict="$build/tools/mkpredict"

if [ -n "${MIBR_ROOT:-}" ]; then
  root="$MIBR_ROOT"
elif [[ "${XDG_DATA_HOME:-}" == /* ]]; then   # a relative one is ignored, as by mibr
  root="$XDG_DATA_HOME/mibr"
else
  root="$HOME/.local/share/mibr"
fi

# The entry of folder $1 named $2 regardless of case (names on the drives
# are matched as DOS does); prints nothing when there is none.
entry_ci() {
  local dir="$1" want="${2,,}" e
  [ -d "$dir" ] || return 0
  for e in "$dir"/* "$dir"/.[!.]*; do
    [ -e "$e" ] || [ -L "$e" ] || continue
    if [ "${e##*/}" = "$2" ]; then printf '%s\n' "$e"; return 0; fi
  done
  for e in "$dir"/* "$dir"/.[!.]*; do
    [ -e "$e" ] || [ -L "$e" ] || continue
    if [ "$(printf '%s' "${e##*/}" | tr '[:upper:]' '[:lower:]')" = "$want" ]; then
      printf '%s\n' "$e"; return 0
    fi
  done
}

# The host folder for a path of folders on drive c:, created when missing
# (an existing folder of another case is used as it is).
folder_ci() {
  local dir="$root/c" part found
  mkdir -p "$dir"
  for part in "$@"; do
    found="$(entry_ci "$dir" "$part")"
    if [ -z "$found" ]; then
      found="$dir/$part"
      mkdir -p "$found"
    fi
    dir="$found"
  done
  printf '%s\n' "$dir"
}

need_tool() {
  if [ ! -x "$1" ]; then
    echo "prepare-resources: $1 is not built (build the project first)" >&2
    exit 1
  fi
}

# The font.
font_dir="$(folder_ci font)"
if [ -z "$(entry_ci "$font_dir" elisa100.fnt)" ]; then
  need_tool "$mkfont"
  echo "Writing the font $font_dir/elisa100.fnt from fonts-misaki"
  "$mkfont" "$font_dir/elisa100.fnt"
fi

# The dictionary.
dic_dir="$(folder_ci dic)"
dic="$(entry_ci "$dic_dir" jisyo.dic)"
idx="$(entry_ci "$dic_dir" jisyo.idx)"
if [ -n "$dic" ] && [ -z "$idx" ]; then
  cat >&2 <<MSG
prepare-resources: $dic exists but its index jisyo.idx is missing.
  The dictionary is kept, since it holds the order learned from your choices.
  To start again from the default dictionary, remove $dic and run this again.
MSG
  exit 1
fi
if [ -z "$dic" ]; then
  need_tool "$mkdict"
  echo "Writing the dictionary $dic_dir/jisyo.idx and jisyo.dic from skkdic and mecab-ipadic"
  tmp="$(mktemp -d "$dic_dir/.mkdict.XXXXXX")"
  trap 'rm -rf "$tmp"' EXIT
  "$mkdict" "$tmp" | tail -n 2 | while IFS= read -r line; do printf '%s\n' "${line//$tmp/$dic_dir}"; done
  # The index first: an index without its dictionary is rebuilt next time.
  [ -n "$idx" ] && rm -f "$idx"
  mv "$tmp/jisyo.idx" "$dic_dir/jisyo.idx"
  mv "$tmp/jisyo.dic" "$dic_dir/jisyo.dic"
fi

# The prediction data.  It holds no learned order (what prediction learns
# is kept in memory), so a missing one is simply written.
if [ -z "$(entry_ci "$dic_dir" jisyo.prd)" ]; then
  need_tool "$mkpredict"
  echo "Writing the prediction data $dic_dir/jisyo.prd"
  ptmp="$(mktemp -d "$dic_dir/.mkpredict.XXXXXX")"
  trap 'rm -rf "${tmp:-}" "$ptmp"' EXIT
  bash "$repo/tools/mkpredict/build-prediction.sh" "$mkpredict" "$ptmp" | tail -n 1 |
    while IFS= read -r line; do printf '%s\n' "${line//$ptmp/$dic_dir}"; done
  mv "$ptmp/jisyo.prd" "$dic_dir/jisyo.prd"
fi

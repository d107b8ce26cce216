#!/usr/bin/env bash
# Keys a character of typing the Japanese lines of a UTF-8 text in mibr,
# with prediction (F5) off and on.  A user played by bench/typing types
# each line through the editor's own key loop and reads the LCD before
# every key: romaji, Space until the word shows, the commit; with
# prediction on, the digit of an offered word as soon as the row shows it.
# The lines are split into words with MeCab (mecab, mecab-ipadic-utf8).
#   scripts/typing-bench.sh [--saved OUT] FILE
# --saved OUT: the documents saved with prediction on, as UTF-8, one line
# per line typed.  Exits 1 when a saved document differs from the lines.
# Uses the default font, dictionary and prediction data
# (scripts/prepare-resources.sh) in a folder of the build, MIBR_BUILD_DIR
# (default build); MIBR_PREDICTION=FILE types with another jisyo.prd.
set -euo pipefail
saved_out=""
if [ "${1:-}" = "--saved" ]; then
  saved_out="${2:?usage: typing-bench.sh [--saved OUT] FILE}"
  shift 2
fi
file="${1:?usage: typing-bench.sh [--saved OUT] FILE}"
[ -r "$file" ] || { echo "typing-bench: cannot read $file" >&2; exit 2; }
command -v mecab >/dev/null || { echo "typing-bench: mecab is missing (bash scripts/install-deps.sh coverage)" >&2; exit 2; }
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="${MIBR_BUILD_DIR:-$repo/build}"
cmake -S "$repo" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "${JOBS:-6}" --target typing_bench mkfont mkdict mkpredict >/dev/null
resources="$(cd "$build" && pwd)/typing-bench-root"
MIBR_ROOT="$resources" bash "$repo/scripts/prepare-resources.sh" "$build" >/dev/null

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/root/c/font" "$tmp/root/c/dic" "$tmp/root/work"
cp "$resources/c/font/elisa100.fnt" "$tmp/root/c/font/"
cp "$resources/c/dic/jisyo.idx" "$resources/c/dic/jisyo.dic" "$tmp/root/c/dic/"
cp "${MIBR_PREDICTION:-$resources/c/dic/jisyo.prd}" "$tmp/root/c/dic/jisyo.prd"

# The lines with a kana or a kanji that Shift-JIS can hold, line ends and
# trailing blanks left out.
python3 - "$file" "$tmp/lines.txt" <<'PY'
import re, sys
japanese = re.compile('[\u3041-\u30ff\u4e00-\u9fff]')
out = []
for line in open(sys.argv[1], encoding='utf-8', errors='replace').read().split('\n'):
    line = line.rstrip()
    if not japanese.search(line):
        continue
    try:
        line.encode('cp932')
    except UnicodeEncodeError:
        continue
    out.append(line)
open(sys.argv[2], 'w', encoding='utf-8').write(''.join(l + '\n' for l in out))
PY
mecab -b 4194304 "$tmp/lines.txt" >"$tmp/lines.mecab"

status=0
for mode in off on; do
  "$build/bench/typing_bench" "$mode" "$tmp/root" "$tmp/lines.txt" "$tmp/lines.mecab" "$tmp/saved-$mode.txt" \
    >"$tmp/$mode.counts" || status=1
done
[ -n "$saved_out" ] && cp "$tmp/saved-on.txt" "$saved_out"
prd_bytes=$(stat -c %s "$tmp/root/c/dic/jisyo.prd")
python3 - "$tmp/off.counts" "$tmp/on.counts" "$prd_bytes" <<'PY'
import sys
def counts(path):
    f = open(path).read().split()
    return {f[i]: int(f[i + 1]) for i in range(1, len(f) - 1, 2)}
off, on = counts(sys.argv[1]), counts(sys.argv[2])
print(f"{off['characters']} characters, {off['words']} words in the lines typed; jisyo.prd {int(sys.argv[3])} bytes")
print()
print("| prediction | keys | keys a character | words taken from a row | dictionary lines read a key | most lines a key (of them jisyo.prd) | characters typed as an input method's |")
print("|---|---:|---:|---:|---:|---:|---:|")
for name, c in (("off", off), ("on", on)):
    share = 100.0 * c['picked'] / c['words'] if c['words'] else 0.0
    print(f"| {name} | {c['keys']} | {c['keys'] / c['characters']:.3f} | {share:.1f}% | "
          f"{c['lines_read'] / c['keys']:.1f} | {c['most_a_key']} ({c['most_prediction_a_key']}) | {c['other']} |")
print()
print(f"keys a character: off {off['keys'] / off['characters']:.3f}, on {on['keys'] / on['characters']:.3f}")
PY
exit $status

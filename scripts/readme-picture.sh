#!/usr/bin/env bash
# Writes docs/window.png, README's picture: the window front end under Xvfb
# on a short memo, with a word being converted on the status row, drawn
# with the default font and dictionary (built into a throw-away machine
# root).  Needs the test set (Xvfb, xdotool, x11-apps' xwd) and netpbm.
#   scripts/readme-picture.sh [BUILD_DIR]   (default: build/)
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$repo/build}"
cmake --build "$build" -j "$(nproc)" --target mibr mkfont mkdict mkpredict >/dev/null
work="$(mktemp -d)"
xvfb=""
editor=""
cleanup() {
  [ -n "$editor" ] && kill "$editor" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
export MIBR_ROOT="$work/root"
bash "$repo/scripts/prepare-resources.sh" "$build" >/dev/null
printf 'メモ：今日の予定\n・十時　会議（３階）\n・昼　　Ａさんと食事\n' > "$work/memo.txt"

# Xvfb on a display of its own, the number it picked read from a pipe.
exec 3< <(Xvfb -displayfd 1 -screen 0 1024x400x24 -nolisten tcp 2>/dev/null & echo "pid $!"; wait)
read -r _ xvfb <&3
read -r number <&3
export DISPLAY=":$number"
unset WAYLAND_DISPLAY
cd "$work"
LANG=C.UTF-8 MIBR_FRONTEND=window "$build/editor/mibr" memo.txt >/dev/null 2>&1 </dev/null &
editor=$!
window=""
for _ in $(seq 100); do
  window="$(xdotool search --onlyvisible --class '^mibr$' 2>/dev/null | head -1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "readme-picture: the window did not open" >&2; exit 1; }
sleep 0.5
# To the end of the text, then a word typed and converted.
xdotool key --window "$window" ctrl+e
xdotool type --window "$window" --delay 40 kaimono
xdotool key --window "$window" space
sleep 0.5
xwd -silent -id "$window" | xwdtopnm 2>/dev/null | pnmtopng > "$repo/docs/window.png"
echo "wrote docs/window.png"

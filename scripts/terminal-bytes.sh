#!/usr/bin/env bash
# Bytes that mibr, nano and vim write to an 80 x 24 tmux pane per key, each
# key sent on its own and its output caught with pipe-pane: a character
# typed on a new line, Right, and Down and Up in turn, without scrolling,
# Down that scrolls the window, Enter at the end of a line.  mibr is
# measured showing text (MIBR_TERMINAL=text) and, in a 140 x 45 pane, which
# its quadrant picture needs, as that picture (MIBR_TERMINAL=lcd).  Editors
# that are not installed are left out.  Prints a Markdown table (mean bytes
# per key) and, when mibr's text exceeds its limits (a typed character and
# Right at most nano's, a Down that scrolls at most 3 times nano's), says
# so on standard error and ends with status 1.
#   scripts/terminal-bytes.sh [KEYS_PER_CASE]   (default 20)
# Uses build-run/ (MIBR_BUILD_DIR) and the default font and dictionary in
# MIBR_ROOT, default ~/.local/share/mibr.
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-20}
build=${MIBR_BUILD_DIR:-build-run}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIBR_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" --target mibr mkfont mkdict mkpredict >/dev/null
bash scripts/prepare-resources.sh "$build" >/dev/null
mibr="$(cd "$build" && pwd)/editor/mibr"

work="$(mktemp -d /tmp/mibr-bytes-XXXXXX)"
# A tmux server of its own for each measurement.
runs=0
tm() { tmux -L "mibr-bytes-$$-$runs" -f /dev/null "$@"; }
trap 'tm kill-server 2>/dev/null || true; rm -rf "$work"' EXIT
for i in $(seq 0 199); do printf 'line %04d of the text\r\n' "$i"; done >"$work/DOC.TXT"

# bytes SIZE KEYS_BEFORE KEYS COMMAND...: mean bytes per key of KEYS, which
# are sent in turn n times in all, in $per_key; SIZE is the pane's, COLSxROWS.
bytes() {
  local size="$1" before="$2" keys=($3) i
  shift 3
  cp "$work/DOC.TXT" "$work/ED.TXT"
  # What the last run's kill kept of its unsaved text (ED.TXT.mibr-save,
  # nano's ED.TXT.save) goes, so that no start begins with a notice.
  rm -f "$work"/ED.TXT.*
  runs=$((runs + 1))
  tm new-session -d -s b -x "${size%x*}" -y "${size#*x}" -c "$work" "$*"
  sleep 1
  for k in $before; do tm send-keys -t b "$k"; sleep 0.05; done
  sleep 0.5
  : >"$work/out"
  tm pipe-pane -t b -O "cat >>'$work/out'"
  sleep 0.2
  for i in $(seq 0 $((n - 1))); do tm send-keys -t b "${keys[i % ${#keys[@]}]}"; sleep 0.15; done
  sleep 0.5
  tm pipe-pane -t b || echo "terminal-bytes: $* ended early" >&2
  tm kill-server 2>/dev/null || true
  per_key=$(awk -v b="$(wc -c <"$work/out")" -v n="$n" 'BEGIN { printf "%.1f", b / n }')
}

down_to() { printf 'Down %.0s' $(seq "$1"); }

editors=(mibr-text mibr-lcd)
command -v nano >/dev/null && editors+=(nano)
command -v vim >/dev/null && editors+=(vim)
declare -A cmd size before_type before_enter before_scroll name
mibr_env="env -u DISPLAY MIBR_FRONTEND=terminal ${MIBR_ROOT:+MIBR_ROOT=$MIBR_ROOT} LC_ALL=C.UTF-8"
for mode in text lcd; do
  cmd[mibr-$mode]="$mibr_env MIBR_TERMINAL=$mode $mibr ED.TXT"
  before_type[mibr-$mode]="F10 End Enter"
  before_enter[mibr-$mode]="F10 End"
  before_scroll[mibr-$mode]="$(down_to 5)"
done
size[mibr-text]=80x24
name[mibr-text]="mibr, text"
size[mibr-lcd]=140x45
name[mibr-lcd]="mibr, lcd (140 x 45)"
cmd[nano]="nano --ignorercfiles ED.TXT"
size[nano]=80x24
name[nano]=nano
before_type[nano]="End Enter"
before_enter[nano]="End"
before_scroll[nano]="$(down_to 21)"
cmd[vim]="vim -u NONE -N -n -i NONE ED.TXT"
size[vim]=80x24
name[vim]=vim
before_type[vim]="A Enter"
before_enter[vim]="A"
before_scroll[vim]="L"

declare -A result
for e in "${editors[@]}"; do
  bytes "${size[$e]}" "${before_type[$e]}" x ${cmd[$e]}; result[$e,type]=$per_key
  bytes "${size[$e]}" "" Right ${cmd[$e]}; result[$e,right]=$per_key
  bytes "${size[$e]}" "" "Down Up" ${cmd[$e]}; result[$e,down]=$per_key
  bytes "${size[$e]}" "${before_scroll[$e]}" Down ${cmd[$e]}; result[$e,scroll]=$per_key
  bytes "${size[$e]}" "${before_enter[$e]}" Enter ${cmd[$e]}; result[$e,enter]=$per_key
done

printf '| key |'; for e in "${editors[@]}"; do printf ' %s |' "${name[$e]}"; done; echo
printf '|---|'; for e in "${editors[@]}"; do printf -- '---:|'; done; echo
for c in "type:a character typed on a new line" "right:Right, within the window" \
         "down:Down and Up, within the window" "scroll:Down that scrolls the window" "enter:Enter at the end of a line"; do
  printf '| %s |' "${c#*:}"
  for e in "${editors[@]}"; do printf ' %s |' "${result[$e,${c%%:*}]}"; done
  echo
done

# mibr's text against nano's, measured in the same run.
if [ -n "${result[nano,type]:-}" ]; then
  over=$(awk -v t="${result[mibr-text,type]}" -v r="${result[mibr-text,right]}" -v s="${result[mibr-text,scroll]}" \
             -v nt="${result[nano,type]}" -v nr="${result[nano,right]}" -v ns="${result[nano,scroll]}" \
    'BEGIN { if (t > nt) print "a typed character: " t " > " nt;
             if (r > nr) print "Right: " r " > " nr;
             if (s > 3 * ns) print "Down that scrolls: " s " > 3 x " ns }')
  if [ -n "$over" ]; then
    printf 'terminal-bytes: mibr'"'"'s text writes more than its limit:\n%s\n' "$over" >&2
    exit 1
  fi
fi

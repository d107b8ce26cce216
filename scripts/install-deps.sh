#!/usr/bin/env bash
# Installs the Debian packages of the named sets, when any is missing.
# Each set is a list in scripts/deps/SET.txt (one package a line, # starts a
# comment):
#   run       building and running the editor (what ./edit.sh needs)
#   test      testing on top of running (what ./test.sh and CI need)
#   package   building and testing the Debian package (scripts/package-test.sh)
#   coverage  measuring a dictionary on Japanese text (tools/dict_coverage)
#   web   building and serving the web page (what ./web.sh needs)
#   browser-test  testing the web page in headless Chromium
#   npm       npm for the browser tests' axe-core, where none is on the PATH
# Usage: install-deps.sh [SET...]   (default: run test)
# Needs root (or sudo) only when it installs.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
sets=("$@")
[ ${#sets[@]} -eq 0 ] && sets=(run test)

packages=()
for set in "${sets[@]}"; do
  list="$here/deps/$set.txt"
  if [ ! -f "$list" ]; then
    echo "install-deps: no package set '$set' (no $list)" >&2
    exit 1
  fi
  while read -r p _; do
    case "$p" in ''|'#'*) continue ;; esac
    packages+=("$p")
  done <"$list"
done

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running mibr need,
# when any of them is missing.  Needs root (or sudo) only when it installs.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libfreetype-dev fonts-misaki skkdic skkdic-extra
  libsdl2-dev libtermkey-dev
  xvfb xauth xdotool x11-apps tmux
  clang libclang-rt-14-dev
)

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

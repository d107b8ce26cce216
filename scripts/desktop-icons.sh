#!/usr/bin/env bash
# Draws desktop/icons/mibr-SIZE.png, the desktop's icons, from the page's
# icon (editor/platform/browser/page/icon.svg) with rsvg-convert (package
# librsvg2-bin).  Run after changing the SVG, and change the window's icon
# (editor/platform/linux/window/window_icon.cpp) with it: test_platform
# compares the two.
set -euo pipefail
repo="$(cd "$(dirname "$0")/.." && pwd)"
for size in 48 64 128 256; do
  rsvg-convert -w "$size" -h "$size" "$repo/editor/platform/browser/page/icon.svg" \
    -o "$repo/desktop/icons/mibr-$size.png"
done

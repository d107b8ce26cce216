#!/usr/bin/env bash
# Measures the web page's budgets (size, first frame, key effect) in
# headless Chromium and prints them as the table of docs/benchmarks.md.
set -euo pipefail

repo="$(cd "$(dirname "$0")/.." && pwd)"
. "$repo/scripts/serve-page.sh"
"$python" "$repo/bench/web_budgets.py"

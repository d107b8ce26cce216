#!/usr/bin/env bash
# Runs the paste benchmark (bench/paste_bench.cpp) five times and prints
# the table of docs/benchmarks.md: the median time of a 10,000-character paste typed
# literally with kana input on, the LCD refreshes the editor makes for it,
# those the front ends hold back while the paste is typed, and any others.
# The pictures a paste shows in the terminal are counted by the tmux test
# (TerminalSystemText.APasteIsShownOnce).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${MIBR_BUILD_DIR:-build}
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j 8 --target bench_keys >/dev/null
"$build/bench/bench_keys" --benchmark_filter='^Paste' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true --benchmark_format=json 2>/dev/null |
python3 -c '
import json, sys
runs = [r for r in json.load(sys.stdin)["benchmarks"] if r.get("aggregate_name") == "median"]
print("| paste | time (ms) | refreshes | held back | not held back |")
print("|---|---:|---:|---:|---:|")
for r in runs:
    print("| 10,000 characters, 200 lines | %.0f | %g | %g | %g |" % (
        r["real_time"], r["refreshes"], r["held_back"], r["after_last_key"]))
'

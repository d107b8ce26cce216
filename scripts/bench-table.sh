#!/usr/bin/env bash
# Runs the key benchmarks and prints them as the Markdown tables of
# docs/benchmarks.md:
# each key's time beside its floor, measured in the same run, and the LCD
# refreshes and rows it draws; then the bytes the terminal front end writes
# per key beside the bytes of the cells that change, for the text picture
# and the quadrant one.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${MIBR_BUILD_DIR:-build}
cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target bench_keys >/dev/null
"$build/bench/bench_keys" --benchmark_format=json --benchmark_min_time="${BENCH_MIN_TIME:-0.2}" 2>/dev/null |
python3 -c '
import json, sys
runs = json.load(sys.stdin)["benchmarks"]
terminal = [r for r in runs if r["name"].startswith("Terminal")]
runs = [r for r in runs if not r["name"].startswith(("Terminal", "Paste"))]  # a paste: scripts/paste-bench.sh
print("| key | document | time (µs) | floor (µs) | ratio | refreshes | rows drawn |")
print("|---|---|---:|---:|---:|---:|---:|")
for r in runs:
    name = r["name"].split("/")[0]
    key, _, doc = name.partition("_")
    doc = {"full": "15998 bytes", "lines": "1025 lines"}.get(doc, "")
    t = r["real_time"] / 1000.0
    floor = r.get("floor_ns")
    cells = [key, doc, "%.1f" % t]
    cells.append("%.2f" % (floor / 1000.0) if floor else "")
    ratio = t * 1000.0 / floor if floor else 0
    cells.append(("%.2f" if ratio < 10 else "%.0f") % ratio if floor else "")
    cells.append("%g" % r["refreshes"] if "refreshes" in r else "")
    cells.append("%g" % r["rows_drawn"] if "rows_drawn" in r else "")
    extra = [k + " " + ("%g" % r[k]) for k in ("candidates", "keys", "line_bytes") if k in r]
    if extra: cells[1] = (cells[1] + " " if cells[1] else "") + ", ".join(extra)
    print("| " + " | ".join(cells) + " |")
if terminal:
    print()
    print("| key (terminal) | picture | bytes written | floor: bytes of the changed cells | cells changed | full repaint |")
    print("|---|---|---:|---:|---:|---:|")
    for r in terminal:
        key = r["name"].split("/")[0][len("Terminal"):]
        mode = "lcd"
        if key.startswith("Text"):
            key, mode = key[len("Text"):], "text"
        print("| %s | %s | %g | %g | %g | %g |" % (key, mode, r["bytes_per_key"],
              r["floor_bytes"], r["cells_changed"], r["full_repaint_bytes"]))
'

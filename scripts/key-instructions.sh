#!/usr/bin/env bash
# Instructions per key of the real mibr, counted with valgrind's cachegrind
# through the script front end, on documents of short lines and of
# 1,500-byte paragraphs (ASCII and Shift-JIS Japanese) at 1 KB and 16,000
# bytes, beside the floor counted the same way.  Prints the table of docs/benchmarks.md.
#   scripts/key-instructions.sh [--check]
# --check: exit status 1 when a budget is missed (every key at most 60k
# instructions, 16,000 bytes at most 1.2 x 1 KB, a Space conversion at most
# 80k).  Uses the default font and dictionary (scripts/prepare-resources.sh)
# in a folder of the build, MIBR_BUILD_DIR (default build-bench).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${MIBR_BUILD_DIR:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIBR_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j "${JOBS:-8}" --target mibr key_floor mkfont mkdict mkpredict >/dev/null
root="$(cd "$build" && pwd)/key-instructions-root"
MIBR_ROOT="$root" bash scripts/prepare-resources.sh "$build" >/dev/null
python3 bench/key_instructions.py "$build/editor/mibr" "$build/bench/key_floor" "$root" "$@"

#!/usr/bin/env bash
# Instructions per key of mibr's terminal front end beside nano (also with
# --softwrap, wrapping long lines as mibr does) and vim, all run under
# valgrind's callgrind in a pseudo-terminal of 80 x 24 on the same
# documents (short lines and 1,500-byte paragraphs, 1 KB and 15,400 bytes)
# and keys: Right, Down, a typed character, Enter, PgDn.  Then start to
# quit: the instructions of a whole run (cachegrind) on a new document and
# on a 16,000-byte one, and the median wall time of mibr and nano started
# in turn in the same run.  Prints the Markdown tables of
# docs/benchmarks.md with the ratios to nano.  Editors that are not
# installed are left out.
#   scripts/terminal-instructions.sh [RUNS]   (timed runs of each, default 200)
# Uses the default font and dictionary (scripts/prepare-resources.sh) in a
# folder of the build, MIBR_BUILD_DIR (default build-bench).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${MIBR_BUILD_DIR:-build-bench}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIBR_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j "${JOBS:-6}" --target mibr mkfont mkdict mkpredict >/dev/null
root="$(cd "$build" && pwd)/key-instructions-root"
MIBR_ROOT="$root" bash scripts/prepare-resources.sh "$build" >/dev/null
python3 bench/terminal_instructions.py "$build/editor/mibr" "$root" "$@"

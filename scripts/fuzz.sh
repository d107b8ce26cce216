#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time
# (FUZZ_SECONDS, 60 by default) from the committed corpus.  New inputs go to
# a scratch folder; a crash stops the run with a non-zero status and leaves
# the input as crash-* in the repository's top folder (the targets work in a
# folder of their own, so the place is given to libFuzzer): copy it into
# tests/fuzz/regressions/<target>/ so that every build replays it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-60}
build=${MIBR_FUZZ_BUILD_DIR:-build-fuzz}
cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DMIBR_FUZZ=ON >/dev/null
cmake --build "$build" -j "$(nproc)" --target keys_fuzzer document_fuzzer dictionary_fuzzer font_fuzzer
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in keys document dictionary font; do
  mkdir -p "$scratch/$target"
  echo "fuzzing $target for ${seconds}s"
  "$build/tests/fuzz/${target}_fuzzer" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -artifact_prefix="$PWD/" \
    -print_final_stats=1 "$scratch/$target" "tests/fuzz/corpus/$target" 2>"$scratch/$target.log" \
    || { tail -60 "$scratch/$target.log"; exit 1; }
  grep -E "stat::number_of_executed_units|Done" "$scratch/$target.log" || true
done

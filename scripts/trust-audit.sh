#!/usr/bin/env bash
# The figures of the manual's "Saving safely" table: runs the fault tests
# that carry an audit at their full size (MIBR_TRUST_AUDIT=1) and counts
# what each tried and how many of those failed:
#   - every ending signal (SIGHUP, SIGTERM, SIGINT, SIGQUIT), with and
#     without a composition, 25 rounds of the table;
#   - a folder flooded with names a kept text could take, as the same user
#     and, through another user id, as another (needs root);
#   - a real torn save's journal cut at every length and 150 flipped bytes;
#   - the window's X server (Xvfb) killed, with typed text and with none;
#   - 400 starts beside four editors saving.
# Prints a Markdown table and ends with status 1 when anything failed.
#   scripts/trust-audit.sh [BUILD_DIR]   (default build/, configured with
#                                          MIBR_BUILD_TESTS=ON)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMIBR_BUILD_TESTS=ON >/dev/null
cmake --build "$build" -j6 --target mibr test_faults_e2e test_crash_e2e test_saving_e2e test_frontends >/dev/null

out="$(mktemp /tmp/mibr-trust-audit-XXXXXX)"
trap 'rm -f "$out"' EXIT
status=0
run() {
  local program="$1" filter="$2"
  if ! MIBR_TRUST_AUDIT=1 "$build/tests/$program" --gtest_filter="$filter" >>"$out" 2>&1; then
    echo "trust-audit: $program $filter failed" >&2
    status=1
  fi
}
run test_faults_e2e 'EveryEnding.EachSignalKeepsTheTextWithItsComposition'
run test_faults_e2e 'EveryEnding.AFloodedFolderSendsTheTextToThePrivateFolder'
run test_faults_e2e 'SharedFolder.AFloodedFolderCannotMakeAHangUpKeepNothing'
run test_crash_e2e 'DamagedJournal.NoStartEndsSilently'
run test_frontends 'WindowEndToEnd.TheRunOutlivesItsDisplay'
run test_saving_e2e 'StartsBesideSaves.NoStartIsRefusedForALockRace'

echo "| what | tries | failures |"
echo "| --- | ---: | ---: |"
grep '^trust-audit: ' "$out" | sed 's/^trust-audit: //' |
  awk -F'\t' '{ printf "| %s | %d | %d |\n", $1, $2, $3; if ($3 > 0) bad = 1 } END { exit bad }' || status=1
if ! grep -q '^trust-audit: ' "$out"; then
  echo "trust-audit: no counts (is this root, with strace, Xvfb and xdotool?)" >&2
  status=1
fi
exit "$status"

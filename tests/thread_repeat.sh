#!/usr/bin/env bash
# Runs the ThreadSanitizer tests of the threads many times in a row, as a race
# that shows once in a few runs would otherwise fail someone else's CI run.
# Not part of scripts/test.sh; run it after changing anything the scan's
# threads touch.
#   bash tests/thread_repeat.sh [RUNS]   (default 50; build dir: VELLUMAP_BUILD_DIR or build/)
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELLUMAP_BUILD_DIR:-$root/build}
runs=${1:-50}

bash "$root/scripts/setup/configure.sh" "$build" >/dev/null || exit 1
cmake --build "$build/host-tsan" --target scan_tests parallel_scan_tests >/dev/null || exit 1

logs=$(mktemp -d)
failed=0
start=$(date +%s)
for ((run = 1; run <= runs; run++)); do
  for test in scan/scan_tests listing/parallel_scan_tests; do
    log="$logs/$(basename "$test")-$run.log"
    if ! VELLUMAP_BUILD_DIR="$build/host-tsan" "$build/host-tsan/tests/$test" >"$log" 2>&1; then
      failed=$((failed + 1))
      echo "run $run: $(basename "$test") failed, see $log"
    fi
  done
done
seconds=$(($(date +%s) - start))
echo "$runs runs of scan_tests and parallel_scan_tests in ${seconds} s: $failed failed"
[ "$failed" -eq 0 ] && rm -rf "$logs"
[ "$failed" -eq 0 ]

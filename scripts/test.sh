#!/usr/bin/env bash
# Builds and runs every test: sets up a fresh machine if needed, then builds
# the host build (sanitizers) and the Win32 build (under Wine) and runs both.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELLUMAP_BUILD_DIR:-$root/build}

bash "$root/scripts/setup.sh" || exit 1
bash "$root/scripts/configure.sh" "$build" || exit 1

status=0
for tree in host host-tsan win32; do
  [ -d "$build/$tree" ] || continue
  cmake --build "$build/$tree" || exit 1
done
for tree in host host-tsan win32; do
  [ -d "$build/$tree" ] || continue
  echo "== $tree tests"
  ctest --test-dir "$build/$tree" --output-on-failure -j2 || status=1
done
exit $status

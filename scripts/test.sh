#!/usr/bin/env bash
# Builds and runs every test: sets up a fresh machine if needed, then builds
# the host build (sanitizers) and the Win32 build (under Wine) and runs both.
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELLUMAP_BUILD_DIR:-$root/build}

bash "$root/scripts/setup/packages.sh" || exit 1
bash "$root/scripts/setup/configure.sh" "$build" || exit 1

# The ThreadSanitizer tree builds and runs only the tests of the threads.
cmake --build "$build/host" || exit 1
cmake --build "$build/host-tsan" --target scan_tests parallel_scan_tests || exit 1
cmake --build "$build/win32" || exit 1

status=0
echo "== host tests (AddressSanitizer, UBSan)"
ctest --test-dir "$build/host" --output-on-failure -j2 || status=1
echo "== host tests (ThreadSanitizer)"
ctest --test-dir "$build/host-tsan" --output-on-failure -R '^(scan_tests|parallel_scan_tests)$' || status=1
echo "== win32 tests (Wine)"
ctest --test-dir "$build/win32" --output-on-failure -j2 || status=1
exit $status

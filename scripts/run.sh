#!/usr/bin/env bash
# Builds Vellumap for 32-bit Windows and runs it under Wine, setting up a fresh
# machine first if needed. With no display, it starts its own Xvfb.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELLUMAP_BUILD_DIR:-$root/build}

bash "$root/scripts/setup.sh"
bash "$root/scripts/configure.sh" "$build"
cmake --build "$build/win32"

program=$build/win32/app/Vellumap.exe
if [ ! -f "$program" ]; then
  echo "Built the libraries, the tests and vellumap-scan.exe; the main window is not there yet."
  echo "Try: VELLUMAP_BUILD_DIR=$build/win32 scripts/wine-run.sh $build/win32/app/vellumap-scan.exe 'Z:\\tmp'"
  exit 0
fi
export VELLUMAP_BUILD_DIR=$build/win32
if [ -z "${DISPLAY:-}" ]; then
  exec "$root/scripts/with-xvfb.sh" "$root/scripts/wine-run.sh" "$program"
fi
exec "$root/scripts/wine-run.sh" "$program"

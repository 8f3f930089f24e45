#!/usr/bin/env bash
# Builds Vellumap for 32-bit Windows and opens it on your display under Wine,
# setting up a fresh machine first if needed.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELLUMAP_BUILD_DIR:-$root/build}
# Wine cannot handle names outside ASCII without a UTF-8 locale.
[ -n "${LC_ALL:-}${LANG:-}" ] || export LC_ALL=C.UTF-8

bash "$root/scripts/setup.sh"
bash "$root/scripts/configure.sh" "$build"
cmake --build "$build/win32" --target Vellumap

if [ -z "${DISPLAY:-}" ]; then
  echo "There is no display here (DISPLAY is not set), so Vellumap's window cannot be shown."
  echo "To see it scan a folder anyway, take a picture of it on a private display:"
  echo "  bash scripts/screenshot.sh /usr vellumap.png"
  exit 1
fi
export VELLUMAP_BUILD_DIR=$build/win32
# Wine and its server on one CPU (the server inherits it when this starts
# it): they wake each other for every directory entry, which is several times
# faster on one CPU than across two.
exec taskset -c 0 "$root/scripts/wine-run.sh" "$build/win32/app/Vellumap.exe"

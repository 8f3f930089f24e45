#!/usr/bin/env bash
# Builds Vellumap for 32-bit Windows and runs it under Wine, setting up a fresh
# machine first if needed.
# Usage: run.sh [FOLDER]
#   With a display: opens the window there (FOLDER is not used).
#   Without one: scans FOLDER (default /usr) on a private display, saves the
#   window's picture as vellumap-<folder name>.png in the current folder and
#   prints the scan's completion text and the picture's path.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELLUMAP_BUILD_DIR:-$root/build}
# Wine cannot handle names outside ASCII without a UTF-8 locale.
[ -n "${LC_ALL:-}${LANG:-}" ] || export LC_ALL=C.UTF-8

if [ -z "${DISPLAY:-}" ]; then
  folder=${1:-/usr}
  # Checked before the build, so that a mistyped name costs nothing.
  if [ ! -d "$folder" ] || [ ! -r "$folder" ] || [ ! -x "$folder" ]; then
    echo "vellumap: cannot scan '$folder': not a folder that can be read" >&2
    exit 1
  fi
  name=$(basename "$(realpath "$folder")")
  [ "$name" = / ] && name=root
  echo "There is no display here: Vellumap scans $folder on a private one and saves its picture."
  exec bash "$root/scripts/screenshot.sh" --client "$folder" "$PWD/vellumap-$name.png"
fi

bash "$root/scripts/setup/packages.sh"
bash "$root/scripts/setup/configure.sh" "$build"
cmake --build "$build/win32" --target Vellumap

export VELLUMAP_BUILD_DIR=$build/win32
# Wine and its server on one CPU (the server inherits it when this starts
# it): they wake each other for every directory entry, which is several times
# faster on one CPU than across two.
exec taskset -c 0 "$root/scripts/testing/wine-run.sh" "$build/win32/app/Vellumap.exe"

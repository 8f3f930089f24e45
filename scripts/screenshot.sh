#!/usr/bin/env bash
# Scans a folder with Vellumap on a private X display and saves a PNG picture
# of the window, so that the program can be seen at work on a machine without
# a display. The folder is linked into Wine as a drive and chosen from the File
# menu, as a user would. It prints the scan's completion text.
# Usage: screenshot.sh [--client] FOLDER OUT.png [WIDTHxHEIGHT]   (default 800x400)
#   --client  the picture is the window's client area, without its frame
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)

if [ "${1:-}" != "--on-display" ]; then
  area=window
  if [ "${1:-}" = "--client" ]; then
    area=client
    shift
  fi
  if [ $# -lt 2 ] || [ $# -gt 3 ]; then
    echo "usage: $0 [--client] FOLDER OUT.png [WIDTHxHEIGHT]" >&2
    exit 2
  fi
  folder=$(realpath "$1")
  out=$(realpath -m "$2")
  size=${3:-800x400}
  [ -d "$folder" ] || { echo "not a folder: $1" >&2; exit 2; }
  [[ "$size" =~ ^[0-9]+x[0-9]+$ ]] || { echo "size must be WIDTHxHEIGHT: $size" >&2; exit 2; }
  build=${VELLUMAP_BUILD_DIR:-$root/build}
  bash "$root/scripts/setup/packages.sh"
  bash "$root/scripts/setup/configure.sh" "$build"
  cmake --build "$build/win32" --target Vellumap vellumap_probe
  export VELLUMAP_BUILD_DIR=$build/win32
  # A prefix of its own, so that the drive it links touches nothing else.
  export WINEPREFIX=$build/win32/wineprefix-screenshot
  # A screen at least as large as the window asked for, or the window is cut
  # to the screen.
  width=${size%x*}
  height=${size#*x}
  : "${VELLUMAP_XVFB_SCREEN:=$((width > 1024 ? width : 1024))x$((height > 768 ? height : 768))x24}"
  export VELLUMAP_XVFB_SCREEN
  exec "$root/scripts/testing/with-xvfb.sh" bash "$0" --on-display "$folder" "$out" "$size" "$area"
fi

# On the private display from here on.
folder=$2
out=$3
size=$4
area=$5
program=$VELLUMAP_BUILD_DIR/app/Vellumap.exe
probe_exe=$VELLUMAP_BUILD_DIR/tests/app/vellumap_probe.exe
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -n "${LC_ALL:-}${LANG:-}" ] || export LC_ALL=C.UTF-8
"$root/scripts/testing/window-prefix.sh"

letter=
for candidate in s t u v w x y; do
  if [ ! -e "$WINEPREFIX/dosdevices/$candidate:" ]; then
    letter=$candidate
    break
  fi
done
[ -n "$letter" ] || { echo "no free drive letter in $WINEPREFIX/dosdevices" >&2; exit 1; }
drive=$WINEPREFIX/dosdevices/$letter:
shot=$(mktemp --suffix=.png)
cleanup() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -f "$drive" "$shot"
}
trap cleanup EXIT
ln -s "$folder" "$drive"

# Wine and its server on one CPU: several times faster at listing folders.
pinned() { taskset -c 0 "$@"; }
probe() { pinned wine "$probe_exe" "$@" | tr -d '\r'; }

wineserver -k 2>/dev/null || true
wineserver -w
pinned wineserver -p
pinned wine "$program" &
probe wait-ready 60000 >/dev/null
probe resize "${size%x*}" "${size#*x}"
id=$(probe drive-command "${letter^^}:")
echo "Scanning $folder as ${letter^^}: ..."
probe command "$id"
# Generous: a large tree under Wine takes minutes.
probe wait-done 3600000
sleep 1
read -r x y width height < <(probe "$area-rect")
import -window root "$shot"
convert "$shot" -crop "${width}x${height}+${x}+${y}" +repage "$out"
probe close 5000 || true
echo "Saved $out"

#!/usr/bin/env bash
# The main window's scan against vellumap-scan on the same trees, under Wine as
# scripts/run.sh runs the program (Wine and its server pinned to one CPU), on
# this script's X display. Each tree is linked into the prefix as a drive; the
# window's time runs from posting the drive's menu command to the completion
# text in the status bar, vellumap-scan's is its own walk. Trees alternate, so
# every window scan is a full scan rather than a refresh of the same root.
# Each round scans every tree with the live map (the program's default) and,
# in turns, without it (switched in the Settings dialog), first one way, then
# the other. Prints one line per tree:
# "window_scan TREE window_s=... plain_s=... scan_s=...", plain_s the scan
# without the live map.
# Usage: window_scan.sh Vellumap.exe vellumap_probe.exe vellumap-scan.exe RUNS TREE...
#        (WINEPREFIX and DISPLAY set)
set -euo pipefail

program=$1
probe_exe=$2
scan_exe=$3
runs=$4
shift 4
trees=("$@")
root=$(cd "$(dirname "$0")/.." && pwd)
: "${WINEPREFIX:?}" "${DISPLAY:?}"
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -n "${LC_ALL:-}${LANG:-}" ] || export LC_ALL=C.UTF-8
"$root/scripts/testing/window-prefix.sh"

letters=(m n o p q r)
drives=()
for i in "${!trees[@]}"; do
  drives+=("$WINEPREFIX/dosdevices/${letters[i]}:")
  ln -sfn "${trees[i]}" "${drives[i]}"
done
cleanup() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -f "${drives[@]}"
}
trap cleanup EXIT

pinned() { taskset -c 0 "$@"; }
probe() { pinned wine "$probe_exe" "$@" | tr -d '\r'; }
# The smaller of two figures, either of which may still be empty.
least() { awk -v a="$1" -v b="$2" 'BEGIN { print (a == "" || b < a) ? b : a }'; }

wineserver -k 2>/dev/null || true
wineserver -w
pinned wineserver -p
pinned wine "$program" &
probe wait-ready 60000 >/dev/null

ids=()
for i in "${!trees[@]}"; do ids+=("$(probe drive-command "${letters[i]^^}:")"); done

window=()
plain=()
scan=()
# The first round warms the cache and Wine's own state; it is not counted.
for round in $(seq 0 "$runs"); do
  modes=(1 0)
  [ $((round % 2)) -eq 1 ] && modes=(0 1)
  for live in "${modes[@]}"; do
    probe settings 0 "$live" 10000 >/dev/null
    for i in "${!trees[@]}"; do
      out=$(probe time-scan "${ids[i]}" 3600000)
      ms=$(echo "$out" | sed -n 's/^ms=//p')
      [ "$round" -eq 0 ] && continue
      took=$(awk -v ms="$ms" 'BEGIN { printf "%.3f", ms / 1000 }')
      if [ "$live" -eq 1 ]; then
        window[i]=$(least "${window[i]:-}" "$took")
      else
        plain[i]=$(least "${plain[i]:-}" "$took")
      fi
    done
  done
  for i in "${!trees[@]}"; do
    # The drive's root folder: vellumap-scan takes a folder, not a bare drive name.
    s=$(pinned wine "$scan_exe" --stats --depth 0 "${letters[i]^^}:\\" 2>&1 >/dev/null |
      tr -d '\r' | sed -n 's/.*seconds=\([0-9.]*\).*/\1/p')
    [ "$round" -eq 0 ] && continue
    scan[i]=$(least "${scan[i]:-}" "$s")
  done
done
probe close 5000 >/dev/null || true

for i in "${!trees[@]}"; do
  echo "window_scan ${trees[i]} window_s=${window[i]} plain_s=${plain[i]} scan_s=${scan[i]}"
done

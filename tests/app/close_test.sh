#!/usr/bin/env bash
# Vellumap.exe closed from wherever the user is: the tray's Exit while the
# folder picker, the Help or About dialog or the map's folder menu is open
# ends the process within 2 s, with exit code 0 and nothing on standard
# error; a close during a scan of /usr takes the window off the screen within
# 200 ms.
# Usage: close_test.sh Vellumap.exe vellumap_probe.exe   (WINEPREFIX, DISPLAY set)
set -euo pipefail

program=$1
probe_exe=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/app/program_session.sh"

mkdir -p "$work/fixture/sub"
truncate -s 300000 "$work/fixture/sub/a.bin"
truncate -s 100000 "$work/fixture/b.bin"
ln -sfn "$work/fixture" "${drives[0]}"
ln -sfn /usr "${drives[1]}"

start_pinned_wineserver

# Starts the program with its standard error kept; the fixture scanned, so
# that the map has a folder to open a menu on.
start() {
  pinned wine "$program" 2>"$work/stderr" &
  program_pid=$!
  probe wait-ready 30000 >/dev/null || { fail "the main window did not come up"; return 1; }
  probe command "$(probe drive-command T:)"
  probe wait-done 20000 >/dev/null || fail "the scan of T: did not complete"
}

# The Linux side of the process, with the exit code Windows saw.
finish() {
  local status=0
  wait "$program_pid" || status=$?
  [ "$status" -eq 0 ] || fail "$1: exit status $status"
  if [ -s "$work/stderr" ]; then
    fail "$1: standard error holds:"
    sed 's/^/  /' "$work/stderr"
  fi
}

for what in picker help about folder-menu; do
  start || continue
  result=$(probe exit-from "$what" 2000) || fail "$what: $result"
  echo "$result"
  finish "$what"
done

start
u_id=$(probe drive-command U:)
closed=$(probe close-while-scanning "$u_id" 2000) || fail "closing during a scan: $closed"
echo "$closed"
hidden=$(echo "$closed" | grep -o 'off the screen in [0-9]* ms' | grep -o '[0-9]*' || echo 99999)
[ "$hidden" -le 200 ] || fail "the window stayed on the screen for $hidden ms"
finish "close during a scan"

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "closing from anywhere: all checks passed"

#!/usr/bin/env bash
# Vellumap.exe reached every way a user reaches it, on this script's X
# display: started with a path (a drive, a folder whose name holds a space and
# a %, the same as a \\?\ path, a saved scan, a path that is not there),
# given a dropped folder, driven from the keyboard over a fixture of known
# layout (the status bar names each hovered folder), and its Window menu's two
# switches: Always on Top (the window's topmost style) and Minimized Mode
# (hidden behind the tray icon, or left on the taskbar). Their check marks are
# the window tests' to read: menus are the program's own under Wine. Alt+F4
# closes it at the end.
# Usage: open_and_keys.sh Vellumap.exe vellumap_probe.exe   (WINEPREFIX, DISPLAY set)
set -euo pipefail

program=$1
probe_exe=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/app/program_session.sh"

link_two_folder_fixture
ln -sfn /usr "${drives[1]}"
odd="$work/my 100% folder"
mkdir -p "$odd/sub"
truncate -s 3000 "$odd/sub/x.bin"
printf '%s\n' \
  '{"format":"vellumap-scan","version":1,"path":"C:\\saved","time":"2026-06-11T08:00:00Z","bytes":4000,"files":3,"folders":1}' \
  '{"depth":0,"name":"","subfolders":1,"files":1,"bytes":1000}' \
  '{"depth":1,"name":"sub","subfolders":0,"files":2,"bytes":3000}' >"$work/old.vscan"
windows() { printf 'Z:%s' "${1//\//\\}"; }

start_pinned_wineserver
# A path given at start writes the status at once: wait for the window, not
# for "Ready".
up() { probe window-state >/dev/null 2>&1; }
start() {
  pinned wine "$program" "$@" &
  for _ in $(seq 300); do up && return; sleep 0.1; done
  fail "the main window did not come up"
}
stop() {
  probe close 10000 >/dev/null || fail "the program did not close"
  for _ in $(seq 100); do up || return 0; sleep 0.1; done
  fail "the main window is still there"
}
expect_status() { # PART TEXT WHAT
  local text
  text=$(probe status "$1")
  [ "$text" = "$2" ] || fail "$3: part $1 is \"$text\", not \"$2\""
}

# Started with a path.
start 'T:'
probe wait-done 20000 | grep -q 'Files: 5   Directories: 3$' || fail "T: given at start was not scanned"
stop
start "$(windows "$odd")"
probe wait-done 20000 | grep -q 'Files: 1   Directories: 1$' || fail "a folder with a space and a % was not scanned"
stop
start "\\\\?\\$(windows "$odd")"
probe wait-done 20000 | grep -q 'Files: 1   Directories: 1$' || fail "a \\\\?\\ path was not scanned"
stop
start "$(windows "$work/old.vscan")"
probe wait-status 0 'Files: 3   Directories: 1' 10000 >/dev/null || fail "the saved scan was not opened"
expect_status 1 'C:\saved' "the saved scan"
stop
missing=$(windows "$work/missing")
start "$missing"
probe wait-status 0 "Cannot open $missing" 10000 >/dev/null || fail "a missing path was not refused"
probe wait-idle 5000 >/dev/null || fail "a missing path left a scan running"
stop

# Without a path, as before; then a dropped folder opens, a dropped missing
# path does not.
start
probe wait-ready 10000 >/dev/null || fail "without a path, start-up is not at Ready"
probe drop "$(windows "$odd")"
probe wait-done 20000 | grep -q 'Files: 1   Directories: 1$' || fail "the dropped folder was not scanned"
probe drop "$missing"
probe wait-status 0 "Cannot open $missing" 10000 >/dev/null || fail "a dropped missing path was not refused"

# The keyboard, after a click on the map's background (which fits the whole
# tree) and the pointer taken off the map.
probe command "$(probe drive-command T:)"
probe wait-done 20000 >/dev/null || fail "the scan of T: did not complete"
read -r ox oy < <(probe view-origin)
xdotool mousemove $((ox + 600)) $((oy + 20)) click 1
xdotool mousemove $((ox + 600)) $((oy - 30))
sleep 0.3
key() { # KEY EXPECTED-PART-1
  xdotool key "$1"
  sleep 0.2
  expect_status 1 "$2" "after $1"
}
key Down 'T:'
key Right 'T:\big'
key Down 'T:\small'
# Sizes to three figures, rounded to nearest: 100,000 bytes are 97.66 kb.
expect_status 0 'Files=1     Directories=0    Size=97.7 kb ' "the small folder's figures"
key Down 'T:\small'
key Up 'T:\big'
key Right 'T:\big\inner'
key Left 'T:\big'
key Return 'T:\big'
expect_status 0 'Files=2     Directories=1    Size=879 kb ' "the hovered folder's figures"
key plus 'T:\big'
key minus 'T:\big'
key Next 'T:\big'
key Prior 'T:\big'
key BackSpace 'T:\big'
key Home 'T:'
xdotool key shift+F10
probe wait-modal 3000 | grep -q '#32768' || fail "Shift+F10 opened no folder menu"
xdotool key Escape
sleep 0.3
xdotool key Menu
probe wait-modal 3000 | grep -q '#32768' || fail "the menu key opened no folder menu"
xdotool key Escape
sleep 0.3
probe write-status 0 stale
xdotool key F5
probe wait-done 20000 >/dev/null || fail "F5 did not scan again"
xdotool key ctrl+o
probe wait-modal 3000 | grep -q '#32770' || fail "Ctrl+O opened no folder picker"
xdotool key Escape
sleep 0.5
# Esc once the scan of /usr shows its progress (a cancel before the scan
# thread starts is the start's to clear).
probe write-status 0 mark
probe command "$(probe drive-command U:)"
probe wait-status 0 ' ' 10000 >/dev/null || fail "no progress from the scan of U:"
xdotool key Escape
probe wait-status 0 'Scan cancelled' 10000 >/dev/null || fail "Esc did not cancel the scan"
probe wait-idle 10000 >/dev/null || fail "not idle after Esc"

# Always on Top, twice.
for expected in 1 0; do
  probe command 40014
  sleep 0.2
  probe window-state | grep -q "topmost=$expected" || fail "Always on Top: topmost is not $expected"
done

# Minimized Mode: checked, minimising hides the window; unchecked, it stays
# on the taskbar (visible and minimised).
for mode in checked unchecked; do
  probe minimize
  sleep 0.5
  state=$(probe window-state)
  case $mode in
    checked) [[ $state == "visible=0 iconic=1"* ]] || fail "minimised in Minimized Mode: $state" ;;
    unchecked) [[ $state == "visible=1 iconic=1"* ]] || fail "minimised without Minimized Mode: $state" ;;
  esac
  probe command 40003
  sleep 0.5
  [[ $(probe window-state) == "visible=1 iconic=0"* ]] || fail "Show did not bring the window back"
  probe command 40015
  sleep 0.2
done

# Alt+F4 closes, with the keys on the map.
xdotool mousemove $((ox + 600)) $((oy + 20)) click 1 key alt+F4
for _ in $(seq 100); do up || break; sleep 0.1; done
up && fail "Alt+F4 did not close the window" && stop

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "open and keys: all checks passed"

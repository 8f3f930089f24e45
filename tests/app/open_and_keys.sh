#!/usr/bin/env bash
# Vellumap.exe reached every way a user reaches it, on this script's X
# display: started with a path (a drive, the same drive with its separator,
# one root in title and fill, a folder whose name holds a space and
# a %, the same as a \\?\ path, a saved scan, a path that is not there),
# given a dropped folder, driven from the keyboard over a fixture of known
# layout (the status bar names each hovered folder), its File menu's saved
# scans chosen in the file dialog, its Settings dialog, About and Help laid
# out without an empty band at their top, and its Window menu's two
# switches: Always on Top (the window's topmost style) and Minimized Mode
# (hidden behind the tray icon, or left on the taskbar). Their check marks are
# the window tests' to read: menus are the program's own under Wine. The
# title names the root a scan scans, and a cancelled one's. Alt+F4 closes it
# at the end.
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
head -n 1 "$work/old.vscan" >"$work/bad.vscan"
echo '{"depth":0,"name":"","subfolders":1,"files":1}' >>"$work/bad.vscan"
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
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -n 1 | grep -o '#[0-9A-F]\{6\}'; }
# An error of a drop or a path given at start stays drawn across the map's
# top (white on dark red, which no folder's fill is) after the pointer has
# hovered over the map, whose figures replace the status bar's text.
# Answers by its status.
notice_shown() {
  read -r ox oy < <(probe view-origin)
  xdotool mousemove $((ox + 60)) $((oy + 150))
  sleep 0.3
  xdotool mousemove $((ox + 70)) $((oy + 160))
  sleep 0.3
  # Off the map again, so that no hover label lies in the picture.
  xdotool mousemove $((ox + 600)) $((oy - 30))
  sleep 0.3
  import -window root "$work/notice.png"
  [ "$(pixel "$work/notice.png" $((ox + 300)) $((oy + 3)))" = "#A00000" ]
}
# A file typed into the dialog that File > KEY opens, as a user chooses it.
choose_file() { # KEY PATH
  xdotool key alt+f "$1"
  probe wait-modal 3000 | grep -q '#32770' || fail "File > $1 opened no file dialog"
  sleep 0.3
  xdotool type --delay 20 "$2"
  xdotool key Return
}

expect_title() { # TEXT WHAT
  local title
  title=$(probe title)
  [ "$title" = "$1" ] || fail "$2: the title is \"$title\", not \"$1\""
}
# The root's fill, left in its column and halfway down.
root_fill() {
  local ox oy rows
  read -r ox oy < <(probe view-origin)
  read -r _ rows < <(probe view-size)
  import -window root -crop "1x1+$((ox + 30))+$((oy + rows / 2))" -depth 8 txt:- | grep -o '#[0-9A-F]\{6\}'
}

# Started with a path; a drive with its separator is the same root.
start 'T:'
probe wait-done 20000 | grep -q 'Files: 5   Directories: 3$' || fail "T: given at start was not scanned"
expect_title 'T: - Vellumap' "T: given at start"
drive_fill=$(root_fill)
stop
start 'T:\'
probe wait-done 20000 | grep -q 'Files: 5   Directories: 3$' || fail "T:\\ given at start was not scanned"
expect_title 'T: - Vellumap' "T:\\ given at start"
expect_status 1 'T:' "T:\\ given at start"
[ "$(root_fill)" = "$drive_fill" ] || fail "T:\\ is filled $(root_fill), T: $drive_fill"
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
notice_shown || fail "the refused path given at start is not drawn on the map"
stop

# Without a path, as before; then a dropped folder opens, a dropped missing
# path does not.
start
probe wait-ready 10000 >/dev/null || fail "without a path, start-up is not at Ready"
# Nothing shown yet to compare with: File > Compare is greyed, so its key
# opens no dialog.
read -r ox oy < <(probe view-origin)
xdotool mousemove $((ox + 600)) $((oy + 20)) click 1
xdotool key alt+f c
if probe wait-modal 1500 | grep -q '#32770'; then
  fail "Compare with saved scan was offered before anything was shown"
  xdotool key Escape
fi
xdotool key Escape
probe drop "$(windows "$odd")"
probe wait-done 20000 | grep -q 'Files: 1   Directories: 1$' || fail "the dropped folder was not scanned"
# A refused file chosen in the file dialog is told in a message box, which
# no hover replaces; the map stays.
bad=$(windows "$work/bad.vscan")
for key in c o; do
  choose_file "$key" "$bad"
  probe wait-modal-text "Cannot open $bad:2: no \"bytes\"" 5000 >/dev/null ||
    fail "File > $key: the refused file was not told in a message box"
  xdotool key Return
  sleep 0.3
done
probe drop "$missing"
probe wait-status 0 "Cannot open $missing" 10000 >/dev/null || fail "a dropped missing path was not refused"
notice_shown || fail "the refused drop is not drawn on the map"
[ "$(probe status 0)" != "Cannot open $missing" ] || fail "no hover figures over the map after the drop"

# The keyboard, after a click on the root (which fits the whole tree) and the
# pointer taken off the map.
probe command "$(probe drive-command T:)"
probe wait-done 20000 >/dev/null || fail "the scan of T: did not complete"
notice_shown && fail "the next command left the refused drop on the map"
read -r ox oy < <(probe view-origin)
xdotool mousemove $((ox + 20)) $((oy + 20)) click 1
xdotool mousemove $((ox + 20)) $((oy - 30))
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
# Paged until the keys' folder is gone from the map: the hover is then what
# is under the pointer, which is off the map.
key Right 'T:\big'
key Down 'T:\small'
key Return 'T:\small'
key Prior 'T:\small'
key Prior 'T:'
key Prior 'T:'
expect_status 0 'Files: 5   Directories: 3' "the keys' folder paged away"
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
done_text=$(probe wait-done 20000) || fail "F5 did not scan again"
# With no scan running, Esc and the Cancel command do nothing.
xdotool key Escape
probe command 40006
sleep 0.5
expect_status 0 "$done_text" "Esc and Cancel with no scan running"
xdotool key ctrl+o
probe wait-modal 3000 | grep -q '#32770' || fail "Ctrl+O opened no folder picker"
xdotool key Escape
sleep 0.5
# About without a picture and Help start their text at the top margin: no
# empty band above it.
for dialog in about help; do
  top=$(probe dialog-top "$dialog" 5000) || fail "$dialog did not open and close"
  [ "${top:-99}" -le 16 ] || fail "$dialog's first control is $top pixels below its top"
done
# Esc once the scan of /usr shows its progress (a cancel before the scan
# thread starts is the start's to clear).
probe write-status 0 mark
probe command "$(probe drive-command U:)"
probe wait-status 0 ' ' 10000 >/dev/null || fail "no progress from the scan of U:"
expect_title 'Scanning U: - Vellumap' "during the scan of U:"
xdotool key Escape
probe wait-status 0 'Scan cancelled' 10000 >/dev/null || fail "Esc did not cancel the scan"
probe wait-idle 10000 >/dev/null || fail "not idle after Esc"
expect_title 'U: - Vellumap' "U:'s scan cancelled over its partial map"

# Settings refuses a thread count outside 1 to 64 with the reason beside the
# field, which keeps the focus with its text selected.
probe command 40007
probe wait-modal 3000 | grep -q '#32770' || fail "no Settings dialog"
sleep 0.3
for count in 0 65; do
  # The field's text is selected: the dialog opened on it, or refused it.
  xdotool type "$count"
  xdotool key Return
  shown=$(probe wait-modal-text "Scan threads must be a number from 1 to 64." 3000) ||
    fail "Settings took or refused $count without a reason"
  [[ $shown == *"focus=1210 selection=0-${#count}" ]] || fail "Settings: after $count, $shown"
done
xdotool key Escape
sleep 0.3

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
xdotool mousemove $((ox + 20)) $((oy + 20)) click 1 key alt+F4
for _ in $(seq 100); do up || break; sleep 0.1; done
up && fail "Alt+F4 did not close the window" && stop

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "open and keys: all checks passed"

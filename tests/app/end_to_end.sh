#!/usr/bin/env bash
# Vellumap.exe end to end, as a user would use it, on this script's X display:
# a fixture folder linked as drive T: is scanned from its File-menu entry; the
# status bar gives its exact counts and the title its path; the map's pixels
# are the folders' colours;
# a hover names a folder and a click fits it; a storm of Scan and Cancel clicks
# leaves the program working; fifty scans of a large tree (/usr as drive U:),
# each cancelled once its progress shows, each end in "Scan cancelled"; and
# closing it during a scan of that tree ends the process within a second.
# Usage: end_to_end.sh Vellumap.exe vellumap_probe.exe   (WINEPREFIX, DISPLAY set)
set -euo pipefail

program=$1
probe_exe=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/app/program_session.sh"
shots=$(mktemp -d "${TMPDIR:-/tmp}/vellumap-end-to-end.XXXXXX")

# Sizes chosen so that every folder is many rows tall in the 270-row map.
# The small folder's name has no form in a legacy code page: the program's
# UTF-8 code page shows it as itself, in the status bar and the map's colour.
fixture=$work/fixture
small='small-数据'
mkdir -p "$fixture/big/inner" "$fixture/$small"
truncate -s 600000 "$fixture/big/a.bin"
truncate -s 200000 "$fixture/big/b.bin"
truncate -s 100000 "$fixture/big/inner/c.bin"
truncate -s 100000 "$fixture/$small/d.bin"
truncate -s 50000 "$fixture/top.bin"
ln -sfn "$fixture" "${drives[0]}"
ln -sfn /usr "${drives[1]}"

start_pinned_wineserver
pinned wine "$program" &
program_pid=$!
probe wait-ready 30000 >/dev/null || { fail "the main window did not come up"; exit 1; }

# The map's fill colour of a node, from its path: the program's path hash
# (bytes from last to first, each taken as a signed char), in 32-bit
# arithmetic; products are split so that none exceeds 48 bits.
mul32() { echo $(((($1 * ($2 & 0xFFFF)) + ((($1 * ($2 >> 16)) & 0xFFFF) << 16)) & 0xFFFFFFFF)); }
fill() {
  local a=63689 b=378551 h=0 byte
  local bytes=($(printf '%s' "$1" | od -An -tu1))
  for ((i = ${#bytes[@]} - 1; i >= 0; i--)); do
    byte=${bytes[i]}
    ((byte > 127)) && byte=$((byte - 256))
    h=$((($(mul32 "$h" "$a") + byte) & 0xFFFFFFFF))
    a=$(mul32 "$a" "$b")
  done
  h=$((h & 0x7FFFFFFF))
  printf '#%02X%02X%02X\n' $(((h & 0x7F) + 127)) $((((h >> 8) & 0x7F) + 127)) $((((h >> 16) & 0x7F) + 127))
}
pixel() { convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | tail -n 1 | grep -o '#[0-9A-F]\{6\}'; }
# expect_pixels SHOT NAME COLOUR X,Y... with X,Y in the map's own pixels, X
# in columns 120 pixels wide (see at).
expect_pixels() {
  local shot=$1 name=$2 colour=$3
  shift 3
  for point in "$@"; do
    local x=$((ox + $(at "${point%,*}"))) y=$((oy + ${point#*,}))
    local seen
    seen=$(pixel "$shot" "$x" "$y")
    [ "$seen" = "$colour" ] || fail "$name at map $point is $seen, not $colour"
  done
}

# The File menu's T: entry.
t_id=$(probe drive-command T:)
u_id=$(probe drive-command U:)
probe command "$t_id"
done_text=$(probe wait-status 0 " 100%" 20000) || fail "the scan of T: did not complete"
[ "$done_text" = " 100%   Files: 5   Directories: 3" ] || fail "completion text \"$done_text\""
title=$(probe title)
[ "$title" = "T: - Vellumap" ] || fail "the title after the scan of T: is \"$title\""

read -r ox oy < <(probe view-origin)
read -r cols rows < <(probe view-size)
# row Y: row Y of a map 270 rows high, scaled to the map's client height.
row() { echo $(($1 * rows / 270)); }
# at X: X in columns 120 pixels wide, at the same place in the map's three
# depths, which share its width.
at() {
  local depth=$(($1 / 120)) within=$(($1 % 120))
  local left=$((depth * cols / 3)) right=$(((depth + 1) * cols / 3))
  echo $((left + within * (right - left) / 120))
}
sleep 0.3
import -window root "$shots/fitted-root.png"
# Fitted to the root (1,050,000 bytes over all the map's rows; in rows of a
# 270-row map): column 0 is T:, column 1 holds big (rows 0-231) over small
# (231-257), column 2 inner (0-25), the three sharing the width. The points keep clear of the names written
# at each rectangle's top left. The root's fill reaches the last row but one,
# its frame the last.
black="#000000"
expect_pixels "$shots/fitted-root.png" "T:" "$(fill 'T:')" 110,"$(row 100)" 110,"$(row 250)"
expect_pixels "$shots/fitted-root.png" "big" "$(fill 'T:\big')" 230,"$(row 100)" 230,"$(row 220)"
expect_pixels "$shots/fitted-root.png" "small" "$(fill "T:\\$small")" 230,"$(row 250)"
expect_pixels "$shots/fitted-root.png" "inner" "$(fill 'T:\big\inner')" 350,"$(row 18)"
expect_pixels "$shots/fitted-root.png" "nothing" "$black" 350,100 359,100 230,"$(row 265)"
# Inner reaches the map's right side, its frame on the last pixel column.
[ "$(pixel "$shots/fitted-root.png" $((ox + cols - 3)) $((oy + $(row 18))))" = "$(fill 'T:\big\inner')" ] &&
  [ "$(pixel "$shots/fitted-root.png" $((ox + cols - 1)) $((oy + $(row 18))))" = "#6E5046" ] ||
  fail "inner does not reach the map's right side"
expect_pixels "$shots/fitted-root.png" "the last row but one" "$(fill 'T:')" 60,$((rows - 2))
expect_pixels "$shots/fitted-root.png" "the last row" "#6E5046" 60,$((rows - 1))

# A hover over small, then a click that fits it.
xdotool mousemove $((ox + $(at 180))) $((oy + $(row 244)))
hovered=$(probe wait-status 1 'T:\small' 5000) || true
[ "$hovered" = "T:\\$small" ] || fail "hover shows \"$hovered\" in part 1"
xdotool click 1
sleep 0.5
import -window root "$shots/fitted-small.png"
expect_pixels "$shots/fitted-small.png" "T: after the click" "$(fill 'T:')" 110,20 110,135
expect_pixels "$shots/fitted-small.png" "fitted small" "$(fill "T:\\$small")" 230,20 230,135 230,"$(row 200)"
expect_pixels "$shots/fitted-small.png" "beside small" "$black" 350,135

# A storm of clicks on both buttons, and of commands posted faster still.
read -r scan_x scan_y < <(probe button-centre 40004)
read -r cancel_x cancel_y < <(probe button-centre 40006)
clicks=()
for _ in $(seq 25); do
  clicks+=(mousemove "$scan_x" "$scan_y" click 1 mousemove "$cancel_x" "$cancel_y" click 1)
done
xdotool "${clicks[@]}"
probe burst 50
settled=$(probe wait-idle 30000) || fail "still scanning after the storm"
case "$settled" in
  " 100%   Files: 5   Directories: 3" | "Scan cancelled") ;;
  *) fail "after the storm the status reads \"$settled\"" ;;
esac
# A file more, so that only this scan's completion can give the new count.
truncate -s 1000 "$fixture/$small/e.bin"
probe command "$t_id"
again=$(probe wait-status 0 " 100%   Files: 6" 20000) || true
[ "$again" = " 100%   Files: 6   Directories: 3" ] || fail "a scan after the storm gave \"$again\""

# A cancel while the scan thread writes one more progress line must still
# have the last word.
cancels=$(probe cancel-scans "$u_id" 50 20000) || fail "cancelled scans: $cancels"
echo "$cancels" | tail -1

# Closing while /usr is being scanned.
closed=$(probe close-while-scanning "$u_id" 1000) || fail "closing during a scan: $closed"
echo "$closed"
ended=$(echo "$closed" | grep -o 'after [0-9]* ms' | grep -o '[0-9]*' || echo 99999)
[ "$ended" -le 1000 ] || fail "the process took $ended ms to end"
# The process has ended for Windows; give its Linux side a moment too.
for _ in $(seq 50); do
  kill -0 "$program_pid" 2>/dev/null || break
  sleep 0.1
done

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed; the screenshots are in $shots"
  exit 1
fi
echo "end to end: all checks passed"

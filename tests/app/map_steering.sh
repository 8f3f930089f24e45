#!/usr/bin/env bash
# Vellumap.exe steered as a user steers it, on this script's X display, with
# the real pointer, wheel and scroll bar: a fixture folder linked as drive T:
# is scanned and fitted (the scroll bar has nothing to scroll); wheel steps
# zoom about the pointer (the frame below it stays on its row) and name what
# is under the pointer without a mouse move; the pointer leaving the map takes
# the label and the figures away; the down arrow, the track and
# the thumb dragged past either end all stop at the tree's ends, live; a
# fitted map fits the window again when it grows, and its columns widen to
# share the width up to the map's right edge, maximised on a wide screen.
# Usage: map_steering.sh Vellumap.exe vellumap_probe.exe [wide]   (WINEPREFIX, DISPLAY set)
# With "wide", on a wide screen, only the maximised window's columns are
# checked: the thumb drags below need the usual screen.
set -euo pipefail

program=$1
probe_exe=$2
mode=${3:-steer}
root=$(cd "$(dirname "$0")/../.." && pwd)
source "$root/tests/app/program_session.sh"
shots=$(mktemp -d "${TMPDIR:-/tmp}/vellumap-steering.XXXXXX")

link_two_folder_fixture

start_pinned_wineserver
pinned wine "$program" &
probe wait-ready 30000 >/dev/null || {
  fail "the main window did not come up"
  exit 1
}
probe command "$(probe drive-command T:)"
probe wait-done 20000 >/dev/null || fail "the scan of T: did not complete"

read -r ox oy < <(probe view-origin)
read -r cols rows < <(probe view-size)
frame="#6E5046"
shot=0
screenshot() {
  shot=$((shot + 1))
  sleep 0.3
  import -window root "$shots/$shot-$1.png"
  echo "$shots/$shot-$1.png"
}
# The colours of one column of the map, a line per row from row 0.
map_column() {
  convert "$1" -crop "1x${rows}+$((ox + $2))+$oy" -depth 8 txt:- | tail -n +2 |
    grep -o '#[0-9A-F]\{6\}'
}
# The first row from FROM on whose colour differs from that row's.
change_after() { map_column "$1" "$2" | awk -v from="$3" 'NR - 1 == from { c = $0 } NR - 1 > from && $0 != c { print NR - 1; exit }'; }
# The colours of one row of the map, a line per column from column 0.
map_row() {
  convert "$1" -crop "${cols}x1+$ox+$((oy + $2))" -depth 8 txt:- | tail -n +2 |
    grep -o '#[0-9A-F]\{6\}'
}
# The width of the first column: the root's frame closes it on its last
# pixel, in the middle row, which its label leaves alone.
column_width() {
  map_row "$1" $((rows / 2)) |
    awk -v frame="$frame" 'NR > 2 && $0 == frame && found == "" { found = NR } END { print found }'
}
# The tree fills the first column from row 0 to the last, where its frame is.
expect_tree_on_every_row() {
  local column
  column=$(map_column "$1" $((col - 10)))
  local black
  black=$(echo "$column" | head -n $((rows - 1)) | grep -c '^#000000$' || true)
  [ "$black" -eq 0 ] || fail "$2: $black black rows in the root's column"
  [ "$(map_column "$1" $((col / 2)) | tail -n 1)" = "$frame" ] || fail "$2: the root's column does not reach the last row"
}
read -r bar_x bar_top bar_bottom arrow < <(probe scroll-bar)
track_top=$((bar_top + arrow))
track_end=$((bar_bottom - arrow))
track_colour=""
# The thumb's first and last screen rows in a picture; nothing without one.
thumb() {
  convert "$1" -crop "1x$((track_end - track_top))+$bar_x+$track_top" -depth 8 txt:- |
    tail -n +2 | grep -o '#[0-9A-F]\{6\}' |
    awk -v top="$track_top" -v track="$track_colour" '
      $0 != track { if (first == "") first = NR - 1; last = NR - 1 }
      END { if (first != "") print top + first, top + last }'
}
near() { (($1 >= $2 - $3 && $1 <= $2 + $3)); }

finish() {
  wineserver -k 2>/dev/null || true
  if [ "$failures" -gt 0 ]; then
    echo "$failures check(s) failed; the screenshots are in $shots"
    exit 1
  fi
  echo "map steering: all checks passed"
}

# Maximised on the wide screen the same three depths share the whole width:
# the deepest column's frame closes on the map's last pixel column.
if [ "$mode" = wide ]; then
  xdotool mousemove 0 0
  probe maximize
  sleep 0.5
  read -r ox oy < <(probe view-origin)
  read -r cols rows < <(probe view-size)
  wide=$(screenshot wide)
  col=$(column_width "$wide")
  col=${col:-120}
  near "$col" $((cols / 3)) 1 || fail "on a wide window the first column is $col pixels of $cols"
  expect_tree_on_every_row "$wide" "on a wide window"
  last=$(map_column "$wide" $((cols - 1)) | grep -vc '^#000000$' || true)
  [ "$last" -gt 0 ] || fail "on a wide window of $cols columns the map's last pixel column is black"
  finish
  exit 0
fi

# Fitted: nothing to scroll, so no thumb; its track is one colour.
fitted=$(screenshot fitted)
track_colour=$(convert "$fitted" -crop "1x$((track_end - track_top))+$bar_x+$track_top" -depth 8 txt:- |
  tail -n +2 | grep -o '#[0-9A-F]\{6\}' | sort | uniq -c | sort -rn | head -n 1 | awk '{ print $2 }')
[ -z "$(thumb "$fitted")" ] || fail "fitted, the scroll bar shows a thumb at $(thumb "$fitted")"
# Three depths drawn (the root, big and small, big's inner) share the width.
col=$(column_width "$fitted")
[ -n "$col" ] || fail "no frame closes the root's column"
col=${col:-120}
near "$col" $((cols / 3)) 1 || fail "fitted, the first column is $col pixels of $cols, not a third"

# Ten rows above big's end, the wheel: that frame moves away from the pointer
# by 1.5 for each step in, and the status names big, written anew. Rows are
# read left in the column, clear of the label right of the pointer.
big_end=$(change_after "$fitted" $((col + 5)) 40)
pointer=$((big_end - 10))
xdotool mousemove $((ox + col + col / 2)) $((oy + pointer))
probe wait-status 1 'T:\big' 5000 >/dev/null || fail "no hover over big"
probe write-status 1 stale
xdotool click 4 click 4
sleep 0.5
hovered=$(probe status 1)
[ "$hovered" = 'T:\big' ] || fail "after two wheel steps part 1 is \"$hovered\""
zoomed=$(screenshot zoomed)
zoomed_end=$(change_after "$zoomed" $((col + 5)) "$pointer")
# Ten whole rows and what the end's row had of a row more, times 2.25.
((zoomed_end >= pointer + 22 && zoomed_end <= pointer + 25)) ||
  fail "big ends on row $zoomed_end after two steps about row $pointer, not 22 to 25 rows below"
# The thumb is to the track as the view to the tree, 2.25 views tall.
read -r thumb_top thumb_bottom < <(thumb "$zoomed") || fail "zoomed in, no thumb"
near $((thumb_bottom - thumb_top + 1)) $(((track_end - track_top) * 4 / 9)) 2 ||
  fail "zoomed in, the thumb is $((thumb_bottom - thumb_top + 1)) rows of a $((track_end - track_top))-row track"

# The pointer off the map: no label, and the root's figures, as over the
# map's background.
xdotool mousemove $((ox + col + col / 2)) $((oy - 30))
probe wait-status 0 'Files: 5   Directories: 3' 5000 >/dev/null || fail "off the map, part 0 is \"$(probe status 0)\""
[ "$(probe status 1)" = 'T:' ] || fail "off the map, part 1 is \"$(probe status 1)\""
left=$(screenshot left)
# The third column's top is background: inner lies below the view.
xdotool mousemove $((ox + 2 * col + col / 2)) $((oy + 20))
background=$(screenshot background)
map_area() { convert "$1" -crop "${cols}x${rows}+$ox+$oy" -depth 8 rgb:- | md5sum; }
[ "$(map_area "$left")" = "$(map_area "$background")" ] || fail "off the map, the label is still shown"

# Hovered again, then to the scroll bar, whose clicks page the map away
# from what was hovered: the root's figures stay.
xdotool mousemove $((ox + col + col / 2)) $((oy + pointer))
probe wait-status 1 'T:\big' 5000 >/dev/null || fail "no hover over big again"

# Fifteen clicks on the down arrow stop at the end.
xdotool mousemove "$bar_x" $((bar_bottom - arrow / 2))
for _ in $(seq 15); do xdotool click 1; done
arrows=$(screenshot arrows)
expect_tree_on_every_row "$arrows" "after fifteen down arrows"
read -r thumb_top thumb_bottom < <(thumb "$arrows") || fail "no thumb after the arrows"
near "$thumb_bottom" $((track_end - 1)) 1 || fail "after the down arrow the thumb ends on $thumb_bottom"

# Clicks on the track above the thumb page up to the start, and no further.
xdotool mousemove "$bar_x" $((track_top + 2))
for _ in $(seq 6); do xdotool click 1; done
paged=$(screenshot paged-up)
expect_tree_on_every_row "$paged" "after paging up"
read -r thumb_top thumb_bottom < <(thumb "$paged") || fail "no thumb after paging up"
near "$thumb_top" "$track_top" 1 || fail "after paging up the thumb starts on $thumb_top"
[ "$(probe status 1)" = 'T:' ] || fail "after paging, part 1 is \"$(probe status 1)\""

# The thumb dragged past the bottom: the map follows while the button is
# held, and stops at the tree's end. (Far from the bar a drag snaps back, so
# past the end is just past the arrow.)
xdotool mousemove "$bar_x" $(((thumb_top + thumb_bottom) / 2)) mousedown 1
xdotool mousemove "$bar_x" $((bar_bottom + 10))
dragging=$(screenshot dragging-down)
expect_tree_on_every_row "$dragging" "dragging the thumb past the end"
read -r thumb_top thumb_bottom < <(thumb "$dragging") || fail "no thumb while dragging"
near "$thumb_bottom" $((track_end - 1)) 1 || fail "dragged past the end, the thumb ends on $thumb_bottom"
xdotool mouseup 1
# And to 60 % of the track, then past the top.
xdotool mousemove "$bar_x" $(((thumb_top + thumb_bottom) / 2)) mousedown 1
xdotool mousemove "$bar_x" $((track_top + (track_end - track_top) * 6 / 10))
expect_tree_on_every_row "$(screenshot dragging-60)" "the thumb at 60 % of the track"
xdotool mousemove "$bar_x" $((bar_top - 10))
dragging=$(screenshot dragging-up)
read -r thumb_top thumb_bottom < <(thumb "$dragging") || fail "no thumb dragged up"
near "$thumb_top" "$track_top" 1 || fail "dragged past the top, the thumb starts on $thumb_top"
xdotool mouseup 1

# Fitted again by a click on the root, the map fits a larger window.
xdotool mousemove $((ox + col / 2)) $((oy + 20)) click 1
probe resize 1000 600
read -r cols rows < <(probe view-size)
grown=$(screenshot grown)
col=$(column_width "$grown")
col=${col:-120}
expect_tree_on_every_row "$grown" "fitted, after the window grew"

finish

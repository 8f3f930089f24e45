#!/usr/bin/env bash
# The README's run command on a machine without a display, as a new user
# would type it and once with the environment cleared: it scans the folder on
# a private display, saves the window's picture as vellumap-<name>.png in the
# current folder (the client area, holding the root's fill) and exits 0; a
# folder that is missing or no folder gives one line and status 1.
# Usage: run_command_test.sh picture_facts.exe BUILD_DIR   (WINEPREFIX set)
#   BUILD_DIR  the tree holding win32/, as run.sh takes it
set -euo pipefail

facts_exe=$1
build=$(cd "$2" && pwd)
root=$(cd "$(dirname "$0")/../.." && pwd)
: "${WINEPREFIX:?}"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# Small, so that the scans cost little; the name has a space, as folders do.
fixture="$work/my folder"
mkdir -p "$fixture/sub"
truncate -s 300000 "$fixture/sub/a.bin"
truncate -s 100000 "$fixture/b.bin"

# What the picture should hold: the root is the drive the folder is linked as,
# which run.sh prints; the window keeps its first size, 800 x 400.
read -r fill client < <(
  "$root/scripts/testing/with-xvfb.sh" "$root/scripts/testing/wine-run.sh" "$facts_exe" "S:" 800 400 | tr -d '\r')

# run.sh builds in BUILD_DIR; a cleared environment finds it there by itself
# only where it is the clone's own.
keep_build=()
[ "$build" = "$root/build" ] || keep_build=(VELLUMAP_BUILD_DIR="$build")

check_run() {
  local name=$1
  shift
  local out="$work/out-$name"
  mkdir -p "$out"
  local status=0
  (cd "$out" && "$@" bash "$root/scripts/run.sh" "$fixture") >"$out.log" 2>&1 || status=$?
  echo "-- $name: status $status"
  grep -v '^\[' "$out.log" | sed 's/^/   /'
  [ "$status" -eq 0 ] || { fail "$name: status $status"; return; }
  local picture="$out/vellumap-my folder.png"
  [ -f "$picture" ] || { fail "$name: no $picture"; return; }
  grep -qx "Saved $picture" "$out.log" || fail "$name: the picture's path is not printed"
  grep -qx ' 100%   Files: 2   Directories: 1' "$out.log" || fail "$name: no completion text"
  grep -q ' as S: \.\.\.$' "$out.log" || fail "$name: the folder was not linked as S:"
  local size
  size=$(identify -format '%wx%h' "$picture")
  [ "$size" = "$client" ] || fail "$name: the picture is $size, the client area $client"
  # Most of the map is the root's fill: the fixture's root column at least.
  local filled
  filled=$(convert "$picture" -alpha off -fill white -opaque "$fill" -fill black +opaque white \
    -format '%[fx:round(mean*w*h)]' info:)
  [ "$filled" -gt 5000 ] || fail "$name: $filled pixels of the root's fill $fill"
}

check_run "no DISPLAY" env -u DISPLAY -u VELLUMAP_BUILD_DIR -u WINEPREFIX "${keep_build[@]}"
check_run "cleared environment" env -i HOME="$HOME" PATH=/usr/sbin:/usr/bin:/sbin:/bin "${keep_build[@]}"

# Refused before anything is built: one line, status 1.
for bad in "$work/missing" "$fixture/b.bin"; do
  status=0
  output=$(env -u DISPLAY -u VELLUMAP_BUILD_DIR -u WINEPREFIX "${keep_build[@]}" bash "$root/scripts/run.sh" "$bad" 2>&1) || status=$?
  [ "$status" -eq 1 ] || fail "$bad: status $status"
  [ "$(printf '%s\n' "$output" | wc -l)" -eq 1 ] || fail "$bad: more than one line: $output"
  echo "-- $bad: $output"
done

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "run command: all checks passed"

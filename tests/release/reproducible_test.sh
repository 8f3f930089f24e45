#!/usr/bin/env bash
# Two package runs from one commit give byte-identical release files: the
# second after the programs are linked again, a second later, so that a link
# time or a packing time in either file shows as a difference.
# Usage: reproducible_test.sh BUILD_TOP DIST   (DIST keeps the first run's files)
set -euo pipefail

build_top=$1
dist=$2
root=$(cd "$(dirname "$0")/../.." && pwd)
second=$(mktemp -d)
trap 'rm -rf "$second"' EXIT

rm -rf "$dist"
VELLUMAP_BUILD_DIR=$build_top bash "$root/scripts/package.sh" "$dist" >/dev/null
rm -f "$build_top/win32/app/Vellumap.exe" "$build_top/win32/cli/vellumap-scan.exe"
sleep 1
VELLUMAP_BUILD_DIR=$build_top bash "$root/scripts/package.sh" "$second" >/dev/null

failures=0
count=0
for file in "$dist"/*; do
  name=$(basename "$file")
  count=$((count + 1))
  cmp -s "$file" "$second/$name" || { echo "FAIL: $name differs between two runs"; failures=$((failures + 1)); }
done
[ "$count" -eq 2 ] || { echo "FAIL: $count release files, not 2: $(ls "$dist")"; failures=$((failures + 1)); }

# The zip holds the files in name order, each with the fixed time.
listing=$(unzip -Z1 "$dist"/*-win32.zip | tr '\n' ' ')
[ "$listing" = "README.txt Vellumap.exe vellumap-scan.exe " ] || {
  echo "FAIL: the zip holds $listing"
  failures=$((failures + 1))
}
[ "$failures" -eq 0 ] && echo "release files: the same bytes from two runs: $(cd "$dist" && ls | tr '\n' ' ')"
exit $((failures > 0))

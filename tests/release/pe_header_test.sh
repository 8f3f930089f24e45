#!/usr/bin/env bash
# The built programs' PE headers: large-address aware (4 GB of address space
# under 64-bit Windows rather than 2) and no link time stamp, so that two
# builds of one commit give the same bytes.
# Usage: pe_header_test.sh PROGRAM.exe...
set -euo pipefail

# number FILE OFFSET BYTES: a little-endian unsigned number at OFFSET.
number() { od -An -tu"$3" -j "$2" -N "$3" "$1" | tr -d ' '; }

failures=0
for exe in "$@"; do
  name=$(basename "$exe")
  pe=$(number "$exe" 60 4)  # e_lfanew
  if [ "$(od -An -tx1 -j "$pe" -N4 "$exe" | tr -d ' ')" != 50450000 ]; then
    echo "FAIL: $name has no PE signature"
    failures=$((failures + 1))
    continue
  fi
  characteristics=$(number "$exe" $((pe + 22)) 2)
  if (((characteristics & 0x20) == 0)); then
    echo "FAIL: $name is not large-address aware (characteristics $(printf 0x%04x "$characteristics"))"
    failures=$((failures + 1))
  fi
  stamp=$(number "$exe" $((pe + 8)) 4)
  [ "$stamp" -eq 0 ] || { echo "FAIL: $name carries a link time stamp ($stamp)"; failures=$((failures + 1)); }
done
[ "$failures" -eq 0 ] && echo "PE headers: $# programs large-address aware, without time stamps"
exit $((failures > 0))

#!/usr/bin/env bash
# vellumap-scan's answers to bad arguments and awkward folders: one line on
# the standard error stream and a non-zero status for errors; names with
# control characters printed escaped, one folder per line.
#   scan_report_test.sh path/to/vellumap-scan
set -uo pipefail

scan=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
fixture=$(mktemp -d)
trap 'chmod -R u+rwx "$fixture"; rm -rf "$fixture"' EXIT
failures=0

# expect STATUS STDERR-PATTERN ARGUMENTS...
expect() {
  local status=$1 pattern=$2; shift 2
  local err code
  err=$("$scan" "$@" 2>&1 >/dev/null); code=$?
  if [ "$code" -ne "$status" ] || ! grep -qE -- "$pattern" <<<"$err" || [ "$(wc -l <<<"$err")" -ne 1 ]; then
    echo "FAIL: vellumap-scan $* gave $code, '$err'; expected $status, /$pattern/"
    failures=$((failures + 1))
  fi
}

mkdir -p "$fixture/-dash" "$fixture/tree/"$'two\nlines' "$fixture/tree/"$'tab\there'
printf 12345 >"$fixture/tree/"$'two\nlines'/f
touch "$fixture/file"

expect 2 'no path given'
expect 2 '--depth needs a value' "$fixture/tree" --depth
expect 2 "--depth: '' is not a depth" --depth '' "$fixture/tree"
expect 2 "--depth: 'x' is not a depth" --depth x "$fixture/tree"
cd "$fixture"
expect 2 'unknown option -dash' -dash
expect 1 "$fixture/missing: no such file or folder" "$fixture/missing"
expect 1 "$fixture/file: not a folder" "$fixture/file"
expect 1 'an empty path' ''
expect 0 '^$' -- -dash

# An unreadable root, for a user who may not read it (root reads anything).
if command -v setpriv >/dev/null && [ "$(id -u)" -eq 0 ]; then
  mkdir "$fixture/closed" && chmod 700 "$fixture/closed" && chmod 755 "$fixture"
  err=$(setpriv --reuid=65534 --regid=65534 --clear-groups "$scan" "$fixture/closed" 2>&1 >/dev/null)
  code=$?
  if [ "$code" -ne 1 ] || ! grep -q 'cannot be read' <<<"$err"; then
    echo "FAIL: unreadable root gave $code, '$err'"
    failures=$((failures + 1))
  fi
fi

# Two folders below the root: three folder lines, whatever their names hold.
out=$("$scan" "$fixture/tree")
if [ "$(wc -l <<<"$out")" -ne 4 ] || ! grep -qF 'two\nlines' <<<"$out" || ! grep -qF 'tab\there' <<<"$out" ||
  ! grep -q '^bytes=5 files=1 folders=2$' <<<"$out"; then
  echo "FAIL: escaped report:"; echo "$out"
  failures=$((failures + 1))
fi

# A root that is a link to a folder is scanned as that folder, under the
# link's path, and so is each side of a diff; a link below it stays a file.
ln -s tree "$fixture/tree-link"
ln -s "$fixture/tree" "$fixture/tree/back"
out=$("$scan" "$fixture/tree-link")
if [ $? -ne 0 ] || ! grep -q "^bytes=$((5 + ${#fixture} + 5)) files=2 folders=2\$" <<<"$out" ||
  ! grep -qF "$fixture/tree-link\tab" <<<"$out"; then
  echo "FAIL: link to a folder as the root:"; echo "$out"
  failures=$((failures + 1))
fi
out=$("$scan" --bytes --diff "$fixture/tree" "$fixture/tree-link")
if [ $? -ne 0 ] || ! grep -q '^grew=0 shrank=0 new=0 gone=0$' <<<"$out"; then
  echo "FAIL: diff of a folder and a link to it:"; echo "$out"
  failures=$((failures + 1))
fi
# The link lies inside the folder scanned first: a scan of its own all the same.
out=$("$scan" --bytes --diff "$fixture" "$fixture/tree-link")
if [ $? -ne 0 ] || ! grep -q '^grew=[0-9]* shrank=[0-9]* new=2 gone=5$' <<<"$out"; then
  echo "FAIL: diff of a folder and a link inside it:"; echo "$out"
  failures=$((failures + 1))
fi
rm "$fixture/tree/back"

[ "$failures" -eq 0 ] && echo "all vellumap-scan cases passed"
exit $((failures > 0))

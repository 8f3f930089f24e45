#!/usr/bin/env bash
# vellumap-scan's saved scans end to end: --load prints exactly what the scan
# that made the file printed, bad files are refused with one line naming the
# file and the line (status 2, nothing on the standard output), and --diff
# and --top print their documented lines.
#   saved_scan_cli_test.sh path/to/vellumap-scan
set -uo pipefail

scan=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# expect STATUS STDERR-PATTERN ARGUMENTS...: one error line, no report.
expect() {
  local status=$1 pattern=$2; shift 2
  local out err code
  out=$("$scan" "$@" 2>"$work/err"); code=$?; err=$(cat "$work/err")
  if [ "$code" -ne "$status" ] || ! grep -qE -- "$pattern" <<<"$err" || [ "$(wc -l <<<"$err")" -ne 1 ] ||
    [ -n "$out" ]; then
    fail "vellumap-scan $* gave $code, '$err' and ${#out} bytes of report; expected $status, /$pattern/"
  fi
}

tree=$work/tree
mkdir -p "$tree/caf"$'\xe9'/'100% "done"' "$tree/"$'two\nlines\ttab' "$tree/back\\slash/%41" \
  "$tree/"$'\xc3\xa9t\xc3\xa9' "$tree/"$'\x80\xff'
head -c 3000 /dev/zero >"$tree/caf"$'\xe9'/'100% "done"'/f
head -c 20 /dev/zero >"$tree/back\\slash/%41/g"
head -c 7 /dev/zero >"$tree/"$'two\nlines\ttab'/h

# load(save(scan)) prints the same, whichever lines are asked for.
for options in "--depth 9" "--top 3" "--top 4 --bytes"; do
  # shellcheck disable=SC2086
  "$scan" $options --save "$work/scan.jsonl" "$tree" >"$work/scanned" || fail "save with $options"
  # shellcheck disable=SC2086
  "$scan" $options --load "$work/scan.jsonl" >"$work/loaded" || fail "load with $options"
  cmp -s "$work/scanned" "$work/loaded" || fail "load differs with $options: $(diff "$work/scanned" "$work/loaded")"
done
[ "$(ls -A "$work" | tr '\n' ' ')" = "loaded scan.jsonl scanned tree " ] ||
  fail "files left beside the save: $(ls -A "$work")"
grep -q '"name":"caf%E9"' "$work/scan.jsonl" || fail "the ANSI byte is not escaped in the file"

# Bad files: the file and the line are named.
good=$(cat "$work/scan.jsonl")
printf '%s' "${good:0:200}" >"$work/cut"
sed 's/"version":1/"version":7/' "$work/scan.jsonl" >"$work/version"
sed '3s/.*/not json/' "$work/scan.jsonl" >"$work/notjson"
sed '3s/"bytes":[0-9]*/"bytes":-1/' "$work/scan.jsonl" >"$work/negative"
sed '3s/"bytes":\([0-9]*\)/"bytes":\1.5/' "$work/scan.jsonl" >"$work/fraction"
sed '3s/"depth":1/"depth":3/' "$work/scan.jsonl" >"$work/jump"
: >"$work/empty"
head -c 4096 /dev/urandom >"$work/random"
expect 2 "cut:[0-9]+: the file ends inside this line" --load "$work/cut"
expect 2 "version:1: version 7, but this program reads version 1" --load "$work/version"
expect 2 "notjson:3: not JSON" --load "$work/notjson"
expect 2 'negative:3: "bytes" is negative' --load "$work/negative"
expect 2 'fraction:3: "bytes" is not a whole number' --load "$work/fraction"
expect 2 "jump:3: the depth jumps from [0-9]+ to 3" --load "$work/jump"
expect 2 "empty:1: the file is empty" --load "$work/empty"
expect 2 "random:[0-9]+: " --load "$work/random"
expect 2 "cut:[0-9]+: the file ends inside this line" --diff "$work/scan.jsonl" "$work/cut"
expect 1 "missing.jsonl: cannot be opened" --load "$work/missing.jsonl"
expect 1 "missing.jsonl: cannot be opened" --diff "$work/missing.jsonl" "$tree"
expect 1 "nowhere/scan.jsonl: cannot create a temporary file" --save "$work/nowhere/scan.jsonl" "$tree"

# Arguments.
expect 2 "--diff needs two scans" --diff "$work/scan.jsonl"
expect 2 "--diff compares its two scans alone" --diff "$work/scan.jsonl" "$tree" --save "$work/x"
expect 2 "--load reads a saved scan instead" --load "$work/scan.jsonl" "$tree"
expect 2 "--top: '0' is not a count from 1" --top 0 "$tree"
expect 2 "--save needs a value" "$tree" --save

# What grew: the saved scan against the folder now.
head -c 5000000 /dev/zero >"$tree/"$'\xc3\xa9t\xc3\xa9/big'
mkdir -p "$tree/new/deeper" && head -c 100 /dev/zero >"$tree/new/deeper/n"
rm -rf "$tree/"$'\x80\xff'
"$scan" --diff "$work/scan.jsonl" "$tree" --bytes >"$work/diff" || fail "diff"
expected="grew=5000100 shrank=0 new=2 gone=1
3027	5003127	+5000100	$tree
0	5000000	+5000000	$tree\\$(printf '\xc3\xa9t\xc3\xa9')
-	100	+100	$tree\\new
-	100	+100	$tree\\new\\deeper"
[ "$(cat "$work/diff")" = "$expected" ] || fail "diff --bytes: $(cat "$work/diff")"
"$scan" --diff "$work/scan.jsonl" "$tree" --top 1 >"$work/diff" || fail "diff --top 1"
[ "$(cat "$work/diff")" = "grew=5000100 shrank=0 new=2 gone=1
2 kb	4 mb	+4 mb	$tree" ] || fail "diff --top 1: $(cat "$work/diff")"

[ "$failures" -eq 0 ] && echo "all saved-scan cases passed"
exit $((failures > 0))

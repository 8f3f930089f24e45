#!/usr/bin/env bash
# vellumap-scan's saved scans end to end: --load prints exactly what the scan
# that made the file printed, bad files are refused with one line naming the
# file and the line (status 2, nothing on the standard output), so is what is
# no regular file (at once: a pipe without a writer never holds it up), a
# save writes only a new temporary of its own beside the file, and --diff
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
  out=$(timeout 20 "$scan" "$@" 2>"$work/err"); code=$?; err=$(cat "$work/err")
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
sed 's/"version":2/"version":7/' "$work/scan.jsonl" >"$work/version"
sed '3s/.*/not json/' "$work/scan.jsonl" >"$work/notjson"
sed '3s/"bytes":[0-9]*/"bytes":-1/' "$work/scan.jsonl" >"$work/negative"
sed '3s/"bytes":\([0-9]*\)/"bytes":\1.5/' "$work/scan.jsonl" >"$work/fraction"
sed '3s/"depth":1/"depth":3/' "$work/scan.jsonl" >"$work/jump"
: >"$work/empty"
head -c 4096 /dev/urandom >"$work/random"
expect 2 "cut:[0-9]+: the file ends inside this line" --load "$work/cut"
expect 2 "version:1: version 7, but this program reads versions 1 to 2" --load "$work/version"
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

# What is not a regular file is refused unread, as a bad file is; a folder
# side of --diff is scanned.
mkfifo "$work/fifo"
expect 2 "fifo: not a regular file" --load "$work/fifo"
expect 2 "fifo: not a regular file" --diff "$work/fifo" "$tree"
expect 2 "fifo: not a regular file" --diff "$work/scan.jsonl" "$work/fifo"
expect 2 "tree: not a regular file" --load "$tree"
expect 2 "/dev/null: not a regular file" --load /dev/null
expect 2 "/dev/zero: not a regular file" --diff /dev/zero "$tree"
rm "$work/fifo"

# Sizes add up exactly: folders of 2^53 + 1 bytes under a header of 2^53
# (the same figure as a double) are refused at the line that passes it.
printf '%s\n' '{"format":"vellumap-scan","version":1,"path":"C:\\x","time":"t","bytes":9007199254740992,"files":2,"folders":1}' \
  '{"depth":0,"name":"","subfolders":1,"files":1,"bytes":9007199254740992}' \
  '{"depth":1,"name":"a","subfolders":0,"files":1,"bytes":1}' >"$work/rounded"
expect 2 "rounded:3: the folders hold more than the header's 9007199254740992 bytes" --load "$work/rounded"
sed '3s/"bytes":1/"bytes":0/' "$work/rounded" >"$work/exact"
"$scan" --load "$work/exact" >/dev/null 2>&1 || fail "a file of exactly 2^53 bytes is refused"
rm "$work/rounded" "$work/exact"

# The temporary is a new file: links planted at the names it might be
# given are never written through, a 255-byte name still has room for it,
# the file gets the usual permissions, and a failed save leaves nothing.
mkdir "$work/saves" && printf kept >"$work/victim"
for guess in "scan.jsonl.tmp" ".scan.jsonl.tmp"; do ln -s "$work/victim" "$work/saves/$guess"; done
# Also at the name made of the saving process's id, which exec keeps.
# shellcheck disable=SC2016
bash -c 'ln -s "$1/victim" "$1/saves/scan.jsonl.$$.tmp" && exec "$2" --save "$1/saves/scan.jsonl" "$3"' \
  - "$work" "$scan" "$tree" >/dev/null || fail "save beside planted links"
[ "$(cat "$work/victim")" = kept ] || fail "a planted link was written through"
long=$(printf 'n%.0s' $(seq 255))
(umask 027 && "$scan" --save "$work/saves/$long" "$tree" >/dev/null) || fail "save to a 255-byte name"
[ "$(stat -c %a "$work/saves/$long" 2>/dev/null)" = 640 ] || fail "mode of a save under umask 027"
mkdir "$work/saves/folder"
expect 1 "saves/folder: the temporary file cannot be renamed to it" --save "$work/saves/folder" "$tree"
leftover=$(find "$work/saves" -name '.vm*')
[ -z "$leftover" ] || fail "temporaries left: $leftover"
rm -rf "$work/saves" "$work/victim"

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
-	100	+100	$tree\\new\\deeper
types=1
3027	5003127	+5000100	(none)"
[ "$(cat "$work/diff")" = "$expected" ] || fail "diff --bytes: $(cat "$work/diff")"
"$scan" --diff "$work/scan.jsonl" "$tree" --top 1 >"$work/diff" || fail "diff --top 1"
[ "$(cat "$work/diff")" = "grew=5000100 shrank=0 new=2 gone=1
2.96 kb	4.77 mb	+4.77 mb	$tree
types=1
2.96 kb	4.77 mb	+4.77 mb	(none)" ] || fail "diff --top 1: $(cat "$work/diff")"

[ "$failures" -eq 0 ] && echo "all saved-scan cases passed"
exit $((failures > 0))

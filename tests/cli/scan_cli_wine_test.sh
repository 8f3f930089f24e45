#!/usr/bin/env bash
# vellumap-scan.exe where the Windows build's code differs from the host's: a
# drive's name alone scans the drive's root, what is no regular file is
# refused unread, a report that cannot be written whole is an error, and
# saves over one file that is being read meanwhile all succeed; listing threads
# change nothing in a report.
#   scan_cli_wine_test.sh path/to/vellumap-scan.exe   (VELLUMAP_BUILD_DIR or WINEPREFIX set)
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
scan=$1
export WINEPREFIX=${WINEPREFIX:-${VELLUMAP_BUILD_DIR:?}/wineprefix}
work=$(mktemp -d)
drive=$WINEPREFIX/dosdevices/r:
odd_drive=$WINEPREFIX/dosdevices/s:
trap 'rm -f "$drive" "$odd_drive"; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
run() { timeout 120 "$here/../../scripts/testing/wine-run.sh" "$scan" "$@"; }
windows() { local path=$1; printf 'Z:%s' "${path//\//\\}"; }

# expect STATUS STDERR-PATTERN ARGUMENTS...: one error line, no report.
expect() {
  local status=$1 pattern=$2; shift 2
  local out err code
  out=$(run "$@" 2>"$work/err"); code=$?; err=$(tr -d '\r' <"$work/err")
  if [ "$code" -ne "$status" ] || ! grep -qE -- "$pattern" <<<"$err" || [ "$(wc -l <<<"$err")" -ne 1 ] ||
    [ -n "$out" ]; then
    fail "vellumap-scan.exe $* gave $code, '$err' and ${#out} bytes of report; expected $status, /$pattern/"
  fi
}

fixture=$work/drive
mkdir -p "$fixture/a" "$fixture/b"
head -c 1000 /dev/zero >"$fixture/a/f"
head -c 20 /dev/zero >"$fixture/b/g"
head -c 5 /dev/zero >"$fixture/top"
run --depth 0 "$(windows "$fixture")" >/dev/null || fail "scan of the fixture"  # makes the prefix
ln -sfn "$fixture" "$drive"

# A drive's name scans its root, as the window's drive entries do.
for root in 'R:' 'r:' 'R:\'; do
  out=$(run "$root" | tr -d '\r'); code=$?
  [ "$code" -eq 0 ] && [ "$(head -1 <<<"$out")" = "bytes=1025 files=3 folders=2" ] &&
    [ "$(wc -l <<<"$out")" -eq 4 ] || fail "scan of $root gave $code: $out"
done
out=$(run --bytes --diff R: 'R:\' | tr -d '\r')
[ "$out" = $'grew=0 shrank=0 new=0 gone=0\ntypes=0' ] || fail "diff of R: against R:\\ gave: $out"

# What is not a regular file is refused unread.
expect 2 'R:\\a: not a regular file' --load 'R:\a'
expect 2 'NUL: not a regular file' --load NUL
expect 2 'NUL: not a regular file' --diff NUL R:

# A report to a full disk or to a pipe whose reader has gone: status 1, one line.
run 'R:\' >/dev/full 2>"$work/err"; code=$?
[ "$code" -eq 1 ] && grep -q '^vellumap-scan: cannot write the report' "$work/err" ||
  fail "report to /dev/full gave $code, '$(cat "$work/err")'"
(sleep 0.3; run --top 2 'R:\' 2>"$work/err"; echo $? >"$work/code") | :
[ "$(cat "$work/code")" -eq 1 ] && grep -q '^vellumap-scan: cannot write the report' "$work/err" ||
  fail "report to a closed pipe gave $(cat "$work/code"), '$(cat "$work/err")'"

# Saves over one file at once, while it is read: each rename that meets a
# reader or another rename waits its turn; every save succeeds, none leaves
# its temporary behind, and the file is whole.
mkdir "$work/saves"
saved=$(windows "$work/saves/scan.jsonl")
run --save "$saved" 'R:\' >/dev/null || fail "first save"
for i in $(seq 18); do
  run --depth 0 --save "$saved" 'R:\' >/dev/null 2>"$work/save-$i.err" &
  run --depth 0 --load "$saved" >/dev/null 2>"$work/load-$i.err" &
done
wait
for i in $(seq 18); do
  [ -s "$work/save-$i.err" ] && fail "save $i: $(cat "$work/save-$i.err")"
  [ -s "$work/load-$i.err" ] && fail "load $i: $(cat "$work/load-$i.err")"
done
[ "$(run --depth 0 --load "$saved" | sed -n 1p | tr -d '\r')" = "bytes=1025 files=3 folders=2" ] ||
  fail "the saved file after the saves"
[ "$(ls -A "$work/saves")" = scan.jsonl ] || fail "left beside the saves: $(ls -A "$work/saves")"

# A root past MAX_PATH, down to a folder whose name only an escape names (no
# Windows name holds a control character), is scanned as the listing reads
# it, never refused by the check before the scan.
long=$work/long/$(printf 'l%.0s' $(seq 150))/$(printf 'm%.0s' $(seq 150))
mkdir -p "$long/c"$'\001'"d/e"
head -c 77 /dev/zero >"$long/c"$'\001'"d/f"
head -c 5 /dev/zero >"$long/c"$'\001'"d/e/g"
for root in "$(windows "$long")" "$(windows "$long")\\c<0001>d"; do
  out=$(run "$root" 2>"$work/err" | tr -d '\r'); code=$?
  [ "$code" -eq 0 ] && [ "$(head -1 <<<"$out")" = "bytes=82 files=2 folders=$([ "${root: -1}" = d ] && echo 1 || echo 2)" ] ||
    fail "scan of the ${#root}-character root $root gave $code, '$(cat "$work/err")': $(head -1 <<<"$out")"
done

# Names Wine lists that no Windows path holds (a ":" beside a wildcard
# character, a "\", a control character), each folder holding a file of its
# own size: all found through Z: and through a drive of their own, and each
# folder the report prints scans again as a root with the same size.
odd=$work/odd
odd_names=('a:b*' 'q?:' 'a\b' ':' 'p|<">' $'x\001y' $'b\\\001:')
mkdir "$odd"
size=1000
for name in "${odd_names[@]}"; do
  mkdir "$odd/$name"
  head -c "$size" /dev/zero >"$odd/$name/f"
  size=$((size * 2))
done
mkdir -p "$odd/a\\b/in?:/deeper"
head -c 300 /dev/zero >"$odd/a\\b/in?:/deeper/g"
odd_total=$((size - 1000 + 300))
ln -sfn "$odd" "$odd_drive"
for root in "$(windows "$odd")" 'S:\'; do
  out=$(run --depth 3 "$root" | tr -d '\r')
  [ "$(head -1 <<<"$out")" = "bytes=$odd_total files=8 folders=9" ] || fail "scan of $root: $out"
  while IFS=$'\t' read -r depth offset bytes path; do
    again=$(run --depth 0 "$path" </dev/null 2>&1 | tr -d '\r' | sed -n 2p)
    [ "$bytes" -gt 0 ] && [ "$again" = "0	0	$bytes	$path" ] || fail "$path ($bytes bytes) scanned again: $again"
  done < <(sed 1d <<<"$out" | awk -F'\t' '$1 > 0')
done

# "." and ".." in an absolute root are resolved as Windows resolves them, "/"
# taken for "\"; the report keeps the root as given.
odd_win=$(windows "$odd")
dotted=("$odd_win\\a<005C>b\\..|$odd_total" "S:\\.|$odd_total" "S:\\a<005C>b\\in<003F><003A>\\.|300"
        "Z:$odd/./a<005C>b/in<003F><003A>/../../q<003F><003A>|2000" "R:\\a\\..\\b|20"
        "$(windows "$fixture")\\b\\..\\..\\drive\\a\\.|1000")
for line in "${dotted[@]}"; do
  root=${line%|*}
  out=$(run --depth 0 "$root" 2>"$work/err" | tr -d '\r'); code=$?
  [ "$code" -eq 0 ] && [ "$(sed -n 2p <<<"$out")" = "0	0	${line##*|}	$root" ] ||
    fail "scan of $root gave $code, '$(cat "$work/err")': $out"
done

# A path below a folder that may not be searched: permission denied, not
# missing. Wine's own server keeps the rights of root; the check is the
# program's own.
unprivileged=()
[ "$(id -u)" -eq 0 ] && unprivileged=(setpriv --bounding-set=-dac_override,-dac_read_search)
mkdir -p "$work/closed/sub"
chmod 000 "$work/closed"
for below in sub missing; do
  err=$("${unprivileged[@]}" "$here/../../scripts/testing/wine-run.sh" "$scan" "$(windows "$work/closed/$below")" \
    2>&1 >/dev/null | tr -d '\r')
  [ "$err" = "vellumap-scan: $(windows "$work/closed/$below"): permission denied" ] ||
    fail "below a closed folder: $err"
done
chmod 755 "$work/closed"

# Any number of listing threads gives the reports of one, byte for byte, the
# largest files and types too: many folders, files of several names (each of
# its own type), names that only an escape or a short name reopens.
many=$work/many
for t in 0 1 2 3 4 5; do
  for i in 0 1 2 3 4; do
    mkdir -p "$many/t$t/i$i/deep/er"
    head -c $((t * 97 + i)) /dev/zero >"$many/t$t/i$i/own.x$i"
    head -c $((i * 13)) /dev/zero >"$many/t$t/i$i/deep/er/low"
  done
done
mkdir -p "$many/t2/c"$'\001'"d" "$many/t4/a:b" "$many/t5/$(printf 'n%.0s' $(seq 200))"
head -c 4000 /dev/zero >"$many/t5/i4/deep/er/shared"
for t in 0 3; do ln "$many/t5/i4/deep/er/shared" "$many/t$t/linked.t$t"; done
# And one folder of 200,000 entries, made here: Wine makes each new name in a
# folder that wide slower than the one before.
mkdir -p "$many/wide"
(cd "$many/wide" && seq -f "e%06g" 200000 | xargs touch && seq -f "d%03g" 0 199 | xargs mkdir)
for d in 000 050 150; do head -c 7 /dev/zero >"$many/wide/d$d/f"; done
for report in "--depth 100" "--bytes --top-files 1000" "--bytes --types"; do
  one=$(run --threads 1 $report "$(windows "$many")" | md5sum)
  for n in 2 4; do
    [ "$(run --threads $n $report "$(windows "$many")" | md5sum)" = "$one" ] ||
      fail "$report on $n threads differs from one thread's"
  done
done

# The largest files and the types as the Windows listing gives them: ties by
# path, 2^40 bytes, a file of two names once (by its file id), "%" and a
# name only an escape names; kept through a saved scan, compared by --diff.
files=$work/files
mkdir -p "$files/a" "$files/b"
for i in 1 2 3; do head -c 3000 /dev/zero >"$files/b/tie$i.Log"; done
truncate -s 1T "$files/a/disk.img"
head -c 6000 /dev/zero >"$files/a/100%.TXT"
ln "$files/a/100%.TXT" "$files/b/100%.TXT"
head -c 2500 /dev/zero >"$files/b/c"$'\001'"x.log"
head -c 20 /dev/zero >"$files/Makefile"
F=$(windows "$files")
out=$(run --bytes --top-files 1000 "$F" | tr -d '\r')
expected="bytes=1099511645296 files=8 folders=2
1099511627776	$F\\a\\disk.img
6000	$F\\a\\100%.TXT
3000	$F\\b\\tie1.Log
3000	$F\\b\\tie2.Log
3000	$F\\b\\tie3.Log
2500	$F\\b\\c<0001>x.log
20	$F\\Makefile"
linked_elsewhere=${expected/a\\100%/b\\100%}
[ "$out" = "$expected" ] || [ "$out" = "$linked_elsewhere" ] || fail "--top-files under Wine: $out"
out=$(run --bytes --types "$F" | tr -d '\r')
[ "$out" = "bytes=1099511645296 files=8 folders=2
1099511627776	1	100.0%	.img
11500	4	0.0%	.log
6000	2	0.0%	.txt
20	1	0.0%	(none)" ] || fail "--types under Wine: $out"
run --depth 0 --save "$(windows "$work/files.jsonl")" "$F" >/dev/null || fail "save of the files"
for report in "--top-files 1000" "--types"; do
  [ "$(run --bytes $report --load "$(windows "$work/files.jsonl")")" = "$(run --bytes $report "$F")" ] ||
    fail "$report of the saved scan under Wine"
done
rm "$files/a/disk.img"
out=$(run --bytes --diff "$(windows "$work/files.jsonl")" "$F" | tr -d '\r' | sed -n '/^types=/,$p')
[ "$out" = $'types=1\n1099511627776\t-\t-1099511627776\t.img' ] || fail "--diff types under Wine: $out"

[ "$failures" -eq 0 ] && echo "all vellumap-scan.exe cases passed"
exit $((failures > 0))

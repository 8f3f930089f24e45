#!/usr/bin/env bash
# vellumap-scan --top-files and --types against an independent walk (find),
# kept through a saved scan, absent from a version-1 one, and compared by
# --diff.
#   files_cli_test.sh path/to/vellumap-scan
set -uo pipefail
export LC_ALL=C

scan=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Sizes with ties (the path decides), a sparse file of 2^40 bytes, a file of
# two names (counted once), names with "%", a control character, an
# upper-case extension, a dot file, names without an extension, and
# extensions holding a backslash and a DEL byte (listed as 0x7F 'S' and 0x7F
# 'E', whose letters keep their case when the extension is lower-cased).
T=$work/tree
mkdir -p "$T/a/deep" "$T/b" "$T/c"
for i in $(seq 1 40); do head -c $((i % 7 * 1000)) /dev/zero >"$T/a/f$i.Dat"; done
for i in $(seq 1 12); do head -c 3000 /dev/zero >"$T/b/tie$i.log"; done
truncate -s 1T "$T/c/disk.img"
head -c 6000 /dev/zero >"$T/a/deep/100%.TXT"
ln "$T/a/deep/100%.TXT" "$T/b/again.txt"
head -c 2500 /dev/zero >"$T/c/ctl"$'\x01'".Log"
head -c 10 /dev/zero >"$T/c/.profile"
head -c 20 /dev/zero >"$T/c/Makefile"
head -c 30 /dev/zero >"$T/c/trailing."
head -c 111 /dev/zero >"$T/c/f.a\\B"
head -c 222 /dev/zero >"$T/c/g.X"$'\x7f'"y"

# The program's path of a find path: a name's "\" and 0x7F as the host layer
# hands them up (0x7F 'S', 0x7F 'E'), "\" between the names, control
# characters as \xHH.
program_path() {
  sed -e 's/\x7f/\x7fE/g' -e 's/\\/\x7fS/g' -e 's#/#\\#g' -e "s#^#$T\\\\#" \
    -e 's/\x01/\\x01/g' -e 's/\x7f/\\x7F/g'
}
# One line per file the walk counts: bytes, path. The file of two names
# counts its bytes under the name the scan meets first, which only the scan
# knows: both names are left out here and checked apart.
linked='(a\\deep\\100%\.TXT|b\\again\.txt)$'
find "$T" -type f -printf '%s\t%P\n' >"$work/walk"
paste <(cut -f1 "$work/walk") <(cut -f2 "$work/walk" | program_path) |
  sort -t$'\t' -k1,1nr -k2,2 >"$work/expected"

# --top-files: the first line, then the largest, ties by the program's path.
first=$("$scan" --depth 0 "$T" | head -1)
all=$("$scan" --bytes --top-files 1000 "$T")
[ "$(head -1 <<<"$all")" = "$first" ] || fail "--top-files: first line '$(head -1 <<<"$all")'"
[ "$(tail -n +2 <<<"$all" | grep -Ev "$linked")" = "$(grep -Ev "$linked" "$work/expected")" ] ||
  fail "--top-files differs from the walk: $(diff <(tail -n +2 <<<"$all" | grep -Ev "$linked") <(grep -Ev "$linked" "$work/expected"))"
[ "$(grep -Ec $'^6000\t.*'"$linked" <<<"$all")" = 1 ] && [ "$(grep -Ec "$linked" <<<"$all")" = 1 ] ||
  fail "the file of two names is not listed once: $(grep -E "$linked" <<<"$all")"
for n in 1 13; do
  [ "$("$scan" --bytes --top-files "$n" "$T")" = "$(head -n $((n + 1)) <<<"$all")" ] ||
    fail "--top-files $n is not the head of the whole list"
done
"$scan" --top-files 1 "$T" | grep -q $'^1,024 gb\t'"$T"'\\c\\disk.img$' || fail "the size text of 2^40 bytes"
# Without --bytes a size has three significant figures, rounded to nearest;
# a change, its sign before the size of its magnitude.
for case in "2057824 1.96 mb" "156672 153 kb" "500 0.488 kb" "3113851290 2.90 gb"; do
  read -r bytes text <<<"$case"
  mkdir -p "$work/size/$bytes"
  truncate -s "$bytes" "$work/size/$bytes/f"
  got=$("$scan" --top-files 1 "$work/size/$bytes" | tail -n +2 | cut -f1)
  [ "$got" = "$text" ] || fail "$bytes bytes read \"$got\", not \"$text\""
done
mkdir -p "$work/grown"
truncate -s 3000000 "$work/grown/f"
"$scan" --diff "$work/size/500" "$work/grown" | grep -q $'\t+2.86 mb\t' ||
  fail "a growth of 3,000,000 bytes: $("$scan" --diff "$work/size/500" "$work/grown")"
"$scan" --diff "$work/grown" "$work/size/500" | grep -q $'\t-2.86 mb\t' ||
  fail "a shrink of 3,000,000 bytes: $("$scan" --diff "$work/grown" "$work/size/500")"

# --types: bytes, files, share, type; the extension lower-cased after the
# last ".", then escaped as the file list escapes it, "(none)" without one.
# The second name adds no bytes but counts as a file of its type.
expected_types=$(awk -F'\t' '{
    n = split($2, parts, "/"); name = parts[n]; dot = 0
    for (i = length(name); i > 0; i--) if (substr(name, i, 1) == ".") { dot = i; break }
    ext = dot ? tolower(substr(name, dot + 1)) : ""
    gsub(/\x7f/, "\x7fE", ext); gsub(/\\/, "\x7fS", ext)
    files[ext]++; bytes[ext] += (name == "again.txt" ? 0 : $1)
  } END { for (e in files) printf "%.0f\t%d\t%s\n", bytes[e], files[e], e }' "$work/walk" |
  sort -t$'\t' -k1,1nr -k3,3 |
  awk -F'\t' '{ gsub(/\x01/, "\\x01", $3); gsub(/\x7f/, "\\x7F", $3); print $1 "\t" $2 "\t" ($3 == "" ? "(none)" : "." $3) }')
got_types=$("$scan" --bytes --types "$T")
[ "$(head -1 <<<"$got_types")" = "$first" ] || fail "--types: first line"
[ "$(tail -n +2 <<<"$got_types" | cut -f1,2,4)" = "$expected_types" ] ||
  fail "--types differs from the walk: $(diff <(tail -n +2 <<<"$got_types" | cut -f1,2,4) <(echo "$expected_types"))"
grep -q $'^1099511627776\t1\t100.0%\t.img$' <<<"$got_types" || fail "the share of the disk image"

# A saved scan keeps both; a version-1 file loads with neither.
"$scan" --depth 0 --save "$work/v2.jsonl" "$T" >/dev/null || fail "save"
head -1 "$work/v2.jsonl" | grep -q '"version":2,.*"largest":[0-9]*,"types":[0-9]*}$' || fail "v2 header: $(head -1 "$work/v2.jsonl")"
for report in "--top-files 1000" "--types"; do
  [ "$("$scan" --bytes $report --load "$work/v2.jsonl")" = "$("$scan" --bytes $report "$T")" ] ||
    fail "$report of the saved scan differs from the scan's"
done
folders=$(head -1 "$work/v2.jsonl" | sed 's/.*"folders":\([0-9]*\).*/\1/')
head -n $((folders + 2)) "$work/v2.jsonl" |
  sed -e '1s/"version":2/"version":1/' -e '1s/,"largest":[0-9]*,"types":[0-9]*//' >"$work/v1.jsonl"
for report in "--top-files 5" "--types"; do
  [ "$("$scan" $report --load "$work/v1.jsonl")" = "$first" ] || fail "$report of a version-1 file"
done
[ "$("$scan" --depth 3 --load "$work/v1.jsonl")" = "$("$scan" --depth 3 "$T")" ] || fail "version-1 folders"

# Refused file and type lines, each named by its line.
lines=$(wc -l <"$work/v2.jsonl")
files_start=$((folders + 3))
types_start=$((files_start + $(head -1 "$work/v2.jsonl" | sed 's/.*"largest":\([0-9]*\).*/\1/')))
sed "${files_start}s/\"bytes\":[0-9]*/\"bytes\":1/" "$work/v2.jsonl" >"$work/order"
sed "${types_start}s/\"files\":[0-9]*/\"files\":999/" "$work/v2.jsonl" >"$work/sums"
sed "${types_start}s/\"type\":\"[^\"]*\"/\"type\":\"IMG\"/" "$work/v2.jsonl" >"$work/upper"
head -n $((lines - 1)) "$work/v2.jsonl" >"$work/cut"
{ cat "$work/v2.jsonl"; tail -1 "$work/v2.jsonl"; } >"$work/extra"
expect_refused() {
  local file=$1 pattern=$2 err
  err=$("$scan" --load "$work/$file" 2>&1 >/dev/null)
  [ $? -eq 2 ] && grep -qE "$pattern" <<<"$err" || fail "$file: '$err', expected /$pattern/"
}
expect_refused order "order:$((files_start + 1)): the file is not after the one before it"
expect_refused sums "sums:$((lines + 1)): the types hold"
expect_refused upper "upper:$types_start: \"type\" is no lower-case extension"
expect_refused cut "cut:$lines: the file ends after [0-9]+ of [0-9]+ file and type lines"
expect_refused extra "extra:$((lines + 1)): a line past the folders, files and types"
sed '1s/"types":[0-9]*/"types":0/' "$work/v2.jsonl" >"$work/typeless"
expect_refused typeless "typeless:1: largest files without types"

# --diff adds the types whose bytes changed most; not with a version-1 side.
rm "$T/c/disk.img"
head -c 700 /dev/zero >"$T/c/new.PNG"
out=$("$scan" --bytes --diff "$work/v2.jsonl" "$T")
types=$(sed -n '/^types=/,$p' <<<"$out")
[ "$types" = $'types=2\n1099511627776\t-\t-1099511627776\t.img\n-\t700\t+700\t.png' ] ||
  fail "--diff types: $types"
out=$("$scan" --bytes --top 1 --diff "$work/v1.jsonl" "$T")
grep -q '^types=' <<<"$out" && fail "--diff with a version-1 side lists types"

# Past 2^53 bytes every figure stops at 2^53, so the first line, the types
# and the largest files agree, and a save says why it cannot be exact.
# Sparse files on tmpfs, which takes sizes up to 2^63 (ext4 stops at 16 TiB).
huge=$(mktemp -d -p /dev/shm) || fail "no folder on /dev/shm for sparse files past 2^53"
trap 'rm -rf "$work" "$huge"' EXIT
mkdir -p "$huge/one" "$huge/five"
truncate -s $((1 << 53)) "$huge/one/a.img"
truncate -s 1 "$huge/one/b.txt"
for i in 1 2 3 4 5; do truncate -s $(((1 << 62) - 1)) "$huge/five/f$i.BIN"; done
bound=9007199254740992
err=$("$scan" --depth 0 --save "$work/huge.jsonl" "$huge/one" 2>&1 >/dev/null)
[ $? -eq 1 ] && grep -q '2^53' <<<"$err" || fail "a save of 2^53 + 1 bytes: '$err'"
[ ! -e "$work/huge.jsonl" ] || fail "a save of 2^53 + 1 bytes left a file"
[ "$("$scan" --bytes --types "$huge/one")" = "bytes=$bound files=2 folders=0"$'\n'"$bound"$'\t1\t100.0%\t.img\n1\t1\t0.0%\t.txt' ] ||
  fail "--types of 2^53 + 1 bytes: $("$scan" --bytes --types "$huge/one")"
five=$huge/five
[ "$("$scan" --types "$five")" = "bytes=$bound files=5 folders=0"$'\n8,388,608 gb\t5\t100.0%\t.bin' ] ||
  fail "--types of five files of 2^62 - 1 bytes: $("$scan" --types "$five")"
[ "$("$scan" --bytes --types "$five" | tail -1)" = "$bound"$'\t5\t100.0%\t.bin' ] ||
  fail "--bytes --types of five files of 2^62 - 1 bytes: $("$scan" --bytes --types "$five")"
[ "$("$scan" --top-files 5 "$five" | tail -n +2 | cut -f1 | sort -u)" = "8,388,608 gb" ] ||
  fail "--top-files of five files of 2^62 - 1 bytes: $("$scan" --top-files 5 "$five")"
[ "$("$scan" --bytes --top-files 1 "$five" | tail -1 | cut -f1)" = "$bound" ] ||
  fail "--bytes --top-files of a file of 2^62 - 1 bytes: $("$scan" --bytes --top-files 1 "$five")"

[ "$failures" -eq 0 ] && echo "all --top-files and --types cases passed"
exit $((failures > 0))

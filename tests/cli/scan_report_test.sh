#!/usr/bin/env bash
# vellumap-scan's answers to bad arguments and awkward folders: one line on
# the standard error stream and a non-zero status for errors; command lines
# outside the usage line refused; a report that cannot be written whole is an
# error; names with control characters printed escaped, one folder per line.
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

# Command lines, fields split at "|": the usage line's forms are accepted
# (status 0), anything else refused with status 2 and the usage line.
"$scan" --save "$fixture/saved.jsonl" "$fixture/tree" >/dev/null || {
  echo "FAIL: save"; failures=$((failures + 1))
}
T=$fixture/tree S=$fixture/saved.jsonl
accepted=(
  "$T" "--depth|0|$T" "--depth|05|$T" "--top|2|$T" "--top|2|--bytes|--stats|$T" "--bytes|$T"
  "--stats|--depth|1|--|$T" "--load|$S" "--depth|9|--load|$S" "--top|1|--load|$S|--save|$fixture/copy.jsonl"
  "--diff|$S|$T" "--diff|$S|$S|--top|2|--bytes|--stats"
  "--threads|1|$T" "--threads|64|--top|2|$T" "--diff|$S|$T|--threads|3"
  "--diff|$S|$T" "--diff|$S|$S|--top|2|--bytes|--stats" "--top-files|3|$T" "--top-files|1000|--bytes|$T"
  "--types|$T" "--types|--bytes|--load|$S" "--top-files|2|--load|$S|--save|$fixture/copy2.jsonl"
)
refused=(
  "--depth|1|--depth|2|$T" "--top|1|--top|1|$T" "--bytes|--bytes|$T" "--stats|--stats|$T"
  "--save|$fixture/a|--save|$fixture/b|$T" "--load|$S|--load|$S" "--diff|$S|$T|--diff|$S|$T"
  "--depth|+5|$T" "--depth| 5|$T" "--depth|5 |$T" "--depth|-0|$T" "--depth|0x5|$T" "--depth|1e2|$T"
  "--depth|100001|$T" "--top|+1|$T" "--top|99999999999999999999|$T" "--top|0|$T"
  "--depth|1|--top|1|$T" "--top|1|--depth|1|--load|$S" "--diff|$S|$T|--depth|1"
  "--diff|$S|$T|--load|$S" "--diff|$S|$T|--save|$fixture/c" "--diff|$S|$T|$T" "--load|$S|$T" "$T|$T"
  "--threads|0|$T" "--threads|65|$T" "--threads|+2|$T" "--threads|1|--threads|2|$T" "--threads|$T"
  "--top-files|0|$T" "--top-files|1001|$T" "--top-files|$T" "--types|--types|$T" "--types|3|$T"
  "--top-files|1|--types|$T" "--top|1|--top-files|1|$T" "--depth|1|--types|$T" "--diff|$S|$T|--types"
  "--diff|$S|$T|--top-files|2"
)
for line in "${accepted[@]}"; do
  IFS='|' read -ra args <<<"$line"
  if ! "$scan" "${args[@]}" >/dev/null 2>"$fixture/err"; then
    echo "FAIL: refused ${args[*]}: $(cat "$fixture/err")"; failures=$((failures + 1))
  fi
done
for line in "${refused[@]}"; do
  IFS='|' read -ra args <<<"$line"
  out=$("$scan" "${args[@]}" 2>"$fixture/err"); code=$?
  if [ "$code" -ne 2 ] || [ -n "$out" ] || [ "$(wc -l <"$fixture/err")" -ne 1 ] ||
    ! grep -qF '; usage: vellumap-scan [--depth N | --top N | --top-files N | --types]' "$fixture/err"; then
    echo "FAIL: accepted ${args[*]} ($code): $(cat "$fixture/err")"; failures=$((failures + 1))
  fi
done
expect 2 '--depth is given twice' --depth 1 --depth 1 "$fixture/tree"
expect 2 '--depth, --top, --top-files and --types choose between reports' --depth 1 --top 1 "$fixture/tree"
expect 2 "--depth: '\+5' is not a depth" --depth +5 "$fixture/tree"
expect 2 "--top-files: '1001' is not a count from 1 to 1000" --top-files 1001 "$fixture/tree"
usage=$("$scan" 2>&1)
grep -qF -- '--diff OLD NEW [--top N] [--bytes] [--stats]' <<<"$usage" || {
  echo "FAIL: the usage line leaves out --stats for --diff"; failures=$((failures + 1))
}

# A report that cannot be written whole, to a full disk or a pipe whose
# reader has gone, is an error of its own in every mode: status 1, one line.
modes=("$T" "--top|1|$T" "--load|$S" "--diff|$S|$T" "--stats|$T" "--top-files|1|$T" "--types|$T")
for line in "${modes[@]}"; do
  IFS='|' read -ra args <<<"$line"
  "$scan" "${args[@]}" >/dev/full 2>"$fixture/err"; code=$?
  # The reader is gone well before the scan writes.
  (sleep 0.3; "$scan" "${args[@]}" 2>"$fixture/pipe-err"; echo $? >"$fixture/pipe-code") | :
  for sink in full pipe; do
    err=$fixture/err
    if [ $sink = pipe ]; then err=$fixture/pipe-err; code=$(cat "$fixture/pipe-code"); fi
    if [ "$code" -ne 1 ] || [ "$(grep -c '^vellumap-scan: cannot write the report: ' "$err")" -ne 1 ] ||
      [ "$(grep -vc '^seconds=' "$err")" -ne 1 ]; then
      echo "FAIL: ${args[*]} to a $sink sink gave $code, '$(cat "$err")'"; failures=$((failures + 1))
    fi
  done
done

# An unreadable root, for a user who may not read it (root reads anything).
if command -v setpriv >/dev/null && [ "$(id -u)" -eq 0 ]; then
  mkdir "$fixture/closed" && chmod 700 "$fixture/closed" && chmod 755 "$fixture"
  err=$(setpriv --reuid=65534 --regid=65534 --clear-groups "$scan" "$fixture/closed" 2>&1 >/dev/null)
  code=$?
  if [ "$code" -ne 1 ] || ! grep -q 'cannot be read' <<<"$err"; then
    echo "FAIL: unreadable root gave $code, '$err'"
    failures=$((failures + 1))
  fi
  # Below it nothing can be told, there or not: permission denied, as stat says.
  mkdir "$fixture/closed/sub"
  for below in sub missing; do
    err=$(setpriv --reuid=65534 --regid=65534 --clear-groups "$scan" "$fixture/closed/$below" 2>&1 >/dev/null)
    code=$?
    if [ "$code" -ne 1 ] || [ "$err" != "vellumap-scan: $fixture/closed/$below: permission denied" ]; then
      echo "FAIL: below an unreadable folder gave $code, '$err'"
      failures=$((failures + 1))
    fi
  done
  rmdir "$fixture/closed/sub"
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

# Any number of listing threads gives the reports of one, byte for byte, the
# largest files and types too: a tree of many folders and files of several
# names, each name of its own type, and a real one.
mkdir -p "$fixture/threads"
for t in 0 1 2 3 4 5 6 7; do
  for i in 0 1 2 3 4 5 6 7; do
    mkdir -p "$fixture/threads/t$t/i$i/deep/er"
    head -c $((t * 97 + i)) /dev/zero >"$fixture/threads/t$t/i$i/own.x$i"
    head -c $((i * 13)) /dev/zero >"$fixture/threads/t$t/i$i/deep/er/low"
  done
done
head -c 4000 /dev/zero >"$fixture/threads/t7/i7/deep/er/shared"
for t in 0 3 5; do ln "$fixture/threads/t7/i7/deep/er/shared" "$fixture/threads/t$t/linked.t$t"; done
for root in "$fixture/threads" /usr/share; do
  [ -d "$root" ] || continue
  for report in "--depth 100" "--bytes --top-files 1000" "--bytes --types"; do
    one=$("$scan" --threads 1 $report "$root" | md5sum)
    for n in 2 3 8; do
      if [ "$("$scan" --threads $n $report "$root" | md5sum)" != "$one" ]; then
        echo "FAIL: $report of $root on $n threads differs from one thread's"; failures=$((failures + 1))
      fi
    done
  done
done
rm -rf "$fixture/threads"

[ "$failures" -eq 0 ] && echo "all vellumap-scan cases passed"
exit $((failures > 0))

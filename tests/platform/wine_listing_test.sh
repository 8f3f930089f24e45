#!/usr/bin/env bash
# The Windows listing under Wine, on real folders made on the Linux side:
# names that the ANSI code page cannot hold or that Wine cannot reopen by name,
# paths around MAX_PATH and up to the program's own limit, and links of every
# kind. vellumap-scan.exe's totals are checked against an independent walk.
#   wine_listing_test.sh path/to/vellumap-scan.exe
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
scan=$1
fixture=$(mktemp -d)
trap 'rm -rf "$fixture"' EXIT
failures=0

# Each folder of the names table holds one file of its own size, a power of
# two, so that a folder counted twice or missed shows in the byte total.
names=("数据" "😀 smile" "папка" $'e\xcc\x81te' "ＡＢＣ" "ABC" 'say "hi"' 'star*' 'dot.' $'bytes\xff\xfe' 'what?')
mkdir "$fixture/names"
size=1
for name in "${names[@]}"; do
  mkdir "$fixture/names/$name"
  head -c "$size" /dev/zero >"$fixture/names/$name/f"
  size=$((size * 2))
done

# Folder paths of exactly these lengths in Windows form ("Z:" plus the path
# with backslashes), each holding one file of 1 byte. A search pattern
# ("path\*") must fit 1,024 bytes, so folders up to 1,021 characters are read
# and longer ones read as empty, as in the host build.
windows_length() { local p="Z:$1"; echo "${#p}"; }
make_chain() {  # make_chain LENGTH: a chain of folders whose deepest path has LENGTH characters
  local path=$fixture/long-$1 left
  mkdir "$path"
  left=$(($1 - $(windows_length "$path")))
  while [ "$left" -gt 0 ]; do
    local part=$((left - 1 > 200 ? 200 : left - 1))
    [ "$part" -lt 1 ] && part=1 && left=2
    path=$path/$(printf 'd%.0s' $(seq "$part"))
    mkdir "$path"
    left=$(($1 - $(windows_length "$path")))
  done
  [ "$(windows_length "$path")" -eq "$1" ] || { echo "FAIL: chain of $1 is $(windows_length "$path")"; exit 1; }
  head -c 1 /dev/zero >"$path/f"
}
for length in 259 260 261 600 1021 1022 1023; do make_chain "$length"; done

# Links: to the folder itself, its parent, the root, a file of the tree, and
# nowhere. Linked folders count as empty folders; the linked file is the same
# file as its target and counts once; a dangling link is not listed by Wine.
mkdir "$fixture/links"
head -c 4096 /dev/zero >"$fixture/links/target.bin"
ln -s . "$fixture/links/self"
ln -s .. "$fixture/links/up"
ln -s / "$fixture/links/root"
ln -s target.bin "$fixture/links/file-link"
ln -s nowhere "$fixture/links/dangling"

# The independent walk, by Wine's rules: regular files once each; links to
# folders as folders; links to files as files of their target, counted once.
expected=$(cd "$fixture" && python3 - <<'PY'
import os
seen = set(); size = files = folders = 0
for top, dirs, names in os.walk(".", followlinks=False):
    for d in dirs:
        folders += 1
    for n in names:
        p = os.path.join(top, n)
        if not os.path.exists(p): continue          # dangling: not listed
        if os.path.isdir(p): folders += 1; continue # a link to a folder
        s = os.stat(p)
        depth_ok = len("Z:" + os.path.abspath(top)) <= 1021
        if not depth_ok: continue
        files += 1
        if (s.st_dev, s.st_ino) in seen: continue
        seen.add((s.st_dev, s.st_ino)); size += s.st_size
print(f"bytes={size} files={files} folders={folders}")
PY
)

windows_root="Z:$(echo "$fixture" | tr / '\\')"
# sed reads to the end: a reader that leaves early is a write error for the scan.
actual=$(timeout 300 "$here/../../scripts/wine-run.sh" "$scan" --depth 0 "$windows_root" | sed -n 1p | tr -d '\r')
if [ "$actual" != "$expected" ]; then
  echo "FAIL: $actual, expected $expected"
  "$here/../../scripts/wine-run.sh" "$scan" --depth 9 "$windows_root" | sed -n 1,60p
  failures=$((failures + 1))
fi

# The whole Linux file system, links and all, as drive Z: the scan ends.
started=$(date +%s)
if ! timeout 900 "$here/../../scripts/wine-run.sh" "$scan" --depth 0 'Z:\' | sed -n 1p | grep -q '^bytes='; then
  echo "FAIL: a scan of Z: did not end with its totals"
  failures=$((failures + 1))
fi
echo "scan of Z: took $(($(date +%s) - started)) s"

[ "$failures" -eq 0 ] && echo "the Windows listing passed"
exit $((failures > 0))

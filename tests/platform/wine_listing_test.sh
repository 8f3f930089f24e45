#!/usr/bin/env bash
# The Windows listing under Wine, on real folders made on the Linux side:
# names that the ANSI code page cannot hold or that Wine cannot reopen by name,
# paths around MAX_PATH and up to the program's own limit, and links of every
# kind. Both programs' totals, and each case folder's size, are checked
# against an independent walk: vellumap-scan.exe runs with the UTF-8 code page
# of its manifest, the other (the same program without it) with the legacy
# one, where names without an exact text go by short names or escapes.
#   wine_listing_test.sh path/to/vellumap-scan.exe path/to/vellumap-scan-legacy-cp.exe
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
programs=("$1" "$2")
fixture=$(mktemp -d)
trap 'rm -rf "$fixture"' EXIT
failures=0

# Each folder of the names table holds one file of its own size, a power of
# two, so that a folder counted twice or missed shows in the byte total.
names=("数据" "😀 smile" "папка" $'e\xcc\x81te' "ＡＢＣ" "ABC" 'say "hi"' 'star*' 'dot.' $'bytes\xff\xfe' 'what?'
       'co:lon' $'ta\tb' $'new\nline' $'one\x01' 'back\slash' 'pi|pe<>' 'a:b*' 'q?:' 'a\b' ':')
mkdir "$fixture/names"
size=1
for name in "${names[@]}"; do
  mkdir "$fixture/names/$name"
  head -c "$size" /dev/zero >"$fixture/names/$name/f"
  size=$((size * 2))
done

# Wine's short names are four characters and a hash of the name, so they
# collide. These two differ after the fourth character only in characters
# outside the legacy code page and share the short name ABCD~04B; beside
# them, a real folder of that name and another of the pair.
mkdir "$fixture/pair" "$fixture/imposter"
mkdir "$fixture/pair/abcd巣緿讛" "$fixture/pair/abcd鍳吤鐝" "$fixture/imposter/abcd巣緿讛" "$fixture/imposter/ABCD~04B"
head -c 1024 /dev/zero >"$fixture/pair/abcd巣緿讛/f"
head -c 2048 /dev/zero >"$fixture/pair/abcd鍳吤鐝/f"
head -c 4096 /dev/zero >"$fixture/imposter/abcd巣緿讛/f"
head -c 8192 /dev/zero >"$fixture/imposter/ABCD~04B/f"

# 3,000 such names at random (about 130 short names shared), each folder with
# a file of its own size.
python3 - "$fixture/many" <<'PY'
import os, random, sys
random.seed(7)
os.mkdir(sys.argv[1])
made = 0
while made < 3000:
    path = os.path.join(sys.argv[1], "abcd" + "".join(chr(random.randrange(0x4E00, 0x9FA5)) for _ in range(3)))
    if os.path.exists(path): continue
    os.mkdir(path)
    made += 1
    with open(os.path.join(path, "f"), "wb") as f: f.write(b"\0" * made)
PY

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
# nowhere, and two more with names outside the legacy code page. Linked
# folders count as empty folders; a linked file is the same file as its
# target and counts once; a dangling link is not listed by Wine.
mkdir "$fixture/links"
head -c 4096 /dev/zero >"$fixture/links/target.bin"
ln -s . "$fixture/links/self"
ln -s .. "$fixture/links/up"
ln -s / "$fixture/links/root"
ln -s target.bin "$fixture/links/file-link"
ln -s nowhere "$fixture/links/dangling"
ln -s . "$fixture/links/папка-связь"
ln -s target.bin "$fixture/links/файл-связь"

# The independent walk, by Wine's rules: regular files once each; links to
# folders as folders; links to files as files of their target, counted once.
# Names with control characters or wildcard characters are exact too: Wine
# opens them by their Linux paths, and names holding a "\" from their parent.
# The totals, then each case folder's size.
expected=$(cd "$fixture" && python3 - <<'PY'
import os
seen = set(); size = files = folders = 0; cases = {}
for top, dirs, names in os.walk(".", followlinks=False):
    folders += len(dirs)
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
        case = top.split(os.sep)[1]
        cases[case] = cases.get(case, 0) + s.st_size
print(f"bytes={size} files={files} folders={folders}")
for case in sorted(cases): print(f"{case}\t{cases[case]}")
PY
)

windows_root="Z:$(echo "$fixture" | tr / '\\')"
reports=()
for scan in "${programs[@]}"; do
  report=$(timeout 300 "$here/../../scripts/testing/wine-run.sh" "$scan" --depth 2 "$windows_root" | tr -d '\r')
  # The first line, then "case<TAB>size" for each folder below the root.
  actual=$(printf '%s\n' "$report" | awk -F'\t' 'NR == 1 { print; next }
    $1 == 1 && $3 > 0 { n = split($4, parts, "\\"); print parts[n] "\t" $3 }' | { read -r first; echo "$first"; sort; })
  reports+=("$report")
  if [ "$actual" != "$expected" ]; then
    echo "FAIL: $(basename "$scan"): found, then expected:"
    diff <(echo "$actual") <(echo "$expected") | grep '^[<>]'
    failures=$((failures + 1))
  fi
done
# With the manifest's UTF-8 code page a name is handed up as itself.
if ! printf '%s\n' "${reports[0]}" |
  want="$windows_root\\names\\数据" awk -F'\t' '$4 == ENVIRON["want"] { found = 1 } END { exit !found }'; then
  echo "FAIL: $(basename "${programs[0]}") does not hand names up in UTF-8"
  failures=$((failures + 1))
fi

# The whole Linux file system, links and all, as drive Z: the scan ends.
started=$(date +%s)
if ! timeout 900 "$here/../../scripts/testing/wine-run.sh" "${programs[0]}" --depth 0 'Z:\' | sed -n 1p | grep -q '^bytes='; then
  echo "FAIL: a scan of Z: did not end with its totals"
  failures=$((failures + 1))
fi
echo "scan of Z: took $(($(date +%s) - started)) s"

[ "$failures" -eq 0 ] && echo "the Windows listing passed"
exit $((failures > 0))

#!/usr/bin/env bash
# The scan on several listing threads, against the bare single-thread walk,
# gdu, the scan on one thread and, under Wine, the bare FindFirstFileA walk;
# ratios measured in this run, warm cache unless a row says cold.
#   bench/parallel_scan.sh BUILD_DIR TREE
# BUILD_DIR holds the bench and win32 build trees; TREE is the generated tree
# of 1,000,000 files in 100,000 folders. run-benchmarks.sh calls it; it also runs alone.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
# Absolute, as Wine needs its prefix and the tree's drive path.
build=$(cd "$1" && pwd)
tree=$(cd "$2" && pwd)
source "$root/bench/measures.sh"

# Debian's gdu, run as a black box for its wall time only.
if ! command -v gdu >/dev/null; then
  if [ "$(id -u)" -eq 0 ]; then apt-get install -y gdu >/dev/null; else sudo apt-get install -y gdu >/dev/null; fi
fi

scan=$build/bench/cli/vellumap-scan
bare=$build/bench/bench/bare-walk

# peak_of CMD...: the largest resident size of the process, in kilobytes.
peak_of() { /usr/bin/time -f %M "$@" 2>&1 >/dev/null | tail -1; }
row_width=52

# Every way of counting agrees on the tree, and the cache is warm.
one=$("$scan" --threads 1 --depth 100 "$tree" | md5sum)
default=$("$scan" --depth 100 "$tree" | md5sum)
[ "$one" = "$default" ] || { echo "the reports of one thread and the default differ" >&2; exit 1; }
"$bare" "$tree" 2>/dev/null
gdu -n -p -s "$tree" >/dev/null

threads2=$(wall_of "$scan" --threads 2 --depth 0 "$tree")
threads1=$(wall_of "$scan" --threads 1 --depth 0 "$tree")
default_s=$(wall_of "$scan" --depth 0 "$tree")
bare_s=$(wall_of "$bare" "$tree")
gdu_s=$(wall_of gdu -n -p -s "$tree")
peak1=$(peak_of "$scan" --threads 1 --depth 0 "$tree")
peak_default=$(peak_of "$scan" --depth 0 "$tree")

# Under Wine, as the README runs the program: Wine and its server on one CPU.
export WINEPREFIX=$build/win32/wineprefix VELLUMAP_BUILD_DIR=$build/win32
wine_tree="Z:$(echo "$tree" | tr / '\\')"
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true
# Started apart, so that it holds none of the pipes that read the runs.
taskset -c 0 wineserver -p 30 >/dev/null 2>&1 </dev/null
pin=(taskset -c 0 "$root/scripts/testing/wine-run.sh")
# The session's services start here, holding none of the pipes either.
"${pin[@]}" wineboot >/dev/null 2>&1 </dev/null
"${pin[@]}" "$build/win32/cli/vellumap-scan.exe" --depth 0 "$wine_tree" >/dev/null
wine_default=$(best_of "${pin[@]}" "$build/win32/cli/vellumap-scan.exe" --stats --depth 0 "$wine_tree")
wine_bare=$(best_of "${pin[@]}" "$build/win32/bench/bare-walk.exe" "$wine_tree")
# Under Windows every file has an identity, so every file passes through the
# threads' shared table: the row that shows what that costs. Pinned, the
# default is one thread, so the row names two.
wine_peak1=$(peak_of "${pin[@]}" "$build/win32/cli/vellumap-scan.exe" --threads 1 --depth 0 "$wine_tree")
wine_peak2=$(peak_of "${pin[@]}" "$build/win32/cli/vellumap-scan.exe" --threads 2 --depth 0 "$wine_tree")
wineserver -k 2>/dev/null || true
wineserver -w 2>/dev/null || true

# Not pinned, where the default is one thread per processor.
wineserver -p 30 >/dev/null 2>&1 </dev/null
"$root/scripts/testing/wine-run.sh" wineboot >/dev/null 2>&1 </dev/null
free_default=$(best_of "$root/scripts/testing/wine-run.sh" "$build/win32/cli/vellumap-scan.exe" --stats --depth 0 "$wine_tree")
free_bare=$(best_of "$root/scripts/testing/wine-run.sh" "$build/win32/bench/bare-walk.exe" "$wine_tree")
wineserver -k 2>/dev/null || true

printf '\n%-52s %10s %10s %8s %s\n' "parallel scan, 1M files / 100k folders" "ours" "base" "ratio" "target"
row "host --threads 2 vs bare single-thread walk (s)" "$threads2" "$bare_s" "<= 0.60x"
row "host default vs gdu -n -p -s (s)" "$default_s" "$gdu_s" "<= 0.55x"
row "host default vs --threads 1 (s)" "$default_s" "$threads1" "<= 0.60x"
row "Wine default vs FindFirstFileA walk, pinned (s)" "$wine_default" "$wine_bare" "<= 1.00x"
row "Wine default vs FindFirstFileA walk, not pinned (s)" "$free_default" "$free_bare" "(no target)"
row "host peak memory, default vs --threads 1 (KB)" "$peak_default" "$peak1" "<= 1.10x"
row "Wine peak memory, --threads 2 vs --threads 1 (KB)" "$wine_peak2" "$wine_peak1" "<= 1.10x"

# Cold cache: only where this machine lets the page cache be dropped.
if { echo 3 >/proc/sys/vm/drop_caches; } 2>/dev/null; then
  cold() { sync; echo 3 >/proc/sys/vm/drop_caches; wall_of "$@"; }
  runs=1
  cold_default=$(cold "$scan" --depth 0 "$tree")
  cold_one=$(cold "$scan" --threads 1 --depth 0 "$tree")
  row "cold cache: host default vs --threads 1 (s)" "$cold_default" "$cold_one" "(no target)"
else
  printf '%-52s %s\n' "cold cache" "not measured: /proc/sys/vm/drop_caches is not writable here"
fi

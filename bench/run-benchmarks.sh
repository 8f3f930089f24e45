#!/usr/bin/env bash
# Runs the benchmarks and prints a table of ratios measured in the same run.
#   bench/run-benchmarks.sh [BUILD_DIR]
# Trees are generated once (seeded, sparse files) and kept under BUILD_DIR.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(mkdir -p "${1:-$root/build}" && cd "${1:-$root/build}" && pwd)
source "$root/bench/measures.sh"

bash "$root/scripts/setup/packages.sh"
bash "$root/scripts/setup/configure.sh" "$build"
[ -f "$build/bench/build.ninja" ] ||
  cmake -S "$root" -B "$build/bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELLUMAP_SANITIZER=none >/dev/null
cmake --build "$build/bench" >/dev/null
cmake --build "$build/win32" >/dev/null

data=$build/bench-data
mkdir -p "$data"
"$build/bench/bench/make-bench-tree" "$data/tree-1m" 1000000 100000 1 >/dev/null
"$build/bench/bench/make-bench-tree" "$data/tree-100k" 100000 10000 2 >/dev/null
# wide_tree N: a folder of N empty subfolders, made once.
wide_tree() {
  local dir=$data/wide-$1
  if [ ! -f "$dir.done" ]; then
    rm -rf "$dir" && mkdir -p "$dir/top"
    (cd "$dir/top" && seq -f "folder%06g" "$1" | xargs mkdir)
    touch "$dir.done"
  fi
  echo "$dir"
}
wide_50k=$(wide_tree 50000)
wide_200k=$(wide_tree 200000)


scan=$build/bench/cli/vellumap-scan
bare=$build/bench/bench/bare-walk
tree=$data/tree-1m
# Warm the cache and check that both walks agree on what is there (sed reads
# to the end: a reader that leaves early is a write error for the scan).
"$scan" --depth 0 "$tree" | sed -n 1p
"$bare" "$tree" 2>/dev/null

host_scan=$(wall_of "$scan" --depth 0 "$tree")
host_bare=$(wall_of "$bare" "$tree")
host_du=$(wall_of du -s --apparent-size -B1 "$tree")
host_bpf=$(STAT=bytes_per_folder stat_of "$scan" --stats --depth 0 "$tree")
# The scan with its largest files and types kept against one without, in
# turns within one program so that both meet the same cache.
files_stat() { echo "$1" | tr ' ' '\n' | sed -n "s/^$2=//p"; }
host_files=$("$build/bench/bench/scan-files-bench" "$tree" "$runs")
# The document's scan with the map drawn while it runs against one without,
# in turns, and one renewal of a partial map of 100k and 1M folders.
host_live=$("$build/bench/bench/live-map-bench" "$tree" "$runs" 100000 1000000)
live_stat() { echo "$host_live" | grep "${3:-live_s}" | tr ' ' '\n' | sed -n "s/^$1=//p" | sed -n "${2:-1}p"; }

# The map's pruned hit test and paint walk against full walks, over a million
# folders in memory; the program fails when their results differ.
geometry=$("$build/bench/bench/geometry-bench" 1000000 2000)
echo "$geometry"
geometry_s() { echo "$geometry" | tr ' ' '\n' | awk -F= -v k="$1" -v d="$2" '$1 == k { printf "%.3g", $2 / d }'; }
nodeat=$(geometry_s nodeat_us 1e6)
fullhit=$(geometry_s fullwalk_hit_us 1e6)
drawwalk=$(geometry_s drawable_walk_ms 1e3)
fullwalk=$(geometry_s full_walk_ms 1e3)

# A folder four times as wide should cost about four times as much: scans
# and loads of one folder of 200,000 subfolders against one of 50,000.
"$scan" --depth 0 --save "$data/wide-50k.jsonl" "$wide_50k" >/dev/null
"$scan" --depth 0 --save "$data/wide-200k.jsonl" "$wide_200k" >/dev/null
wide_scan_50k=$(wall_of "$scan" --depth 0 "$wide_50k")
wide_scan_200k=$(wall_of "$scan" --depth 0 "$wide_200k")
# The kernel's own lookups in a folder that wide grow a little faster than
# its width: the bare walk of the same two folders shows how much.
wide_bare_50k=$(best_of "$bare" "$wide_50k")
wide_bare_200k=$(best_of "$bare" "$wide_200k")
wide_load_50k=$(wall_of "$scan" --depth 0 --load "$data/wide-50k.jsonl")
wide_load_200k=$(wall_of "$scan" --depth 0 --load "$data/wide-200k.jsonl")

# Under Wine both programs time their own walk, so Wine's start-up is left out.
# Pinning Wine and its server to one CPU avoids cross-CPU wake-ups.
export WINEPREFIX=$build/win32/wineprefix VELLUMAP_BUILD_DIR=$build/win32
wine_tree="Z:$(echo "$data/tree-100k" | tr / '\\')"
wineserver -k 2>/dev/null || true
taskset -c 0 wineserver -p 30
pin=(taskset -c 0 "$root/scripts/testing/wine-run.sh")
"${pin[@]}" "$build/win32/cli/vellumap-scan.exe" --depth 0 "$wine_tree" | sed -n 1p
"${pin[@]}" "$build/win32/bench/bare-walk.exe" "$wine_tree" 2>/dev/null
wine_scan=$(best_of "${pin[@]}" "$build/win32/cli/vellumap-scan.exe" --stats --depth 0 "$wine_tree")
wine_bare=$(best_of "${pin[@]}" "$build/win32/bench/bare-walk.exe" "$wine_tree")
wine_bpf=$(STAT=bytes_per_folder stat_of "${pin[@]}" "$build/win32/cli/vellumap-scan.exe" --stats --depth 0 "$wine_tree")
wine_files=$("${pin[@]}" "$build/win32/bench/scan-files-bench.exe" "Z:$(echo "$tree" | tr / '\\')" "$runs" | tr -d '\r')
# The wide folders once each: Wine lists about 7,000 folders a second.
wine_wide() {
  STAT=seconds stat_of "${pin[@]}" "$build/win32/cli/vellumap-scan.exe" --stats --depth 0 \
    "Z:$(echo "$1" | tr / '\\')"
}
wine_wide_50k=$(wine_wide "$wide_50k")
wine_wide_200k=$(wine_wide "$wide_200k")
wineserver -k 2>/dev/null || true

# The main window's scan, from the drive's menu command to the completion text,
# against vellumap-scan on the same trees, in a prefix and on a display of its own.
window_scans=$(WINEPREFIX=$build/win32/wineprefix-bench "$root/scripts/testing/with-xvfb.sh" \
  bash "$root/bench/window_scan.sh" "$build/win32/app/Vellumap.exe" \
  "$build/win32/tests/app/vellumap_probe.exe" "$build/win32/cli/vellumap-scan.exe" "$runs" /usr "$tree")
echo "$window_scans"
window_s() { echo "$window_scans" | awk -v t="$1" -v k="$2" '$2 == t { for (i = 3; i <= NF; i++) { split($i, f, "="); if (f[1] == k) print f[2] } }'; }

# The map's repaint and hover under Wine and a private Xvfb, against the same
# repaint visiting every node; the program fails when the two maps differ, or
# a hover's compose from the full one. At 1000 x 700 and on a screen of
# 3840 x 2160, where the pictures grow to the view.
render() {
  VELLUMAP_XVFB_SCREEN=$4 "$root/scripts/testing/with-xvfb.sh" taskset -c 0 "$root/scripts/testing/wine-run.sh" \
    --own-server "$build/win32/bench/render-bench.exe" "$1" 1 "$2" "$3"
}
render_100k=$(render 100000 1000 700 1024x768x24)
render_1m=$(render 1000000 1000 700 1024x768x24)
render_4k=$(render 1000000 3840 2160 3840x2160x24)
echo "$render_100k"
echo "$render_1m"
echo "$render_4k"
render_ms() { echo "$1" | tr ' ' '\n' | sed -n "s/^$2=//p"; }

printf '\n%-44s %10s %10s %8s %s\n' "benchmark" "ours (s)" "base (s)" "ratio" "target"
row "host scan vs bare walk, 1M files" "$host_scan" "$host_bare" "<= 1.15x"
row "host scan vs du --apparent-size, 1M files" "$host_scan" "$host_du" "< 1.00x"
row "Wine scan vs FindFirstFileA walk, 100k" "$wine_scan" "$wine_bare" "<= 1.15x"
for t in /usr "$tree"; do
  w=$(window_s "$t" window_s)
  s=$(window_s "$t" scan_s)
  name=$([ "$t" = /usr ] && echo "/usr" || echo "1M files")
  row "Wine window scan vs vellumap-scan, $name" "$w" "$s" "<= 1.10x"
done
for side in host wine; do
  result=$([ $side = host ] && echo "$host_files" || echo "$wine_files")
  k=$(files_stat "$result" kept_s)
  w=$(files_stat "$result" without_s)
  row "$side scan, files and types kept vs not, 1M" "$k" "$w" "<= 1.03x"
  # The program's own processor time, which a busy machine disturbs less.
  k=$(files_stat "$result" kept_cpu_s)
  w=$(files_stat "$result" without_cpu_s)
  row "  the same in processor time" "$k" "$w" ""
done
live_s=$(live_stat live_s)
plain_s=$(live_stat plain_s)
row "host scan with live map vs without, 1M" "$live_s" "$plain_s" "<= 1.05x"
live_s=$(live_stat live_s 1 one_thread)
plain_s=$(live_stat plain_s 1 one_thread)
row "host scan with live map vs without, 1 thread" "$live_s" "$plain_s" "<= 1.05x"
for t in /usr "$tree"; do
  w=$(window_s "$t" window_s)
  p=$(window_s "$t" plain_s)
  name=$([ "$t" = /usr ] && echo "/usr" || echo "1M files")
  row "Wine window scan, live map vs without, $name" "$w" "$p" "<= 1.05x"
done
for i in 1 2; do
  printf '%-44s %10s %21s %s\n' "host renewal (ms), $(live_stat folders $i folders=) folders" \
    "$(live_stat renewal_ms $i folders=)" "" "<= 30 ms with the paint below"
  # The lend's settling of the sums, inside the pause of the listing threads.
  row "  settle (ms): in progress vs whole tree" "$(live_stat settle_progress_ms $i folders=)" \
    "$(live_stat settle_ms $i folders=)" "< 1.00x"
done
row "host NodeAt vs full hit walk, 1M folders" "$nodeat" "$fullhit" "< 1.00x"
row "host paint walk vs full walk, 1M folders" "$drawwalk" "$fullwalk" "< 1.00x"
row "host scan, 200k vs 50k subfolders in one" "$wide_scan_200k" "$wide_scan_50k" "<= 4x"
row "bare walk, 200k vs 50k subfolders in one" "$wide_bare_200k" "$wide_bare_50k" "(the floor)"
row "host --load, 200k vs 50k subfolders in one" "$wide_load_200k" "$wide_load_50k" "<= 4x"
row "Wine scan, 200k vs 50k subfolders in one" "$wine_wide_200k" "$wine_wide_50k" "<= 4x"
printf '%-44s %10s\n' "host bytes per folder (64-bit)" "$host_bpf"
printf '%-44s %10s %21s %s\n' "i686 bytes per folder" "$wine_bpf" "" "<= 96"

printf '\n%-44s %10s %10s %8s %s\n' "map under Wine (median per call)" "ours (ms)" "base (ms)" "ratio" "target"
for run in "$render_100k" "$render_1m" "$render_4k"; do
  n=$(render_ms "$run" folders)
  size=$(render_ms "$run" view)
  ours=$(render_ms "$run" repaint_ms)
  base=$(render_ms "$run" full_walk_repaint_ms)
  target="<= 16 ms at 1M"
  [ "$size" = 3840x2160 ] && target="<= 25 ms"
  row "RepaintAll vs full walk, $n, $size" "$ours" "$base" "$target"
  printf '%-44s %10s %21s %s\n' "RepaintLabel, $n, $size" "$(render_ms "$run" label_ms)" "" \
    "<= 4 ms"
  printf '%-44s %10s %21s %s\n' "hover (NodeAt + RepaintLabel), $size" "$(render_ms "$run" hover_ms)" "" ""
done
printf '%-44s %10s\n' "three pictures at 3840x2160 (bytes)" "$(render_ms "$render_4k" picture_bytes)"

# Saved scans of the 1,000,000-file tree: a save against the scan alone, a
# load against the scan, a diff of two saved files of 100,000 folders each
# (the second changed a little, as a disk changes); memory as the bytes per
# folder that the trees keep, against the scan's.
saved=$data/tree-1m.jsonl
changed=$data/tree-1m-changed.jsonl
"$scan" --depth 0 --save "$saved" "$tree" >/dev/null
"$build/bench/bench/perturb-saved-scan" "$saved" "$changed"
scan_wall=$(wall_of "$scan" --depth 0 "$tree")
save_wall=$(wall_of "$scan" --depth 0 --save "$data/tree-1m-again.jsonl" "$tree")
load_wall=$(wall_of "$scan" --depth 0 --load "$saved")
diff_wall=$(wall_of "$scan" --diff "$saved" "$changed")
load_bpf=$(STAT=bytes_per_folder stat_of "$scan" --stats --depth 0 --load "$saved")
diff_bpf=$(STAT=bytes_per_folder stat_of "$scan" --stats --diff "$saved" "$changed" | sort -g | tail -1)

printf '\n%-44s %10s %10s %8s %s\n' "saved scans, 1M files (whole runs)" "ours" "base" "ratio" "target"
row "--save vs scan alone (s)" "$save_wall" "$scan_wall" "<= 1.10x"
row "--load vs scan (s)" "$load_wall" "$scan_wall" "<= 0.20x"
row "--diff of two 100k-folder files vs scan (s)" "$diff_wall" "$scan_wall" "<= 0.5 s"
row "--load bytes per folder vs scan" "$load_bpf" "$host_bpf" "<= 1.00x"
row "--diff bytes per folder vs scan" "$diff_bpf" "$host_bpf" "<= 1.00x"

# The scan on several listing threads (its own table; it also runs alone).
bash "$root/bench/parallel_scan.sh" "$build" "$tree"

#!/usr/bin/env bash
# Two checkouts' builds measured in turns within one run, so that both meet
# the same cache and the same machine: the scan of the 1,000,000-file tree on
# the host, the scan of the 100,000-file tree under Wine, and the map's
# repaint of 1,000,000 folders under Wine. Prints each build's times and the
# ratio of the bests (NEW / OLD).
#   bench/compare-builds.sh OLD_CHECKOUT NEW_CHECKOUT   (ROUNDS, default 5)
# Each checkout needs its Release host build in build/bench
# (bench/run-benchmarks.sh makes one) and its build/win32; the trees are the
# new checkout's build/bench-data, made by bench/run-benchmarks.sh.
set -uo pipefail

old=$(cd "$1" && pwd) new=$(cd "$2" && pwd) rounds=${ROUNDS:-5}
data=$new/build/bench-data
tree=$data/tree-1m
wine_tree="Z:$(echo "$data/tree-100k" | tr / '\\')"
for dir in "$tree" "$data/tree-100k"; do
  [ -d "$dir" ] || { echo "no $dir: run bench/run-benchmarks.sh first" >&2; exit 1; }
done

# The harness scripts moved into scripts/testing/; an older checkout has them
# in scripts/.
harness() { if [ -e "$1/scripts/testing/$2" ]; then echo "$1/scripts/testing/$2"; else echo "$1/scripts/$2"; fi; }
wall() {
  local t0 t1
  t0=$(date +%s.%N); "$@" >/dev/null 2>&1; t1=$(date +%s.%N)
  awk -v a="$t0" -v b="$t1" 'BEGIN { printf "%.4f\n", b - a }'
}
reported_seconds() { "$@" 2>&1 >/dev/null | sed -n 's/.*seconds=\([0-9.]*\).*/\1/p'; }
use_wine_of() { export WINEPREFIX=$1/build/win32/wineprefix VELLUMAP_BUILD_DIR=$1/build/win32; }

declare -A host_scan wine_scan repaint
# Both builds must see the same tree.
for side in old new; do "${!side}/build/bench/cli/vellumap-scan" --depth 0 "$tree" | sed -n 1p; done
for _ in $(seq "$rounds"); do
  for side in old new; do
    root=${!side}
    host_scan[$side]+="$(wall "$root/build/bench/cli/vellumap-scan" --depth 0 "$tree") "
    use_wine_of "$root"
    wine_scan[$side]+="$(reported_seconds taskset -c 0 "$(harness "$root" wine-run.sh)" \
      "$root/build/win32/cli/vellumap-scan.exe" --stats --depth 0 "$wine_tree") "
  done
done
for side in old new; do use_wine_of "${!side}"; wineserver -k 2>/dev/null; done
for _ in $(seq "$rounds"); do
  for side in old new; do
    root=${!side}
    use_wine_of "$root"
    line=$(VELLUMAP_XVFB_SCREEN=1024x768x24 "$(harness "$root" with-xvfb.sh)" taskset -c 0 \
      "$(harness "$root" wine-run.sh)" --own-server "$root/build/win32/bench/render-bench.exe" \
      1000000 1 1000 700 2>&1 | tr -d '\r')
    repaint[$side]+="$(echo "$line" | tr ' ' '\n' | sed -n 's/^repaint_ms=//p') "
  done
done

best() { echo "$1" | tr ' ' '\n' | sed '/^$/d' | sort -g | head -1; }
printf "%-32s %-10s %-10s %s\n" measure old new "new/old"
for measure in host_scan wine_scan repaint; do
  declare -n times=$measure
  o=$(best "${times[old]}") n=$(best "${times[new]}")
  printf "%-32s %-10s %-10s %s\n" "$measure (best of $rounds)" "$o" "$n" \
    "$(awk -v a="$n" -v b="$o" 'BEGIN { printf "%.3fx", a / b }')"
  echo "  old: ${times[old]}"
  echo "  new: ${times[new]}"
done

# Shared by the tests that drive the built Vellumap.exe with the probe on the
# caller's X display: Wine's environment, the two drives a test links, the
# count of failures, and Wine with its server pinned to one CPU (they wake
# each other for every directory entry, several times faster on one CPU than
# across two). Sourced once program, probe_exe and root are set.
: "${WINEPREFIX:?}" "${DISPLAY:?}"
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -n "${LC_ALL:-}${LANG:-}" ] || export LC_ALL=C.UTF-8
"$root/scripts/testing/window-prefix.sh"

work=$(mktemp -d)
failures=0
drives=("$WINEPREFIX/dosdevices/t:" "$WINEPREFIX/dosdevices/u:")
shots=""  # a folder of screenshots, kept only when a check failed

end_session() {
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rm -f "${drives[@]}"
  rm -rf "$work"
  # VELLUMAP_KEEP_SHOTS keeps a passing run's pictures, to compare two builds.
  if [ -n "$shots" ] && [ "$failures" -eq 0 ] && [ -z "${VELLUMAP_KEEP_SHOTS:-}" ]; then
    rm -rf "$shots"
  fi
}
trap end_session EXIT

fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
pinned() { taskset -c 0 "$@"; }
probe() { pinned wine "$probe_exe" "$@" | tr -d '\r'; }

# A wineserver of the test's own, on the CPU the program will run on.
start_pinned_wineserver() {
  wineserver -k 2>/dev/null || true
  wineserver -w
  pinned wineserver -p
}

# The layout the steering and key tests read, larger first: big (900,000
# bytes with inner) over small (100,000), then the root's own file; as T:.
link_two_folder_fixture() {
  local fixture=$work/fixture
  mkdir -p "$fixture/big/inner" "$fixture/small"
  truncate -s 600000 "$fixture/big/a.bin"
  truncate -s 200000 "$fixture/big/b.bin"
  truncate -s 100000 "$fixture/big/inner/c.bin"
  truncate -s 100000 "$fixture/small/d.bin"
  truncate -s 50000 "$fixture/top.bin"
  ln -sfn "$fixture" "${drives[0]}"
}

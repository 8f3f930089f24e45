# Shared by the tests that drive the built Vellumap.exe with the probe on the
# caller's X display: Wine's environment, the two drives a test links, the
# count of failures, and Wine with its server pinned to one CPU (they wake
# each other for every directory entry, several times faster on one CPU than
# across two). Sourced once program, probe_exe and root are set.
: "${WINEPREFIX:?}" "${DISPLAY:?}"
export WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -n "${LC_ALL:-}${LANG:-}" ] || export LC_ALL=C.UTF-8
"$root/scripts/window-prefix.sh"

work=$(mktemp -d)
failures=0
drives=("$WINEPREFIX/dosdevices/t:" "$WINEPREFIX/dosdevices/u:")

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

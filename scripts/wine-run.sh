#!/usr/bin/env bash
# Runs a Windows program under Wine with a prefix of its own (by default inside
# the build tree), quietly and without Mono or Gecko installer dialogs.
# Usage: wine-run.sh [--own-server] program.exe [arguments...]
#   --own-server  for programs that open windows: Wine's desktop process binds
#                 to the display of the session that started it, so the
#                 program gets a Wine session of its own, ended afterwards.
set -euo pipefail

own_server=0
if [ "${1:-}" = "--own-server" ]; then
  own_server=1
  shift
fi

here=$(cd "$(dirname "$0")" && pwd)
# Without a locale (cron, env -i, containers) Wine cannot map names outside
# ASCII to the file system; C.UTF-8 is always there.
if [ -z "${LC_ALL:-}${LC_CTYPE:-}${LANG:-}" ]; then
  export LC_ALL=C.UTF-8
fi
: "${WINEPREFIX:=${VELLUMAP_BUILD_DIR:-$here/../build/win32}/wineprefix}"
export WINEPREFIX WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$(dirname "$WINEPREFIX")"

# Two tests may start at once: the first creates the prefix, the other waits.
if [ ! -f "$WINEPREFIX/.vellumap-ready" ]; then
  exec 9>"$WINEPREFIX.lock"
  flock 9
  if [ ! -f "$WINEPREFIX/.vellumap-ready" ]; then
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
    touch "$WINEPREFIX/.vellumap-ready"
  fi
  exec 9>&-
fi

if [ $own_server -eq 0 ]; then
  exec wine "$@"
fi
wineserver -k 2>/dev/null || true
wineserver -w
status=0
wine "$@" || status=$?
wineserver -k 2>/dev/null || true
wineserver -w
exit $status

#!/usr/bin/env bash
# Runs a Windows program under Wine with a prefix of its own (by default inside
# the build tree), quietly and without Mono or Gecko installer dialogs.
# Usage: wine-run.sh [--own-server] program.exe [arguments...]
#        wine-run.sh --start-server | --stop-server
#   --own-server    for programs that open windows: Wine's desktop process
#                   binds to the display of the session that started it, so
#                   the program gets a Wine session of its own, ended afterwards.
#   --start-server  makes the prefix and starts a server that outlives its
#                   programs: a server left to end on its own, seconds after
#                   its last program, resets the connection of a program that
#                   starts just then ("wine client error: recvmsg").
#   --stop-server   ends that server.
set -euo pipefail

mode=run
case "${1:-}" in
  --own-server) mode=own; shift ;;
  --start-server) mode=start ;;
  --stop-server) mode=stop ;;
esac

here=$(cd "$(dirname "$0")" && pwd)
# Without a locale (cron, env -i, containers) Wine cannot map names outside
# ASCII to the file system; C.UTF-8 is always there.
if [ -z "${LC_ALL:-}${LC_CTYPE:-}${LANG:-}" ]; then
  export LC_ALL=C.UTF-8
fi
: "${WINEPREFIX:=${VELLUMAP_BUILD_DIR:-$here/../../build/win32}/wineprefix}"
export WINEPREFIX WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$(dirname "$WINEPREFIX")"
if [ $mode = stop ]; then
  wineserver -k 2>/dev/null || true
  exec wineserver -w
fi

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

case $mode in
  run) exec wine "$@" ;;
  # Idle for fifteen minutes it still ends, should nobody stop it. It and the
  # services of its session leave the caller's output, whose reader would
  # otherwise wait for their end: the first program started would hand them
  # its own.
  start)
    wineserver -k 2>/dev/null || true
    wineserver -w
    wineserver -p900 </dev/null >/dev/null 2>&1
    exec wine wineboot </dev/null >/dev/null 2>&1 ;;
esac
wineserver -k 2>/dev/null || true
wineserver -w
status=0
wine "$@" || status=$?
wineserver -k 2>/dev/null || true
wineserver -w
exit $status

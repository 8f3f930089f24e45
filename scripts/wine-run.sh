#!/usr/bin/env bash
# Runs a Windows program under Wine with a prefix of its own (by default inside
# the build tree), quietly and without Mono or Gecko installer dialogs.
# Usage: wine-run.sh program.exe [arguments...]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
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

exec wine "$@"

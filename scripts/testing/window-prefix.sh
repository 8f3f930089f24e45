#!/usr/bin/env bash
# Makes the Wine prefix named by WINEPREFIX ready for programs that open
# windows on an Xvfb display: created if missing, and set so that Wine places
# its windows itself. Otherwise Wine waits up to two seconds for a window
# manager each time a framed window (a dialog, the main window, the tray's
# window) is shown or hidden, and under Xvfb none ever answers.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
: "${WINEPREFIX:?WINEPREFIX names the prefix}"
# Wine cannot handle names outside ASCII without a UTF-8 locale.
[ -n "${LC_ALL:-}${LANG:-}" ] || export LC_ALL=C.UTF-8
marker=$WINEPREFIX/.vellumap-unmanaged
[ -f "$marker" ] && exit 0
"$here/wine-run.sh" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null
WINEPREFIX=$WINEPREFIX wineserver -w
touch "$marker"

#!/usr/bin/env bash
# Makes the Wine prefix named by WINEPREFIX a window prefix (see
# scripts/testing/window-prefix.sh) whose display runs at the given DPI. Wine 8 takes
# it from HKCU\Control Panel\Desktop LogPixels (before the machine-wide key
# under Hardware Profiles\Current\Software\Fonts).
# Usage: dpi_prefix.sh DPI
set -euo pipefail

dpi=${1:?usage: dpi_prefix.sh DPI}
here=$(cd "$(dirname "$0")" && pwd)
scripts=$here/../../scripts
: "${WINEPREFIX:?WINEPREFIX names the prefix}"
bash "$scripts/testing/window-prefix.sh"
marker=$WINEPREFIX/.vellumap-dpi-$dpi
[ -f "$marker" ] && exit 0
"$scripts/testing/wine-run.sh" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null
WINEPREFIX=$WINEPREFIX wineserver -w
touch "$marker"

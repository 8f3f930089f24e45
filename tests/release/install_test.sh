#!/usr/bin/env bash
# The release files in a fresh Wine prefix, on this script's X display:
# the setup installs silently (files, Start-menu shortcut, verbs, Add/Remove
# Programs entry); each "Show in Vellumap" command, started as Explorer starts
# it, scans a fixture folder (or drive) to its completion text; the silent
# uninstall, run as registered, leaves no file and no registry value of ours,
# nothing in Temp and no deletion waiting for a restart, and nothing else
# changed. Then the zip, unpacked into a folder with a space in its name,
# scans the fixture drive from its File menu, and its vellumap-scan reports it.
# Usage: install_test.sh DIST vellumap_probe.exe   (WINEPREFIX, DISPLAY set)
set -euo pipefail

dist=$1
probe_exe=$2
program=""
root=$(cd "$(dirname "$0")/../.." && pwd)
: "${WINEPREFIX:?}"
rm -rf "$WINEPREFIX"
source "$root/tests/app/program_session.sh"
# No desktop menu entries outside the prefix for the shortcut.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"

setup=$(ls "$dist"/Vellumap-*-setup.exe)
zip_file=$(ls "$dist"/Vellumap-*-win32.zip)
read -r _ file_version < <(bash "$root/scripts/release/version.sh")

fixture=$work/fixture
mkdir -p "$fixture/big/inner" "$fixture/small"
truncate -s 600000 "$fixture/big/a.bin"
truncate -s 100000 "$fixture/big/inner/c.bin"
truncate -s 100000 "$fixture/small/d.bin"
truncate -s 50000 "$fixture/top.bin"
ln -sfn "$fixture" "${drives[0]}"
completed=" 100%   Files: 4   Directories: 3"

start_pinned_wineserver
# Through a file: the first call starts Wine's services, which keep a pipe open.
wine_text() {
  local status=0
  pinned wine "$@" >"$work/wine-output" 2>/dev/null || status=$?
  tr -d '\r' <"$work/wine-output"
  return $status
}
unix_path() { wine_text winepath -u "$1"; }
windows_fixture=$(wine_text winepath -w "$fixture")
# Everything the prefix holds for the user: files and folders, and the
# registry's values (HKCU, where a per-user install writes).
snapshot() {
  (cd "$WINEPREFIX/drive_c" && find . -path ./windows -prune -o -printf '%y %p\n' | LC_ALL=C sort) >"$1.files"
  wine_text reg export HKCU 'C:\snapshot.reg' /y >/dev/null
  # Wine keeps its own settings under Software\Wine as programs run, and
  # writes the console's defaults under Console the first time a program
  # has a console (Windows has them in every profile).
  iconv -f UTF-16 -t UTF-8 "$WINEPREFIX/drive_c/snapshot.reg" | tr -d '\r' |
    awk '/^\[/ { wine = index($0, "[HKEY_CURRENT_USER\\Software\\Wine") == 1 ||
                       index($0, "[HKEY_CURRENT_USER\\Console") == 1 } !wine' >"$1.reg"
  rm -f "$WINEPREFIX/drive_c/snapshot.reg"
}
value_of() { # KEY NAME (empty NAME: the default value)
  local query
  if [ -n "$2" ]; then query=(/v "$2"); else query=(/ve); fi
  wine_text reg query "$1" "${query[@]}" | sed -n 's/^ *[^ ].*REG_[A-Z_]* *//p' | head -1
}

snapshot "$work/before"
pinned wine "$setup" /S || fail "the silent setup ended with status $?"

# Files, where a per-user install puts them.
local_app_data=$(wine_text cmd /c echo '%LOCALAPPDATA%')
install_dir="$local_app_data\\Programs\\Vellumap"
unix_install=$(unix_path "$install_dir")
unzipped=$work/unzipped
mkdir -p "$unzipped" && unzip -q "$zip_file" -d "$unzipped"
for name in Vellumap.exe vellumap-scan.exe README.txt; do
  cmp -s "$unzipped/$name" "$unix_install/$name" || fail "$name is not installed as the zip holds it"
done
[ -f "$unix_install/Uninstall.exe" ] || fail "no uninstaller in $install_dir"
start_menu=$(unix_path "$(wine_text cmd /c echo '%APPDATA%')\\Microsoft\\Windows\\Start Menu\\Programs")
shortcut=$start_menu/Vellumap.lnk
if [ -f "$shortcut" ]; then
  grep -aq 'Vellumap\.exe' "$shortcut" || fail "the shortcut does not lead to Vellumap.exe"
else
  fail "no Start-menu shortcut at $shortcut"
fi

# The verbs and the Add/Remove Programs entry.
program_path="$install_dir\\Vellumap.exe"
classes='HKCU\Software\Classes'
for verb in "Directory|%1" "Directory\\Background|%V" "Drive|%1"; do
  class=${verb%|*}
  key="$classes\\$class\\shell\\Vellumap"
  text=$(value_of "$key" "")
  [ "$text" = "Show in Vellumap" ] || fail "$class's verb reads \"$text\""
  command=$(value_of "$key\\command" "")
  [ "$command" = "\"$program_path\" \"${verb#*|}\"" ] || fail "$class's verb runs $command"
done
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vellumap'
[ "$(value_of "$uninstall_key" DisplayName)" = Vellumap ] || fail "no Add/Remove Programs entry"
[ "$(value_of "$uninstall_key" DisplayVersion)" = "$file_version" ] ||
  fail "the entry's version is \"$(value_of "$uninstall_key" DisplayVersion)\", not $file_version"
[ -n "$(value_of "$uninstall_key" Publisher)" ] || fail "the entry names no publisher"
size_kb=$(($(value_of "$uninstall_key" EstimatedSize)))
files_kb=$(($(du -skL --apparent-size "$unix_install" | cut -f1)))
((size_kb > 0 && size_kb * 10 >= files_kb * 9)) || fail "the entry's size is $size_kb KB for $files_kb KB of files"
quiet_uninstall=$(value_of "$uninstall_key" QuietUninstallString)
# In place ("_?="): otherwise NSIS runs a copy from Temp and leaves it there.
[ "$quiet_uninstall" = "\"$install_dir\\Uninstall.exe\" /S _?=$install_dir" ] ||
  fail "the quiet uninstall runs $quiet_uninstall"

# Each verb as Explorer starts it; the fixture drive's root ends in a backslash.
for run in "Directory|$windows_fixture" "Directory\\Background|$windows_fixture" 'Drive|T:\'; do
  class=${run%%|*}
  # Into a file: the started program keeps the probe's output open.
  pinned wine "$probe_exe" run-verb "$class" "${run#*|}" 30000 >"$work/verb" 2>&1 ||
    { fail "$class's verb did not start the program: $(cat "$work/verb")"; continue; }
  done_text=$(probe wait-done 30000) || true
  [ "$done_text" = "$completed" ] || fail "$class's verb on ${run#*|}: \"$done_text\""
  probe close 10000 >/dev/null || fail "the program started by $class's verb did not close"
done

# The quiet uninstall as registered, "_?=" taking the rest of the line. Its
# own file goes once it has ended: wait for that, and for the emptied folders.
registered_exe=${quiet_uninstall#\"}
registered_exe=${registered_exe%%\"*}
registered_args=${quiet_uninstall#\"*\" }
in_place=()
if [[ $registered_args == *"_?="* ]]; then
  in_place=("_?=${registered_args#*_\?=}")
  registered_args=${registered_args%%_\?=*}
fi
temp_dir=$(unix_path "$(wine_text cmd /c echo '%TEMP%')")
LC_ALL=C ls -A "$temp_dir" >"$work/temp.before" 2>/dev/null || true
# shellcheck disable=SC2086 # the switches before "_?=" are words
pinned wine "$(unix_path "$registered_exe")" $registered_args "${in_place[@]}" ||
  fail "the silent uninstall ended with status $?"
for _ in $(seq 100); do
  [ -e "$unix_install" ] || [ -e "$(dirname "$unix_install")" ] || break
  sleep 0.2
done
# No copy of the uninstaller in Temp, and no deletion left for the next
# restart: that value is under HKLM, which a user without administrator
# rights cannot write, so such a file would stay.
# Nor anything else the uninstall or its clean-up wrote there (a command
# processor's redirection, say).
left=$( (LC_ALL=C ls -A "$temp_dir" 2>/dev/null || true) | LC_ALL=C comm -13 "$work/temp.before" -)
[ -z "$left" ] || fail "the uninstall left in Temp: $left"
session_manager='HKLM\System\CurrentControlSet\Control\Session Manager'
for value in PendingFileRenameOperations PendingFileRenameOperations2; do
  ! wine_text reg query "$session_manager" /v "$value" >/dev/null ||
    fail "the uninstall left $value: $(wine_text reg query "$session_manager" /v "$value")"
done
snapshot "$work/after"
diff "$work/before.files" "$work/after.files" >"$work/files.diff" || {
  fail "the uninstall left files changed:"
  cat "$work/files.diff"
}
diff "$work/before.reg" "$work/after.reg" >"$work/reg.diff" || {
  fail "the uninstall left the registry changed:"
  cat "$work/reg.diff"
}

# The portable zip, unpacked elsewhere, scans the fixture drive.
portable="$work/Portable Vellumap"
mkdir -p "$portable" && unzip -q "$zip_file" -d "$portable"
pinned wine "$portable/Vellumap.exe" &
probe wait-ready 30000 >/dev/null || fail "the unpacked program did not come up"
probe command "$(probe drive-command T:)"
done_text=$(probe wait-done 30000) || true
[ "$done_text" = "$completed" ] || fail "the unpacked program's scan of T: gave \"$done_text\""
probe close 10000 >/dev/null || fail "the unpacked program did not close"
report=$(wine_text "$portable/vellumap-scan.exe" --depth 0 'T:' | head -1 || true)
[ "$report" = "bytes=850000 files=4 folders=3" ] || fail "the unpacked vellumap-scan reports \"$report\""

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "install: setup, verbs, uninstall and the unpacked zip: all checks passed"

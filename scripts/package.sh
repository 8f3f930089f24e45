#!/usr/bin/env bash
# Builds the Release Win32 programs and writes the release files:
#   dist/Vellumap-<version>-win32.zip   Vellumap.exe, vellumap-scan.exe, README.txt
#   dist/Vellumap-<version>-setup.exe   the per-user installer (installer/vellumap.nsi)
# The version comes from app/version.h alone. Two runs from one commit give the
# same bytes: the programs carry no link time, and every file in the zip and
# the installer has the commit's time (or SOURCE_DATE_EPOCH), fixed modes and
# a fixed order.
# Usage: package.sh [DIST_DIR]   (default dist/; VELLUMAP_BUILD_DIR as for test.sh)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${VELLUMAP_BUILD_DIR:-$root/build}
dist=$(mkdir -p "${1:-$root/dist}" && cd "${1:-$root/dist}" && pwd)

bash "$root/scripts/setup/packages.sh"
bash "$root/scripts/setup/configure.sh" "$build"
cmake --build "$build/win32" --target Vellumap vellumap-scan >/dev/null

read -r version file_version < <(bash "$root/scripts/release/version.sh")

# SOURCE_DATE_EPOCH when set, else the commit's time, else a fixed date.
epoch=${SOURCE_DATE_EPOCH:-$(git -C "$root" log -1 --format=%ct 2>/dev/null || echo 1767225600)}

stage=$build/package/Vellumap-$version
rm -rf "$stage"
mkdir -p "$stage"
cp "$build/win32/app/Vellumap.exe" "$build/win32/cli/vellumap-scan.exe" "$stage/"
python3 "$root/scripts/release/readme-text.py" "$root/README.md" "$stage/README.txt"
if [ -f "$root/LICENSE" ]; then cp "$root/LICENSE" "$stage/LICENSE"; fi
chmod 0755 "$stage"/*.exe
chmod 0644 "$stage/README.txt"
if [ -f "$stage/LICENSE" ]; then chmod 0644 "$stage/LICENSE"; fi
touch -d "@$epoch" "$stage"/*

zip_file=$dist/Vellumap-$version-win32.zip
setup_file=$dist/Vellumap-$version-setup.exe
rm -f "$zip_file" "$setup_file"
# Zip keeps local times: UTC makes them the same on every machine.
(cd "$stage" && LC_ALL=C ls | LC_ALL=C sort | TZ=UTC zip -X -D -q -9 "$zip_file" -@)

license_define=()
[ -f "$stage/LICENSE" ] && license_define=(-DLICENSE)
makensis -V2 -DVERSION="$version" -DFILE_VERSION="$file_version" -DSTAGE="$stage" \
  -DOUTFILE="$setup_file" "${license_define[@]}" "$root/installer/vellumap.nsi" >/dev/null
touch -d "@$epoch" "$zip_file" "$setup_file"

echo "$zip_file"
echo "$setup_file"

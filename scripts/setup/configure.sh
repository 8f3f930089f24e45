#!/usr/bin/env bash
# Configures the build trees under BUILD_DIR (default: build/):
#   host       native, AddressSanitizer and UBSan
#   host-tsan  native, ThreadSanitizer, for the tests of the scan thread
#   win32      MinGW-w64 i686, statically linked, tests run under Wine
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(mkdir -p "${1:-$root/build}" && cd "${1:-$root/build}" && pwd)

bash "$root/scripts/setup/build-libjpeg.sh" "$build/deps"

configure() {
  local tree=$1; shift
  [ -f "$build/$tree/build.ninja" ] && return 0
  cmake -S "$root" -B "$build/$tree" -G Ninja "$@" >/dev/null
}
configure host -DVELLUMAP_SANITIZER=address
configure host-tsan -DVELLUMAP_SANITIZER=thread
configure win32 -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw32.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DVELLUMAP_JPEG_ROOT="$build/deps/libjpeg-turbo"

#!/usr/bin/env bash
# Cross-builds libjpeg-turbo (API 62, static, no SIMD, no TurboJPEG API) for
# 32-bit Windows from Debian's source package. Quick when already built.
# Usage: build-libjpeg.sh DEPS_DIR   -> installs into DEPS_DIR/libjpeg-turbo
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
deps=$(mkdir -p "$1" && cd "$1" && pwd)
prefix=$deps/libjpeg-turbo
[ -f "$prefix/lib/libjpeg.a" ] && exit 0

src=$deps/libjpeg-src
rm -rf "$src" && mkdir -p "$src"
(cd "$src" && apt-get source --download-only libjpeg-turbo >/dev/null 2>&1 \
   && dpkg-source --no-check -x libjpeg-turbo_*.dsc tree >/dev/null)

cmake -S "$src/tree" -B "$src/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw32.cmake" \
  -DCMAKE_CROSSCOMPILING_EMULATOR= \
  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF \
  -DWITH_JPEG7=OFF -DWITH_JPEG8=OFF -Wno-dev >/dev/null
cmake --build "$src/build" --target jpeg-static >/dev/null
install -d "$prefix/lib" "$prefix/include"
cp "$src/build/libjpeg.a" "$prefix/lib/"
cp "$src/build/jconfig.h" "$src/tree/jpeglib.h" "$src/tree/jmorecfg.h" "$src/tree/jerror.h" \
   "$prefix/include/"
rm -rf "$src"

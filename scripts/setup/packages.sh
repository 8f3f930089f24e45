#!/usr/bin/env bash
# Installs the Debian packages that both builds and their tests need.
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

packages=(cmake g++ make ninja-build googletest libgtest-dev dpkg-dev nlohmann-json3-dev python3 nsis zip unzip
          mingw-w64 wine wine32:i386 wine64 xvfb xauth x11-utils imagemagick xdotool)

sudo_if_needed() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# Source packages need a deb-src entry; it is derived from the machine's own
# apt sources so that no mirror address is written into this repository.
src_list=/etc/apt/sources.list.d/vellumap-deb-src.sources
need_src=0
if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  need_src=1
fi

if [ ${#missing[@]} -eq 0 ] && [ $need_src -eq 0 ]; then
  exit 0
fi

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  sudo_if_needed dpkg --add-architecture i386
fi
if [ $need_src -eq 1 ]; then
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    sed -n '/^Types:/s/^Types:.*/Types: deb-src/;p' "$f" >>"$tmp" && echo >>"$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    legacy=$(sed -n 's/^deb \(.*\)$/deb-src \1/p' /etc/apt/sources.list)
    if [ -n "$legacy" ]; then
      echo "$legacy" | sudo_if_needed tee /etc/apt/sources.list.d/vellumap-deb-src.list >/dev/null
    fi
  fi
  if [ -s "$tmp" ]; then
    sudo_if_needed cp "$tmp" "$src_list"
    sudo_if_needed chmod 644 "$src_list"
  fi
  rm -f "$tmp"
fi

export DEBIAN_FRONTEND=noninteractive
sudo_if_needed apt-get update -q
if [ ${#missing[@]} -gt 0 ]; then
  sudo_if_needed apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

#!/usr/bin/env bash
# Prints the program's version from app/version.h, the one place it is kept:
# MAJOR.MINOR.PATCH, then the four-part version of the files' version resource.
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
part() { sed -n "s/^#define VELLUMAP_VERSION_$1 \([0-9][0-9]*\)\$/\1/p" "$root/app/version.h"; }
major=$(part MAJOR) minor=$(part MINOR) patch=$(part PATCH) build=$(part BUILD)
if [ -z "$major" ] || [ -z "$minor" ] || [ -z "$patch" ] || [ -z "$build" ]; then
  echo "version.sh: no version in app/version.h" >&2
  exit 1
fi
echo "$major.$minor.$patch $major.$minor.$patch.$build"

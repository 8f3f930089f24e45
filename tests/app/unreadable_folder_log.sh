#!/usr/bin/env bash
# The log of a scan that meets a folder it may not read and links. Tests run as root,
# who reads everything, so the program (and its own Wine server) runs without
# the capabilities that override file permissions.
# Usage: unreadable_folder_log.sh app_window_tests.exe
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
fixture=$(mktemp -d /tmp/vellumap-locked-XXXXXX)
trap 'chmod 755 "$fixture/locked"; rm -rf "$fixture"' EXIT
mkdir "$fixture/open" "$fixture/locked"
echo data >"$fixture/open/a.txt"
echo secret >"$fixture/locked/b.txt"
chmod 000 "$fixture/locked"
# Links to folders: Wine lists each as a folder that is a reparse point.
ln -s open "$fixture/link"
ln -s open "$fixture/link2"
ln -s /usr "$fixture/link3"
export VELLUMAP_LOCKED_FIXTURE="Z:${fixture//\//\\}"
# Anyone else is refused the folder anyway (and may not change the bounding set).
unprivileged=()
[ "$(id -u)" -eq 0 ] && unprivileged=(setpriv --bounding-set=-dac_override,-dac_read_search)
"${unprivileged[@]}" "$here/../../scripts/testing/with-xvfb.sh" "$here/../../scripts/testing/wine-run.sh" --own-server "$1" \
  --gtest_filter=LogWindowTest.AFolderThatCannotBeListedIsLoggedWithWhy

#!/usr/bin/env bash
# Runs a command with a private Xvfb display and stops the server afterwards.
# Usage: with-xvfb.sh command [arguments...]
# VELLUMAP_XVFB_SCREEN sets the screen (default 1024x768x24).
set -euo pipefail

fifo=$(mktemp -u)
mkfifo "$fifo"
# -displayfd lets the server pick a free display number and tell us which.
Xvfb -displayfd 3 -screen 0 "${VELLUMAP_XVFB_SCREEN:-1024x768x24}" -nolisten tcp 3>"$fifo" 2>/dev/null &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; rm -f "$fifo"' EXIT
read -r display <"$fifo"
export DISPLAY=":$display"
"$@"

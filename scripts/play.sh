#!/usr/bin/env bash
# Runs the built game in a window. Called by `make play` with the build directory.
set -euo pipefail
build="${1:-build/release}"
game="$build/ruvanta"
if [ ! -x "$game" ]; then
  echo "play: $game is not built; run 'make build' first" >&2
  exit 1
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "play: no display found (DISPLAY and WAYLAND_DISPLAY are unset); without one, run: $game --headless --seconds 10 --trace -"
  exit 0
fi
exec "$game" "${@:2}"

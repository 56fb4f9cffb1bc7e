#!/usr/bin/env bash
# The screenshots the AppStream metainfo names (RUVANTA_HOMEPAGE/screenshots/NAME.png), taken from
# the game itself, headless: the browser build puts them in build/web/screenshots/, so that
# publishing that folder at the homepage publishes them too; the web app manifest names them (and
# the menu in a 16:9 window, for the install prompts of wide screens).
#   screenshots.sh PROGRAM OUT_DIR
set -euo pipefail
game=$1 out=$2
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A sanitizer build (make test's) reports the process-lifetime caches of its libraries at exit.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
shot() { # NAME SECONDS [OPTIONS...]: the frame at SECONDS of engine clock, on a fresh save folder
  local name=$1 at=$2
  shift 2
  printf 'at %s\nscreenshot %s\nquit\n' "$at" "$out/$name.png" |
    "$game" --headless --seed 7 --now 1700000000 --mute --writable-dir "$work/$name" --script - "$@" \
      2>"$work/$name.log" ||
    { echo "screenshots: $name failed:" >&2; tail -5 "$work/$name.log" >&2; exit 1; }
  [ -s "$out/$name.png" ] || { echo "screenshots: no $name.png" >&2; exit 1; }
}
shot menu 6
shot board 30 --scene game --autoplay   # the second board, its path shown
shot idols 3 --scene idols
shot menu-wide 6 --window 1280x720

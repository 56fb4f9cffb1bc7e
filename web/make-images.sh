#!/usr/bin/env bash
# The page's pictures, all from the game's own art:
# - home-screen icons: a lit stone tile from the game's sheet on the cave's dark ground, at 192 and
#   512 pixels, and maskable ones (the ground to the edges, the tile inside the safe circle, 40 %
#   of the size from the centre, so that any launcher's crop keeps all of it);
# - the letterbox behind the canvas (the game draws the same one beside its picture);
# - the manifest's screenshots, taken by the game itself headless: the menu and a lesson on a
#   board at a 9:16 phone's shape, and the menu in a 16:9 window.
#   make-images.sh RESOURCES GAME_BINARY OUT
set -euo pipefail
res=$1 game=$2 out=$3
frame() { # name -> WxH+X+Y of that frame in gameSheet.png
  python3 - "$res/SD/gameSheet.plist" "$1" <<'PY'
import plistlib, re, sys
f = plistlib.load(open(sys.argv[1], 'rb'))['frames'][sys.argv[2]]['frame']
x, y, w, h = map(int, re.findall(r'-?\d+', f))
print(f'{w}x{h}+{x}+{y}')
PY
}
tile=$(frame tile_0.png) glow=$(frame glow_03.png)
icon() { # size, tile width, file
  convert -size "$1x$1" xc:'#1d1712' \
    \( "$res/SD/gameSheet.png" -gravity NorthWest -crop "$tile" +repage -resize "$2x$2" \) -gravity center -composite \
    \( "$res/SD/gameSheet.png" -gravity NorthWest -crop "$glow" +repage -resize "$2x$2" \) -gravity center -composite \
    "$out/$3"
}
for size in 192 512; do
  icon $size $(( size * 3 / 4 )) "icon-$size.png"
  # The tile's corners lie 0.66 of its width from its centre: at 0.56 of the icon they stay
  # inside the safe circle's 0.4.
  icon $size $(( size * 56 / 100 )) "icon-maskable-$size.png"
done
cp "$res/SD/letterbox.png" "$out/letterbox.png"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shoot() { # window, script, seconds, file, extra options...
  local window=$1 script=$2 seconds=$3 file=$4
  shift 4
  printf '%b' "$script" >"$work/script"
  mkdir -p "$work/save-$file"
  "$game" --headless --mute --seed 5 --now 1700000000 --assets "$res" --writable-dir "$work/save-$file" \
    --window "$window" --script "$work/script" --seconds "$seconds" "$@" >/dev/null 2>"$work/log" ||
    { echo "make-images: the game could not take $file:" >&2; cat "$work/log" >&2; exit 1; }
  convert "$work/shot.png" -quality 88 "$out/$file"
}
# A tap skips the menu's intro; the lesson's hand taps 4.5 s after a fresh board opens.
shoot 540x960 'at 1.0\ntap 288 512\nat 4.0\nscreenshot '"$work"'/shot.png\n' 4.2 screenshot-menu.jpg
shoot 540x960 'at 7.2\nscreenshot '"$work"'/shot.png\n' 7.4 screenshot-board.jpg --scene game
shoot 1280x720 'at 1.0\ntap 384 512\nat 4.0\nscreenshot '"$work"'/shot.png\n' 4.2 screenshot-wide.jpg

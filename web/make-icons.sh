#!/usr/bin/env bash
# The game's icons: a lit stone tile from the game's own sheet on the cave's dark ground.
#   make-icons.sh RESOURCES OUT [--clear|--maskable] [SIZE...]
# writes OUT/icon-SIZE.png for each size (default: the home-screen icons, 192 and 512). --clear
# leaves out the ground and lets the tile fill the icon, as desktop icons are drawn. --maskable
# writes OUT/icon-maskable-SIZE.png: the ground to the edges and the tile inside the safe circle
# (40 % of the size from the centre; the tile's corners lie 0.66 of its width from its centre, so
# at 0.56 of the icon they stay inside), which any launcher's crop keeps whole.
# Icons on the ground are 8-bit palette PNGs (a tenth of the bytes of ImageMagick's 16-bit
# truecolor); clear ones keep their soft edges in truecolor. The sheet may be WebP, which
# ImageMagick reads by its bytes.
set -euo pipefail
res=$1 out=$2
shift 2
ground='#1d1712' fill=3/4 name=icon
if [ "${1:-}" = "--clear" ]; then
  ground=none fill=15/16
  shift
elif [ "${1:-}" = "--maskable" ]; then
  fill=56/100 name=icon-maskable
  shift
fi
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(192 512)
store=(-dither None -colors 256 -define png:compression-level=9) format=PNG8:
[ "$ground" = none ] && store=() format=
frame() { # name -> WxH+X+Y of that frame in gameSheet.png
  python3 - "$res/SD/gameSheet.plist" "$1" <<'PY'
import plistlib, re, sys
f = plistlib.load(open(sys.argv[1], 'rb'))['frames'][sys.argv[2]]['frame']
x, y, w, h = map(int, re.findall(r'-?\d+', f))
print(f'{w}x{h}+{x}+{y}')
PY
}
tile=$(frame tile_0.png) glow=$(frame glow_03.png)
for size in "${sizes[@]}"; do
  inner=$(( size * $fill ))
  convert -size ${size}x${size} xc:"$ground" \
    \( "$res/SD/gameSheet.png" -gravity NorthWest -crop "$tile" +repage -resize ${inner}x${inner} \) -gravity center -composite \
    \( "$res/SD/gameSheet.png" -gravity NorthWest -crop "$glow" +repage -resize ${inner}x${inner} \) -gravity center -composite \
    -depth 8 "${store[@]}" "$format$out/$name-$size.png"
done

#!/usr/bin/env bash
# The home-screen icons: a lit stone tile from the game's own sheet on the cave's dark ground,
# stored as 8-bit palette PNGs (a tenth of the bytes of the 16-bit truecolor ImageMagick would
# write; the sheet itself may be WebP, which ImageMagick reads by its bytes).
#   make-icons.sh RESOURCES OUT   writes OUT/icon-192.png and OUT/icon-512.png
set -euo pipefail
res=$1 out=$2
frame() { # name -> WxH+X+Y of that frame in gameSheet.png
  python3 - "$res/SD/gameSheet.plist" "$1" <<'PY'
import plistlib, re, sys
f = plistlib.load(open(sys.argv[1], 'rb'))['frames'][sys.argv[2]]['frame']
x, y, w, h = map(int, re.findall(r'-?\d+', f))
print(f'{w}x{h}+{x}+{y}')
PY
}
tile=$(frame tile_0.png) glow=$(frame glow_03.png)
for size in 192 512; do
  inner=$(( size * 3 / 4 ))
  convert -size ${size}x${size} xc:'#1d1712' \
    \( "$res/SD/gameSheet.png" -gravity NorthWest -crop "$tile" +repage -resize ${inner}x${inner} \) -gravity center -composite \
    \( "$res/SD/gameSheet.png" -gravity NorthWest -crop "$glow" +repage -resize ${inner}x${inner} \) -gravity center -composite \
    -depth 8 -dither None -colors 256 -define png:compression-level=9 "PNG8:$out/icon-$size.png"
done

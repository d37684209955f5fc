#!/bin/sh
# Redraws the window icon, a 32 x 32 battery with a charge level and a bolt,
# with ImageMagick. The PNG it writes is kept in the tree; run this only to
# change the picture.
set -eu
cd "$(dirname "$0")"
convert -size 32x32 xc:none \
    -fill '#202830' -draw 'rectangle 11,2 20,5' \
    -fill '#202830' -draw 'roundrectangle 6,4 25,30 3,3' \
    -fill '#f4f4f4' -draw 'rectangle 8,6 23,28' \
    -fill '#2eaa3a' -draw 'rectangle 9,16 22,27' \
    -fill '#5fd16a' -draw 'rectangle 9,16 22,17' \
    -fill '#ffd21f' -stroke '#7a5a00' -strokewidth 1 \
    -draw 'polygon 18,7 11,18 15,18 13,27 21,14 17,14 19,7' \
    -define png:color-type=6 PNG32:voltmere-32.png

#!/bin/sh
# Renders the icon PNGs from the shapes in tamrivex.svg, aligned to whole
# pixels at every size so the 16 px image stays sharp. Needs ImageMagick.
set -eu
cd "$(dirname "$0")"
# box x0 y0 x1 y1 on the 16-unit grid, at scale k: inclusive pixel corners.
box() { echo "$(( $1 * k )),$(( $2 * k )) $(( $3 * k - 1 )),$(( $4 * k - 1 ))"; }
for size in 16 32 48 64 128 256; do
    k=$(( size / 16 ))
    r=$(( 3 * k ))
    convert -size "${size}x${size}" xc:none \
        -fill '#c8381e' -draw "roundrectangle $(box 0 0 16 16) $r,$r" \
        -fill '#ffffff' -draw "rectangle $(box 4 1 12 15)" \
        -fill '#1a1a1a' -draw "rectangle $(box 4 1 12 3)" \
        -draw "rectangle $(box 6 5 10 6)" \
        -draw "rectangle $(box 6 8 10 9)" \
        -draw "rectangle $(box 6 11 10 12)" \
        "PNG32:tamrivex-$size.png"
done

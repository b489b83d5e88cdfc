#!/bin/sh
# Renders the icon PNGs from the shapes in tamrivex.svg, aligned to whole
# pixels at every size so the 16 px image stays sharp. Needs ImageMagick.
set -eu
cd "$(dirname "$0")"
# box x0 y0 x1 y1 on the 16-unit grid, at scale k: inclusive pixel corners.
box() { echo "$(( $1 * k )),$(( $2 * k )) $(( $3 * k - 1 )),$(( $4 * k - 1 ))"; }
# A grid point of a polygon, at the centre of the pixels either side of it.
corner() { echo "$(( $1 * k )),$(( $2 * k ))"; }
for size in 16 32 48 64 128 256; do
    k=$(( size / 16 ))
    r=$(( 3 * k ))
    # The two small sizes also feed the 16-colour Windows icon: no
    # antialiasing, so they keep a handful of colours and plain transparency.
    aa=-antialias
    [ "$size" -le 32 ] && aa=+antialias
    convert -size "${size}x${size}" xc:none "$aa" \
        -fill '#c8381e' -draw "roundrectangle $(box 0 0 16 16) $r,$r" \
        -fill '#ffffff' -draw "rectangle $(box 4 1 13 15)" \
        -fill '#c8381e' -draw "polygon $(corner 10 1) $(corner 13 1) $(corner 13 4)" \
        -fill '#d9cfbf' -draw "polygon $(corner 10 1) $(corner 10 4) $(corner 13 4)" \
        -fill '#1a1a1a' -draw "rectangle $(box 5 4 12 5)" \
        -draw "rectangle $(box 8 2 9 7)" \
        -draw "rectangle $(box 6 7 11 8)" \
        -draw "rectangle $(box 6 9 11 10)" \
        -draw "rectangle $(box 6 12 11 13)" \
        -draw "rectangle $(box 6 9 7 13)" \
        -draw "rectangle $(box 10 9 11 13)" \
        -define png:exclude-chunk=date,time,tIME "PNG32:tamrivex-$size.png"
done

# The window icon on Linux, as C source: Qt reads XPM without its image
# format plugins, which it would otherwise load at start-up to read a PNG.
# Colours go in as hex, so no colour-name table is involved.
for size in 16 32; do
    convert "tamrivex-$size.png" "tamrivex-$size.xpm"
    sed -i -e 's/ c gray10"/ c #1A1A1A"/' -e 's/ c white"/ c #FFFFFF"/' "tamrivex-$size.xpm"
    ! grep -q '^"[^"]* c [a-z]' "tamrivex-$size.xpm" || { echo "tamrivex-$size.xpm names a colour" >&2; exit 1; }
done

# The Windows icon: 32 px in black and white (1 bit), 32 px and 16 px in 16
# colours (4 bits). icotool can quietly keep another depth, so check it.
mono=$(mktemp --suffix=.png)
convert tamrivex-32.png -channel RGB -colorspace gray -threshold 50% +channel "$mono"
icotool -c -o tamrivex.ico -b 1 "$mono" -b 4 tamrivex-32.png -b 4 tamrivex-16.png
rm -f "$mono"
want='--icon --index=1 --width=32 --height=32 --bit-depth=1 --palette-size=2
--icon --index=2 --width=32 --height=32 --bit-depth=4 --palette-size=16
--icon --index=3 --width=16 --height=16 --bit-depth=4 --palette-size=16'
[ "$(icotool -l tamrivex.ico)" = "$want" ] || { echo "tamrivex.ico has the wrong images" >&2; exit 1; }

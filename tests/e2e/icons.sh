#!/bin/sh
# The Windows icon holds three images of the program's artwork: 32 px at
# 1 bit (black and white), 32 px and 16 px at 4 bits, pixel for pixel the
# PNG sources of the same size.
# Usage: icons.sh ICON-DIR
set -eu
dir=$1
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

[ "$(icotool -l "$dir/tamrivex.ico")" = "--icon --index=1 --width=32 --height=32 --bit-depth=1 --palette-size=2
--icon --index=2 --width=32 --height=32 --bit-depth=4 --palette-size=16
--icon --index=3 --width=16 --height=16 --bit-depth=4 --palette-size=16" ] ||
    fail "tamrivex.ico: $(icotool -l "$dir/tamrivex.ico")"
icotool -x -o "$work" "$dir/tamrivex.ico"

# Compares colour and transparency of every pixel; prints how many differ.
differing() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

[ "$(differing "$work/tamrivex_2_32x32x4.png" "$dir/tamrivex-32.png")" = 0 ] || fail "32 px, 4 bits"
[ "$(differing "$work/tamrivex_3_16x16x4.png" "$dir/tamrivex-16.png")" = 0 ] || fail "16 px, 4 bits"
convert "$dir/tamrivex-32.png" -channel RGB -colorspace gray -threshold 50% +channel \
    -define png:color-type=6 "$work/mono.png"
convert "$work/tamrivex_1_32x32x1.png" -define png:color-type=6 "$work/ico-mono.png"
[ "$(differing "$work/ico-mono.png" "$work/mono.png")" = 0 ] || fail "32 px, 1 bit"

# The Linux window icon, compiled in as XPM.
for size in 16 32; do
    [ "$(differing "$dir/tamrivex-$size.xpm" "$dir/tamrivex-$size.png")" = 0 ] ||
        fail "tamrivex-$size.xpm differs from its PNG"
done

for size in 16 32 48 64 128 256; do
    [ "$(identify -format '%wx%h' "$dir/tamrivex-$size.png")" = "${size}x$size" ] ||
        fail "tamrivex-$size.png is not $size px"
done
echo "tamrivex.ico and the XPM window icons match the PNG sources"

#!/bin/sh
# The whole fortune, read off the real window's pixels, at the desktop font
# sizes people use: qt6ct at 8, 10, 12 and 16 pt and KDE's kdeglobals at 10 pt,
# for verdicts 4, 7 and 1. Each label must show every character of its text
# in lines apart from each other, ending with its "。", never a "…".
# Usage: whole-fortune.sh PROGRAM X11-HELPER OUTPUT-DIR
set -eu
program=$1 X11_HELPER=$2 out=$3
. "$(dirname "$0")/lib.sh"

start_private_display
private_config_home
mkdir -p "$out"

# The reader must see a cut text for what it is: "…" drawn where "。" would be.
control="$work/control.png"
convert -size 361x25 xc:white -fill black -font "$(fc-match -f '%{file}' IPAexGothic)" -pointsize 10 \
    -draw "text 0,9 'ぎりぎりの吉　始め凶にして後吉。時間的には遅く最低ラインで望みが叶いま'" \
    -draw "text 0,21 'す。ただし、「もたつき」の意味があるので、急ぐような場合は凶で…'" "$control"
! (expect_whole "$control" 0 0 361 25 10 68 control >/dev/null 2>&1) ||
    fail "the reader takes a \"…\" for the end of the text"

# Verdict, its length, the attribute's length and the em that fits both, by moment.
readings="2007-02-09 10:00:00|4|68|34|10
2000-01-01 00:30:00|7|64|39|11
2007-02-05 14:20:00|1|55|39|12"

check_desktop() { # NAME, ITS EM IN PIXELS, then the environment for the program
    name=$1 desktop=$2
    shift 2
    echo "$readings" | while IFS='|' read -r moment verdict length1 length2 em; do
        [ "$desktop" -lt "$em" ] && em=$desktop # a smaller desktop font stays
        SHOT="$out/whole-$name-verdict$verdict.png"
        start_and_shoot env "$@" sh "$AT_MOMENT" "$moment" "$program"
        expect_whole "$SHOT" 177 232 361 25 "$em" "$length1" "$name, verdict $verdict"
        expect_whole "$SHOT" 177 272 361 49 "$em" "$length2" "$name, its attributes"
        close_and_check
    done
}

# At 96 DPI: 8 pt is 11 px (smaller than verdict 1 needs: it stays), 10 pt
# 13 px, 12 pt 16 px, 16 pt 21 px.
for size in 8:11 10:13 12:16 16:21; do
    points=${size%:*}
    cat >"$work/qt6ct/qt6ct.conf" <<CONF
[Fonts]
general="DejaVu Sans,$points,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
CONF
    check_desktop "qt6ct-${points}pt" "${size#*:}" QT_QPA_PLATFORMTHEME=qt6ct
done

rm -rf "$work/qt6ct"
cat >"$work/kdeglobals" <<CONF
[General]
font=DejaVu Sans,10,-1,5,50,0,0,0,0,0
CONF
check_desktop kdeglobals-10pt 13 XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 KDE_FULL_SESSION=true

#!/bin/sh
# The real program under the platform themes of common desktops: qt6ct with
# a Latin-only desktop font and its colour schemes, changed while the window
# is open, and a KDE-style kdeglobals. The labels keep the Japanese font
# whatever the theme sets; the window and Label1 paint the scheme's window
# background, Label2 stays white with readable text, in both directions.
# Usage: desktop-themes.sh PROGRAM X11-HELPER OUTPUT-DIR
set -eu
program=$1 X11_HELPER=$2 out=$3
. "$(dirname "$0")/lib.sh"

start_private_display
private_config_home
mkdir -p "$out"

colours=/usr/share/qt6ct/colors
# A scheme's colour of one role, as #RRGGBB (roles in QPalette's order: 6 Text, 9 Base).
role() { grep '^active_colors=' "$colours/$1.conf" | cut -d= -f2 | tr -d ' ' | cut -d, -f$(( $2 + 1 )) |
    sed 's/#ff/#/' | tr 'a-f' 'A-F'; }
qt6ct_conf() {
    cat >"$work/qt6ct/qt6ct.conf.new" <<CONF
[Appearance]
color_scheme_path=$colours/$1.conf
custom_palette=true
style=Fusion

[Fonts]
fixed="DejaVu Sans Mono,9,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
general="DejaVu Sans,9,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
CONF
    mv "$work/qt6ct/qt6ct.conf.new" "$work/qt6ct/qt6ct.conf"
}

# Waits up to 10 s for the window's margin to take a colour.
wait_for_colour() {
    for _ in $(seq 100); do
        import -window root "$SHOT"
        [ "$(pixel "$SHOT" 150 205)" = "$1" ] && return 0
        sleep 0.1
    done
    fail "$2: the window is $(pixel "$SHOT" 150 205), want $1"
}

# The scheme as drawn: window and Label1 in its Base, Label1's text light or
# dark as its Text, Label2 white with dark text.
check_scheme() {
    base=$(role "$1" 9)
    wait_for_colour "$base" "$1"
    [ "$(pixel "$SHOT" 177 256)" = "$base" ] || fail "$1: Label1 is $(pixel "$SHOT" 177 256), want $base"
    [ "$(ink "$SHOT" 177 232 361 25 "$base")" -gt 100 ] || fail "$1: no text in Label1"
    { [ "$(pixel "$SHOT" 177 272)" = "#FFFFFF" ] && [ "$(pixel "$SHOT" 537 320)" = "#FFFFFF" ]; } ||
        fail "$1: Label2 is not white"
    dark=$(convert "$SHOT" -crop 361x49+177+272 +repage -colorspace gray -threshold 40% -negate \
        -format '%[fx:int(mean*w*h+0.5)]' info:)
    [ "$dark" -gt 100 ] || fail "$1: Label2's text is not dark on white ($dark dark pixels)"
    echo "$1: window and Label1 $base, Label2 white with dark text"
}

# qt6ct, light, a Latin-only desktop font: the labels draw from IPAexGothic.
qt6ct_conf airy
SHOT="$out/theme-qt6ct-airy.png"
start_and_shoot env "$UNDER_STRACE" QT_QPA_PLATFORMTHEME=qt6ct \
    sh "$AT_MOMENT" "2007-02-05 14:20:00" strace -f -qq -e trace=openat -o "$work/trace" "$program"
check_scheme airy
grep -q 'ipaexg\.ttf\|fonts-japanese-gothic\.ttf' "$work/trace" || fail "qt6ct: the Japanese font was never opened"
grep -q 'DejaVuSans\.ttf' "$work/trace" || fail "qt6ct's font was not read: the test proves nothing"
light=$(labels_of "$SHOT")

# Changed while open: to dark, and back.
qt6ct_conf darker
SHOT="$out/theme-qt6ct-darker.png"
check_scheme darker
qt6ct_conf airy
SHOT="$out/theme-qt6ct-airy-again.png"
check_scheme airy
[ "$(labels_of "$SHOT")" = "$light" ] || fail "back to the light scheme, the labels differ"
close_and_check

# A Chinese font language changes no glyph.
SHOT="$out/theme-qt6ct-zh-tw.png"
start_and_shoot env QT_QPA_PLATFORMTHEME=qt6ct FC_LANG=zh-tw LANG=zh_TW.UTF-8 \
    sh "$AT_MOMENT" "2007-02-05 14:20:00" "$program"
check_scheme airy
[ "$(labels_of "$SHOT")" = "$light" ] || fail "FC_LANG=zh-tw: the labels are drawn differently"
close_and_check

# KDE's kdeglobals, read by Qt's own KDE theme: a dark view, a 9 pt Latin font
# (9 pt, 12 px: the form at its base size, where this test looks for its
# boxes; WholeFortune reads larger sizes).
rm -rf "$work/qt6ct"
cat >"$work/kdeglobals" <<CONF
[General]
font=DejaVu Sans,9,-1,5,50,0,0,0,0,0

[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241

[Colors:View]
BackgroundNormal=35,38,41
ForegroundNormal=239,240,241

[Colors:Window]
BackgroundNormal=49,54,59
ForegroundNormal=239,240,241
CONF
SHOT="$out/theme-kdeglobals.png"
start_and_shoot env "$UNDER_STRACE" XDG_CURRENT_DESKTOP=KDE KDE_SESSION_VERSION=5 KDE_FULL_SESSION=true \
    sh "$AT_MOMENT" "2007-02-05 14:20:00" strace -f -qq -e trace=openat \
    -o "$work/trace" "$program"
wait_for_colour "#232629" "kdeglobals"
[ "$(pixel "$SHOT" 177 272)" = "#FFFFFF" ] || fail "kdeglobals: Label2 is not white"
grep -q 'ipaexg\.ttf\|fonts-japanese-gothic\.ttf' "$work/trace" || fail "kdeglobals: the Japanese font was never opened"
close_and_check
echo "kdeglobals: window #232629, Label2 white, IPAexGothic"

#!/bin/sh
# The real program in a real X server, with the clock held at fixed moments:
# where the window sits, what it draws, and how it ends.
# Usage: linux-window.sh PROGRAM X11-HELPER OUTPUT-DIR [openbox]
set -eu
program=$1 X11_HELPER=$2 out=$3 wm=${4:-none}
. "$(dirname "$0")/lib.sh"

mkdir -p "$out"
start_private_display
[ "$wm" = openbox ] && start_openbox

# Starts the program at a moment, checks the window, screenshots it, closes it.
show_at() {
    moment=$1 shot=$2
    SHOT=$shot
    start_and_shoot env sh "$AT_MOMENT" "$moment" "$program"
    wid=$WID

    x=$(window_field "$wid" "Absolute upper-left X")
    y=$(window_field "$wid" "Absolute upper-left Y")
    w=$(window_field "$wid" "Width")
    h=$(window_field "$wid" "Height")
    [ "$x,$y ${w}x$h" = "145,200 419x136" ] || fail "client area at $x,$y ${w}x$h"
    xprop -id "$wid" WM_CLASS | grep -q '"Tamrivex"' || fail "application name missing"
    xprop -id "$wid" _NET_WM_ICON | grep -q 'Icon (16 x 16)' || fail "no 16 x 16 icon"
    # No maximise offered: not in the Motif hints (function 0x10, decoration
    # 0x40), a fixed size, and a window manager that allows none.
    motif=$(xprop -id "$wid" _MOTIF_WM_HINTS | sed 's/.*= //')
    functions=$(echo "$motif" | cut -d, -f2) decorations=$(echo "$motif" | cut -d, -f3)
    { [ $(( functions & 0x10 )) = 0 ] && [ $(( decorations & 0x40 )) = 0 ]; } ||
        fail "Motif hints offer maximise: $motif"
    hints=$(xprop -id "$wid" WM_NORMAL_HINTS)
    { echo "$hints" | grep -q 'minimum size: 419 by 136' && echo "$hints" | grep -q 'maximum size: 419 by 136'; } ||
        fail "not a fixed size: $hints"
    if [ "$wm" = openbox ]; then
        actions=$(xprop -id "$wid" _NET_WM_ALLOWED_ACTIONS)
        echo "$actions" | grep -q MINIMIZE || fail "no minimise: $actions"
        ! echo "$actions" | grep -q MAXIMIZE || fail "maximise allowed: $actions"
    fi

    background=$(pixel "$shot" 150 205)
    [ "$(pixel "$shot" 177 272)" = "#FFFFFF" ] || fail "Label2's corner is not white"
    [ "$(pixel "$shot" 537 320)" = "#FFFFFF" ] || fail "Label2's far corner is not white"
    [ "$(pixel "$shot" 177 256)" = "$background" ] || fail "Label1 is not in the window colour"
    [ "$(ink "$shot" 177 272 361 49 '#FFFFFF')" -gt 100 ] || fail "no text in Label2"
    [ "$(ink "$shot" 177 232 361 25 "$background")" -gt 100 ] || fail "no text in Label1"

    ${AFTER_SHOT:-true}
    close_and_check
}

# Verdict 1 in two lines: two bands of ink, apart, off the box's edges; its
# attributes in two lines with leading, off the box's top. The whole fortune
# goes to the clipboard by Ctrl+C and by the menu's one item.
readable() {
    rows=$(ink_rows "$shot" 177 232 361 25)
    [ "$(bands_in "$rows")" = 2 ] || fail "Label1's ink rows $rows: want two bands"
    case $rows in 1* | *1) fail "Label1's ink touches its box's edge: $rows" ;; esac
    expect_leading "$shot" 177 272 361 49 "the attributes"
    clear_clipboard
    xdotool windowfocus --sync "$wid" key ctrl+c
    wait_for_clipboard || true # what it holds is checked below
    fortune=$(clipboard)
    case $fortune in "大吉　希望は成就します。"*"をもたらします。
数字は１０、５。"*"場所は小川。") ;; *) fail "Ctrl+C copied: $fortune" ;; esac
    clear_clipboard
    menu_copy 300 300
    [ "$(clipboard)" = "$fortune" ] || fail "the menu copied: $(clipboard)"
    echo "two lines of verdict; copied: $(echo "$fortune" | tr '\n' '|')"
}

AFTER_SHOT=readable show_at "2007-02-05 14:20:00" "$out/window-$wm.png"
show_at "2000-01-01 00:30:00" "$out/window-$wm-2000.png"

# Different moments, different readings: the labels must differ.
[ "$(labels_of "$out/window-$wm.png")" != "$(labels_of "$out/window-$wm-2000.png")" ] || fail "the same texts at two moments with different readings"
# A large desktop font (36 px at 288 DPI): the window grows with it as far as
# the 1024 x 768 screen holds it, and every label still shows ink.
shot="$out/window-$wm-288dpi.png"
SHOT=$shot
start_and_shoot env QT_FONT_DPI=288 QT_ENABLE_HIGHDPI_SCALING=0 \
    sh "$AT_MOMENT" "2007-02-05 14:20:00" "$program"
x=$(window_field "$WID" "Absolute upper-left X") y=$(window_field "$WID" "Absolute upper-left Y")
w=$(window_field "$WID" Width) h=$(window_field "$WID" Height)
{ [ "$w" -gt 900 ] && [ $(( x + w )) -le 1024 ] && [ $(( y + h )) -le 768 ]; } ||
    fail "288 dpi: the window is $w x $h at $x, $y; want it grown, inside the 1024 x 768 screen"
dpi=$(( (w * 1440 - 720 + 6284) / 6285 ))
at() { echo $(( ($1 * dpi + 720) / 1440 )); }
[ "$(ink "$shot" $(( x + $(at 480) )) $(( y + $(at 480) )) "$(at 5415)" "$(at 375)" \
    "$(pixel "$shot" $(( x + 5 )) $(( y + 5 )))")" -gt 100 ] || fail "288 dpi: Label1 blank"
[ "$(ink "$shot" $(( x + $(at 480) )) $(( y + $(at 1080) )) "$(at 5415)" "$(at 735)" '#FFFFFF')" -gt 100 ] ||
    fail "288 dpi: Label2 blank"
close_and_check

# Under a window manager, on an 800 x 600 screen: the window, its frame
# included, on the screen; where it must move left (16 pt text), only as far
# as that takes. At twice the scale (Qt's factors, or a HiDPI screen's
# Xft.dpi) even the window's own size does not fit: it is laid out smaller.
if [ "$wm" = openbox ]; then
    stop_x
    XVFB_SCREEN=800x600x24 start_xvfb
    start_openbox
    private_config_home
    cat >"$work/qt6ct/qt6ct.conf" <<CONF
[Fonts]
general="DejaVu Sans,9,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
CONF
    # on_small_screen NAME RIGHT-EDGE ENVIRONMENT...: the frame inside the
    # screen, at its right edge where RIGHT-EDGE is "edge".
    on_small_screen() {
        name=$1 right=$2
        shift 2
        SHOT="$out/window-small-$(echo "$name" | tr " =." ---).png"
        "$@" QT_QPA_PLATFORMTHEME=qt6ct sh "$AT_MOMENT" "2007-02-05 14:20:00" "$program" >&2 &
        PID=$!
        WID=$(wait_for_window Orvenza) || fail "$name: no window"
        # Laid out again once framed: the figures that stay put.
        settle_frame
        x=$X y=$Y w=$W h=$H
        frame="$FRAME_X,$FRAME_Y ${FRAME_W}x$FRAME_H"
        { [ "$FRAME_X" -ge 0 ] && [ "$FRAME_Y" -ge 0 ] &&
            [ $(( FRAME_X + FRAME_W )) -le 800 ] && [ $(( FRAME_Y + FRAME_H )) -le 600 ]; } ||
            fail "$name: frame at $frame, off the 800 x 600 screen"
        [ "$right" != edge ] || [ $(( FRAME_X + FRAME_W )) = 800 ] ||
            fail "$name: frame at $frame, moved further left than the screen needs"
        import -window root "$SHOT"
        [ "$(ink "$SHOT" $(( x + w / 13 )) $(( y + h * 72 / 136 )) $(( w * 361 / 419 )) $(( h * 49 / 136 )) '#FFFFFF')" -gt 100 ] ||
            fail "$name: no text in Label2"
        echo "800 x 600, $name: client area $w x $h at $x, $y; frame $frame"
        close_and_check
    }
    on_small_screen "9 pt" any env
    sed -i 's/,9,/,16,/' "$work/qt6ct/qt6ct.conf"
    on_small_screen "16 pt" edge env
    sed -i 's/,16,/,9,/' "$work/qt6ct/qt6ct.conf"
    on_small_screen "QT_SCALE_FACTOR=2" any env QT_SCALE_FACTOR=2
    on_small_screen "QT_SCREEN_SCALE_FACTORS=2" any env QT_SCREEN_SCALE_FACTORS=2
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$(printf 'Xft.dpi:\t192')"
    on_small_screen "Xft.dpi 192" any env
fi

echo "window checks passed ($wm); screenshots in $out"

#!/bin/sh
# The screen changes while the window is open: at 20 pt on 1920 x 1080
# under openbox, the screen goes to 1024 x 768 and then 800 x 600 (xrandr,
# as a user or a docking station would). Each time the window, its frame
# included, is whole on the new screen within a few seconds, with text in
# Label2; back at 1920 x 1080 it is as large as it first was.
# Usage: screen-changes.sh PROGRAM X11-HELPER OUTPUT-DIR
set -eu
program=$1 X11_HELPER=$2 out=$3
. "$(dirname "$0")/lib.sh"

# Xvfb's one output ("screen") takes any mode up to the size it started at;
# modes are added with xrandr, and a mode change resizes the screen.
# (`xrandr --fb` alone turns the output off.)
XVFB_SCREEN=1920x1080x24 start_private_display
start_openbox
private_config_home
mkdir -p "$out"
cat >"$work/qt6ct/qt6ct.conf" <<CONF
[Fonts]
general="DejaVu Sans,20,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
CONF
for mode in "1024x768 65 1024 1048 1184 1344 768 771 777 806" \
    "800x600 40 800 840 968 1056 600 601 605 628"; do
    # shellcheck disable=SC2086 # a modeline, split
    set -- $mode
    xrandr --newmode "$@" && xrandr --addmode screen "$1"
done

# The window's frame on screen as "X Y WIDTH HEIGHT", once it has stayed
# the same for 0.3 s.
settled_frame() {
    settle_frame
    echo "$FRAME_X $FRAME_Y $FRAME_W $FRAME_H"
}

# whole_on SCREEN-WIDTH SCREEN-HEIGHT: within 5 s of the change, the frame
# lies inside the screen and Label2 holds text. Sets FRAME.
whole_on() {
    _width=$1 _height=$2 _deadline=$(( $(date +%s) + 5 ))
    while :; do
        FRAME=$(settled_frame)
        # shellcheck disable=SC2086
        set -- $FRAME
        [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ $(( $1 + $3 )) -le "$_width" ] &&
            [ $(( $2 + $4 )) -le "$_height" ] && break
        [ "$(date +%s)" -lt "$_deadline" ] ||
            fail "${_width}x$_height: frame $3 x $4 at $1, $2, off the screen"
    done
    set -- "$@" "$_width" "$_height"
    SHOT="$out/screen-change-${5}x$6.png"
    import -window root "$SHOT"
    w=$(window_field "$WID" Width) h=$(window_field "$WID" Height)
    x=$(window_field "$WID" "Absolute upper-left X") y=$(window_field "$WID" "Absolute upper-left Y")
    [ "$(ink "$SHOT" $(( x + w / 13 )) $(( y + h * 72 / 136 )) $(( w * 361 / 419 )) $(( h * 49 / 136 )) '#FFFFFF')" -gt 100 ] ||
        fail "${5}x$6: no text in Label2"
    echo "${5}x$6: frame $3 x $4 at $1, $2; client area $w x $h"
}

SHOT="$out/screen-change-start.png"
QT_QPA_PLATFORMTHEME=qt6ct sh "$AT_MOMENT" "2007-02-05 14:20:00" "$program" >&2 &
PID=$!
WID=$(wait_for_window Orvenza) || fail "no window"
whole_on 1920 1080
first=$FRAME
# (The frame's figures, split.)
# shellcheck disable=SC2086
{
    # 20 pt (27 px) asks for a form larger than 800 x 600 holds: the test
    # would prove nothing were the window small enough to fit anyway.
    set -- $first
    [ "$3" -gt 800 ] || fail "at 20 pt the frame is only $3 px wide: the test proves nothing"

    xrandr --output screen --mode 1024x768
    whole_on 1024 768
    xrandr --output screen --mode 800x600
    whole_on 800 600
    xrandr --output screen --mode 1920x1080
    whole_on 1920 1080
    set -- $first
    set -- $FRAME "$3" "$4"
    [ "$3 $4" = "$5 $6" ] || fail "back on 1920 x 1080: frame $3 x $4, first $5 x $6"
}
close_and_check
echo "screen changes: whole on each screen; screenshots in $out"

#!/bin/sh
# Tamrivex.exe under Wine while the screen changes: open with a 27 px
# message font (20 pt) on 1920 x 1080, the display set to 1024 x 768 and
# then 800 x 600 through the display settings (ChangeDisplaySettingsEx:
# Wine changes the X screen's mode and sends WM_DISPLAYCHANGE). Each time
# the window, its frame included, lies in the new work area within a few
# seconds, as Windows reports it, and on the X screen.
# Runs in a prefix of its own made from the one in WINEPREFIX (made once per
# run by the test command; see use_prefix_copy in lib.sh), removed at the
# end, so that it runs beside other tests.
# Usage: wine-screen-changes.sh TAMRIVEX.EXE X11-HELPER OUTPUT-DIR WIN32-HELPER.EXE
set -eu
exe=$1 X11_HELPER=$2 out=$3 helper=$4
. "$(dirname "$0")/lib.sh"
: "${WINEPREFIX:?set WINEPREFIX to a prefix made with wineboot}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$out"

use_prefix_copy
XVFB_SCREEN=1920x1080x24 start_xvfb
# Xvfb's one output takes the modes added to it (see screen-changes.sh).
for mode in "1024x768 65 1024 1048 1184 1344 768 771 777 806" \
    "800x600 40 800 840 968 1056 600 601 605 628"; do
    # shellcheck disable=SC2086 # a modeline, split
    set -- $mode
    xrandr --newmode "$@" && xrandr --addmode screen "$1"
done
wineserver -p
wine "$helper" message-font 27 >/dev/null

sh "$AT_MOMENT" "2007-02-09 10:00:00" wine "$exe" &
PID=$!
WID=$(wait_for_window Orvenza 90) || fail "no window titled Orvenza"

# whole_in WIDTH HEIGHT: within 30 s (each look is a Wine process, seconds
# on a busy machine), Windows' work area is the screen's
# and the window's rectangle (and DWM's frame, where given) lies in it, as
# does the X window on the X screen.
whole_in() {
    _deadline=$(( $(date +%s) + 30 ))
    while :; do
        frame=$(wine "$helper" frame | tr -d '\r')
        _inside=yes
        echo "$frame" | grep -qx "work 0,0 ${1}x$2" || _inside=no
        rects=$(echo "$frame" | sed -n 's/^\(window\|frame\) \(-\{0,1\}[0-9]*\),\(-\{0,1\}[0-9]*\) \([0-9]*\)x\([0-9]*\)$/\2 \3 \4 \5/p')
        [ -n "$rects" ] || _inside=no
        while read -r fx fy fw fh; do
            { [ "$fx" -ge 0 ] && [ "$fy" -ge 0 ] && [ $(( fx + fw )) -le "$1" ] &&
                [ $(( fy + fh )) -le "$2" ]; } || _inside=no
        done <<RECTS
$rects
RECTS
        x=$(window_field "$WID" "Absolute upper-left X") y=$(window_field "$WID" "Absolute upper-left Y")
        w=$(window_field "$WID" Width) h=$(window_field "$WID" Height)
        { [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $(( x + w )) -le "$1" ] && [ $(( y + h )) -le "$2" ]; } ||
            _inside=no
        [ "$_inside" = yes ] && break
        [ "$(date +%s)" -lt "$_deadline" ] ||
            fail "${1}x$2: $(echo "$frame" | paste -sd';'); X window $x,$y ${w}x$h"
        sleep 0.3
    done
    import -window root "$out/wine-screen-${1}x$2.png"
    echo "${1}x$2: $(echo "$frame" | paste -sd';' | sed 's/;/; /g'); X window $x,$y ${w}x$h"
}

whole_in 1920 1080
# At 27 px the form is wider than 800 px: else the test would prove nothing.
[ "$(echo "$frame" | sed -n 's/^window [-0-9]*,[-0-9]* \([0-9]*\)x.*/\1/p')" -gt 800 ] ||
    fail "at 27 px the window is no wider than 800 px: $frame"
for size in "1024 768" "800 600"; do
    # shellcheck disable=SC2086 # the two figures
    wine "$helper" display $size || fail "Wine could not set the display to $size"
    # shellcheck disable=SC2086
    whole_in $size
done
"$X11_HELPER" close "$WID"
wait_for_exit "$PID"
[ "$STATUS" = 0 ] || fail "exit status $STATUS"
echo "screen changes under Wine: whole on each screen; screenshots in $out"

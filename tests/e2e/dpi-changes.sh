#!/bin/sh
# The desktop's DPI changes while the window is open, as GNOME's Large Text
# changes it on X11: under openbox with an XSETTINGS daemon, Xft/DPI goes
# from 120 to 144. Within a few seconds the window is the size a fresh
# start at 144 gives, its hints say so, and it shows the same pixels.
# Usage: dpi-changes.sh PROGRAM X11-HELPER OUTPUT-DIR
set -eu
program=$1 X11_HELPER=$2 out=$3
. "$(dirname "$0")/lib.sh"

XVFB_SCREEN=1280x1024x24 start_private_display
start_openbox
mkdir -p "$out"
xsettings=$work/xsettingsd.conf
# set_dpi DPI: the daemon's Xft/DPI (in 1024ths), taken up at once.
set_dpi() {
    echo "Xft/DPI $(( $1 * 1024 ))" >"$xsettings"
    if [ -z "${XSETTINGS_PID:-}" ]; then
        xsettingsd --config="$xsettings" >"$work/xsettingsd.log" 2>&1 &
        XSETTINGS_PID=$!
        # Up once it owns the screen's settings selection.
        for _ in $(seq 100); do
            "$X11_HELPER" has-owner _XSETTINGS_S0 && return 0
            sleep 0.05
        done
        fail "xsettingsd did not start"
    fi
    kill -HUP "$XSETTINGS_PID"
}
trap 'stop_x; [ -z "${XSETTINGS_PID:-}" ] || kill "$XSETTINGS_PID" 2>/dev/null || true; rm -rf "$work" "${XDG_RUNTIME_DIR:-}"' EXIT

# open: the program's window, settled; sets PID, WID, W and H.
open() {
    sh "$AT_MOMENT" "2007-02-05 14:20:00" "$program" >&2 &
    PID=$!
    WID=$(wait_for_window Orvenza) || fail "no window"
    settle_frame
}
# hints: the window's least and largest size, as its WM_NORMAL_HINTS say.
hints() {
    xprop -id "$WID" WM_NORMAL_HINTS | sed -n 's/.*program specified \(m[a-z]*\) size: \([0-9]*\) by \([0-9]*\).*/\1 \2x\3/p' |
        paste -sd ' ' -
}

set_dpi 144
open
fresh="$W x $H" fresh_hints=$(hints)
import -window "$WID" "$out/dpi-144-fresh.png"
close_and_check

set_dpi 120
open
at120="$W x $H"
[ "$at120" != "$fresh" ] || fail "120 and 144 DPI give one size ($fresh): the test proves nothing"
set_dpi 144
until=$(( $(date +%s) + 5 )) # (settle_frame has a _deadline of its own)
while settle_frame; [ "$W x $H" != "$fresh" ]; do
    [ "$(date +%s)" -lt "$until" ] || fail "from 120 to 144 DPI while open: $W x $H (from $at120), a fresh start $fresh"
done
[ "$(hints)" = "$fresh_hints" ] || fail "its size hints at 144 DPI: $(hints), a fresh start's $fresh_hints"
sleep 0.5 # drawn again
import -window "$WID" "$out/dpi-144-changed.png"
[ "$(convert "$out/dpi-144-changed.png" rgb:- | md5sum)" = "$(convert "$out/dpi-144-fresh.png" rgb:- | md5sum)" ] ||
    fail "from 120 to 144 DPI while open: drawn otherwise than a fresh start (see $out/dpi-144-*.png)"
close_and_check
echo "DPI changes: from 120 to 144 while open, $at120 to $fresh, drawn as a fresh start at 144"

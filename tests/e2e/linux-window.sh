#!/bin/sh
# The real program in a real X server, with the clock held at fixed moments:
# where the window sits, what it draws, and how it ends.
# Usage: linux-window.sh PROGRAM X11-HELPER OUTPUT-DIR [openbox]
set -eu
program=$1 X11_HELPER=$2 out=$3 wm=${4:-none}
. "$(dirname "$0")/lib.sh"

mkdir -p "$out"
trap 'stop_x; rm -rf "${XDG_RUNTIME_DIR:-}"' EXIT
start_xvfb
[ "$wm" = openbox ] && start_openbox
make_runtime_dir

# Starts the program at a moment, checks the window, screenshots it, closes it.
show_at() {
    moment=$1 shot=$2
    SHOT=$shot
    start_and_shoot env FAKETIME_DONT_FAKE_MONOTONIC=1 faketime "$moment" "$program"
    wid=$WID

    x=$(window_field "$wid" "Absolute upper-left X")
    y=$(window_field "$wid" "Absolute upper-left Y")
    w=$(window_field "$wid" "Width")
    h=$(window_field "$wid" "Height")
    [ "$x,$y ${w}x$h" = "145,200 419x136" ] || fail "client area at $x,$y ${w}x$h"
    xprop -id "$wid" WM_CLASS | grep -q '"Tamrivex"' || fail "application name missing"
    xprop -id "$wid" _NET_WM_ICON | grep -q 'Icon (16 x 16)' || fail "no 16 x 16 icon"

    background=$(pixel "$shot" 150 205)
    [ "$(pixel "$shot" 177 272)" = "#FFFFFF" ] || fail "Label2's corner is not white"
    [ "$(pixel "$shot" 537 320)" = "#FFFFFF" ] || fail "Label2's far corner is not white"
    [ "$(pixel "$shot" 177 256)" = "$background" ] || fail "Label1 is not in the window colour"
    [ "$(ink "$shot" 177 272 361 49 '#FFFFFF')" -gt 100 ] || fail "no text in Label2"
    [ "$(ink "$shot" 177 232 361 25 "$background")" -gt 100 ] || fail "no text in Label1"

    close_and_check
}

show_at "2007-02-05 14:20:00" "$out/window-$wm.png"
show_at "2000-01-01 00:30:00" "$out/window-$wm-2000.png"

# Different moments, different readings: the labels must differ.
[ "$(labels_of "$out/window-$wm.png")" != "$(labels_of "$out/window-$wm-2000.png")" ] || fail "the same texts at two moments with different readings"
echo "window checks passed ($wm); screenshots in $out"

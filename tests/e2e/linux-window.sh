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
    FAKETIME_DONT_FAKE_MONOTONIC=1 faketime "$moment" "$program" &
    pid=$!
    wid=$(wait_for_window Orvenza) || fail "no window titled Orvenza"

    x=$(window_field "$wid" "Absolute upper-left X")
    y=$(window_field "$wid" "Absolute upper-left Y")
    w=$(window_field "$wid" "Width")
    h=$(window_field "$wid" "Height")
    [ "$x,$y ${w}x$h" = "145,200 419x136" ] || fail "client area at $x,$y ${w}x$h"
    xprop -id "$wid" WM_CLASS | grep -q '"Tamrivex"' || fail "application name missing"
    xprop -id "$wid" _NET_WM_ICON | grep -q 'Icon (16 x 16)' || fail "no 16 x 16 icon"

    # Drawn once Label2's white box holds text.
    for _ in $(seq 50); do
        import -window root "$shot"
        [ "$(pixel "$shot" 177 272)" = "#FFFFFF" ] &&
            [ "$(ink "$shot" 177 272 361 49 '#FFFFFF')" -gt 100 ] && break
        sleep 0.1
    done

    background=$(pixel "$shot" 150 205)
    [ "$(pixel "$shot" 177 272)" = "#FFFFFF" ] || fail "Label2's corner is not white"
    [ "$(pixel "$shot" 537 320)" = "#FFFFFF" ] || fail "Label2's far corner is not white"
    [ "$(pixel "$shot" 177 256)" = "$background" ] || fail "Label1 is not in the window colour"
    [ "$(ink "$shot" 177 272 361 49 '#FFFFFF')" -gt 100 ] || fail "no text in Label2"
    [ "$(ink "$shot" 177 232 361 25 "$background")" -gt 100 ] || fail "no text in Label1"

    "$X11_HELPER" close "$wid"
    wait_up_to_a_second "$pid"
    [ "$STATUS" = 0 ] || fail "after WM_DELETE_WINDOW: exit status $STATUS"
}

show_at "2007-02-05 14:20:00" "$out/window-$wm.png"
show_at "2000-01-01 00:30:00" "$out/window-$wm-2000.png"

# Different moments, different readings: the labels must differ.
a=$(convert "$out/window-$wm.png" -crop 361x89+177+232 +repage -depth 8 rgb:- | md5sum)
b=$(convert "$out/window-$wm-2000.png" -crop 361x89+177+232 +repage -depth 8 rgb:- | md5sum)
[ "$a" != "$b" ] || fail "the same texts at two moments with different readings"
echo "window checks passed ($wm); screenshots in $out"

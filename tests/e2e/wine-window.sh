#!/bin/sh
# Tamrivex.exe under Wine in a private X server: where the window sits, what
# it draws under the default scheme, a dark scheme and at 144 DPI, and how it
# ends. Uses the Wine prefix in WINEPREFIX (made once per run by the test
# command) and changes its registry only for the length of a case.
# Usage: wine-window.sh TAMRIVEX.EXE X11-HELPER OUTPUT-DIR
set -eu
exe=$1 X11_HELPER=$2 out=$3
. "$(dirname "$0")/lib.sh"
: "${WINEPREFIX:?set WINEPREFIX to a prefix made with wineboot}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

mkdir -p "$out"
# Wine's desktop process belongs to the X server it first met: start a fresh
# wineserver for this X server, and end it with the X server.
wineserver -k 2>/dev/null || true
wineserver -w
trap 'reset_registry; wineserver -k; stop_x' EXIT
start_xvfb

colours='HKCU\Control Panel\Colors'
desktop='HKCU\Control Panel\Desktop'
reset_registry() {
    wine reg delete "$colours" /v Window /f >/dev/null 2>&1 || true
    wine reg delete "$colours" /v WindowText /f >/dev/null 2>&1 || true
    wine reg delete "$desktop" /v LogPixels /f >/dev/null 2>&1 || true
}

# run_case NAME WINDOW-COLOUR X Y WIDTH HEIGHT SCALE(percent) [MOMENT]
run_case() {
    name=$1 window=$2 want="$3,$4 ${5}x$6" scale=$7 moment=${8:-}
    shot="$out/wine-$name.png"
    # Boxes on the screen, scaled: Label1 (32,32 361x25) and Label2 (32,72 361x49).
    s() { echo $(( $1 * scale / 100 )); }
    l1x=$(( $3 + $(s 32) )) l1y=$(( $4 + $(s 32) )) l1w=$(s 361) l1h=$(s 25)
    l2x=$l1x l2y=$(( $4 + $(s 72) )) l2w=$(s 361) l2h=$(s 49)

    if [ -n "$moment" ]; then
        FAKETIME_DONT_FAKE_MONOTONIC=1 faketime "$moment" wine "$exe" &
    else
        wine "$exe" &
    fi
    pid=$!
    # A new prefix's first program reads every font in the system first.
    wid=$(wait_for_window Orvenza 90) || fail "$name: no window titled Orvenza"
    x=$(window_field "$wid" "Absolute upper-left X")
    y=$(window_field "$wid" "Absolute upper-left Y")
    w=$(window_field "$wid" "Width")
    h=$(window_field "$wid" "Height")
    [ "$x,$y ${w}x$h" = "$want" ] || fail "$name: client area at $x,$y ${w}x$h, want $want"

    for _ in $(seq 50); do
        import -window root "$shot"
        [ "$(pixel "$shot" $(( $3 + 3 )) $(( $4 + 3 )))" = "$window" ] &&
            [ "$(pixel "$shot" "$l2x" "$l2y")" = "#FFFFFF" ] &&
            [ "$(ink "$shot" "$l2x" "$l2y" "$l2w" "$l2h" '#FFFFFF')" -gt 100 ] && break
        sleep 0.1
    done
    [ "$(pixel "$shot" $(( $3 + 3 )) $(( $4 + 3 )))" = "$window" ] || fail "$name: window not $window"
    [ "$(pixel "$shot" "$l1x" $(( l1y + l1h - 1 )))" = "$window" ] || fail "$name: Label1 not $window"
    [ "$(pixel "$shot" $(( l2x + l2w - 1 )) $(( l2y + l2h - 1 )))" = "#FFFFFF" ] ||
        fail "$name: Label2 not white"
    [ "$(ink "$shot" "$l1x" "$l1y" "$l1w" "$l1h" "$window")" -gt 50 ] || fail "$name: no text in Label1"
    # Label2's text must be dark on its white box, whatever the scheme.
    dark=$(convert "$shot" -crop "${l2w}x$l2h+$l2x+$l2y" +repage -colorspace gray -depth 8 txt:- |
        grep -c 'gray([0-6][0-9]\?)\|#[0-3][0-9A-F][0-3][0-9A-F][0-3][0-9A-F]' || true)
    [ "$dark" -gt 50 ] || fail "$name: Label2's text is not dark enough to read on white"

    ${AFTER_SHOT:-true}
    "$X11_HELPER" close "$wid"
    # Without a window manager Wine waits up to a few seconds for a
    # confirmation of the unmap that never comes.
    for _ in $(seq 100); do
        ps -o stat= -p "$pid" | grep -qv Z || break
        sleep 0.1
    done
    status=0
    wait "$pid" || status=$?
    [ "$status" = 0 ] || fail "$name: exit status $status"
    echo "$name: client area $x,$y ${w}x$h, exit status 0"
}

reset_registry
run_case default "#FFFFFF" 145 200 419 136 100

wine reg add "$colours" /v Window /t REG_SZ /d "0 0 128" /f >/dev/null
wine reg add "$colours" /v WindowText /t REG_SZ /d "255 255 0" /f >/dev/null
run_case navy "#000080" 145 200 419 136 100
reset_registry

wine reg add "$desktop" /v LogPixels /t REG_DWORD /d 144 /f >/dev/null
# Twips scale exactly: 145.5 × 1.5 and 419 × 1.5 round up.
run_case 144dpi "#FFFFFF" 218 300 629 204 150

# Verdict 4 (cut) and attribute 1 (whole), at 96 DPI: the verdict in two
# bands of ink; a tooltip with the whole text over the cut label only; the
# fortune copied by Ctrl+C and by the menu (Wine gives X the text with LF).
readable() {
    rows=$(ink_rows "$shot" "$l1x" "$l1y" "$l1w" "$l1h")
    [ "$(bands_in "$rows")" = 2 ] || fail "Label1's ink rows $rows: want two bands"
    below() { convert "$1" -crop "420x80+$l1x+$(( $2 + 14 ))" +repage -depth 8 rgb:- | md5sum; }
    hover() { # hover X Y FILE: the pointer resting there, then a screenshot
        xdotool mousemove 600 700 && sleep 0.5 && xdotool mousemove "$1" "$2" && sleep 0.2 &&
            xdotool mousemove "$(( $1 + 2 ))" "$(( $2 + 1 ))" && sleep 1.5 && import -window root "$3"
    }
    hover 300 $(( l1y + 8 )) "$out/wine-tooltip-label1.png"
    [ "$(below "$out/wine-tooltip-label1.png" $(( l1y + 8 )))" != "$(below "$shot" $(( l1y + 8 )))" ] ||
        fail "no tooltip over the cut verdict"
    hover 300 $(( l2y + 8 )) "$out/wine-tooltip-label2.png"
    [ "$(below "$out/wine-tooltip-label2.png" $(( l2y + 8 )))" = "$(below "$shot" $(( l2y + 8 )))" ] ||
        fail "a tooltip over an attribute text shown whole"
    xdotool mousemove 600 700
    printf 'none' | xclip -selection clipboard
    xdotool windowfocus --sync "$wid" key ctrl+c
    sleep 0.5
    fortune=$(clipboard)
    case $fortune in "ぎりぎりの吉　始め凶"*"急ぐような場合は凶です。
数字は１、６。"*"場所は平地。") ;; *) fail "Ctrl+C copied: $fortune" ;; esac
    printf 'none' | xclip -selection clipboard
    menu_copy 300 $(( l2y + 20 ))
    [ "$(clipboard)" = "$fortune" ] || fail "the menu copied: $(clipboard)"
    echo "two lines of verdict, a tooltip where cut, copied: $(echo "$fortune" | tr '\n' '|')"
}
export TZ=UTC
reset_registry
AFTER_SHOT=readable run_case readable "#FFFFFF" 145 200 419 136 100 "2007-02-09 10:00:00"

# Moments the C library's breakdown cannot give: the reading is that of a
# day with the same stem in 2007, at the same hour.
for pair in "9999-12-31 12:00:00|2007-02-02 12:00:00" "1601-01-02 12:00:00|2007-02-03 12:00:00" \
    "3001-01-01 12:00:00|2007-02-01 12:00:00"; do
    far=${pair%|*} near=${pair#*|}
    run_case "year-${far%%-*}" "#FFFFFF" 145 200 419 136 100 "$far"
    run_case "year-2007" "#FFFFFF" 145 200 419 136 100 "$near"
    [ "$(labels_of "$out/wine-year-${far%%-*}.png")" = "$(labels_of "$out/wine-year-2007.png")" ] ||
        fail "at $far the reading is not that of $near"
done
[ "$(labels_of "$out/wine-year-9999.png")" != "$(labels_of "$out/wine-year-1601.png")" ] ||
    fail "different readings drawn alike: the comparison proves nothing"

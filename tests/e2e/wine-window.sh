#!/bin/sh
# Tamrivex.exe under Wine in a private X server: where the window sits, what
# it draws under the default scheme, a dark scheme and at 120 and 144 DPI,
# the whole fortune at message fonts of 12, 14 and 16 px (one changed while
# open), what a screen reader gets over MSAA, the keyboard, and how it ends.
# Uses the Wine prefix in WINEPREFIX (made once per run by the test command)
# and changes its settings only for the length of a case.
# Usage: wine-window.sh TAMRIVEX.EXE X11-HELPER OUTPUT-DIR WIN32-HELPER.EXE
set -eu
exe=$1 X11_HELPER=$2 out=$3 helper=$4
. "$(dirname "$0")/lib.sh"
MENU_GRABS_KEYBOARD=no # Wine's menu loop reads the keys of the focused window
: "${WINEPREFIX:?set WINEPREFIX to a prefix made with wineboot}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

mkdir -p "$out"
# Wine's desktop process belongs to the X server it first met: start a fresh
# wineserver for this X server, and end it with the X server.
wineserver -k 2>/dev/null || true
wineserver -w
trap 'reset_registry; wineserver -k; stop_x' EXIT
start_xvfb
message_font=$(wine "$helper" message-font | tr -d '\r')

colours='HKCU\Control Panel\Colors'
desktop='HKCU\Control Panel\Desktop'
reset_registry() {
    wine reg delete "$colours" /v Window /f >/dev/null 2>&1 || true
    wine reg delete "$colours" /v WindowText /f >/dev/null 2>&1 || true
    wine reg delete "$desktop" /v LogPixels /f >/dev/null 2>&1 || true
    [ -z "${message_font:-}" ] || wine "$helper" message-font "$message_font" >/dev/null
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
        sh "$AT_MOMENT" "$moment" wine "$exe" &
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
    wait_for_exit "$pid"
    status=$STATUS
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

# Verdict 4 and attribute 1 at 96 DPI: the whole verdict in two lines; no
# tooltip over a text shown whole; the fortune copied by Ctrl+C, Ctrl+Insert,
# the menu, and from the keyboard with Shift+F10 or the Menu key and Return
# (Wine gives X the text with LF); over MSAA a dialog named Orvenza
# described by the fortune.
readable() {
    expect_whole "$shot" "$l1x" "$l1y" "$l1w" "$l1h" 10 68 "verdict 4"
    below() { convert "$1" -crop "420x80+$l1x+$(( $2 + 14 ))" +repage -depth 8 rgb:- | md5sum; }
    # (Fixed waits: what is checked is that no tooltip comes, and an absence
    # cannot be polled for; Wine shows one after 0.5 s.)
    hover() { # hover X Y FILE: the pointer resting there, then a screenshot
        xdotool mousemove 600 700 && sleep 0.5 && xdotool mousemove "$1" "$2" && sleep 0.2 &&
            xdotool mousemove "$(( $1 + 2 ))" "$(( $2 + 1 ))" && sleep 1.5 && import -window root "$3"
    }
    for label in 1 2; do
        [ $label = 1 ] && y=$(( l1y + 8 )) || y=$(( l2y + 8 ))
        hover 300 $y "$out/wine-tooltip-label$label.png"
        [ "$(below "$out/wine-tooltip-label$label.png" $y)" = "$(below "$shot" $y)" ] ||
            fail "a tooltip over Label$label, whose text shows whole"
    done
    xdotool mousemove 600 700

    want="ぎりぎりの吉　始め凶にして後吉。時間的には遅く最低ラインで望みが叶います。ただし、「もたつき」の意味があるので、急ぐような場合は凶です。
数字は１、６。人物は目上の人。方角は東。身体は頭、肝臓。場所は平地。"
    copies_by "$wid" "$want" Ctrl+C ctrl+c
    copies_by "$wid" "$want" Ctrl+Insert ctrl+Insert
    copies_by "$wid" "$want" "Shift+F10, Return" shift+F10 Return
    copies_by "$wid" "$want" "Menu, Return" Menu Return
    printf 'none' | xclip -selection clipboard
    menu_copy 300 $(( l2y + 20 ))
    [ "$(clipboard)" = "$want" ] || fail "the menu copied: $(clipboard)"
    echo "the menu: copied"

    msaa=$(wine "$helper" msaa | tr -d '\r')
    [ "$msaa" = "18|Orvenza|$want
2 children" ] || fail "over MSAA: $msaa"
    echo "over MSAA: a dialog (role 18) named Orvenza, described by the fortune, with its two texts"
    expect_icons "$wid" "32 x 32, 16 x 16" "96 DPI"
}
# The icons a taskbar and a title bar get (Wine hands the window's large and
# small icons to X), in the sizes of the DPI.
expect_icons() {
    icons=$(xprop -id "$1" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | tr -d '()' |
        sed 's/^Icon //' | paste -sd, | sed 's/,/, /g')
    [ "$icons" = "$2" ] || fail "icons at $3: $icons; want $2"
    echo "icons at $3: $icons"
}

reset_registry
wine "$helper" message-font 12 >/dev/null
AFTER_SHOT=readable run_case readable "#FFFFFF" 145 200 419 136 100 "2007-02-09 10:00:00"

# Escape closes the window and ends the program with status 0.
sh "$AT_MOMENT" "2007-02-09 10:00:00" wine "$exe" &
pid=$!
wid=$(wait_for_window Orvenza 90) || fail "no window titled Orvenza"
xdotool windowfocus --sync "$wid" key Escape
wait_for_exit "$pid"
status=$STATUS
[ "$status" = 0 ] || fail "after Escape: exit status $status"
echo "Escape: closed, exit status 0"

# The whole fortune at the message fonts of Windows' text sizes, read off the
# pixels: verdicts 4, 7 and 1 take 10, 11 and 12 px.
for font in 12 14 16; do
    wine "$helper" message-font "$font" >/dev/null
    for reading in "2007-02-09 10:00:00|4|68|34|10" "2000-01-01 00:30:00|7|64|39|11" \
        "2007-02-05 14:20:00|1|55|39|12"; do
        IFS='|' read -r moment verdict length1 length2 em <<READING
$reading
READING
        check_whole() {
            expect_whole "$shot" "$l1x" "$l1y" "$l1w" "$l1h" "$em" "$length1" "$font px, verdict $verdict"
            expect_whole "$shot" "$l2x" "$l2y" "$l2w" "$l2h" "$em" "$length2" "$font px, its attributes"
        }
        AFTER_SHOT=check_whole run_case "font$font-verdict$verdict" "#FFFFFF" 145 200 419 136 100 "$moment"
    done
done

# Changed while open from 12 to 16 px (the window gets WM_SETTINGCHANGE and
# fits its font again): verdict 1 stays whole at 12 px. (Wine keeps system
# parameters per process once read, so a change that would alter the size,
# to 9 px say, does not reach a running program here.)
changed_while_open() {
    wine "$helper" message-font 16 >/dev/null
    sleep 1 # the change is sent before the helper ends; the picture must stay as it was
    import -window root "$shot"
    expect_whole "$shot" "$l1x" "$l1y" "$l1w" "$l1h" 12 55 "changed to 16 px, verdict 1"
    expect_whole "$shot" "$l2x" "$l2y" "$l2w" "$l2h" 12 39 "changed to 16 px, its attributes"
}
wine "$helper" message-font 12 >/dev/null
AFTER_SHOT=changed_while_open run_case "font-changed" "#FFFFFF" 145 200 419 136 100 "2007-02-05 14:20:00"
reset_registry

# At 120 DPI (boxes 451 x 31 and 451 x 61, a floor of 13 px) verdict 4 takes
# 13 px: two lines, one em apart, whole.
wine reg add "$desktop" /v LogPixels /t REG_DWORD /d 120 /f >/dev/null
at_120dpi() {
    expect_whole "$shot" "$l1x" "$l1y" "$l1w" "$l1h" 13 68 "120 DPI, verdict 4"
    expect_icons "$wid" "40 x 40, 20 x 20" "120 DPI"
}
AFTER_SHOT=at_120dpi run_case 120dpi "#FFFFFF" 181 250 524 170 125 "2007-02-09 10:00:00"
reset_registry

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

#!/bin/sh
# Where the real window's lines break, read off its pixels: at qt6ct's 9, 12,
# 16 and 24 pt, all seven verdicts and ten attributes (twelve readings). Each
# label shows its whole text, and where a set of as many lines broken only
# between phrases would fit its box at the size it is drawn at, breaks only
# between phrases; else, where one at the table's breaks would, only there
# (tools/check-breaks.py). Verdict 4's "、「" is read half an em closer
# than two full cells. A 1920 x 1080 screen, so that no size is capped.
# Usage: phrase-breaks.sh PROGRAM X11-HELPER OUTPUT-DIR
set -eu
program=$1 X11_HELPER=$2 out=$3
. "$(dirname "$0")/lib.sh"

XVFB_SCREEN=1920x1080x24 start_private_display
private_config_home
mkdir -p "$out"
tools="$(dirname "$0")/../tools"

pixels() { echo $(( ($1 * $2 + 720) / 1440 )); } # TWIPS DPI

qt6ct_font() { # POINTS
    cat >"$work/qt6ct/qt6ct.conf" <<CONF
[Fonts]
fixed="DejaVu Sans Mono,$1,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
general="DejaVu Sans,$1,-1,5,400,0,0,0,0,0,0,0,0,0,0,1"
CONF
}

# Starts the program at a moment, waits for text in Label2's white box and
# snaps the screen into $SHOT; sets WID, PID and the boxes L1 and L2 ("X Y W H").
shoot() {
    env QT_QPA_PLATFORMTHEME=qt6ct sh "$AT_MOMENT" "$1" "$program" >&2 &
    PID=$!
    WID=$(wait_for_window Orvenza) || fail "no window titled Orvenza at $1"
    _deadline=$(( $(date +%s) + 10 ))
    while :; do
        X=$(window_field "$WID" "Absolute upper-left X") Y=$(window_field "$WID" "Absolute upper-left Y")
        W=$(window_field "$WID" Width)
        dpi=$(( (W * 1440 - 720 + 6284) / 6285 )) # the layout DPI, back from the width
        L1="$(( X + $(pixels 480 "$dpi") )) $(( Y + $(pixels 480 "$dpi") )) $(pixels 5415 "$dpi") $(pixels 375 "$dpi")"
        L2="$(( X + $(pixels 480 "$dpi") )) $(( Y + $(pixels 1080 "$dpi") )) $(pixels 5415 "$dpi") $(pixels 735 "$dpi")"
        # shellcheck disable=SC2086 # the box, "X Y WIDTH HEIGHT", split into its numbers
        set -- $L2
        import -window root "$SHOT" && [ "$(pixel "$SHOT" $(( $1 + $3 - 2 )) $(( $2 + $4 - 2 )))" = "#FFFFFF" ] &&
            [ "$(ink "$SHOT" "$1" "$2" "$3" "$4" '#FFFFFF')" -gt 100 ] && break
        [ "$(date +%s)" -lt "$_deadline" ] || fail "no text in Label2's white box within 10 s"
        sleep 0.1
    done
}

# check BOX TEXT NAME DESKTOP-EM: the em the label is read whole at (the
# largest from the desktop's down), then its breaks at that em; verdict 4's
# "、「", within a line at every size here, read half an em closer.
check() {
    # shellcheck disable=SC2086 # the box, "X Y WIDTH HEIGHT", split into its numbers
    set -- $1 "$2" "$3" "$4"
    _em=$7
    until /usr/bin/python3 "$tools/check-breaks.py" "$SHOT" "$1" "$2" "$3" "$4" "$_em" "$5" >"$work/read" 2>&1; do
        grep -q "FAULT: not whole" "$work/read" ||
            { cat "$work/read" >&2; fail "$6: a break out of place ($SHOT)"; }
        _em=$(( _em - 1 ))
        [ "$_em" -ge 10 ] || fail "$6: not read whole at any em from $7 px down to 10 ($SHOT)"
    done
    [ "$5" != 4 ] || grep -q "half-em pairs read: 1\$" "$work/read" ||
        fail "$6: \"、「\" not read half an em closer: $(cat "$work/read") ($SHOT)"
    echo "$6: $(cat "$work/read")"
}

# moment|verdict|attribute: every text at least once.
readings="2007-02-01 00:00:00|1|5
2007-02-01 02:00:00|1|6
2007-02-01 04:00:00|7|3
2007-02-01 06:00:00|4|3
2007-02-01 08:00:00|6|9
2007-02-01 10:00:00|6|10
2007-02-01 12:00:00|2|3
2007-02-01 16:00:00|5|8
2007-02-01 18:00:00|3|4
2007-02-03 04:00:00|6|1
2007-02-03 06:00:00|6|2
2007-02-03 16:00:00|1|7"

# At 96 DPI: 9 pt is 12 px, 12 pt 16 px, 16 pt 21 px, 24 pt 32 px.
for size in 9:12 12:16 16:21 24:32; do
    qt6ct_font "${size%:*}"
    echo "$readings" | while IFS='|' read -r moment verdict attribute; do
        SHOT="$out/breaks-${size%:*}pt-$verdict-$attribute.png"
        shoot "$moment"
        check "$L1" "$verdict" "${size%:*} pt, verdict $verdict" "${size#*:}"
        check "$L2" $(( attribute + 7 )) "${size%:*} pt, attribute $attribute" "${size#*:}"
        close_and_check
    done
done

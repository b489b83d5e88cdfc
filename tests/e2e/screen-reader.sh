#!/bin/sh
# The real program with Orca, the screen reader of Linux desktops, on a
# private session bus under openbox, read from Orca's own log of what it
# speaks: the dialog's name and the whole fortune when the window appears,
# and the menu's item when Shift+F10 opens the menu.
# Usage: screen-reader.sh PROGRAM X11-HELPER
set -eu
program=$1 X11_HELPER=$2
. "$(dirname "$0")/lib.sh"

if [ -z "${TAMRIVEX_IN_SESSION:-}" ]; then
    start_private_display
    start_openbox
    rerun_on_private_bus "$@" # Orca too lives for this run only
fi

work=$TAMRIVEX_WORK
spoken="$work/orca.out"
# Orca's log goes to a terminal (script(1) gives it one), which Python
# writes line by line; to a file it would sit in a buffer until Orca ends.
HOME=$work script -qfec "orca --replace -u '$work/orca' --debug-file=/dev/stdout" "$spoken" \
    >/dev/null 2>&1 </dev/null &
orca=$!
# saying_within SECONDS PATTERN: Orca's log has spoken PATTERN (a grep
# pattern within the spoken text) by then.
saying_within() {
    for _ in $(seq $(( $1 * 10 ))); do
        grep "SPEECH OUTPUT: '.*$2" "$spoken" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    return 1
}
saying_within 30 "Screen reader on." || fail "Orca did not start"

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    sh "$AT_MOMENT" "2007-02-05 14:20:00" "$program" &
pid=$!
wid=$(wait_for_window Orvenza) || fail "no window"
saying_within 20 "Orvenza dialog 大吉　希望は成就します。" ||
    fail "Orca did not read the name and the fortune out when the window appeared"
echo "on appearance Orca speaks: Orvenza dialog, then the fortune"

xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
xdotool key shift+F10
saying_within 20 "コピー(C)" || fail "Orca did not speak the menu's item when Shift+F10 opened the menu"
echo "Shift+F10: Orca speaks コピー(C)"
xdotool key Escape
# Closed as a window manager does, Orca still there: the program ends with 0
# (in the sanitizer build, with no leak at exit).
"$X11_HELPER" close "$wid"
wait_for_exit "$pid"
pkill -P "$orca" 2>/dev/null || true
kill "$orca" 2>/dev/null || true
[ "$STATUS" = 0 ] || fail "after WM_DELETE_WINDOW: exit status $STATUS"

#!/bin/sh
# The real program driven from the keyboard alone, under openbox: Ctrl+C and
# Ctrl+Insert copy; Shift+F10 and the Menu key open the menu with its item
# active, so Return copies; Escape closes the window and ends the program
# with status 0.
# Usage: keyboard.sh PROGRAM X11-HELPER
set -eu
program=$1 X11_HELPER=$2
. "$(dirname "$0")/lib.sh"

trap 'stop_x; rm -rf "${XDG_RUNTIME_DIR:-}"' EXIT
start_xvfb
start_openbox
make_runtime_dir
export TZ=UTC

FAKETIME_DONT_FAKE_MONOTONIC=1 faketime "2007-02-05 14:20:00" "$program" &
pid=$!
wid=$(wait_for_window Orvenza) || fail "no window"
want="$(printf '%s\n%s' "大吉　希望は成就します。しかも、望んだ事は質的にも量的にも時間的にも自分が考えていた以上の成果をもたらします。" \
    "数字は１０、５。人物は老婆、迷いやすい人。方角は東北。身体は胃腸。場所は小川。")"

# copies_by NAME KEY...: the clipboard holds the fortune within 5 s of the keys.
copies_by() {
    name=$1
    shift
    printf 'none' | xclip -selection clipboard
    xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || xdotool windowfocus --sync "$wid"
    for key in "$@"; do
        xdotool key "$key"
        sleep 0.3 # a menu takes a moment to open and grab the keyboard
    done
    for _ in $(seq 50); do
        [ "$(clipboard)" = "$want" ] && { echo "$name: copied"; return 0; }
        sleep 0.1
    done
    fail "$name: the clipboard holds $(clipboard)"
}
copies_by "Ctrl+C" ctrl+c
copies_by "Ctrl+Insert" ctrl+Insert
copies_by "Shift+F10, Return" shift+F10 Return
copies_by "Menu, Return" Menu Return

xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
xdotool key Escape
STATUS="still running after 10 s"
for _ in $(seq 100); do
    if ! ps -o stat= -p "$pid" | grep -qv Z; then
        STATUS=0
        wait "$pid" || STATUS=$?
        break
    fi
    sleep 0.1
done
[ "$STATUS" = 0 ] || { kill -9 "$pid" 2>/dev/null; fail "after Escape: $STATUS"; }
echo "Escape: the window closed, exit status 0"

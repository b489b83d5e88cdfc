#!/bin/sh
# The real program driven from the keyboard alone, under openbox: Ctrl+C and
# Ctrl+Insert copy; Shift+F10 and the Menu key open the menu with its item
# active, so Return copies; Escape closes the window and ends the program
# with status 0.
# Usage: keyboard.sh PROGRAM X11-HELPER
set -eu
program=$1 X11_HELPER=$2
. "$(dirname "$0")/lib.sh"

start_private_display
start_openbox

sh "$AT_MOMENT" "2007-02-05 14:20:00" "$program" &
pid=$!
wid=$(wait_for_window Orvenza) || fail "no window"
want="$(printf '%s\n%s' "大吉　希望は成就します。しかも、望んだ事は質的にも量的にも時間的にも自分が考えていた以上の成果をもたらします。" \
    "数字は１０、５。人物は老婆、迷いやすい人。方角は東北。身体は胃腸。場所は小川。")"

copies_by "$wid" "$want" "Ctrl+C" ctrl+c
copies_by "$wid" "$want" "Ctrl+Insert" ctrl+Insert
copies_by "$wid" "$want" "Shift+F10, Return" shift+F10 Return
copies_by "$wid" "$want" "Menu, Return" Menu Return

xdotool windowactivate --sync "$wid" >/dev/null 2>&1 || true
xdotool key Escape
wait_for_exit "$pid"
[ "$STATUS" = 0 ] || fail "after Escape: $STATUS"
echo "Escape: the window closed, exit status 0"

#!/bin/sh
# The program as a desktop launches it: the launcher's startup sequence
# completed once the window maps, and the window's icon at every size of the
# icon set the package installs.
# Usage: launch.sh PROGRAM X11-HELPER ICON-DIR
set -eu
program=$1 X11_HELPER=$2 icons=$3
. "$(dirname "$0")/lib.sh"
start_private_display

# Every startup message and top-level map on the display, in order, into
# $work/messages, from a listener that is ready before anything starts.
"$X11_HELPER" startup-messages 60 >"$work/messages" &
LISTENER=$!
trap 'kill "$LISTENER" 2>/dev/null || true; stop_x; rm -rf "$work" "${XDG_RUNTIME_DIR:-}"' EXIT
for _ in $(seq 100); do
    grep -q '^ready$' "$work/messages" && break
    sleep 0.05
done
grep -q '^ready$' "$work/messages" || fail "the startup listener did not start"

# Launched with a startup id: the sequence is completed (one "remove" for
# the id) after the window has mapped. (Qt 6.4 sets no _NET_STARTUP_ID on
# the window or its group leader: nothing to check there.)
startup=tamrivex-launch-$$_TIME$(date +%s)
DESKTOP_STARTUP_ID=$startup "$program" >&2 &
PID=$!
WID=$(wait_for_window Orvenza) || fail "no window with a startup id"
for _ in $(seq 100); do
    grep -q "^remove: ID=$startup\$" "$work/messages" && break
    sleep 0.05
done
map=$(printf 'map 0x%x' "$WID")
sequence=$(grep -v '^ready$' "$work/messages")
[ "$sequence" = "$map
remove: ID=$startup" ] || fail "startup messages and maps: $sequence"
close_and_check
echo "startup id completed after the window mapped"

# Launched without one, as from a terminal: nothing sent.

cp "$work/messages" "$work/messages.before"
env -u DESKTOP_STARTUP_ID "$program" >&2 &
PID=$!
WID=$(wait_for_window Orvenza) || fail "no window without a startup id"
close_and_check
sent=$(diff "$work/messages.before" "$work/messages" | grep '^> [^m]' || true)
[ -z "$sent" ] || fail "startup messages with no startup id: $sent"
echo "no startup id: no startup message"

# icons_hold SOURCES SIZE...: the running window's _NET_WM_ICON holds an
# image of each size, pixel for pixel (within rounding of premultiplied
# alpha) SOURCES/SIZExSIZE.png, within 10 s of the window.
icons_hold() {
    _sources=$1
    shift
    _want=$(for _s in "$@"; do echo "${_s}x$_s"; done | sort)
    _got=
    for _ in $(seq 100); do
        rm -rf "$work/icon" && mkdir "$work/icon"
        _got=$("$X11_HELPER" icons "$WID" "$work/icon" | sort -u)
        [ "$_got" = "$_want" ] && break
        sleep 0.1
    done
    [ "$_got" = "$_want" ] || fail "_NET_WM_ICON holds $(echo "$_got" | tr "\n" " ")want $(echo "$_want" | tr "\n" " ")"
    for _s in "$@"; do
        convert -size "${_s}x$_s" -depth 8 "bgra:$work/icon/${_s}x$_s.bgra" "$work/icon/$_s.png"
        _differ=$(compare -metric AE -fuzz 2% "$work/icon/$_s.png" "$_sources/${_s}x$_s.png" null: 2>&1 || true)
        [ "$_differ" = 0 ] || fail "the $_s px window icon differs from its source in $_differ pixels"
    done
}

# The sources by size, as the repository holds them and the package installs them.
mkdir "$work/sources"
for size in 16 32 48 64 128 256; do
    cp "$icons/tamrivex-$size.png" "$work/sources/${size}x$size.png"
done

# Every size the package installs, compiled in: the same whether or not the
# package is installed, as the program reads no files of its own.
"$program" >&2 &
PID=$!
WID=$(wait_for_window Orvenza) || fail "no window"
icons_hold "$work/sources" 16 32 48 64 128 256
close_and_check
echo "window icon: 16, 32, 48, 64, 128 and 256 px, each its source"

#!/bin/sh
# GNOME's text size, read from the desktop portal: GnomeTextSizeTest's
# portal functions on a real Wayland compositor (weston, headless) and, for
# GNOME on X11, a private X server, each against a stand-in portal on a
# private session bus that knows no other service (a real portal installed on
# the machine is never started); and the program's first frame on Wayland,
# as the protocol carries it, at GNOME's Large Text.
# Usage: gnome-text-size.sh GNOME-TEXT-SIZE-TEST STAND-IN-PORTAL PROGRAM
set -eu
test_program=$1 stand_in=$2 program=$3
. "$(dirname "$0")/lib.sh"

if [ -z "${TAMRIVEX_IN_SESSION:-}" ]; then
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
    TAMRIVEX_IN_SESSION=1 TAMRIVEX_WORK=$work \
        dbus-run-session --config-file="$work/bus.conf" -- sh "$0" "$@" 2>"$work/bus.log" ||
        { cat "$work/bus.log" >&2; exit 1; }
    exit 0
fi
work=$TAMRIVEX_WORK
trap 'stop_x; [ -z "${WESTON_PID:-}" ] || kill "$WESTON_PID" 2>/dev/null || true; stop_portal; rm -rf "${XDG_RUNTIME_DIR:-}"' EXIT
make_runtime_dir

has_portal() {
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.portal.Desktop | grep -q 'boolean true'
}
# portal ARGUMENT...: a stand-in portal, up and named on the bus.
portal() {
    "$stand_in" "$@" &
    PORTAL_PID=$!
    for _ in $(seq 100); do has_portal && return 0; sleep 0.05; done
    fail "the stand-in portal did not start: $*"
}
stop_portal() {
    [ -n "${PORTAL_PID:-}" ] || return 0
    kill "$PORTAL_PID" 2>/dev/null || true
    wait "$PORTAL_PID" 2>/dev/null || true
    PORTAL_PID=
    for _ in $(seq 100); do has_portal || return 0; sleep 0.05; done
    fail "the stand-in portal kept its name"
}
# check NAME FUNCTION ENVIRONMENT...: the test function passes there.
check() {
    _name=$1 _function=$2
    shift 2
    env "$@" "$test_program" "$_function" >"$work/out" 2>&1 ||
        { cat "$work/out" >&2; fail "$_name"; }
    echo "$_name: passed"
    stop_portal
}

# Weston's headless back-end: Qt's Wayland platform, for real.
weston --backend=headless-backend.so --socket=tamrivex-test --idle-time=0 >"$work/weston.log" 2>&1 &
WESTON_PID=$!
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/tamrivex-test" ] && break; sleep 0.05; done
[ -S "$XDG_RUNTIME_DIR/tamrivex-test" ] || { cat "$work/weston.log" >&2; fail "weston did not start"; }
wayland="QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=tamrivex-test XDG_SESSION_TYPE=wayland"

# shellcheck disable=SC2086 # the environment's words
{
    portal text-scaling-factor=1.5
    check "GNOME on Wayland, factor 1.5 then 1 (ReadOne)" followsThePortal $wayland XDG_CURRENT_DESKTOP=GNOME
    portal --read-only text-scaling-factor=1.5
    check "GNOME on Wayland, factor 1.5 then 1 (Read only)" followsThePortal $wayland XDG_CURRENT_DESKTOP=ubuntu:GNOME
    portal "font-name=DejaVu Sans 15" text-scaling-factor=1.0
    check "GNOME on Wayland, font-name 15 pt then 9 pt" takesGnomesFont $wayland XDG_CURRENT_DESKTOP=GNOME \
        QT_QPA_PLATFORMTHEME=gnome
    portal "font-name=DejaVu Sans 15" text-scaling-factor=1.0
    check "GNOME on Wayland, qt6ct's font kept" keepsTheUsersFont $wayland XDG_CURRENT_DESKTOP=GNOME \
        QT_QPA_PLATFORMTHEME=qt6ct
    portal --mute
    check "GNOME on Wayland, a mute portal" muteCostsNothing $wayland XDG_CURRENT_DESKTOP=GNOME
    portal text-scaling-factor=1.5
    check "KDE on Wayland, factor 1.5 ignored" leavesOtherDesktopsAlone $wayland XDG_CURRENT_DESKTOP=KDE
}

# first_frame FACTOR: sets FRAME to the size of the first frame the program
# draws, read off the Wayland protocol (the first buffer wider than a
# cursor's), with the portal at that factor; without decorations, the buffer
# is the form. (libwayland 1.22 names objects wl_buffer#N, before wl_buffer@N.)
first_frame() {
    portal "text-scaling-factor=$1"
    # shellcheck disable=SC2086
    env $wayland XDG_CURRENT_DESKTOP=GNOME QT_WAYLAND_DISABLE_WINDOWDECORATION=1 WAYLAND_DEBUG=client \
        "$program" 2>"$work/protocol" &
    PID=$!
    FRAME=
    for _ in $(seq 200); do
        FRAME=$(sed -n 's/.*wl_shm_pool[@#][0-9]*\.create_buffer(new id wl_buffer[@#][0-9]*, [0-9]*, \([0-9]*\), \([0-9]*\),.*/\1 \2/p' \
            "$work/protocol" | awk '$1 > 100 { print; exit }')
        [ -n "$FRAME" ] && break
        sleep 0.05
    done
    kill "$PID" 2>/dev/null || true
    wait "$PID" 2>/dev/null || true
    PID=
    stop_portal
    [ -n "$FRAME" ] || { tail -n 20 "$work/protocol" >&2; fail "no frame from the program at factor $1"; }
}
first_frame 1.0
at1=$FRAME
first_frame 1.5
# shellcheck disable=SC2086 # the figures, split
set -- $at1 $FRAME
if [ $(( $3 * 10 )) -lt $(( $1 * 14 )) ] || [ $(( $4 * 10 )) -lt $(( $2 * 14 )) ]; then
    fail "GNOME on Wayland at 1.5: the first frame is $3 x $4, at 1 $1 x $2"
fi
echo "GNOME on Wayland: the first frame $3 x $4 at a factor of 1.5, $1 x $2 at 1"

# GNOME on X11: the factor comes as Xft.dpi, not applied twice.
start_xvfb
# shellcheck disable=SC2086
{
    portal text-scaling-factor=1.5
    check "GNOME on X11, factor 1.5 left to Xft.dpi" leavesOtherDesktopsAlone QT_QPA_PLATFORM=xcb XDG_CURRENT_DESKTOP=GNOME
}
echo "GNOME's text size: followed on Wayland only"
